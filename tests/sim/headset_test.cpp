// The simulated headset through the real loader, without the library.

#include "sim/headset/headset.h"

#include <functional>
#include <future>
#include <thread>

#include "sim/engine_graphics/device.h"
#include "sim/headset/controllers.h"
#include "sim/headset/swapchain.h"
#include "support/geometry.h"

namespace {

using Support::IsNear;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Each test starts with a running session on a Vulkan device. The device is a member rather than a
// part of SetUp, so it stays the same when a test calls TearDown and SetUp to start again.
class SimHeadset : public testing::Test {
protected:
    void SetUp() override {
        Sim::Reset();
        const char* extension = XR_KHR_VULKAN_ENABLE_EXTENSION_NAME;
        const XrInstanceCreateInfo instanceInfo{XR_TYPE_INSTANCE_CREATE_INFO,
                                                nullptr,
                                                0,
                                                {"test", 1, "", 0, XR_CURRENT_API_VERSION},
                                                0,
                                                nullptr,
                                                1,
                                                &extension};
        ASSERT_EQ(xrCreateInstance(&instanceInfo, &m_instance), XR_SUCCESS);
        // OpenXR wants the graphics requirements asked for before a session is created. The
        // fixture does not make that call, so it tells the simulator that it was made.
        Sim::NoteRequirementsAsked(XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR);

        const Sim::DeviceHandles device = m_device->Handles();
        const XrGraphicsBindingVulkanKHR binding{
            XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR, nullptr, static_cast<VkInstance>(device.vkInstance),
            static_cast<VkPhysicalDevice>(device.vkPhysicalDevice), static_cast<VkDevice>(device.vkDevice)};
        const XrSessionCreateInfo sessionInfo{XR_TYPE_SESSION_CREATE_INFO, &binding, 0, Sim::kSystemId};
        ASSERT_EQ(xrCreateSession(m_instance, &sessionInfo, &m_session), XR_SUCCESS);
        // The session is begun without polling for its READY state first. The events of the start
        // stay queued, which is why tests that compare states call PollStates once beforehand.
        ASSERT_EQ(BeginSession(), XR_SUCCESS);
    }

    // Destroying an instance destroys its children too, so the session needs no call of its own.
    void TearDown() override { xrDestroyInstance(m_instance); }

    XrResult BeginSession() {
        const XrSessionBeginInfo info{XR_TYPE_SESSION_BEGIN_INFO, nullptr, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO};
        return xrBeginSession(m_session, &info);
    }

    // The result is dropped: a failed creation shows as the null handle that space started with.
    XrSpace CreateSpace(XrReferenceSpaceType type) {
        const XrReferenceSpaceCreateInfo info{XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type, Sim::kIdentity};
        XrSpace space = XR_NULL_HANDLE;
        xrCreateReferenceSpace(m_session, &info, &space);
        return space;
    }

    XrResult WaitFrame() {
        XrFrameState state{XR_TYPE_FRAME_STATE};
        return xrWaitFrame(m_session, nullptr, &state);
    }

    // OpenXR takes an array of pointers to layer headers. With one layer, the address of the local
    // pointer serves as that array.
    XrResult EndFrame(const XrCompositionLayerQuad& quad) {
        const auto* layer = reinterpret_cast<const XrCompositionLayerBaseHeader*>(&quad);
        const XrFrameEndInfo info{XR_TYPE_FRAME_END_INFO,           nullptr, Sim::Now(),
                                  XR_ENVIRONMENT_BLEND_MODE_OPAQUE, 1,       &layer};
        return xrEndFrame(m_session, &info);
    }

