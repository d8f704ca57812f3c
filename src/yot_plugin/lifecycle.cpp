/*
 * Brings the plugin up and down and answers questions about the runtime beneath it. Older
 * initialize functions fill in defaults and forward to the next newer one until zdx_Initialize7,
 * which pre-initializes if that has not happened yet and then starts the compositor. Two pieces of
 * state decide what a call may do: whether pre-initialization has succeeded, and whether a
 * compositor exists. Display adapter and Vulkan extension queries need only the first, audio
 * device queries need both. Results below 0 are failures, and the functions that return a boolean
 * reduce them to false.
 */
#include "util/compositor/engine_info.h"
#include "util/compositor/vulkan_extensions.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "yot_plugin/developer.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

/// The SDK version of the engines whose initialize function names none.
constexpr zdxVersion kOldestInitializeVersion{1, 83, 0};

/// For what pre-initialization found out.
template <class Query>
zdxResult QueryRuntime(const void* out, Query&& query) {
    // A missing output is reported before the state is looked at, so a null pointer gives the same
    // answer at any time.
    if (out == nullptr) {
        return zdxResult_InvalidArgument;
    }
    return g_preinitialized ? NoThrow(query) : zdxResult_WrongState;
}

// The two stages fail differently: zdxResult_WrongState before pre-initialization,
// zdxResult_NotInitialized after it while there is no compositor.
zdxResult QueryAudioDevice(void** id, zdxResult (CompositorOpenXR::*query)(void**) const) {
    return QueryRuntime(id, [&] {
        // A local of the lambda, so it is held until the query has returned.
        const SharedCompositor compositor;
        return compositor ? (compositor.Get()->*query)(id) : zdxResult_NotInitialized;
    });
}

}  // namespace

zdxResult zdx_SetLogCallback2(zdxLogCallback callback) {
    SetLogCallback(callback);
    return zdxResult_Success;
}

zdxResult zdx_GetVersion2(const char** version) {
    return Answer(version, kPluginVersion);
}

zdxResult zdx_GetNativeXrApiType(zdxXrApi* apiType) {
    return Answer(apiType, zdxXrApi_OpenXR);
}

// Refuses every type and pointer without looking at them, so callers must not rely on a function
// set here.
zdxResult zdx_SetFunctionPointer(zdxFunctionType /*type*/, void* /*pointer*/) {
    return zdxResult_Unsupported;
}

// May succeed only once while the flag stays set; a repeated call gets zdxResult_WrongState.
// zdx_Initialize7 therefore tests the flag before it comes here.
zdxResult zdx_PreInitialize5(void* activity, zdxApiType apiType, zdxPreinitializeFlags preinitializeFlags) {
    return NoThrow([&]() -> zdxResult {
        if (g_preinitialized) {
            LOG_INFO("zdx_PreInitialize() ... already preinitialized");
            return zdxResult_WrongState;
        }
        EndDeveloperModeSession();
        if (const zdxResult result = CompositorOpenXR::PreInitialize(activity, apiType, preinitializeFlags);
            result < 0) {
            return result;
        }
        // Reached only after success, so a failed attempt does not set the flag and can be
        // repeated.
        MarkPreinitialized();
        return zdxResult_Success;
    });
}

zdxResult zdx_PreInitialize4(void* activity, zdxApiType apiType) {
    return zdx_PreInitialize5(activity, apiType, 0);
}

zdxResult zdx_PreInitialize3() {
    return zdx_PreInitialize4(nullptr, zdxApiType_None);
}

zdxResult zdx_PreInitialize2() {
    return zdx_PreInitialize3();
}

// False also covers the call that came too late because pre-initialization was already done, so it
// does not prove that the runtime is unusable.
zdxBool zdx_PreInitialize() {
    return zdx_PreInitialize3() >= 0;
}

// The running compositor and the missing version are tested before anything is changed, so a call
// refused for either has no side effects. The steps after that build on each other and stop at the
// first failure.
zdxResult zdx_Initialize7(zdxApiType apiType, void* /*reserved*/, void* activity, void* vkInstance,
                          void* vkPhysicalDevice, void* vkDevice, void* vkQueue, void* vkGetInstanceProcAddr,
                          uint32_t vkQueueFamilyIndex, void* d3dDevice, zdxInitializeFlags initializeFlags,
                          const zdxVersion* version) {
    return NoThrow([&]() -> zdxResult {
        if (HasCompositor()) {
            return zdxResult_WrongState;
        }
        if (version == nullptr) {
            return zdxResult_InvalidArgument;
        }
        EndDeveloperModeSession();
        // An engine that pre-initialized by itself keeps the flags it chose then. Otherwise it is
        // done here with flags of 0.
        if (const zdxResult result = g_preinitialized ? zdxResult_Success : zdx_PreInitialize4(activity, apiType);
            result < 0) {
            return result;
        }
        // Older entry points leave some or all of these handles null and the queue family index 0.
        const VulkanArguments vulkan{vkInstance, vkPhysicalDevice,      vkDevice,
                                     vkQueue,    vkGetInstanceProcAddr, vkQueueFamilyIndex};
        // When this fails, nothing here takes pre-initialization back, so a second attempt can go
        // straight to starting the compositor.
        if (const zdxResult result = StartCompositor({apiType, vulkan, d3dDevice, initializeFlags, *version});
            result < 0) {
            return result;
        }
        LOG_INFO("Zendrix %s ... initialized", kPluginVersion);
        return zdxResult_Success;
    });
}

