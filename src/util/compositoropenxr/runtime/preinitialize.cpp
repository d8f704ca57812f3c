// Finds out, with a short-lived instance, which runtime is there and what it needs of the engine's graphics device.
#include "util/base/text.h"
#include "util/compositor/engine_info.h"
#include "util/compositor/vulkan_extensions.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/direct3d_requirements.h"

namespace Yot::Util {
namespace {

constexpr const char* kDefaultApplicationName = "Velmora VR Plugin (Unknown Engine)";

struct KnownHeadset {
    std::string_view systemName;
    zdxSystemHeadset type;
};

// Names are compared whole and with their letter case. Several may lead to one type: "Velmora
// Tandra2" and "Varnholt" both give zdxSystemHeadset_Tandra_2.
constexpr KnownHeadset kKnownHeadsets[] = {
    {"Velmora Tandra", zdxSystemHeadset_Tandra},         {"Tandra", zdxSystemHeadset_Tandra},
    {"Velmora Tandra2", zdxSystemHeadset_Tandra_2},      {"Varnholt", zdxSystemHeadset_Tandra_2},
    {"Corvane Tandra Pro", zdxSystemHeadset_Tandra_Pro}, {"Velmora Lorrick", zdxSystemHeadset_Tandra_Pro},
    {"Velmora Brisel S", zdxSystemHeadset_Brisel_S},     {"Velmora Brisel LV7", zdxSystemHeadset_Brisel_LV7},
};

// False if the layers cannot be listed or the extensions of one of them cannot, which makes
// PreInitialize() fail. Having no layers at all is fine, as all_of is true for an empty list.
bool LogApiLayers() {
    std::vector<XrApiLayerProperties> layers;
    if (XR_FAILED(
            EnumerateXr(layers, {XR_TYPE_API_LAYER_PROPERTIES}, [](uint32_t capacity, uint32_t* count, auto* items) {
                return CHECK_XR_AS(items == nullptr ? "xrEnumerateApiLayerProperties(0, &layerCount, nullptr)"
                                                    : "xrEnumerateApiLayerProperties((uint32_t)layers.size(), "
                                                      "&layerCount, layers.data())",
                                   xrEnumerateApiLayerProperties(capacity, count, items));
            }))) {
        return false;
    }
    LOG_INFO("Available Layers: (%d)", static_cast<int>(layers.size()));
    // The logging happens inside the test, so all_of stops at the first layer that fails and those
    // after it are not logged.
    return std::ranges::all_of(layers, [](const XrApiLayerProperties& layer) {
        const std::string name(FieldText(layer.layerName));
        LOG_INFO("  Name=%s SpecVersion=%s LayerVersion=%d Description=%s", name.c_str(),
                 ToXrVersionString(layer.specVersion).c_str(), static_cast<int>(layer.layerVersion),
                 std::string(FieldText(layer.description)).c_str());
        return XR_SUCCEEDED(LogApiLayerExtensions(name.c_str()));
    });
}

/// Asking for a graphics extension that the runtime lacks would fail the whole probe.
std::vector<const char*> OfferedGraphicsExtensions() {
    std::vector<const char*> names;
    // Relies on the availability that PreInitialize() has refreshed just before.
    for (const Extension extension : kGraphicsExtensions) {
        if (IsAvailable(extension)) {
            names.push_back(ExtensionName(extension));
        }
    }
    return names;
}

// Passes the full buffer size at once instead of asking for the length first. Each call yields one
// string of names separated by spaces, which the parse step that follows takes apart.
void ReadVulkanExtensions(XrInstance instance, XrSystemId systemId) {
    constexpr uint32_t kCapacity = sizeof(VulkanExtensionList::data);
    uint32_t count = 0;
    // Emptied first, so that a call that writes nothing leaves an empty list to parse and not the
    // names from an earlier run.
    g_vkInstanceExtensions = {};
    CHECK_XR_ERROR_AS(
        "xrGetVulkanInstanceExtensionsKHR( instance, systemId, vkInstanceExtensionDataCount, "
        "&vkInstanceExtensionDataCount, s_vkInstanceExtensionData)",
        xrGetVulkanInstanceExtensionsKHR(instance, systemId, kCapacity, &count, g_vkInstanceExtensions.data));
    ParseInstanceExtensionsVk();
    g_vkDeviceExtensions = {};
    CHECK_XR_ERROR_AS(
        "xrGetVulkanDeviceExtensionsKHR( instance, systemId, vkDeviceExtensionDataCount, "
        "&vkDeviceExtensionDataCount, s_vkDeviceExtensionData)",
        xrGetVulkanDeviceExtensionsKHR(instance, systemId, kCapacity, &count, g_vkDeviceExtensions.data));
    ParseDeviceExtensionsVk();
}

void ReadSystem(XrInstance instance, XrSystemId systemId, zdxApiType apiType) {
    XrSystemProperties systemProperties{XR_TYPE_SYSTEM_PROPERTIES};
    CHECK_XR_ERROR(xrGetSystemProperties(instance, systemId, &systemProperties));
    g_runtime.systemName = FieldText(systemProperties.systemName);

    // The adapter is asked for only if the engine's API and the matching extension agree.
    // Otherwise adapterLuid keeps its earlier value, which is 0 at process start.
    if ((apiType == zdxApiType_D3D11 && IsAvailable(Extension::KHR_D3D11_enable)) ||
        (apiType == zdxApiType_D3D12 && IsAvailable(Extension::KHR_D3D12_enable))) {
        g_runtime.adapterLuid = QueryDirect3DRequirements(apiType, instance, systemId, true);
    }
    // Does not depend on apiType: the Vulkan lists are read whenever the runtime offers the
    // extension, even for a Direct3D engine.
    if (IsAvailable(Extension::KHR_vulkan_enable)) {
        ReadVulkanExtensions(instance, systemId);
    }
}

}  // namespace

// Its results outlive the probe: the system name and adapter go to g_runtime, the Vulkan names to
// the global lists. The compositor later makes an instance of its own or takes the engine's.
zdxResult CompositorOpenXR::PreInitialize(void* activity, zdxApiType apiType, zdxPreinitializeFlags flags) {
    LOG_INFO("CompositorOpenXR::PreInitialize(activity = %p, apiType = %d, preinitializeFlags=0x%x)", activity,
             static_cast<int>(apiType), flags);
    // Set before FindSystem(), which reads it to accept or refuse the runtime.
    g_runtime.allowOtherMakers = (flags & zdxPreinitializeFlag_SupportNonVelmoraRuntime) != 0;
    LOG_INFO("Support Non-Velmora runtime: %s", g_runtime.allowOtherMakers ? "YES" : "NO");

    if (g_runtime.externalResolver != nullptr) {
        LOG_INFO(" -- Set xrGetInstanceProcAddr to external function pointer");
        // The resolver is set before the refresh in both branches, so that the extensions listed
        // are those of the runtime that will be used. With the engine's resolver only the graphics
        // extensions are refreshed.
        SetOpenXRResolver(g_xr, g_runtime.externalResolver);
        RefreshGraphicsExtensions();
    } else {
        LOG_INFO(" -- Set xrGetInstanceProcAddr to OpenXR Loader");
        SetOpenXRResolver(g_xr, &xrGetInstanceProcAddr);
        RefreshAvailableExtensions();
    }
    if (!LogApiLayers()) {
        return zdxResult_OperationFailed;
    }

    // Must come before Create(), which fills the application and engine names from
    // GetEngineName().
    SetEngineName(kDefaultApplicationName);
    // Being a local, the probe is also destroyed on the early returns below.
    OwnedInstance probe;
    if (!probe.Create(OfferedGraphicsExtensions())) {
        LOG_INFO("Preinitialize: xrCreateInstance() failed");
        return zdxResult_OperationFailed;
    }
    LOG_INFO("Preinitialize: xrCreateInstance() succeeded");
    BindOpenXRCoreEntries(g_xr, probe.Get());

    // The probe is passed both as instance and as owner, so a failure has already destroyed it on
    // return.
    const XrSystemId systemId = FindSystem(probe.Get(), probe);
    if (systemId == XR_NULL_SYSTEM_ID) {
        return zdxResult_OperationFailed;
    }
    LOG_INFO("Preinitialize: xrGetSystem() succeeded. xrSystemId %llu", static_cast<unsigned long long>(systemId));
    ReadSystem(probe.Get(), systemId, apiType);

    // Destroyed here rather than at scope end so that the outcome can be logged; a failure does
    // not change the result.
    if (probe.Destroy()) {
        LOG_INFO("Preinitialize: xrDestroyInstance() succeeded");
    }
    LOG_DEBUG("CompositorOpenXR::PreInitialize() -- succeeded");
    return zdxResult_Success;
}

// Hands out a pointer into g_runtime, not a copy, so the caller must not free it and a later
// PreInitialize() may change what it points to. An adapter of 0 means none is known and gives
// null, still with success.
zdxResult CompositorOpenXR::GetDisplayAdapterId(void** luid) {
    *luid = g_runtime.adapterLuid != 0 ? &g_runtime.adapterLuid : nullptr;
    return zdxResult_Success;
}

zdxSystemHeadset CompositorOpenXR::GetSystemHeadsetType() {
    // Before any runtime has been asked, systemName holds its default "Velmora Tandra", so the
    // answer is zdxSystemHeadset_Tandra. A name that is not in the table gives
    // zdxSystemHeadset_Brisel_S.
    const auto* known = std::ranges::find(kKnownHeadsets, g_runtime.systemName, &KnownHeadset::systemName);
    return known != std::end(kKnownHeadsets) ? known->type : zdxSystemHeadset{zdxSystemHeadset_Brisel_S};
}

}  // namespace Yot::Util