    std::vector<XrSessionState> PollStates() {
        std::vector<XrSessionState> states;
        // The runtime overwrites the buffer with the event, its type included, so the type is set
        // again before each poll. The loop ends at the first result other than XR_SUCCESS, such as
        // XR_EVENT_UNAVAILABLE for an empty queue.
        for (XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER}; xrPollEvent(m_instance, &event) == XR_SUCCESS;
             event = {XR_TYPE_EVENT_DATA_BUFFER}) {
            XrEventDataSessionStateChanged change;
            // The event is copied as a state change without a look at its type, so the helper
            // suits tests in which the headset sends no other kind of event.
            std::memcpy(&change, &event, sizeof(change));
            states.push_back(change.state);
        }
        return states;
    }

    std::unique_ptr<Sim::EngineDevice> m_device = Sim::CreateVulkanDevice({}, {});
    XrInstance m_instance = XR_NULL_HANDLE;
    XrSession m_session = XR_NULL_HANDLE;
};

using SimHeadsetThreads = SimHeadset;

// Matches by a part of the text, so a test names the call and the misuse without repeating the
// whole message.
auto Violation(const char* text) {
    return testing::Field(&Sim::Violation::text, HasSubstr(text));
}

TEST_F(SimHeadset, ReportsDeadHandlesAndLeaks) {
    const XrSpace space = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL);
    CreateSpace(XR_REFERENCE_SPACE_TYPE_VIEW);
    // The handle is alive but belongs to a space, so this checks that the simulator compares the
    // kind of a handle and not just its existence.
    EXPECT_EQ(xrDestroySwapchain(reinterpret_cast<XrSwapchain>(space)), XR_ERROR_HANDLE_INVALID);
    EXPECT_EQ(xrDestroySpace(space), XR_SUCCESS);
    EXPECT_EQ(xrDestroySpace(space), XR_ERROR_HANDLE_INVALID);
    EXPECT_EQ(xrDestroySession(m_session), XR_SUCCESS);
    // The violations come in the order of the calls: the wrong kind of handle, the second
    // destruction of the same space, and the VIEW space that still existed when its session was
    // destroyed.
    EXPECT_THAT(Sim::TakeViolations(), ElementsAre(Violation("xrDestroySwapchain: XrSwapchain"),
                                                   Violation("xrDestroySpace: XrSpace"), Violation("leak: XrSpace")));
    // The leaked space is reported once and then goes with its session, so only the instance is
    // left.
    EXPECT_THAT(Sim::LiveHandles(), ElementsAre(HasSubstr("XrInstance")));
}

TEST_F(SimHeadset, FailsTheScriptedCallOnly) {
    // Calls are counted from here on: of the three creations below, the first and third succeed
    // and the second gives a null handle.
    Sim::FailNth("xrCreateReferenceSpace", 2);
    Sim::FailOnce("xrDestroySpace");
    const XrSpace first = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL);
    EXPECT_EQ(CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL), nullptr);
    EXPECT_NE(CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL), nullptr);
    EXPECT_EQ(xrDestroySpace(first), XR_ERROR_RUNTIME_FAILURE);
    // Two creations succeeded, and the xrDestroySpace that was scripted to fail still took its
    // space away, so 2 - 1 = 1 is left.
    EXPECT_EQ(Sim::LiveHandles("XrSpace").size(), 1u);
    // The call that was made to fail counts like the others.
    EXPECT_EQ(Sim::CallCount("xrCreateReferenceSpace"), 3u);
    EXPECT_TRUE(Sim::TakeViolations().empty());
}

TEST_F(SimHeadset, StopsWhenTakenOffAndIsReadyWhenPutOn) {
    // Empties the queue of the events from SetUp, so that the next poll shows only what the
    // headset's removal caused.
    PollStates();
    Sim::TakeOff();
    Sim::PutOn();
    // The headset is already back on, but the session must still finish stopping: READY is not
    // reported until the application has ended it.
    EXPECT_THAT(PollStates(),
                ElementsAre(XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_STOPPING));
    EXPECT_EQ(xrEndSession(m_session), XR_SUCCESS);
    EXPECT_EQ(WaitFrame(), XR_ERROR_SESSION_NOT_RUNNING);
    // The end of the session brings IDLE, and READY follows at once because the headset is being
    // worn.
    EXPECT_THAT(PollStates(), ElementsAre(XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY));
}

