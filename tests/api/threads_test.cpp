// An engine's threads at work side by side, while the wearer recenters, takes the headset off and puts it on again.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "sim/headset/render_models.h"
#include "sim/headset/swapchain.h"
#include "support/passthrough.h"
#include "util/base/guarded.h"

namespace Support {
namespace {

using namespace std::chrono_literals;
using testing::AnyOf;

#define EXPECT_SUCCESS(call) EXPECT_EQ(call, zdxResult_Success)

// The last frame that a thread has taken through one of its steps.
class Milestone {
public:
    void Reach(int32_t frame) {
        const std::lock_guard lock(m_mutex);
        m_frame = frame;
        m_changed.notify_all();
    }

    void Await(int32_t frame) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_frame >= frame; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int32_t m_frame = 0;
};

template <class Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Where the game thread's wait for a frame falls in the render thread's work on the frame before.
enum class Lead {
    Always,     // before its end, so that there is never a moment without a frame in flight
    Sometimes,  // wherever it happens to
};

class EngineThreads : public PassthroughTest, public testing::WithParamInterface<Lead> {
protected:
    void GameThread() {
        for (int32_t frame = 1; frame <= m_lastFrame; ++frame) {
            m_ended.Await(frame - 2);
            EXPECT_SUCCESS(zdx_WaitToBeginFrame(frame));
            EXPECT_SUCCESS(zdx_Update3(zdxStateSource_Frame, frame, 0));
            if (m_quit) {
                m_lastFrame = frame;
            }
            m_updated.Reach(frame);
            Query();
            m_events += PollEvents().size();
        }
    }

    void RenderThread() {
        for (int32_t frame = 1; frame <= m_lastFrame; ++frame) {
            m_updated.Await(frame);
            EXPECT_SUCCESS(zdx_BeginFrame4(frame, nullptr));
            if (GetParam() == Lead::Always && frame < m_lastFrame) {
                m_updated.Await(frame + 1);
            }
            std::vector<TestLayer> layers = m_overlays.Load();
            layers.insert(layers.begin(), m_eyeLayer);
            // An overlay may have been destroyed since; the frame is then refused, and is still there to be ended.
            if (const zdxResult result = End(frame, layers); result != zdxResult_Success) {
                EXPECT_EQ(result, zdxResult_OperationFailed);
                EXPECT_SUCCESS(End(frame, {m_eyeLayer}));
            }
            m_ended.Reach(frame);
        }
    }

    void ContentThread() {
        for (; !m_quit; ++m_contentRounds) {
            const TestLayer quad = SetupLayer(zdxShape_Quad);
            const TestLayer projected = SetupLayer(zdxShape_SurfaceProjectedPassthrough);
            m_overlays.Store({quad, projected});
            const uint64_t mesh = CreateSquareMesh();
            const uint64_t surface = AddSurface(projected.id, mesh, MatrixOf(Sim::kIdentity));
            StartTrackers();
            for (const float x : {1.0f, 2.0f, 3.0f}) {
                // Nothing can be moved while the session is stopped.
                const Matrix matrix = MatrixOf({Sim::kNoRotation, {x, 0, 0}});
                EXPECT_THAT(zdx_UpdateAspexPassthroughGeometryTransform(surface, matrix.data()),
                            AnyOf(zdxResult_Success, zdxResult_OperationFailed));
                EXPECT_SUCCESS(zdx_SetTiledMultiResLevel(static_cast<zdxTiledMultiResLevel>(x)));
                std::this_thread::sleep_for(100us);
            }
            StopTrackers();
            EXPECT_SUCCESS(zdx_DestroyLayer(quad.id));
            EXPECT_SUCCESS(zdx_DestroyLayer(projected.id));
            m_overlays.Store({});
            EXPECT_SUCCESS(zdx_DestroyAspexPassthroughGeometryInstance(surface));
            EXPECT_SUCCESS(zdx_DestroyAspexTriangleMesh(mesh));
        }
    }

    // Returns early if the library gets stuck.
    void Wear() {
        for (int32_t round = 1; round <= kRounds; ++round) {
            ASSERT_TRUE(AllMoveOn());
            Sim::Recenter();
            ASSERT_TRUE(Eventually([&] {
                int32_t count = 0;
                return zdx_GetLocalTrackingSpaceRecenterCount(&count) == zdxResult_Success && count == round;
            }));
            ASSERT_TRUE(AllMoveOn());

            Sim::TakeOff();
            ASSERT_TRUE(Eventually([] { return Sim::SessionState() == XR_SESSION_STATE_IDLE; })) << "It never stops";
            // Only once, because each layer that is set up meanwhile waits a while for the session.
            if (round == 1) {
                ASSERT_TRUE(ContentMovesOn());
            }
            Sim::PutOn();
            ASSERT_TRUE(Eventually([] { return Sim::SessionState() == XR_SESSION_STATE_FOCUSED; }));
        }
        ASSERT_TRUE(AllMoveOn());
    }

