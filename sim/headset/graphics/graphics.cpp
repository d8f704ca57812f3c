/*
 * Keeps the table that turns a graphics binding into a Graphics. Each API registers its extension
 * and bind function under its binding type, a requirements call stamps that entry with the served
 * instance, and BindGraphics demands the stamp before it binds. The order is therefore register,
 * ask, bind.
 */
#include "sim/headset/graphics/graphics.h"

#include <map>

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"

namespace Sim {
namespace {

struct GraphicsApi {
    const char* extension = nullptr;
    std::unique_ptr<Graphics> (*bind)(const void*) = nullptr;
    XrInstance askedBy = XR_NULL_HANDLE;
};

using GraphicsApis = std::map<XrStructureType, GraphicsApi>;

}  // namespace

void AddGraphicsApi(XrStructureType bindingType, const char* extension,
                    std::unique_ptr<Graphics> (*bind)(const void*)) {
    AddExtension(extension);
    Forever<GraphicsApis>()[bindingType] = {extension, bind};
}

void NoteRequirementsAsked(XrStructureType bindingType) {
    // Only the served instance gets this far.
    if (const Instance* instance = ServedInstance()) {
        Forever<GraphicsApis>()[bindingType].askedBy = HandleOf(*instance);
    }
}

std::unique_ptr<Graphics> BindGraphics(XrInstance instance, const void* chain) {
    // Goes by the order of the map, not of the chain: with two enabled bindings, the lower
    // structure type wins.
    for (const auto& [type, api] : Forever<GraphicsApis>()) {
        const void* binding = FindInChain<const void>(chain, type);
        if (binding != nullptr && IsEnabled(api.extension)) {
            Require(api.askedBy == instance, XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING,
                    "the graphics requirements were not asked for");
            return api.bind(binding);
        }
    }
    Refuse(XR_ERROR_GRAPHICS_DEVICE_INVALID, "there is no graphics binding of an enabled extension");
}

}  // namespace Sim