// A second instance waits while the first is served; letting it go leaves the first one's events where they were.
TEST_F(SimHeadset, DestroyingAWaitingInstanceLeavesTheServedOnesEventsAlone) {
    PollStates();
    Sim::Script<Sim::InstanceLimit>()->allowsSeveral = true;
    const XrInstanceCreateInfo info{
        XR_TYPE_INSTANCE_CREATE_INFO, nullptr, 0, {"second", 1, "", 0, XR_CURRENT_API_VERSION}, 0, nullptr, 0, nullptr};
    // Past the loader, which takes one instance at a time.
    const auto resolve = [](XrInstance instance, const char* name) {
        PFN_xrVoidFunction function = nullptr;
        // xrCreateInstance is resolved with a null instance, as OpenXR allows, while
        // xrDestroyInstance is resolved with the instance it will destroy.
        EXPECT_EQ(Sim::RuntimeResolver()(instance, name, &function), XR_SUCCESS) << name;
        return function;
    };
    XrInstance waiting = XR_NULL_HANDLE;
    ASSERT_EQ(reinterpret_cast<PFN_xrCreateInstance>(resolve(XR_NULL_HANDLE, "xrCreateInstance"))(&info, &waiting),
              XR_SUCCESS);
    // This queues three events for the served instance before the waiting one is destroyed, so the
    // destruction has something it could wrongly remove.
    Sim::TakeOff();
    EXPECT_EQ(reinterpret_cast<PFN_xrDestroyInstance>(resolve(waiting, "xrDestroyInstance"))(waiting), XR_SUCCESS);
    EXPECT_THAT(PollStates(),
                ElementsAre(XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_STOPPING));
}

// A loss may come between the state that the application polled and its call: the call is refused, but only a call
// against a state that the application was told is a misuse.
void ExpectARaceWithALossIsNoMisuse(const std::function<std::vector<XrSessionState>()>& poll, XrSessionState polled,
                                    const std::function<XrResult()>& call, XrResult refusal) {
    // The last state polled is what the application believes, so it must be the one that makes the
    // call legal.
    EXPECT_EQ(poll().back(), polled);
    Sim::LoseSession();
    // For xrEndSession, the application knows of STOPPING while the session is already lost. The
    // call gets XR_ERROR_SESSION_NOT_STOPPING, but no violation is recorded.
    EXPECT_EQ(call(), refusal) << "after a loss that was not polled";
    EXPECT_THAT(Sim::TakeViolations(), testing::IsEmpty());
    EXPECT_THAT(poll(), ElementsAre(XR_SESSION_STATE_LOSS_PENDING));
    // The same call gets the same refusal, but LOSS_PENDING has now been polled, so exactly one
    // violation with that result is recorded.
    EXPECT_EQ(call(), refusal) << "after the loss was polled";
    EXPECT_THAT(Sim::TakeViolations(), ElementsAre(testing::Field(&Sim::Violation::result, refusal)));
}

TEST_F(SimHeadset, AnEndOfTheSessionThatRacesALossIsNoMisuse) {
    Sim::TakeOff();
    ExpectARaceWithALossIsNoMisuse([&] { return PollStates(); }, XR_SESSION_STATE_STOPPING,
                                   [&] { return xrEndSession(m_session); }, XR_ERROR_SESSION_NOT_STOPPING);
}

TEST_F(SimHeadset, ABeginOfTheSessionThatRacesALossIsNoMisuse) {
    Sim::TakeOff();
    // STOPPING has to be polled before the session is ended, and the session ended before the
    // headset is put on, so that READY is the last state the helper polls.
    PollStates();
    ASSERT_EQ(xrEndSession(m_session), XR_SUCCESS);
    Sim::PutOn();
    ExpectARaceWithALossIsNoMisuse([&] { return PollStates(); }, XR_SESSION_STATE_READY, [&] { return BeginSession(); },
                                   XR_ERROR_SESSION_NOT_READY);
}