    static constexpr int32_t kRounds = 5;
    std::atomic<bool> m_quit = false;
    size_t m_events = 0;

private:
    static zdxResult End(int32_t frame, const std::vector<TestLayer>& layers) {
        std::vector<zdxLayerSubmit> submits;
        submits.reserve(layers.size());
        for (const TestLayer& layer : layers) {
            submits.push_back(Submit(layer, frame));
        }
        return EndFrame(frame, submits);
    }

    // What most of these answer depends on the moment, so they are here for the sanitizers and the headset to judge.
    static void Query() {
        zdxPoseStatef pose{};
        for (const zdxNode node : {zdxNode_Head, zdxNode_HandLeft}) {
            EXPECT_SUCCESS(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, node, &pose));
            zdx_GetNodePoseStateImmediate(node, &pose);
        }
        zdxControllerState5 controllers{};
        EXPECT_SUCCESS(zdx_GetControllerState5(zdxController_BothControllers, &controllers));
        zdxController active = zdxController_None;
        EXPECT_SUCCESS(zdx_GetActiveController2(&active));
        zdx_SetControllerVibration2(zdxController_Left, 0, 1);
        zdxHandState hand{};
        zdx_GetHandState(zdxStateSource_Frame, zdxHand_Left, &hand);
        zdxFaceState face{};
        EXPECT_SUCCESS(zdx_GetFaceState(zdxStateSource_Frame, zdxFrameIndex_Current, &face));
        zdxEyeGazesState gazes{};
        EXPECT_SUCCESS(zdx_GetEyeGazesState(zdxStateSource_Frame, zdxFrameIndex_Current, &gazes));
        zdxBodyState body{};
        EXPECT_SUCCESS(zdx_GetBodyState(zdxStateSource_Frame, zdxFrameIndex_Current, &body));
        zdxSkeleton2 skeleton{};
        zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton);
        zdxKeyboardState keyboard{};
        zdx_GetKeyboardState(zdxStateSource_Frame, zdxFrameIndex_Current, &keyboard);
        float value = 0;
        zdx_GetVirtualKeyboardScale(&value);
        zdx_GetPerfMetricsFloat(zdxPerfMetrics_App_CpuFrameTime, &value);
        EXPECT_SUCCESS(zdx_GetSystemDisplayFrequency2(&value));
        zdxBool flag = zdxBool_False;
        EXPECT_SUCCESS(zdx_GetAppHasInputFocus(&flag));
        EXPECT_SUCCESS(zdx_GetBoundaryConfigured2(&flag));
        EXPECT_SUCCESS(zdx_GetBodyTrackingEnabled(&flag));
        EXPECT_SUCCESS(zdx_GetHandTrackingEnabled(&flag));
    }

    static void StartTrackers() {
        EXPECT_SUCCESS(zdx_StartFaceTracking());
        EXPECT_SUCCESS(zdx_StartEyeTracking());
        EXPECT_SUCCESS(zdx_StartBodyTracking());
        zdxKeyboardDescription keyboard{};
        EXPECT_SUCCESS(zdx_GetSystemKeyboardDescription(zdxKeyboardQueryFlag_Local, &keyboard));
        EXPECT_SUCCESS(zdx_StartKeyboardTracking(keyboard.TrackedKeyboardId));
        EXPECT_SUCCESS(zdx_CreateVirtualKeyboard(nullptr));
        // Its event goes to the game thread.
        const zdxVirtualKeyboardModelVisibility shown{Sim::kVirtualKeyboardModelKey, zdxBool_True};
        EXPECT_SUCCESS(zdx_SetVirtualKeyboardModelVisibility(&shown));
    }

    static void StopTrackers() {
        for (const auto stop : {zdx_StopFaceTracking, zdx_StopEyeTracking, zdx_StopBodyTracking,
                                zdx_StopKeyboardTracking, zdx_DestroyVirtualKeyboard}) {
            EXPECT_SUCCESS(stop());
        }
    }

    // Whether the content thread gets through a whole round.
    bool ContentMovesOn() const {
        const int32_t rounds = m_contentRounds + 2;
        return Eventually([&] { return m_contentRounds >= rounds; });
    }

