/*
 * Answers the calls by which an application finds the headset and asks what it can do. GetSystem
 * hands out the one system id; the other entry points pass that id through CheckSystem, and those
 * about a single view configuration go through CheckViewConfiguration too. The answers come from
 * the System state, read afresh on each call, and from the limits in the header. Features extend
 * xrGetSystemProperties through AddSystemProperties.
 */
#include "sim/headset/system.h"

#include <array>

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"

namespace Sim {
namespace {

constexpr uint32_t kVendorId = 0x5A51;

// One feature's share in xrGetSystemProperties. `fill` gets an untyped pointer and must cast it to
// the structure that belongs to `type`, which the compiler cannot check.
struct PropertySource {
    XrStructureType type;
    const char* extension;
    void (*fill)(void*);
};

XrResult GetSystem(XrInstance instance, const XrSystemGetInfo* getInfo, XrSystemId* systemId) {
    Get<Instance>(instance);
    // Comes before the question of connection, so a wrong form factor is refused as unsupported
    // even while the headset is away.
    Require(Checked(getInfo, XR_TYPE_SYSTEM_GET_INFO).formFactor == XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY,
            XR_ERROR_FORM_FACTOR_UNSUPPORTED, "the form factor is not a headset");
    if (!State<System>().connected) {
        return XR_ERROR_FORM_FACTOR_UNAVAILABLE;
    }
    Checked(systemId) = kSystemId;
    return XR_SUCCESS;
}

XrResult GetSystemProperties(XrInstance instance, XrSystemId systemId, XrSystemProperties* properties) {
    CheckSystem(instance, systemId);
    XrSystemProperties& out = Checked(properties, XR_TYPE_SYSTEM_PROPERTIES);
    const System& system = State<System>();
    out.systemId = kSystemId;
    out.vendorId = kVendorId;
    CopyText(out.systemName, system.name);
    out.graphicsProperties = {kMaxImageSize, kMaxImageSize, kMaxLayerCount};
    out.trackingProperties = {system.tracksOrientation, system.tracksPosition};
    for (const PropertySource& source : Forever<std::vector<PropertySource>>()) {
        // A structure whose extension is not enabled stays as the application passed it.
        void* structure = FindInChain<void>(out.next, source.type);
        if (structure != nullptr && IsEnabled(source.extension)) {
            source.fill(structure);
        }
    }
    return XR_SUCCESS;
}

XrResult EnumerateViewConfigurations(XrInstance instance, XrSystemId systemId, uint32_t capacity, uint32_t* count,
                                     XrViewConfigurationType* types) {
    CheckSystem(instance, systemId);
    return Enumerate(capacity, count, types, State<System>().viewConfigurations);
}

XrResult GetViewConfigurationProperties(XrInstance instance, XrSystemId systemId, XrViewConfigurationType type,
                                        XrViewConfigurationProperties* properties) {
    CheckSystem(instance, systemId);
    CheckViewConfiguration(type);
    Checked(properties, XR_TYPE_VIEW_CONFIGURATION_PROPERTIES).viewConfigurationType = type;
    properties->fovMutable = XR_TRUE;
    return XR_SUCCESS;
}

XrResult EnumerateViewConfigurationViews(XrInstance instance, XrSystemId systemId, XrViewConfigurationType type,
                                         uint32_t capacity, uint32_t* count, XrViewConfigurationView* views) {
    CheckSystem(instance, systemId);
    CheckViewConfiguration(type);
    // One entry per view, all of the same size: by default two of 400 x 432.
    const std::vector<XrExtent2Di> sizes(State<System>().viewCount, State<System>().recommendedSize);
    return Enumerate(capacity, count, views, sizes, [](XrViewConfigurationView& view, const XrExtent2Di& size) {
        // The application sets the type of each element before the call, so each is checked before
        // it is filled.
        Checked(&view, XR_TYPE_VIEW_CONFIGURATION_VIEW);
        view.recommendedImageRectWidth = size.width;
        view.recommendedImageRectHeight = size.height;
        view.maxImageRectWidth = kMaxImageSize;
        view.maxImageRectHeight = kMaxImageSize;
        view.recommendedSwapchainSampleCount = 1;
        view.maxSwapchainSampleCount = kMaxSampleCount;
    });
}

XrResult EnumerateEnvironmentBlendModes(XrInstance instance, XrSystemId systemId, XrViewConfigurationType type,
                                        uint32_t capacity, uint32_t* count, XrEnvironmentBlendMode* modes) {
    CheckSystem(instance, systemId);
    CheckViewConfiguration(type);
    // Opaque is the one mode, whichever offered view configuration is asked about.
    return Enumerate(capacity, count, modes, std::array{XR_ENVIRONMENT_BLEND_MODE_OPAQUE});
}

SIM_FEATURE {
    SIM_ENTRY(GetSystem, kCore);
    SIM_ENTRY(GetSystemProperties, kCore);
    SIM_ENTRY(EnumerateViewConfigurations, kCore);
    SIM_ENTRY(GetViewConfigurationProperties, kCore);
    SIM_ENTRY(EnumerateViewConfigurationViews, kCore);
    SIM_ENTRY(EnumerateEnvironmentBlendModes, kCore);
}

}  // namespace

void CheckSystem(XrInstance instance, XrSystemId systemId) {
    // The instance comes first, so a bad handle is reported as such and not as an unknown system.
    Get<Instance>(instance);
    Require(systemId == kSystemId, XR_ERROR_SYSTEM_INVALID, "the system id is unknown");
}

// Searches the same list that EnumerateViewConfigurations hands out, so a type is accepted exactly
// when it is enumerated.
void CheckViewConfiguration(XrViewConfigurationType type) {
    const auto& offered = State<System>().viewConfigurations;
    Require(std::find(offered.begin(), offered.end(), type) != offered.end(),
            XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED, "the view configuration is not offered");
}

// Keeps the pointer to the extension's name and not a copy, so the text must live as long as the
// list, as a string constant does.
void AddSystemProperties(XrStructureType type, const char* extension, void (*fill)(void*)) {
    Forever<std::vector<PropertySource>>().push_back({type, extension, fill});
}

}  // namespace Sim