TEST_F(SimHeadset, LocatesOneMovingSpaceInAnother) {
    // A head at x = 1 faces -x and turns left at 2 rad/s: the stage's origin is 1 m ahead and drifts to the right.
    Sim::Script<Sim::Head>()->scripted = {{Sim::Turn(Sim::kAxisY, Sim::kPi / 2), {1, 0, 0}}, {}, {0, 2, 0}};
    // The velocity is chained to the location through its next pointer, so one xrLocateSpace call
    // fills in both.
    XrSpaceVelocity velocity{XR_TYPE_SPACE_VELOCITY};
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION, &velocity};
    ASSERT_EQ(xrLocateSpace(CreateSpace(XR_REFERENCE_SPACE_TYPE_STAGE), CreateSpace(XR_REFERENCE_SPACE_TYPE_VIEW), 1,
                            &location),
              XR_SUCCESS);
    // The head is turned by +90 degrees about y, so the stage is turned by -90 degrees as seen
    // from it: y = -sin 45° = -0.70711 and w = cos 45° = 0.70711. The offset from head to origin,
    // (-1, 0, 0), turned back by 90 degrees, becomes (0, 0, -1).
    EXPECT_THAT(location.pose, IsNear(XrPosef{{0, -0.70711f, 0, 0.70711f}, {0, 0, -1}}));
    // Seen from the head, the stage turns at (0, -2, 0), and the cross product of that with the
    // offset (0, 0, -1) is (2, 0, 0). The head itself does not move, so nothing is added.
    EXPECT_THAT(velocity.linearVelocity, IsNear(XrVector3f{2, 0, 0}));
    EXPECT_THAT(velocity.angularVelocity, IsNear(XrVector3f{0, -2, 0}));
}

TEST_F(SimHeadset, RefusesUnsoundLayers) {
    const XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO,
                                     nullptr,
                                     0,
                                     XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT,
                                     VK_FORMAT_R8G8B8A8_SRGB,
                                     1,
                                     8,
                                     8,
                                     1,
                                     1,
                                     1};
    XrCompositionLayerQuad quad{.type = XR_TYPE_COMPOSITION_LAYER_QUAD,
                                .space = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL),
                                .subImage = {.imageRect = {{0, 0}, {8, 8}}},
                                .pose = Sim::kIdentity};
    // A reference into the quad, so that creating the swapchain fills in the layer as well. The
    // unsound copies are made later and carry the handle with them.
    XrSwapchain& swapchain = quad.subImage.swapchain;
    ASSERT_EQ(xrCreateSwapchain(m_session, &info, &swapchain), XR_SUCCESS);
    // No frame has been begun yet, so even a good layer is refused.
    EXPECT_EQ(EndFrame(quad), XR_ERROR_CALL_ORDER_INVALID);
    WaitFrame();
    xrBeginFrame(m_session, nullptr);

    uint32_t index = 0;
    const XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO};
    xrAcquireSwapchainImage(swapchain, nullptr, &index);
    // An acquired image has to be waited for before it may be released.
    EXPECT_EQ(xrReleaseSwapchainImage(swapchain, nullptr), XR_ERROR_CALL_ORDER_INVALID);
    xrWaitSwapchainImage(swapchain, &wait);
    // The image has been waited for but not released, and a layer may only show a swapchain with a
    // released image.
    EXPECT_EQ(EndFrame(quad), XR_ERROR_LAYER_INVALID);
    xrReleaseSwapchainImage(swapchain, nullptr);

    XrCompositionLayerQuad unsound = quad;
    // The rectangle would span 1 to 9 in an image that is 8 wide.
    unsound.subImage.imageRect.offset.x = 1;
    EXPECT_EQ(EndFrame(unsound), XR_ERROR_SWAPCHAIN_RECT_INVALID);
    unsound = quad;
    // The other components are zero, so the quaternion has length 1.1 instead of 1.
    unsound.pose.orientation.w = 1.1f;
    EXPECT_EQ(EndFrame(unsound), XR_ERROR_POSE_INVALID);
    unsound = quad;
    unsound.type = XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR;
    EXPECT_EQ(EndFrame(unsound), XR_ERROR_LAYER_INVALID);
    const XrCompositionLayerColorScaleBiasKHR dimmed{
        XR_TYPE_COMPOSITION_LAYER_COLOR_SCALE_BIAS_KHR, nullptr, {0.5f, 0.5f, 0.5f, 1}, {}};
    unsound = quad;
    unsound.next = &dimmed;  // its extension is not enabled
    EXPECT_EQ(EndFrame(unsound), XR_ERROR_VALIDATION_FAILURE);
    // One for each refusal above: the end without a frame, the early release, the unreleased
    // image, the rectangle, the pose, the layer type and the chained structure.
    EXPECT_EQ(Sim::TakeViolations().size(), 7u);

    // The refused calls did not use up the frame, so the sound quad can still end it.
    ASSERT_EQ(EndFrame(quad), XR_SUCCESS);
    EXPECT_EQ(Sim::LastFrame().layers.at(0).image.swapchain, swapchain);
}