zdxResult zdx_Initialize6(zdxApiType apiType, void* reserved, void* activity, void* vkInstance, void* vkPhysicalDevice,
                          void* vkDevice, void* vkQueue, void* vkGetInstanceProcAddr, uint32_t vkQueueFamilyIndex,
                          zdxInitializeFlags initializeFlags, const zdxVersion* version) {
    return zdx_Initialize7(apiType, reserved, activity, vkInstance, vkPhysicalDevice, vkDevice, vkQueue,
                           vkGetInstanceProcAddr, vkQueueFamilyIndex, nullptr, initializeFlags, version);
}

zdxResult zdx_Initialize5(zdxApiType apiType, void* reserved, void* activity, void* vkInstance, void* vkPhysicalDevice,
                          void* vkDevice, void* vkQueue, zdxInitializeFlags initializeFlags,
                          const zdxVersion* version) {
    return zdx_Initialize6(apiType, reserved, activity, vkInstance, vkPhysicalDevice, vkDevice, vkQueue, nullptr, 0,
                           initializeFlags, version);
}

zdxResult zdx_Initialize4(zdxApiType apiType, void* reserved, void* activity, void* vkInstance,
                          zdxInitializeFlags initializeFlags, const zdxVersion* version) {
    return zdx_Initialize5(apiType, reserved, activity, vkInstance, nullptr, nullptr, nullptr, initializeFlags,
                           version);
}

zdxResult zdx_Initialize3(zdxApiType apiType, void* reserved, void* activity, zdxInitializeFlags initializeFlags,
                          const zdxVersion* version) {
    return zdx_Initialize4(apiType, reserved, activity, nullptr, initializeFlags, version);
}

// Only a mode of exactly 1 adds the second flag: mode 1 gives both, while 0 or 2 gives
// zdxInitializeFlag_Reserved0 alone. There is no activity to pass on, so it is null.
zdxBool zdx_Initialize2(zdxApiType apiType, void* reserved, uint32_t mode) {
    const zdxInitializeFlags flags = zdxInitializeFlag_Reserved0 | (mode == 1 ? zdxInitializeFlag_Reserved1 : 0);
    return zdx_Initialize3(apiType, reserved, nullptr, flags, &kOldestInitializeVersion) >= 0;
}

zdxBool zdx_Initialize(zdxApiType apiType, void* reserved) {
    return zdx_Initialize2(apiType, reserved, 0);
}

// Stopping when nothing runs is reported as zdxResult_NotInitialized and does no harm to a later
// start.
zdxResult zdx_Shutdown2() {
    return StopCompositor() ? zdxResult_Success : zdxResult_NotInitialized;
}

// Pre-initialization alone does not count. zdx_SetCaps returns this as its own answer.
zdxBool zdx_GetInitialized() {
    return HasCompositor();
}

zdxResult zdx_GetNativeSDKVersion2(const char** version) {
    return Query(version, &Compositor::GetNativeSDKVersion);
}

zdxResult zdx_GetNativeSDKPointer2(void** pointer) {
    return Query(pointer, &Compositor::GetNativeSDKPointer);
}

// Both outputs are required; a caller that wants one handle still has to give room for the other.
zdxResult zdx_GetNativeOpenXRHandles(uint64_t* instance, uint64_t* session) {
    return CallIf(AllGiven(instance, session), &Compositor::GetNativeOpenXRHandles, instance, session);
}

// Asks a static function, so the adapter is available before there is a compositor, in time for
// the engine to create its graphics device on it.
zdxResult zdx_GetDisplayAdapterId2(void** luid) {
    return QueryRuntime(luid, [&] { return CompositorOpenXR::GetDisplayAdapterId(luid); });
}

// Vulkan takes its extensions when the instance is created, so the names have to be available
// before zdx_Initialize7 receives that instance. Only `count` is required here, and `names` is
// handed on as given.
zdxResult zdx_GetInstanceExtensionsVk(const char** names, uint32_t* count) {
    return QueryRuntime(count, [&] { return GetInstanceExtensionsVk(names, count); });
}

zdxResult zdx_GetDeviceExtensionsVk(const char** names, uint32_t* count) {
    return QueryRuntime(count, [&] { return GetDeviceExtensionsVk(names, count); });
}

zdxResult zdx_GetAudioOutId2(void** id) {
    return QueryAudioDevice(id, &CompositorOpenXR::GetAudioOutId);
}

zdxResult zdx_GetAudioOutDeviceId2(void** id) {
    return QueryAudioDevice(id, &CompositorOpenXR::GetAudioOutDeviceId);
}

zdxResult zdx_GetAudioInId2(void** id) {
    return QueryAudioDevice(id, &CompositorOpenXR::GetAudioInId);
}

zdxResult zdx_GetAudioInDeviceId2(void** id) {
    return QueryAudioDevice(id, &CompositorOpenXR::GetAudioInDeviceId);
}