    bool AllMoveOn() const {
        const uint64_t frames = Sim::LastFrame().number + 10;
        return ContentMovesOn() && Eventually([&] { return Sim::LastFrame().number >= frames; });
    }

    Milestone m_updated;
    Milestone m_ended;
    std::atomic<int32_t> m_lastFrame = std::numeric_limits<int32_t>::max();
    std::atomic<int32_t> m_contentRounds = 0;
    Yot::Util::Guarded<std::vector<TestLayer>> m_overlays;
};

TEST_P(EngineThreads, RunThroughRecentersAndStops) {
    StartPassthrough();
    // The log's lock would order the threads, and so hide races.
    zdx_SetLogCallback2([](int32_t, const char*, size_t) {});
    std::thread threads[] = {std::thread([this] { GameThread(); }), std::thread([this] { RenderThread(); }),
                             std::thread([this] { ContentThread(); })};
    Wear();
    m_quit = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Sim::CallCount("xrEndSession"), kRounds);
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), Sim::CallCount("xrWaitFrame")) << "A stop cut a frame short";
    EXPECT_GT(m_events, 0);
}

INSTANTIATE_TEST_SUITE_P(, EngineThreads, testing::Values(Lead::Always, Lead::Sometimes),
                         [](const auto& run) { return run.param == Lead::Always ? "AlwaysAhead" : "SometimesAhead"; });

// Tells another thread that something has happened without ordering the two threads, as two engine threads that only
// happen to run at the same time are not ordered: only the library's own locks may order them here.
class Unordered {
public:
    void Set() { m_set.store(true, std::memory_order_relaxed); }

    bool IsSet() const { return m_set.load(std::memory_order_relaxed); }

    void Await() const {
        while (!m_set.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
    }

private:
    std::atomic<bool> m_set = false;
};

// Two threads at a time on one of the library's paths; the thread sanitizer judges what the library shares on it.
class PairedThreads : public HeadsetTest {
protected:
    // The log's lock would order the threads, and so hide races.
    void SetUp() override {
        zdx_SetLogCallback2([](int32_t, const char*, size_t) {});
    }
};

using SessionThreads = PairedThreads;

// The game thread has waited for the next frame when the render thread's end of frame meets the stop: the stop waits
// for that next frame, and the game thread's following wait, which finds the stop pending, holds its frame back.
TEST_F(SessionThreads, AStopThatMeetsTheNextFrameOnTheGameThreadWaitsForItsEnd) {
    StartSession();
    RunFrame();
    const int32_t first = m_frameIndex;
    const uint64_t framesBefore = Sim::LastFrame().number;
    EXPECT_SUCCESS(zdx_WaitToBeginFrame(first));
    EXPECT_SUCCESS(zdx_Update3(zdxStateSource_Frame, first, 0));
    EXPECT_SUCCESS(zdx_BeginFrame4(first, nullptr));

    std::promise<void> nextWaited;
    Unordered firstEnded;
    std::thread game([&] {
        EXPECT_SUCCESS(zdx_WaitToBeginFrame(first + 1));
        EXPECT_SUCCESS(zdx_Update3(zdxStateSource_Frame, first + 1, 0));
        nextWaited.set_value();
        firstEnded.Await();
        EXPECT_SUCCESS(zdx_WaitToBeginFrame(first + 2));
    });
    nextWaited.get_future().wait();
    Sim::TakeOff();
    EXPECT_SUCCESS(EndFrame(first, {Submit(m_eyeLayer, first)}));
    firstEnded.Set();
    game.join();
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u) << "the next frame is still in flight";

    for (const int32_t frame : {first + 1, first + 2}) {
        EXPECT_SUCCESS(zdx_BeginFrame4(frame, nullptr));
        EXPECT_SUCCESS(EndFrame(frame, {Submit(m_eyeLayer, frame)}));
    }
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 1u);
    EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
    EXPECT_EQ(Sim::LastFrame().number, framesBefore + 2) << "the held-back frame reached the runtime";
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), Sim::CallCount("xrWaitFrame"));
}

using FrameStepThreads = PairedThreads;

TEST_F(FrameStepThreads, TwoThreadsUpdateTheSameFramesAtOnce) {
    StartSession();
    RunFrame();
    BeginFrame();
    const auto update = [frame = m_frameIndex] {
        for (int round = 0; round < 20; ++round) {
            for (const zdxStateSource source : {zdxStateSource_Frame, zdxStateSource_Latest}) {
                EXPECT_SUCCESS(zdx_Update3(source, source == zdxStateSource_Frame ? frame : 0, 0));
                zdxPoseStatef head{};
                EXPECT_SUCCESS(zdx_GetNodePoseState3(source, frame, zdxNode_Head, &head));
            }
        }
    };
    std::thread other(update);
    update();
    other.join();
    EXPECT_SUCCESS(EndFrame({Submit(m_eyeLayer)}));
}