TEST_F(SimHeadset, HoldsActionsToTheirOrderAndShowsInputAfterASync) {
    const XrPath left = Sim::ToPath("/user/hand/left");
    const XrActionSetCreateInfo setInfo{XR_TYPE_ACTION_SET_CREATE_INFO, nullptr, "game", "Game"};
    const XrActionCreateInfo actionInfo{
        XR_TYPE_ACTION_CREATE_INFO, nullptr, "fire", XR_ACTION_TYPE_BOOLEAN_INPUT, 1, &left, "Fire"};
    XrActionSet set = XR_NULL_HANDLE;
    XrAction action = XR_NULL_HANDLE;
    XrAction twin = XR_NULL_HANDLE;
    ASSERT_EQ(xrCreateActionSet(m_instance, &setInfo, &set), XR_SUCCESS);
    ASSERT_EQ(xrCreateAction(set, &actionInfo, &action), XR_SUCCESS);
    // An action's name must be unique within its set, so the same description cannot be used
    // twice.
    EXPECT_EQ(xrCreateAction(set, &actionInfo, &twin), XR_ERROR_NAME_DUPLICATED);

    const auto suggest = [&](const char* path) {
        const XrActionSuggestedBinding binding{action, Sim::ToPath(path)};
        const XrInteractionProfileSuggestedBinding info{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr,
                                                        Sim::ToPath(Sim::kProfiles[0]), 1, &binding};
        return xrSuggestInteractionProfileBindings(m_instance, &info);
    };
    const XrSessionActionSetsAttachInfo attachInfo{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &set};
    const XrActiveActionSet active{set, XR_NULL_PATH};
    const XrActionsSyncInfo syncInfo{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
    EXPECT_EQ(suggest("/user/hand/left/input/x/click"), XR_ERROR_PATH_UNSUPPORTED);
    // The path stops at select, without click. The binding is still accepted, and the value set
    // below at select/click reaches the action.
    EXPECT_EQ(suggest("/user/hand/left/input/select"), XR_SUCCESS);
    // The set exists and has bindings, but it cannot be synced until it is attached to the
    // session.
    EXPECT_EQ(xrSyncActions(m_session, &syncInfo), XR_ERROR_ACTIONSET_NOT_ATTACHED);
    EXPECT_EQ(xrAttachSessionActionSets(m_session, &attachInfo), XR_SUCCESS);
    EXPECT_EQ(xrAttachSessionActionSets(m_session, &attachInfo), XR_ERROR_ACTIONSETS_ALREADY_ATTACHED);
    // Attaching fixes the bindings, so a later suggestion is refused even though its set and
    // action are valid.
    EXPECT_EQ(suggest("/user/hand/left/input/menu/click"), XR_ERROR_ACTIONSETS_ALREADY_ATTACHED);

    XrActionStateGetInfo getInfo{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, action, left};
    XrActionStateBoolean state{XR_TYPE_ACTION_STATE_BOOLEAN};
    // False stands for a failed read as well as for a button that is not pressed.
    const auto pressed = [&] {
        return xrGetActionStateBoolean(m_session, &getInfo, &state) == XR_SUCCESS && state.currentState == XR_TRUE;
    };
    Sim::SetInput("/user/hand/left/input/select/click", 1);
    // The input has changed, but actions show a snapshot from the last sync, and there has been
    // none.
    EXPECT_FALSE(pressed());
    EXPECT_EQ(xrSyncActions(m_session, &syncInfo), XR_SUCCESS);
    EXPECT_TRUE(pressed());
    Sim::SetFocused(false);
    // XR_SESSION_NOT_FOCUSED is a success code, so it is no violation. The sync still takes
    // effect: the button is held, yet the action no longer shows it.
    EXPECT_EQ(xrSyncActions(m_session, &syncInfo), XR_SESSION_NOT_FOCUSED);
    EXPECT_FALSE(pressed());

    XrActionStateFloat asFloat{XR_TYPE_ACTION_STATE_FLOAT};
    EXPECT_EQ(xrGetActionStateFloat(m_session, &getInfo, &asFloat), XR_ERROR_ACTION_TYPE_MISMATCH);
    // The action was created with the left hand as its only subaction path.
    getInfo.subactionPath = Sim::ToPath("/user/hand/right");
    EXPECT_EQ(xrGetActionStateBoolean(m_session, &getInfo, &state), XR_ERROR_PATH_UNSUPPORTED);
    // The seven are the duplicate name, the unsupported binding, the sync before attaching, the
    // second attach, the late suggestion, the wrong state type and the foreign subaction path.
    EXPECT_EQ(Sim::TakeViolations().size(), 7u);
}

TEST_F(SimHeadsetThreads, AWaitBlocksUntilThePreviousFrameIsBegun) {
    ASSERT_EQ(WaitFrame(), XR_SUCCESS);
    auto second = std::async(std::launch::async, [&] { return WaitFrame(); });
    // A wait that is rightly blocked can only time out here, so a slow machine does not make the
    // test fail.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Beginning the first frame is what lets the second wait return, so it must come before
    // second.get(), which would otherwise never finish.
    EXPECT_EQ(xrBeginFrame(m_session, nullptr), XR_SUCCESS);
    EXPECT_EQ(second.get(), XR_SUCCESS);
}

XrResult EndFrameWithoutLayers(XrSession session) {
    const XrFrameEndInfo info{XR_TYPE_FRAME_END_INFO,           nullptr, Sim::Now(),
                              XR_ENVIRONMENT_BLEND_MODE_OPAQUE, 0,       nullptr};
    return xrEndFrame(session, &info);
}

// The fields are given names so that a failed match says which count is wrong.
auto Counts(uint64_t begun, uint64_t ended, uint64_t discarded, uint64_t dropped, uint64_t leftBegun) {
    using Sim::FrameCounts;
    return testing::AllOf(testing::Field("begun", &FrameCounts::begun, begun),
                          testing::Field("ended", &FrameCounts::ended, ended),
                          testing::Field("discarded", &FrameCounts::discarded, discarded),
                          testing::Field("dropped", &FrameCounts::dropped, dropped),
                          testing::Field("left begun", &FrameCounts::leftBegun, leftBegun));
}

TEST_F(SimHeadset, CountsWhatBecomesOfEachBegunFrame) {
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(WaitFrame(), XR_SUCCESS);
        // The second begin comes while the first frame is still open, so the first is discarded.
        // XR_FRAME_DISCARDED is a success code, and the second frame is now the open one.
        ASSERT_EQ(xrBeginFrame(m_session, nullptr), i == 0 ? XR_SUCCESS : XR_FRAME_DISCARDED);
    }
    ASSERT_EQ(EndFrameWithoutLayers(m_session), XR_SUCCESS);
    EXPECT_THAT(Sim::Read<Sim::FrameCounts>(), Counts(2, 1, 1, 0, 0));

    ASSERT_EQ(WaitFrame(), XR_SUCCESS);
    ASSERT_EQ(xrBeginFrame(m_session, nullptr), XR_SUCCESS);
    Sim::FailOnce("xrEndFrame", XR_ERROR_RUNTIME_FAILURE);
    EXPECT_EQ(EndFrameWithoutLayers(m_session), XR_ERROR_RUNTIME_FAILURE);
    EXPECT_THAT(Sim::Read<Sim::FrameCounts>(), Counts(3, 1, 1, 0, 0)) << "the frame is still begun";
    // Unlike the general failure before it, this result takes the begun frame away, so dropped
    // rises to 1 and the next end finds no frame.
    Sim::FailOnce("xrEndFrame", XR_ERROR_SESSION_NOT_RUNNING);
    EXPECT_EQ(EndFrameWithoutLayers(m_session), XR_ERROR_SESSION_NOT_RUNNING);
    EXPECT_THAT(Sim::Read<Sim::FrameCounts>(), Counts(3, 1, 1, 1, 0));
    EXPECT_EQ(EndFrameWithoutLayers(m_session), XR_ERROR_CALL_ORDER_INVALID) << "no frame is left begun";
    EXPECT_THAT(Sim::TakeViolations(), ElementsAre(Violation("xrEndFrame: no frame was begun")));

    ASSERT_EQ(WaitFrame(), XR_SUCCESS);
    ASSERT_EQ(xrBeginFrame(m_session, nullptr), XR_SUCCESS);
    Sim::TakeOff();
    PollStates();
    ASSERT_EQ(xrEndSession(m_session), XR_SUCCESS);
    // Every begun frame is accounted for: 4 begun = 1 ended + 1 discarded + 1 dropped + 1 left
    // begun when the session ended.
    EXPECT_THAT(Sim::Read<Sim::FrameCounts>(), Counts(4, 1, 1, 1, 1));
    EXPECT_THAT(Sim::TakeViolations(), testing::IsEmpty());
}

