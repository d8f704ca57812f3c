// The OpenXR functions that the engine calls in place of the runtime's. Without a compositor they pass the call on.
#include "yot_plugin_unityopenxr/hooks.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "util/base/guarded.h"
#include "yot_plugin/globals.h"
#include "yot_plugin/no_throw.h"

namespace Yot::Plugin {
namespace {

using namespace Util;

// None of these is reset: frames go on counting across sessions and compositors. An engine may wait for a frame on one
// thread before it has begun or ended the last on another, so begin and end each follow the step before them.
std::atomic<int32_t> g_hookedFrameCounter = -1;
std::atomic<int32_t> g_waitedFrameIndex = -1;
std::atomic<int32_t> g_begunFrameIndex = -1;

/// The instance that the engine made last through the hook, with the extensions that it enabled there.
struct MadeInstanceRecord {
    XrInstance instance = XR_NULL_HANDLE;
    ExtensionVersions enabled;
};

Guarded<MadeInstanceRecord>& MadeInstance() {
    static auto* const made = new Guarded<MadeInstanceRecord>;
    return *made;
}

/// The profile that the engine suggested bindings for last.
std::atomic<XrPath> g_externalInteractionProfile = XR_NULL_PATH;

/// Runs the library's share of a hooked call. Where the engine's arguments are not what OpenXR allows, `passOn` hands
/// the call to the runtime as it is instead, so that the engine gets the answer that it would get without the library.
/// Both run under a share of the session lock, as a report on another thread may rewrite the resolver and the dispatch
/// table, and end the compositor.
template <class PassOnCall, class Body>
XrResult RunHook(bool argumentsValid, PassOnCall&& passOn, Body&& body) noexcept {
    return NoThrow(XR_ERROR_RUNTIME_FAILURE, [&] {
        const SessionShare share;
        if (g_runtime.externalResolver == nullptr) {
            return XR_ERROR_FUNCTION_UNSUPPORTED;
        }
        return argumentsValid ? body() : passOn();
    });
}

/// A record that OpenXR requires, of its own structure type.
template <class Record>
bool IsRecord(const Record* record, XrStructureType type) {
    return record != nullptr && record->type == type;
}

/// A record that may be left out, but is of its own structure type when it is given.
template <class Record>
bool IsOptionalRecord(const Record* record, XrStructureType type) {
    return record == nullptr || record->type == type;
}

/// The instance that the engine named last. It lets a call be passed on when the library no longer works on the
/// engine's instance, as after the engine has handed over another resolver.
std::atomic<XrInstance> g_namedInstance = XR_NULL_HANDLE;

void NoteInstance(XrInstance instance) {
    if (instance != XR_NULL_HANDLE) {
        g_namedInstance = instance;
    }
}

/// The instance to resolve the engine's function with: the one that the call names, else the one the library knows.
XrInstance EngineInstance(XrInstance named) {
    if (named != XR_NULL_HANDLE) {
        return named;
    }
    const XrInstance known = g_runtime.externalInstance;
    return known != XR_NULL_HANDLE ? known : g_namedInstance.load();
}

/// How a passed-on call meets the session lock.
enum class Waits : bool {
    No,
    /// The call may wait for another thread's call, so the share is let go of while the runtime has it.
    ForAnotherThread,
};

/// Calls the engine's own function: the dispatch table's entry while the table is bound through the engine's resolver,
/// and otherwise what that resolver gives for the name. Both are read under the caller's share. A failure is
/// logged when `site.text` is set.
template <class Function, class... Args>
XrResult PassOn(const XrEntry<Function>& entry, const char* name, XrInstance instance, const XrCallSite& site,
                Waits waits, Args... args) {
    const auto call = [&](const auto& function) {
        if (waits == Waits::ForAnotherThread) {
            const SessionShareGap gap;
            return function(args...);
        }
        return function(args...);
    };
    XrResult result = XR_ERROR_FUNCTION_UNSUPPORTED;
    // The table may still be that of the library's own instance.
    if (entry.IsBound() && g_xr.xrGetInstanceProcAddr == g_runtime.externalResolver) {
        result = call(XrEntry<Function>(entry));
    } else {
        PFN_xrVoidFunction function = nullptr;
        result = g_runtime.externalResolver.load()(EngineInstance(instance), name, &function);
        if (XR_SUCCEEDED(result)) {
            result = function != nullptr ? call(reinterpret_cast<Function>(function)) : XR_ERROR_FUNCTION_UNSUPPORTED;
        }
    }
    if (XR_FAILED(result) && site.text != nullptr) {
        LogXrCallFailure(result, site);
    }
    return result;
}

// The first argument is the instance to resolve the function with, if the call names one.
#define PASS_ON_AS(waits, instance, name, ...) \
    PassOn(g_xr.name, #name, instance, XrCallSite{#name "(" #__VA_ARGS__ ")", __FILE__, __LINE__}, waits, __VA_ARGS__)
#define PASS_ON(instance, name, ...) PASS_ON_AS(Waits::No, instance, name, __VA_ARGS__)
#define PASS_ON_QUIETLY(instance, name, ...) \
    PassOn(g_xr.name, #name, instance, XrCallSite{nullptr, __FILE__, __LINE__}, Waits::No, __VA_ARGS__)

bool IsArray(const void* items, uint32_t count) {
    return items != nullptr || count == 0;
}

/// An array of `count` pointers, none of them null.
template <class Item>
bool IsArrayOfPointers(const Item* const* items, uint32_t count) {
    return IsArray(items, count) &&
           std::none_of(items, items + count, [](const Item* item) { return item == nullptr; });
}

/// The compositor, if it has been told of this session.
CompositorOpenXR* GetCompositorOf(const SharedCompositor& shared, XrSession session) {
    CompositorOpenXR* compositor = shared.Engine();
    return compositor != nullptr && compositor->GetXrSession() == session ? compositor : nullptr;
}

XrResult LogFailedStep(const char* step, XrResult result) {
    if (XR_FAILED(result)) {
        LOG_ERROR("%s() FAILED", step);
    }
    return result;
}

XrResult XRAPI_CALL Func_xrCreateInstance(const XrInstanceCreateInfo* createInfo, XrInstance* instance) {
    LOG_INFO("Func_xrCreateInstance(%p)", static_cast<void*>(instance));
    const bool valid = IsRecord(createInfo, XR_TYPE_INSTANCE_CREATE_INFO) && instance != nullptr &&
                       IsArrayOfPointers(createInfo->enabledExtensionNames, createInfo->enabledExtensionCount);
    ExtensionVersions enabled;
    const XrResult result = RunHook(
        valid, [&] { return PASS_ON(XR_NULL_HANDLE, xrCreateInstance, createInfo, instance); },
        [&] {
            LOG_INFO("Unity Requested Extensions (%d):", static_cast<int>(createInfo->enabledExtensionCount));
            for (const char* name : std::span(createInfo->enabledExtensionNames, createInfo->enabledExtensionCount)) {
                enabled[name] = 0;
                LOG_INFO("  Name=%s", name);
            }
            return PASS_ON(XR_NULL_HANDLE, xrCreateInstance, createInfo, instance);
        });
    // A refusal must change nothing, as its cause may be an instance that is still in use. The change waits for the
    // share of the call above to end. A compositor of the library's own mode keeps its instance, and the engine's waits
    // for the engine to report it once that mode has ended.
    if (valid && XR_SUCCEEDED(result)) {
        NoThrow([&] {
            NoteInstance(*instance);
            *MadeInstance().Lock() = {*instance, std::move(enabled)};
            ChangeEngineSession("xrCreateInstance", [&] { TakeEngineInstance(*instance); });
        });
    }
    return result;
}

XrResult XRAPI_CALL Func_xrSuggestInteractionProfileBindings(
    XrInstance instance, const XrInteractionProfileSuggestedBinding* suggestedBindings) {
    LOG_DEBUG("Func_xrSuggestInteractionProfileBindings(%p)", static_cast<void*>(instance));
    const bool valid = IsRecord(suggestedBindings, XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING) &&
                       suggestedBindings->countSuggestedBindings > 0 && suggestedBindings->suggestedBindings != nullptr;
    const auto passOn = [&] {
        return PASS_ON(instance, xrSuggestInteractionProfileBindings, instance, suggestedBindings);
    };
    return RunHook(valid, passOn, [&] {
        NoteInstance(instance);
        const SharedCompositor shared;
        const CompositorOpenXR* compositor = shared.Engine();
        if (compositor == nullptr) {
            return passOn();
        }
        g_externalInteractionProfile = suggestedBindings->interactionProfile;
        return compositor->SuggestEngineBindings(instance, suggestedBindings);
    });
}

XrResult XRAPI_CALL Func_xrAttachSessionActionSets(XrSession session, const XrSessionActionSetsAttachInfo* attachInfo) {
    LOG_DEBUG("Func_xrAttachSessionActionSets(%p)", static_cast<void*>(session));
    const bool valid = IsRecord(attachInfo, XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO) &&
                       attachInfo->countActionSets > 0 && attachInfo->actionSets != nullptr;
    const auto passOn = [&] { return PASS_ON(XR_NULL_HANDLE, xrAttachSessionActionSets, session, attachInfo); };
    return RunHook(valid, passOn, [&] {
        const SharedCompositor shared;
        CompositorOpenXR* compositor = shared.Engine();
        return compositor != nullptr ? compositor->AttachEngineActionSets(session, *attachInfo) : passOn();
    });
}

XrResult XRAPI_CALL Func_xrSyncActions(XrSession session, const XrActionsSyncInfo* syncInfo) {
    const bool valid = IsRecord(syncInfo, XR_TYPE_ACTIONS_SYNC_INFO) &&
                       IsArray(syncInfo->activeActionSets, syncInfo->countActiveActionSets);
    const auto passOn = [&] { return PASS_ON(XR_NULL_HANDLE, xrSyncActions, session, syncInfo); };
    return RunHook(valid, passOn, [&] {
        const SharedCompositor shared;
        const CompositorOpenXR* compositor = shared.Engine();
        return compositor != nullptr ? compositor->SyncEngineActions(session, *syncInfo) : passOn();
    });
}

XrResult XRAPI_CALL Func_xrPollEvent(XrInstance instance, XrEventDataBuffer* eventData) {
    const auto passOn = [&] { return PASS_ON(instance, xrPollEvent, instance, eventData); };
    return RunHook(IsRecord(eventData, XR_TYPE_EVENT_DATA_BUFFER), passOn, [&] {
        NoteInstance(instance);
        const XrResult result = passOn();
        const SharedCompositor shared;
        CompositorOpenXR* compositor = shared.Engine();
        if (compositor != nullptr && XR_SUCCEEDED(result) && result != XR_EVENT_UNAVAILABLE) {
            // The runtime has given the event away, so the engine must get it whatever happens here.
            NoThrow([&] { compositor->HandleOpenXREvents(*eventData); });
        }
        return result;
    });
}

XrResult XRAPI_CALL Func_xrWaitFrame(XrSession session, const XrFrameWaitInfo* frameWaitInfo,
                                     XrFrameState* frameState) {
    const bool valid =
        IsOptionalRecord(frameWaitInfo, XR_TYPE_FRAME_WAIT_INFO) && IsRecord(frameState, XR_TYPE_FRAME_STATE);
    // The runtime's wait may wait for another thread's begin, which takes a share of its own. So the library prepares
    // the frame before it, and records it after it, each under a share, and holds nothing of the compositor meanwhile.
    const auto passOn = [&] {
        return PASS_ON_AS(Waits::ForAnotherThread, XR_NULL_HANDLE, xrWaitFrame, session, frameWaitInfo, frameState);
    };
    return RunHook(valid, passOn, [&] {
        const int32_t frameIndex = ++g_hookedFrameCounter;
        uint64_t tracked = 0;  // names the frame to the compositor, which tracks it
        {
            const SharedCompositor shared;
            CompositorOpenXR* compositor = GetCompositorOf(shared, session);
            tracked = compositor != nullptr ? compositor->PrepareEngineFrameWait(frameIndex) : 0;
        }
        const XrResult result = passOn();
        if (tracked != 0) {
            const SharedCompositor shared;
            if (CompositorOpenXR* compositor = GetCompositorOf(shared, session)) {
                compositor->FinishEngineFrameWait(frameIndex, tracked, result, *frameState);
            }
        }
        if (XR_SUCCEEDED(result)) {
            g_waitedFrameIndex = frameIndex;
        } else if (tracked != 0) {
            LOG_ERROR("WaitToBeginFrame_Internal() FAILED");
        }
        return result;
    });
}

XrResult XRAPI_CALL Func_xrBeginFrame(XrSession session, const XrFrameBeginInfo* frameBeginInfo) {
    const auto passOn = [&] { return PASS_ON(XR_NULL_HANDLE, xrBeginFrame, session, frameBeginInfo); };
    return RunHook(IsOptionalRecord(frameBeginInfo, XR_TYPE_FRAME_BEGIN_INFO), passOn, [&] {
        const SharedCompositor shared;
        CompositorOpenXR* compositor = GetCompositorOf(shared, session);
        if (compositor == nullptr) {
            return passOn();
        }
        const int32_t frameIndex = g_waitedFrameIndex;
        const XrResult result =
            LogFailedStep("BeginFrame_Internal", compositor->BeginFrame_Internal(frameIndex, session, frameBeginInfo));
        if (XR_SUCCEEDED(result)) {
            g_begunFrameIndex = frameIndex;
            NoThrow([&] { compositor->Update(zdxStateSource_Frame, frameIndex, 0); });
        }
        return result;
    });
}

XrResult XRAPI_CALL Func_xrEndFrame(XrSession session, const XrFrameEndInfo* frameEndInfo) {
    const bool valid = IsRecord(frameEndInfo, XR_TYPE_FRAME_END_INFO) &&
                       IsArrayOfPointers(frameEndInfo->layers, frameEndInfo->layerCount);
    const auto passOn = [&] { return PASS_ON(XR_NULL_HANDLE, xrEndFrame, session, frameEndInfo); };
    return RunHook(valid, passOn, [&] {
        const SharedCompositor shared;
        CompositorOpenXR* compositor = GetCompositorOf(shared, session);
        if (compositor == nullptr) {
            return passOn();
        }
        return LogFailedStep("EndFrame_Internal",
                             compositor->EndEngineFrame(g_begunFrameIndex, session, *frameEndInfo));
    });
}

/// The runtime may pick the pro controller's profile, which the library suggested behind the engine's back.
XrResult XRAPI_CALL Func_xrGetCurrentInteractionProfile(XrSession session, XrPath topLevelUserPath,
                                                        XrInteractionProfileState* interactionProfile) {
    const auto passOn = [&] {
        return PASS_ON_QUIETLY(XR_NULL_HANDLE, xrGetCurrentInteractionProfile, session, topLevelUserPath,
                               interactionProfile);
    };
    return RunHook(IsRecord(interactionProfile, XR_TYPE_INTERACTION_PROFILE_STATE), passOn, [&] {
        const XrResult result = passOn();
        if (XR_SUCCEEDED(result) && g_externalInteractionProfile != XR_NULL_PATH) {
            interactionProfile->interactionProfile = g_externalInteractionProfile;
        }
        return result;
    });
}

PFN_xrVoidFunction FindHook(std::string_view name) {
#define HOOK(function)                                                                                     \
    std::pair {                                                                                            \
        std::string_view(#function), reinterpret_cast<PFN_xrVoidFunction>(PFN_##function{Func_##function}) \
    }
    const std::array hooks{
        HOOK(xrCreateInstance),
        HOOK(xrSuggestInteractionProfileBindings),
        HOOK(xrAttachSessionActionSets),
        HOOK(xrSyncActions),
        HOOK(xrPollEvent),
        HOOK(xrWaitFrame),
        HOOK(xrBeginFrame),
        HOOK(xrEndFrame),
        HOOK(xrGetCurrentInteractionProfile),
    };
#undef HOOK
    for (const auto& [hookName, hook] : hooks) {
        if (hookName == name) {
            return hook;
        }
    }
    return nullptr;
}

#undef PASS_ON_QUIETLY
#undef PASS_ON
#undef PASS_ON_AS

}  // namespace

XrResult XRAPI_CALL Func_xrGetInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function) {
    const auto resolve = [&] { return g_runtime.externalResolver.load()(instance, name, function); };
    if (name == nullptr || function == nullptr) {
        return RunHook(false, resolve, resolve);
    }
    NoteInstance(instance);
    *function = FindHook(name);
    if (*function != nullptr) {
        LOG_INFO("Func_xrGetInstanceProcAddr: override %s", name);
        return XR_SUCCESS;
    }
    return RunHook(true, resolve, resolve);
}

void TakeEngineInstance(XrInstance instance) {
    ReplaceEngineInstance(instance);
    const auto made = MadeInstance().Lock();
    if (made->instance == instance) {
        UpdateExtensionAvailability(made->enabled);
    }
}

bool OwnModeRuns() {
    const SharedCompositor shared;
    return shared && shared.Engine() == nullptr;
}

bool RefuseInOwnMode(const char* report) {
    if (!OwnModeRuns()) {
        return false;
    }
    LOG_ERROR("[%s] the library's own mode runs, and keeps its instance and session; refused", report);
    return true;
}

void ReplaceEngineInstance(XrInstance instance) {
    if (const SharedCompositor shared; shared.Engine() != nullptr) {
        shared.Engine()->AbandonXrObjects();
    }
    StopCompositor();
    g_externalInteractionProfile = XR_NULL_PATH;  // a path has meaning in one instance only
    CompositorOpenXR::SetExternalXrInstance(instance);
}

}  // namespace Yot::Plugin
