// The engine-OpenXR mode under an engine that pushes it: sessions that come and go while other threads use the
// library, resolvers that change hands, and hooked calls whose arguments OpenXR does not allow.
#include <gmock/gmock.h>
#include <unknwn.h>

#include <array>
#include <atomic>
#include <functional>
#include <future>

#include "sim/headset/actions.h"
#include "sim/headset/controllers.h"
#include "sim/headset/frame.h"
#include "support/engine_fixture.h"

namespace {

using Support::Hook;
using testing::IsEmpty;

// ExpectInputWorks drives the engine's own fire action from the right trigger and reads the left
// one through the library, so each side has a value of its own to follow.
constexpr const char* kLeftTrigger = "/user/hand/left/input/trigger/value";
constexpr const char* kRightTrigger = "/user/hand/right/input/trigger/value";

class EngineStress : public Support::EngineTest {
protected:
    // The engine's input and the library's both follow the controllers.
    void ExpectInputWorks(float trigger) {
        // Both inputs are set before the frame and read after it, so a side that stopped following
        // the controllers during the frame shows here.
        Sim::SetInput(kRightTrigger, 1);
        Sim::SetInput(kLeftTrigger, trigger);
        RunEngineFrame();
        EXPECT_TRUE(m_engine->IsFirePressed());
        zdxControllerState5 state{};
        ASSERT_EQ(zdx_GetControllerState5(zdxController_Left, &state), zdxResult_Success);
        // The comparison has no tolerance. The callers pass 0.25, 0.5, 0.75 and 1, which a float
        // holds exactly.
        EXPECT_EQ(state.Trigger[zdxHand_Left], trigger);
        // Releasing the trigger and running a second frame shows that the press was read afresh
        // and is not a value left over from before.
        Sim::SetInput(kRightTrigger, 0);
        RunEngineFrame();
        EXPECT_FALSE(m_engine->IsFirePressed());
    }
};

// What an engine's game thread does while its OpenXR plug-in re-creates the session on another.
void UseTrackersAndInput(const std::atomic<bool>& done) {
    // The flag is looked at only between rounds, so a round that has begun runs to its end. The
    // results are ignored because a call may fall between the end of one session and the start of
    // the next.
    for (int round = 0; !done; ++round) {
        zdx_StartFaceTracking();
        zdx_StartEyeTracking();
        zdx_StartBodyTracking();
        zdxControllerState5 controllers{};
        zdx_GetControllerState5(zdxController_Left | zdxController_Right, &controllers);
        zdxHandState hand{};
        zdx_GetHandState2(zdxStateSource_Frame, zdxFrameIndex_Current, zdxHand_Left, &hand);
        zdxFaceState face{};
        zdx_GetFaceState(zdxStateSource_Frame, zdxFrameIndex_Current, &face);
        // Even rounds leave the trackers running and odd rounds stop them. Round 1 thus starts
        // trackers that round 0 may have left on, and a session can end with trackers either
        // running or stopped.
        if (round % 2 == 1) {
            zdx_StopFaceTracking();
            zdx_StopEyeTracking();
            zdx_StopBodyTracking();
        }
    }
}

TEST_F(EngineStress, SessionsComeAndGoWhileAnotherThreadStartsTrackersAndReadsInput) {
    constexpr int kSessions = 40;
    constexpr int kFramesPerSession = 3;
    Sim::HoldController(Sim::kLeft, {Sim::kNoRotation, {-0.2f, 0, -0.3f}});
    Sim::HoldController(Sim::kRight, {Sim::kNoRotation, {0.2f, 0, -0.3f}});
    StartEngine();

    // Declared before the future, so that the flag outlives the thread that reads it by reference.
    std::atomic<bool> done = false;
    auto game = std::async(std::launch::async, UseTrackersAndInput, std::cref(done));
    // The game thread keeps calling through 40 re-creations with 3 frames before each, 120 frames
    // in all. The session created in the last round is the one that the final input check uses.
    for (int session = 0; session < kSessions; ++session) {
        for (int frame = 0; frame < kFramesPerSession; ++frame) {
            RunEngineFrame();
        }
        m_engine->DestroySession();
        m_engine->CreateSession();
    }
    // The flag has to be set before the wait, since the other thread's loop ends on nothing else.
    done = true;
    game.get();

    // The teardown fails the test on a dead handle that was used and on a tracker that outlived its session.
    ExpectInputWorks(0.5f);
}

// The library's reports take handles as 64-bit numbers. An OpenXR handle is a pointer in a 64-bit
// build and already a uint64_t in a 32-bit one, and this cast accepts both.
template <class Handle>
uint64_t ValueOf(Handle handle) {
    return reinterpret_cast<uint64_t>(handle);
}

// Counts the lookups that went through ForwardingResolver. It is global because a resolver is a
// plain function pointer and can carry no state of its own.
std::atomic<int> g_forwarded = 0;

// Another resolver of the engine's, which leads to the same loader.
XrResult XRAPI_CALL ForwardingResolver(XrInstance instance, const char* name, PFN_xrVoidFunction* function) {
    ++g_forwarded;
    return Sim::Engine::LoaderResolver()(instance, name, function);
}

TEST_F(EngineStress, ResolversThatTakeTurnsMidSessionLeaveEverythingInPlace) {
    StartEngineWithAQueuedQuad();
    const std::vector<std::string> handles = Sim::LiveHandles();
    // The engine already holds this pointer, so each later hook has to hand out the same one.
    auto* const hooked = reinterpret_cast<void*>(m_engine->Xr().xrGetInstanceProcAddr);

    // Reset after the start, so that the counts below cover the turns alone.
    Sim::ResetCallCounts();
    for (int turn = 0; turn < 20; ++turn) {
        // Turn 0 goes to the forwarding resolver and turn 1 to the loader's, ten turns each. Turn
        // 19 leaves the loader's in place for the checks after the loop.
        const bool forwarding = turn % 2 == 0;
        // Cleared just before the hook and read just after it, so the count covers that one call.
        // On odd turns it must stay 0, which shows that the replaced resolver is no longer asked.
        g_forwarded = 0;
        ASSERT_EQ(Hook(forwarding ? &ForwardingResolver : Sim::Engine::LoaderResolver()), hooked);
        EXPECT_EQ(g_forwarded > 0, forwarding) << "the library must reach the engine's functions through the new one";
        RunEngineFrame();
        ASSERT_EQ(Sim::LastFrame().layers.size(), 1u + 2u) << "the queued layer, once for each eye, is still merged";
    }

    // No second action set or probe instance, and nothing destroyed or left behind.
    for (const char* function : {"xrCreateInstance", "xrCreateActionSet", "xrCreateReferenceSpace",
                                 "xrCreateActionSpace", "xrDestroySpace", "xrDestroyActionSet"}) {
        EXPECT_EQ(Sim::CallCount(function), 0u) << function;
    }
    // The list alone would miss an object that was created and destroyed again during the turns.
    // The call counts above catch that for the functions they name.
    EXPECT_EQ(Sim::LiveHandles(), handles);
    ExpectInputWorks(0.75f);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineStress, ReportsOfHandlesThatAreNotTheEnginesChangeNothing) {
    StartEngine();
    const std::vector<std::string> handles = Sim::LiveHandles();
    // One more than the live handle is neither null nor the engine's, so the report gets as far as
    // the comparison with the real handle.
    zdx_UnityOpenXR_OnSessionDestroy(ValueOf(m_engine->Session()) + 1);
    zdx_UnityOpenXR_OnInstanceDestroy(ValueOf(m_engine->Instance()) + 1);
    // One error for each of the two reports.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "is not the engine's; ignored"), 2);
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);
    EXPECT_EQ(Sim::LiveHandles(), handles);
    ExpectInputWorks(0.25f);
}