TEST_F(SimHeadset, ASessionThatACallAnsweredLostStaysLost) {
    for (const XrResult loss : {XR_ERROR_SESSION_LOST, XR_ERROR_INSTANCE_LOST}) {
        SCOPED_TRACE(loss);
        ASSERT_EQ(WaitFrame(), XR_SUCCESS);
        ASSERT_EQ(xrBeginFrame(m_session, nullptr), XR_SUCCESS);
        // Empties the queue before the loss, so that LOSS_PENDING is the only state polled after
        // it.
        PollStates();
        Sim::FailOnce("xrEndFrame", loss);
        EXPECT_EQ(EndFrameWithoutLayers(m_session), loss);
        // The failure was scripted for one call only, so this answer and the next two come from
        // the simulator remembering the loss.
        EXPECT_EQ(WaitFrame(), loss);
        EXPECT_EQ(xrBeginFrame(m_session, nullptr), loss);
        EXPECT_EQ(EndFrameWithoutLayers(m_session), loss);
        EXPECT_THAT(PollStates(), ElementsAre(XR_SESSION_STATE_LOSS_PENDING));
        EXPECT_EQ(Sim::Read<Sim::FrameCounts>().dropped, 1u) << "the begun frame went with the session";
        EXPECT_THAT(Sim::TakeViolations(), testing::IsEmpty());
        // A new session works again.
        ASSERT_EQ(xrDestroySession(m_session), XR_SUCCESS);
        // Gives the next round a new instance and session. The count of dropped frames is expected
        // to be 1 in both rounds, so it has to start from zero again.
        TearDown();
        SetUp();
    }
}