using QueuedLayerThreads = PairedThreads;

TEST_F(QueuedLayerThreads, LayersQueuedOnAnotherThreadComeAndGoWhileFramesEnd) {
    StartSession();
    const size_t swapchains = Sim::LiveHandles("XrSwapchain").size();
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    constexpr int kLayers = 5;
    Unordered queued;
    std::thread queuer([&] {
        for (int i = 0; i < kLayers; ++i) {
            int32_t id = 0;
            // The id arrives with the first call after a frame's end has run the set-up.
            while (id == 0) {
                EXPECT_SUCCESS(zdx_EnqueueSetupLayer(&desc, &id));
                std::this_thread::sleep_for(100us);
            }
            const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -1}};
            const zdxVector3f size{1, 1, 0};
            EXPECT_SUCCESS(
                zdx_EnqueueSubmitLayer(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, id, 0, &pose, &size, 0));
            EXPECT_TRUE(Eventually([] { return Sim::LastFrame().layers.size() > 1; })) << "layer " << id;
            EXPECT_SUCCESS(zdx_EnqueueDestroyLayer(&id));
            EXPECT_TRUE(Eventually([] { return Sim::LastFrame().layers.size() == 1; })) << "layer " << id;
        }
        queued.Set();
    });
    while (!queued.IsSet()) {
        EXPECT_SUCCESS(RunMergedFrame());
    }
    queuer.join();
    // A destroyed layer goes two frames after it has left the picture.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_SUCCESS(RunMergedFrame());
    }
    EXPECT_THAT(Sim::LiveHandles("XrSwapchain"), testing::SizeIs(swapchains));
}

using SettingThreads = PairedThreads;

// What an engine may change on one thread while another runs the frames, each of which reads it.
TEST_F(SettingThreads, SettingsChangeWhileFramesRun) {
    StartSession();
    Unordered done;
    std::thread settings([&] {
        for (int32_t round = 1; round <= 20; ++round) {
            const float x = 1.0f / static_cast<float>(round);
            const zdxVector4f scale{x, x, x, 1};
            const zdxVector4f offset{};
            EXPECT_SUCCESS(zdx_SetColorScaleAndOffset(&scale, &offset, zdxBool_True));
            const zdxQuaternionf upright{0, 0, 0, 1};
            const zdxVector3f shift{0, x, 0};
            EXPECT_SUCCESS(zdx_SetHeadPoseModifier(&upright, &shift));
            EXPECT_SUCCESS(zdx_SetClientColorDesc(round % 2 == 0 ? zdxColorSpace_Rec_709 : zdxColorSpace_Rec_2020));
            EXPECT_SUCCESS(zdx_SetTiledMultiResLevel(static_cast<zdxTiledMultiResLevel>(round % 4)));
            std::this_thread::sleep_for(200us);
        }
        done.Set();
    });
    while (!done.IsSet()) {
        BeginFrame();
        zdxPoseStatef head{};
        EXPECT_SUCCESS(zdx_GetNodePoseState3(zdxStateSource_Frame, m_frameIndex, zdxNode_Head, &head));
        zdxQuaternionf turn{};
        zdxVector3f shift{};
        EXPECT_SUCCESS(zdx_GetHeadPoseModifier(&turn, &shift));
        zdxTiledMultiResLevel level = zdxTiledMultiResLevel_Off;
        EXPECT_SUCCESS(zdx_GetTiledMultiResLevel(&level));
        EXPECT_SUCCESS(EndFrame({Submit(m_eyeLayer)}));
    }
    settings.join();
    zdxQuaternionf turn{};
    zdxVector3f shift{};
    EXPECT_SUCCESS(zdx_GetHeadPoseModifier(&turn, &shift));
    EXPECT_EQ(shift.y, 1.0f / 20) << "the last change holds";
}

using LayerThreads = PairedThreads;

// A frame step that the runtime keeps waiting for a layer's image, as it may for as long as the GPU takes.
class HeldImageWait {
public:
    static constexpr auto kHold = 500ms;
    // Well under the hold: what waits for the image takes the rest of it.
    static constexpr auto kPrompt = 250ms;

    // Holds the next wait for an image, of whichever layer.
    static void HoldNext() {
        const Sim::Script<Sim::SwapchainWaits> waits;
        waits->toHold = 1;
        waits->hold = kHold;
    }

