/*
 * Keeps one process-wide table that says, for each known extension, whether it may be used and at
 * which version. A refresh lists what the runtime offers as a map from name to version, clears the
 * table and looks up the known names in that map; BuildEnabledExtensionList then turns the table
 * into a list of names. Names, enum values and table slots all come from OPENXR_EXTENSIONS, so one
 * index serves all three. Nothing here takes a lock, so a refresh must not run beside readers.
 */
#include "util/compositoropenxr/runtime/extension_table.h"

#include <algorithm>
#include <array>

#include "util/base/text.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

// Built from the same list as the enum, so slot 0 is "XR_KHR_D3D11_enable", just as
// Extension::KHR_D3D11_enable is 0. The literals live as long as the program, which keeps the
// pointers handed out below valid.
constexpr const char* kExtensionNames[] = {
#define X(name) "XR_" #name,
    OPENXR_EXTENSIONS(X)
#undef X
};

// An unavailable extension keeps version 0.
struct OpenXRExtensionEntry {
    bool available = false;
    uint32_t specVersion = 0;
};

using OpenXRExtensionTable = std::array<OpenXRExtensionEntry, std::size(kExtensionNames)>;

OpenXRExtensionTable g_extensions;

/// The order in which the runtime's list is searched, and the missing ones are logged: that of the table, but with
/// Vulkan before the two Direct3D extensions and render models before keyboards.
constexpr auto kCheckOrder = [] {
    // Starts with each extension at the index of its own value, which is what lets `at` find it by
    // that value.
    std::array<Extension, std::size(kExtensionNames)> order{};
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<Extension>(i);
    }
    const auto at = [&](Extension extension) { return order.begin() + static_cast<ptrdiff_t>(extension); };
    // Turns the slots 0, 1, 2 (D3D11, D3D12, Vulkan) into 2, 0, 1. This needs Vulkan to stay
    // behind D3D11 in the list.
    std::rotate(at(Extension::KHR_D3D11_enable), at(Extension::KHR_vulkan_enable),
                at(Extension::KHR_vulkan_enable) + 1);
    // Both lie beyond the rotated slots, so `at` still finds them.
    std::iter_swap(at(Extension::ZQ_keyboard_tracking), at(Extension::ZQ_render_model));
    return order;
}();

// Writes only on a hit and leaves the entry alone on a miss, so callers clear the table first.
bool CheckExtensionAvailability(const ExtensionVersions& offered, Extension extension) {
    const auto entry = offered.find(ExtensionName(extension));
    if (entry == offered.end()) {
        return false;
    }
    g_extensions[static_cast<size_t>(extension)] = {true, entry->second};
    return true;
}

/// Lists the extensions of an API layer, or with a null name those of the runtime.
template <class Callback>
XrResult EnumerateInstanceExtensions(const char* layerName, const char* indent, Callback&& callback) {
    std::vector<XrExtensionProperties> extensions;
    // The callback serves both the size query, where items is null, and the fill; the null test
    // only picks the text that is logged.
    const XrResult result =
        EnumerateXr(extensions, {XR_TYPE_EXTENSION_PROPERTIES}, [&](uint32_t capacity, uint32_t* count, auto* items) {
            return CHECK_XR_AS(items == nullptr ? "xrEnumerateInstanceExtensionProperties(layerName, 0, "
                                                  "&instanceExtensionCount, nullptr)"
                                                : "xrEnumerateInstanceExtensionProperties( layerName, "
                                                  "(uint32_t)extensions.size(), &instanceExtensionCount, "
                                                  "extensions.data())",
                               xrEnumerateInstanceExtensionProperties(layerName, capacity, count, items));
        });
    // On failure the callback never runs, so a refresh goes on with an empty map and every
    // extension ends up unavailable.
    if (XR_SUCCEEDED(result)) {
        LOG_INFO("%sAvailable Extensions: (%d)", indent, static_cast<int>(extensions.size()));
        for (const XrExtensionProperties& extension : extensions) {
            callback(std::string(FieldText(extension.extensionName)), extension.extensionVersion);
        }
    }
    return result;
}

void LogExtension(const char* indent, const std::string& name, uint32_t version) {
    LOG_INFO("%s Name=%s SpecVersion=%d", indent, name.c_str(), static_cast<int>(version));
}

}  // namespace

const char* ExtensionName(Extension extension) {
    return kExtensionNames[static_cast<size_t>(extension)];
}

bool IsAvailable(Extension extension) {
    return g_extensions[static_cast<size_t>(extension)].available;
}

uint32_t SpecVersion(Extension extension) {
    return g_extensions[static_cast<size_t>(extension)].specVersion;
}

// Replaces the whole table: with only XR_ZQ_passthrough at version 3 offered, that entry becomes
// {true, 3} and the rest {false, 0}. Offered names that the table does not know are ignored.
void UpdateExtensionAvailability(const ExtensionVersions& offered) {
    g_extensions = {};
    for (const Extension extension : kCheckOrder) {
        if (!CheckExtensionAvailability(offered, extension)) {
            LOG_INFO("Unavailable OpenXR extension: %s", ExtensionName(extension));
        }
    }
}

void RefreshAvailableExtensions() {
    ExtensionVersions offered;
    EnumerateInstanceExtensions(nullptr, "", [&](const std::string& name, uint32_t version) {
        offered[name] = version;
        LogExtension("", name, version);
    });
    UpdateExtensionAvailability(offered);
}

void RefreshGraphicsExtensions() {
    ExtensionVersions offered;
    EnumerateInstanceExtensions(nullptr, "",
                                [&](const std::string& name, uint32_t version) { offered[name] = version; });
    // Clears the other extensions too, so IsAvailable is false for them until a full update.
    g_extensions = {};
    for (const Extension extension : kGraphicsExtensions) {
        if (!CheckExtensionAvailability(offered, extension)) {
            LOG_INFO("Unavailable Graphics Enable OpenXR extension: %s", ExtensionName(extension));
        }
    }
}

// Only logs; the table is not touched. A null name would list the runtime's own extensions.
XrResult LogApiLayerExtensions(const char* layerName) {
    const char* indent = "    ";
    return EnumerateInstanceExtensions(
        layerName, indent, [&](const std::string& name, uint32_t version) { LogExtension(indent, name, version); });
}

// Walks the table in enum order, not in kCheckOrder.
std::vector<const char*> BuildEnabledExtensionList() {
    std::vector<const char*> names;
    for (size_t i = 0; i < g_extensions.size(); ++i) {
        const auto extension = static_cast<Extension>(i);
        // These two are listed only together with ZQ_passthrough. The filter affects the list
        // alone and leaves the table as it is.
        const bool needsPassthrough =
            extension == Extension::ZQ_triangle_mesh || extension == Extension::ZQ_passthrough_keyboard_hands;
        if (IsAvailable(extension) && (!needsPassthrough || IsAvailable(Extension::ZQ_passthrough))) {
            names.push_back(ExtensionName(extension));
        }
    }
    return names;
}

}  // namespace Yot::Util