// OpenXR has the application synchronize its waits with each other, and its begins with its ends.
TEST_F(SimHeadsetThreads, ReportsFrameCallsThatTheApplicationDidNotSynchronize) {
    std::promise<void> inside;
    std::promise<void> release;
    Sim::BeforeCall("xrWaitFrame", [&] {
        // The hook removes itself first, so it holds only the wait on the other thread and not the
        // one this thread makes next.
        Sim::BeforeCall("xrWaitFrame", nullptr);
        inside.set_value();
        release.get_future().wait();
    });
    auto held = std::async(std::launch::async, [&] { return WaitFrame(); });
    // Without this, the second wait could run before the first is inside the call, and the two
    // would not overlap.
    inside.get_future().wait();
    EXPECT_EQ(WaitFrame(), XR_SUCCESS);
    EXPECT_THAT(Sim::TakeViolations(), ElementsAre(Violation("xrWaitFrame: called while another xrWaitFrame")));
    release.set_value();
    // Both waits are for frames, and the held one cannot return until the frame already waited for
    // is begun. Calling held.get() before this would hang.
    ASSERT_EQ(xrBeginFrame(m_session, nullptr), XR_SUCCESS);
    ASSERT_EQ(held.get(), XR_SUCCESS);

    // The begin is made from inside xrEndFrame on the same thread, which gives the overlap without
    // a second thread.
    Sim::BeforeCall("xrEndFrame", [&] {
        Sim::BeforeCall("xrEndFrame", nullptr);
        xrBeginFrame(m_session, nullptr);
    });
    EndFrame({XR_TYPE_COMPOSITION_LAYER_QUAD});
    // The quad has only its type filled in and the begin has no waited frame, so other violations
    // may be recorded too. The test looks for this one among them.
    EXPECT_THAT(Sim::TakeViolations(),
                Contains(Violation("xrBeginFrame: called while an xrBeginFrame or xrEndFrame is under way")));
}

