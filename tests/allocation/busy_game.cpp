/*
 * Plays one busy frame of a game against the library, so that a test can count the heap
 * allocations of frames in which much is used at once. Play reads nodes, trackers, controllers and
 * status and then submits the queued layers; the test's callback puts it between the begin and the
 * end of a frame. The constructor starts the trackers and passthrough, layers are added after
 * that, and counting comes last, since adding a layer runs a frame itself.
 */
#include "allocation/busy_game.h"

#include "allocation/counter.h"
#include "sim/headset/tracked_keyboard.h"
#include "support/passthrough.h"

namespace Support {
namespace {

constexpr zdxController kBothControllers = zdxController_Left | zdxController_Right;

void ReadNodes() {
    double now = 0;
    MUST_SUCCEED(zdx_GetTimeInSeconds(&now));
    for (const zdxNode node : {zdxNode_Head, zdxNode_HandLeft, zdxNode_HandRight}) {
        zdxBool answer = zdxBool_False;
        zdxPoseStatef pose;
        MUST_SUCCEED(zdx_GetNodePresent2(node, &answer));
        MUST_SUCCEED(zdx_GetNodePositionTracked2(node, &answer));
        MUST_SUCCEED(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, node, &pose));
        MUST_SUCCEED(zdx_GetNodePoseStateImmediate(node, &pose));
        MUST_SUCCEED(zdx_GetNodePoseStateAtTime(now, node, &pose));
    }
    zdxFrustumf frustum;
    MUST_SUCCEED(zdx_GetNodeFrustum2(zdxNode_EyeLeft, &frustum));
}

void ReadTrackers() {
    zdxHandState hand;
    zdxFaceState face;
    zdxEyeGazesState gazes;
    zdxBodyState body;
    zdxKeyboardState keyboard;
    MUST_SUCCEED(zdx_GetHandState2(zdxStateSource_Frame, zdxFrameIndex_Current, zdxHand_Left, &hand));
    MUST_SUCCEED(zdx_GetFaceState(zdxStateSource_Frame, zdxFrameIndex_Current, &face));
    MUST_SUCCEED(zdx_GetEyeGazesState(zdxStateSource_Frame, zdxFrameIndex_Current, &gazes));
    MUST_SUCCEED(zdx_GetBodyState(zdxStateSource_Frame, zdxFrameIndex_Current, &body));
    MUST_SUCCEED(zdx_GetKeyboardState(zdxStateSource_Frame, zdxFrameIndex_Current, &keyboard));
    // Makes sure that the trackers deliver data, so that a count of zero is not owed to reads that
    // had nothing to report.
    EXPECT_TRUE(keyboard.IsActive && face.IsValid && gazes.EyeGazes[zdxEye_Left].IsValid && body.IsActive);
}

void UseControllers() {
    zdxControllerState4 state4;
    zdxControllerState5 state5;
    zdxInteractionProfile profile = zdxInteractionProfile_None;
    MUST_SUCCEED(zdx_GetControllerState4(kBothControllers, &state4));
    MUST_SUCCEED(zdx_GetControllerState5(kBothControllers, &state5));
    MUST_SUCCEED(zdx_GetCurrentInteractionProfile(zdxHand_Left, &profile));

    static constexpr float kWave[zdxHaptics_MaxBufferSamples]{};
    static constexpr uint8_t kBytes[zdxHaptics_MaxBufferSamples]{};
    uint32_t consumed = 0;
    MUST_SUCCEED(zdx_SetControllerVibration2(kBothControllers, 0, 0.5f));
    MUST_SUCCEED(zdx_SetControllerHapticsAmplitudeEnvelope(kBothControllers, {1, std::size(kWave), kWave}));
    MUST_SUCCEED(
        zdx_SetControllerHapticsPcm(kBothControllers, {std::size(kWave), 0, kWave, 2000, zdxBool_False, &consumed}));
    MUST_SUCCEED(zdx_SetControllerHaptics2(zdxController_Left, {kBytes, std::size(kBytes)}));
}

void ReadStatus() {
    float value = 0;
    zdxBool answer = zdxBool_False;
    zdxEventDataBuffer event;
    // There are no metrics before the first frame has ended.
    zdx_GetPerfMetricsFloat(zdxPerfMetrics_App_GpuFrameTime, &value);
    MUST_SUCCEED(zdx_GetSystemDisplayFrequency2(&value));
    MUST_SUCCEED(zdx_GetAppHasInputFocus(&answer));
    MUST_SUCCEED(zdx_GetAppShouldQuit2(&answer));
    MUST_SUCCEED(zdx_PollEvent(&event));
}

}  // namespace