TEST_F(EngineStress, AnInstanceIsTakenOnlyThroughTheEnginesResolverAndByItsHandle) {
    Sim::ResetCallCounts();
    // With no resolver hooked yet, the null handle and the made-up one get the same answer, so the
    // missing resolver is what decides and the handle does not matter.
    EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(0), zdxResult_WrongState);
    EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(0x1234), zdxResult_WrongState);
    EXPECT_THAT(Sim::CalledFunctions(), IsEmpty());

    Hook(Sim::Engine::LoaderResolver());
    // Hooking may itself call the runtime. The reset keeps those calls out of the check that a
    // null handle is refused without any.
    Sim::ResetCallCounts();
    EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(0), zdxResult_InvalidArgument);
    EXPECT_THAT(Sim::CalledFunctions(), IsEmpty());
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[zdx_UnityOpenXR_OnInstanceCreate] instance == XR_NULL_HANDLE"), 1);
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_False);

    // The refusals must leave nothing behind that stands in the way of a regular start.
    StartEngine();
    ExpectInputWorks(1);
}

// COM offers no direct way to read a count, but Release returns what is left after it. With 3
// references, AddRef makes 4 and Release returns 3, so the object ends as it began. The number
// means something only while no other thread takes or drops a reference.
ULONG ReferenceCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