// A wait for an image that a slow GPU holds lets the application's other calls in, and a swapchain that one of them
// destroys meanwhile is a misuse.
TEST_F(SimHeadsetThreads, AHeldWaitForAnImageLetsOtherCallsInButNotTheDestructionOfItsSwapchain) {
    XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO};
    info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT;
    info.format = VK_FORMAT_R8G8B8A8_SRGB;
    info.sampleCount = info.width = info.height = info.faceCount = info.arraySize = info.mipCount = 1;
    XrSwapchain swapchain = XR_NULL_HANDLE;
    ASSERT_EQ(xrCreateSwapchain(m_session, &info, &swapchain), XR_SUCCESS);
    uint32_t index = 0;
    ASSERT_EQ(xrAcquireSwapchainImage(swapchain, nullptr, &index), XR_SUCCESS);
    Sim::Script<Sim::SwapchainWaits>()->toHold = 1;
    auto waited = std::async(std::launch::async, [&] {
        // With an endless timeout, the wait cannot end by itself and hide what the destruction
        // does to it.
        const XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, XR_INFINITE_DURATION};
        return xrWaitSwapchainImage(swapchain, &wait);
    });
    // The swapchain must not be destroyed until the other thread is really held in its wait.
    while (Sim::Read<Sim::SwapchainWaits>().held == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(xrDestroySwapchain(swapchain), XR_SUCCESS);
    // The wait is still held after xrDestroySwapchain has returned, so the destruction did not
    // block on it.
    EXPECT_EQ(Sim::Read<Sim::SwapchainWaits>().held, 1u) << "the destruction waited for the image";
    // The held wait ends with a failure once its swapchain is gone, so get() returns.
    EXPECT_NE(waited.get(), XR_SUCCESS);
    EXPECT_THAT(Sim::TakeViolations(), ElementsAre(Violation("a swapchain was destroyed while its image was waited")));
}

}  // namespace