// The callback is only stored here and not run, so it may refer to the very game that is being
// constructed, as the tests' lambdas do.
BusyGame::BusyGame(std::function<void()> runFrame) : m_runFrame(std::move(runFrame)) {
    MUST_SUCCEED(zdx_StartFaceTracking());
    MUST_SUCCEED(zdx_StartEyeTracking());
    MUST_SUCCEED(zdx_StartBodyTracking());
    const uint64_t keyboard = Sim::Read<Sim::TrackedKeyboard>().description.trackedKeyboardId;
    MUST_SUCCEED(zdx_StartKeyboardTracking(keyboard));
    MUST_SUCCEED(zdx_SetHandNodePoseStateLatency(0.02));
    MUST_SUCCEED(zdx_InitializeAspexPassthrough());
}

BusyGame::~BusyGame() {
    // Not wrapped in MUST_SUCCEED, since a throw out of a destructor would end the process.
    zdx_ShutdownAspexPassthrough();
}

void BusyGame::AddQueuedLayer(const zdxLayerDesc& desc) {
    // The layer is in the list before it has an id, so the frame run below already meets it, and
    // SubmitQueuedLayers skips it while the id is 0. A deque leaves its elements in place when it
    // grows at the end, so the addresses of earlier ids stay good.
    QueuedLayer& layer = m_layers.emplace_back();
    MUST_SUCCEED(zdx_EnqueueSetupLayer(&desc, &layer.id));
    m_runFrame();
    MUST_SUCCEED(zdx_EnqueueSetupLayer(&desc, &layer.id));
    if (desc.Shape == zdxShape_SurfaceProjectedPassthrough) {
        layer.surface = AddSurface(layer.id, CreateSquareMesh(), MatrixOf(Sim::kIdentity));
    }
}

void BusyGame::Play() {
    ++m_frame;
    ReadNodes();
    ReadTrackers();
    UseControllers();
    ReadStatus();
    SubmitQueuedLayers();
}

void BusyGame::SubmitQueuedLayers() const {
    const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f size{1, 1, 2};
    int32_t index = 0;
    for (const QueuedLayer& layer : m_layers) {
        if (layer.id == 0) {
            continue;  // still being set up
        }
        if (layer.surface != 0) {
            // Shifts the surface by the frame number, x = 5 in the fifth Play, so that successive
            // frames set different transforms.
            const Matrix moved = MatrixOf({Sim::kNoRotation, {static_cast<float>(m_frame), 0, 0}});
            MUST_SUCCEED(zdx_UpdateAspexPassthroughGeometryTransform(layer.surface, moved.data()));
            MUST_SUCCEED(zdx_SetAspexPassthroughStyle(layer.id, kTintedStyle));
        } else {
            void* texture = nullptr;
            MUST_SUCCEED(zdx_GetLayerTexturePtr(layer.id, 0, zdxEye_Left, &texture));
        }
        // The index counts submitted layers and not skipped ones. Three ready layers get 0, 1 and
        // 2, and so the flags 0, Overlay and 0.
        const zdxQueuedLayerFlags flags = index % 2 == 0 ? 0 : zdxQueuedLayerFlag_Overlay;
        MUST_SUCCEED(zdx_EnqueueSubmitLayer(flags, nullptr, nullptr, layer.id, m_frame, &pose, &size, index++));
    }
}

int BusyGame::CountAllocationsOfWarmFrames() const {
    const auto runFrames = [this] {
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            m_runFrame();
        }
    };
    // The same frames run twice, first uncounted, so that what the library takes once and keeps is
    // left out. One allocation in each counted frame thus adds up to kWarmUpFrames.
    runFrames();
    return CountLibraryAllocations(runFrames);
}

}  // namespace Support