TEST_F(EngineStress, TheEnginesDeviceHasAsManyReferencesAfterEachInstanceAsBefore) {
    auto* device = static_cast<IUnknown*>(m_engine->Device().Handles().d3dDevice);
    // Taken once, before the first instance, so that all three rounds are held to the same number
    // and a reference left by any of them shows.
    const ULONG before = ReferenceCount(device);
    for (int instance = 0; instance < 3; ++instance) {
        StartEngine();
        int32_t layerId = 0;
        SetupQueuedLayer(DescribeLayer(zdxShape_Quad, zdxLayout_Stereo), layerId);
        void* view = nullptr;
        // The test does not release this view, so the reference that it holds on the device has to
        // go when the instance does.
        ASSERT_EQ(zdx_GetLayerTexturePtr(layerId, 0, zdxEye_Right, &view), zdxResult_Success);
        ASSERT_NE(view, nullptr);
        // Without a count that first rises, the equality after the instance's end would prove
        // nothing.
        EXPECT_GT(ReferenceCount(device), before) << "a view holds the device";
        m_engine->DestroyInstance();
        EXPECT_EQ(ReferenceCount(device), before);
    }
}

// How far the engine's frame has got when it makes the call.
enum class Step { None, Waited, Begun };

// One forbidden call. It takes the function table as an argument so that the same call can be made
// with and without the library, and the step tells how far the frame must be brought first.
struct BadCall {
    const char* what;
    Step step;
    std::function<XrResult(const Sim::EngineFunctions& xr, Sim::Engine& engine)> call;
};

// The runtime's own functions, as an engine without the library would have them.
Sim::EngineFunctions Unhooked(XrInstance instance) {
    Sim::EngineFunctions xr;
    // The member's own type gives the cast its target, so one lambda fills members of different
    // function types.
    const auto resolve = [&](const char* name, auto& function) {
        PFN_xrVoidFunction found = nullptr;
        MUST_SUCCEED(Sim::Engine::LoaderResolver()(instance, name, &found));
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
    };
    resolve("xrCreateInstance", xr.xrCreateInstance);
// Each listed name serves as both the string to look up and the member to fill: xrEndFrame becomes
// resolve("xrEndFrame", xr.xrEndFrame).
#define X(name) resolve(#name, xr.name);
    ENGINE_XR_FUNCTIONS(X)
#undef X
    return xr;
}