    // The calls of `calls` return promptly, while the wait of `step` is still held.
    template <class Calls>
    static void ExpectPrompt(const char* step, Calls calls) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Eventually([] { return Sim::Read<Sim::SwapchainWaits>().held > 0; }));
        const auto start = std::chrono::steady_clock::now();
        calls();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
        EXPECT_EQ(Sim::Read<Sim::SwapchainWaits>().held, 1u) << "a call waited for the image";
    }
};

// The begin acquires every layer's images and the end cycles them to the stages that the engine rendered; the runtime
// may keep either waiting for an image, and meanwhile other threads set up, look up, queue and destroy layers.
TEST_F(LayerThreads, LayerCallsGoOnWhileTheRuntimeKeepsAFrameWaitingForAnImage) {
    StartSession();
    const TestLayer quad = SetupLayer(zdxShape_Quad);
    // Its destruction takes the lock that the end holds while the runtime has its layers.
    ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    const TestLayer passthrough = SetupLayer(zdxShape_ReconstructionPassthrough);
    RunFrame();
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    const auto layerCalls = [&] {
        int32_t layerId = 0;
        EXPECT_SUCCESS(zdx_SetupLayer(LayerDevice(), &desc, &layerId));
        void* texture = nullptr;
        EXPECT_SUCCESS(zdx_GetLayerTexture2(quad.id, 0, zdxEye_Left, &texture, nullptr));
        const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -1}};
        const zdxVector3f size{1, 1, 0};
        EXPECT_SUCCESS(
            zdx_EnqueueSubmitLayer(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, quad.id, 0, &pose, &size, 0));
        EXPECT_SUCCESS(zdx_DestroyLayer(layerId));
    };

    const int32_t frame = m_frameIndex;
    Unordered begun;
    Unordered endHeld;
    HeldImageWait::HoldNext();
    std::thread render([&] {
        EXPECT_SUCCESS(zdx_WaitToBeginFrame(frame));
        EXPECT_SUCCESS(zdx_BeginFrame4(frame, nullptr));
        begun.Set();
        endHeld.Await();
        EXPECT_SUCCESS(EndFrame(frame, {Submit(m_eyeLayer, frame), Submit(quad, frame)}));
    });
    // The eye layer comes first, so the begin waits for its first image. Depth added meanwhile joins it at once.
    HeldImageWait::ExpectPrompt("the begin", [&] {
        EXPECT_SUCCESS(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id));
        layerCalls();
    });
    begun.Await();
    HeldImageWait::HoldNext();
    endHeld.Set();
    HeldImageWait::ExpectPrompt("the end", [&] {
        layerCalls();
        EXPECT_SUCCESS(zdx_DestroyLayer(passthrough.id));
    });
    render.join();
    EXPECT_SUCCESS(zdx_ShutdownAspexPassthrough());

    const std::vector<Sim::Layer> layers = Sim::LastFrame().layers;
    ASSERT_THAT(layers, testing::SizeIs(3));
    EXPECT_TRUE(layers[0].views[0].depth && layers[0].views[1].depth);
}

// The destroyed layer's swapchains stay until the begin has its image, and go when it lets go of the layer.
TEST_F(LayerThreads, ALayerDestroyedWhileTheBeginWaitsForItsImageGoesAfterIt) {
    StartSession();
    const TestLayer quad = SetupLayer(zdxShape_Quad);
    RunFrame();
    const size_t swapchains = Sim::LiveHandles("XrSwapchain").size();
    const int32_t frame = m_frameIndex;
    HeldImageWait::HoldNext();
    std::thread render([&] {
        EXPECT_SUCCESS(zdx_WaitToBeginFrame(frame));
        EXPECT_SUCCESS(zdx_BeginFrame4(frame, nullptr));
        EXPECT_SUCCESS(EndFrame(frame, {Submit(quad, frame)}));
    });
    // The eye layer comes first, so the begin waits for its first image.
    HeldImageWait::ExpectPrompt("the begin", [&] { EXPECT_SUCCESS(zdx_DestroyLayer(m_eyeLayer.id)); });
    render.join();

    EXPECT_THAT(Sim::LastFrame().layers, testing::SizeIs(2)) << "the quad's two eyes";
    EXPECT_THAT(Sim::LiveHandles("XrSwapchain"), testing::SizeIs(swapchains - 2)) << "the eye layer's two";
    EXPECT_EQ(zdx_DestroyLayer(m_eyeLayer.id), zdxResult_Failure);
}

}  // namespace
}  // namespace Support