// Ends the frame that the engine has begun, with a record of that type.
XrResult EndFrameWith(const Sim::EngineFunctions& xr, const Sim::Engine& engine, XrStructureType type,
                      const std::vector<const XrCompositionLayerBaseHeader*>& layers) {
    // The other fields are filled as for an ordinary frame, so that only the type or the layers
    // give the runtime a reason to refuse.
    const XrFrameEndInfo endInfo{.type = type,
                                 .displayTime = Sim::Read<Sim::Display>().predictedTime,
                                 .environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE,
                                 .layerCount = static_cast<uint32_t>(layers.size()),
                                 .layers = layers.data()};
    return xr.xrEndFrame(engine.Session(), &endInfo);
}

// What one forbidden call led to. Two outcomes are equal only if the result, the violations and
// the runtime functions called all match, in order.
struct Outcome {
    XrResult result;
    std::vector<std::string> violations;
    std::vector<std::string> calls;

    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by its name and parameter types, and a failed comparison then prints
// readable text in place of raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.result << " {" << testing::PrintToString(outcome.violations) << "} after "
         << testing::PrintToString(outcome.calls);
}

TEST_F(EngineStress, AHookedCallWithArgumentsThatOpenXRForbidsReachesTheRuntimeAsItIs) {
    StartEngine();
    // Both tables lead to the same live instance, so the library's presence is the only difference
    // between the two runs of a case.
    const Sim::EngineFunctions unhooked = Unhooked(m_engine->Instance());
    const XrPath trigger = m_engine->ToPath(kRightTrigger);
    const XrPath standardProfile = m_engine->ToPath("/interaction_profiles/velmora/vextal_controller");
    // The runtime refuses these suggestions before it looks at the action.
    const XrActionSuggestedBinding binding{XR_NULL_HANDLE, trigger};

    const BadCall calls[] = {
        {"an instance's create info of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine&) {
             const XrInstanceCreateInfo createInfo{.type = XR_TYPE_SESSION_CREATE_INFO};
             XrInstance instance = XR_NULL_HANDLE;
             return xr.xrCreateInstance(&createInfo, &instance);
         }},
        {"an extension name that is null", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine&) {
             // A valid name comes first, so that a walk over the list meets the null at index 1,
             // after it has begun to compare names.
             const std::array<const char*, 2> names{XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME, nullptr};
             const XrInstanceCreateInfo createInfo{
                 .type = XR_TYPE_INSTANCE_CREATE_INFO,
                 .applicationInfo = {"Game", 1, "Stand-in", 1, XR_CURRENT_API_VERSION},
                 .enabledExtensionCount = static_cast<uint32_t>(names.size()),
                 .enabledExtensionNames = names.data()};
             XrInstance instance = XR_NULL_HANDLE;
             return xr.xrCreateInstance(&createInfo, &instance);
         }},
        {"a suggestion of another type", Step::None,
         [&](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             const XrInteractionProfileSuggestedBinding suggestion{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, standardProfile,
                                                                   1, &binding};
             return xr.xrSuggestInteractionProfileBindings(engine.Instance(), &suggestion);
         }},
        {"a suggestion without bindings", Step::None,
         [&](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             // The pointer is good and only the count is 0, so the count alone is what is wrong.
             const XrInteractionProfileSuggestedBinding suggestion{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING,
                                                                   nullptr, standardProfile, 0, &binding};
             return xr.xrSuggestInteractionProfileBindings(engine.Instance(), &suggestion);
         }},
        {"an attachment of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             const XrActionSet set = engine.ActionSet();
             const XrSessionActionSetsAttachInfo attachInfo{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &set};
             return xr.xrAttachSessionActionSets(engine.Session(), &attachInfo);
         }},
        {"a sync of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             const XrActiveActionSet active{engine.ActionSet(), XR_NULL_PATH};
             const XrActionsSyncInfo syncInfo{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &active};
             return xr.xrSyncActions(engine.Session(), &syncInfo);
         }},
        {"an event buffer of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             XrEventDataBuffer event{XR_TYPE_FRAME_STATE};
             return xr.xrPollEvent(engine.Instance(), &event);
         }},
        {"a frame state of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             XrFrameState frameState{XR_TYPE_VIEW_STATE};
             return xr.xrWaitFrame(engine.Session(), nullptr, &frameState);
         }},
        {"a wait info of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             // The frame state is right here and the wait info is wrong, the reverse of the case
             // before. That one passes no wait info, which OpenXR permits.
             const XrFrameWaitInfo waitInfo{XR_TYPE_FRAME_BEGIN_INFO};
             XrFrameState frameState{XR_TYPE_FRAME_STATE};
             return xr.xrWaitFrame(engine.Session(), &waitInfo, &frameState);
         }},
        {"a begin info of another type", Step::Waited,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             const XrFrameBeginInfo beginInfo{XR_TYPE_FRAME_WAIT_INFO};
             return xr.xrBeginFrame(engine.Session(), &beginInfo);
         }},
        {"an end info of another type", Step::Begun,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             return EndFrameWith(xr, engine, XR_TYPE_FRAME_BEGIN_INFO, {engine.ProjectionLayer()});
         }},
        {"three layers of which two are null", Step::Begun,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             // The count is 3 and the first layer is valid, so code that looks only at the first
             // entry would not notice the null ones.
             return EndFrameWith(xr, engine, XR_TYPE_FRAME_END_INFO, {engine.ProjectionLayer(), nullptr, nullptr});
         }},
        {"a profile state of another type", Step::None,
         [](const Sim::EngineFunctions& xr, Sim::Engine& engine) {
             XrInteractionProfileState state{XR_TYPE_ACTION_STATE_BOOLEAN};
             return xr.xrGetCurrentInteractionProfile(engine.Session(), engine.ToPath("/user/hand/right"), &state);
         }},
    };

    Sim::Engine& engine = *m_engine;
    // Brings the engine's frame to the step that the case needs, makes the call, records what came
    // of it and completes the frame. Each run therefore starts from the same point, which the
    // comparison of two runs depends on.
    const auto outcomeOf = [&](const BadCall& bad, const Sim::EngineFunctions& xr) {
        if (bad.step != Step::None) {
            MUST_SUCCEED(engine.WaitFrame());
        }
        if (bad.step == Step::Begun) {
            MUST_SUCCEED(engine.BeginFrame());
        }
        // Drops what the wait and the begin recorded, so that the outcome holds the forbidden
        // call's traces alone.
        Sim::TakeViolations();
        Sim::ResetCallCounts();
        Outcome outcome{bad.call(xr, engine)};
        // Read before the frame is completed, or the engine's own begin and end would be counted
        // too.
        outcome.calls = Sim::CalledFunctions();
        for (const Sim::Violation& violation : Sim::TakeViolations()) {
            outcome.violations.push_back(std::to_string(violation.result) + " " + violation.text);
        }
        // The engine finishes its frame as it would have.
        if (bad.step == Step::Waited) {
            MUST_SUCCEED(engine.BeginFrame());
        }
        if (bad.step != Step::None) {
            MUST_SUCCEED(engine.EndFrame(std::array{engine.ProjectionLayer()}));
        }
        return outcome;
    };
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.what);
        // The run without the library comes first and sets the standard for the one with it.
        const Outcome without = outcomeOf(bad, unhooked);
        const Outcome with = outcomeOf(bad, engine.Xr());
        // OpenXR's errors are negative and its qualified successes positive. A case that the
        // runtime accepted would match as well, yet say nothing about forbidden arguments.
        EXPECT_LT(without.result, XR_SUCCESS) << "the runtime has to refuse it";
        // Since the calls are compared too, the library may not add a runtime call of its own
        // while it passes the bad one on.
        EXPECT_EQ(with, without);

        // The next ordinary frame has to reach the headset, and exactly one frame, so the refused
        // call has not upset the frame order.
        const uint64_t frames = Sim::LastFrame().number;
        RunEngineFrame();
        EXPECT_EQ(Sim::LastFrame().number, frames + 1);
    }
    ExpectInputWorks(0.5f);
}

}  // namespace
