/*
 * Plays one fixed session against the library and records which calls failed and how many layers
 * each displayed frame had. Play leads from the start through the features, headset changes and a
 * teardown to a second start of the features, and a derived class supplies the start, the frame
 * submission, the change of origin and the stop. A failed call is noted and the play goes on, so
 * later steps also run after a fault. The ids of layers, mesh and surface are shared between the
 * steps, with 0 for one that does not exist.
 */
#include "api/faults/scenario.h"

#include <cstring>
#include <utility>

#include "sim/headset/headset.h"
#include "support/passthrough.h"

namespace Support {
namespace {

// Copies from AsyncId to the record's end and sets the type apart, since the record may have
// padding between the two that the buffer's data does not. With AsyncId at offset 8 of a 32-byte
// record, 24 bytes are copied. The record must be trivially copyable and its data must fit in the
// buffer.
template <class Record>
Record RequestEvent(const zdxEventDataBuffer& buffer) {
    Record record{buffer.EventType};
    std::memcpy(reinterpret_cast<char*>(&record) + offsetof(Record, AsyncId), buffer.EventData,
                sizeof(Record) - offsetof(Record, AsyncId));
    return record;
}

}  // namespace

Outcome Scenario::Play() {
    if (Start()) {
        RunFrame();
        StartFeatures();
        for (const auto use : {&Scenario::UseSystem, &Scenario::UseFoveation, &Scenario::UseTracking,
                               &Scenario::UseControllers, &Scenario::UseHandsAndBody, &Scenario::UseCameras,
                               &Scenario::UseRenderModels, &Scenario::UseVirtualKeyboard, &Scenario::RequestSpaces}) {
            (this->*use)();
        }
        // A frame on either side of each change lets the library meet it in the middle of running
        // frames.
        for (const auto change : {Sim::Recenter, Sim::TakeOff, Sim::PutOn}) {
            RunFrame();
            change();
            RunFrame();
        }
        ChangeTrackingOrigin();
        RunFrame();
        StopFeatures();

        // The second time it is left to the shutdown to clear up.
        StartFeatures();
    }
    Stop();
    // A member is not moved implicitly on return. The move empties it, so a scenario object is
    // good for one play.
    return std::move(m_outcome);
}

bool Scenario::Succeeded(zdxResult result, const char* call) {
    // Only negative results are failures; a positive one is a success with a remark and is not
    // recorded.
    if (result < zdxResult_Success) {
        m_outcome.failedCalls.push_back(std::string(call) + " gave " + std::to_string(result));
    }
    return result >= zdxResult_Success;
}

void Scenario::RunFrame() {
    ++m_framesRun;
    const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f size{1, 1, 2};
    int32_t queueIndex = 0;
    for (const QueuedLayer& layer : m_layers) {
        // A layer whose setup failed is passed over without using up a queue index, so if the
        // first is missing the second gets index 0.
        if (layer.id != 0) {
            TRY(zdx_EnqueueSubmitLayer(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, layer.id, m_framesRun, &pose,
                                       &size, queueIndex++));
        }
    }

    const uint64_t framesBefore = Sim::LastFrame().number;
    SubmitFrame();
    // If the submission failed on the way, the number has not moved, and the last frame's layers
    // must not be counted again.
    if (const Sim::Frame frame = Sim::LastFrame(); frame.number != framesBefore) {
        m_outcome.layersShown.push_back(frame.layers.size());
    }

    zdxEventDataBuffer event{};
    // Drains the queue, and stops at a failed poll too, so that a fault cannot keep the loop
    // going.
    while (TRY(zdx_PollEvent(&event)) && event.EventType != zdxEventType_None) {
        HandleEvent(event);
    }
}

void Scenario::HandleEvent(const zdxEventDataBuffer& event) {
    if (event.EventType == zdxEventType_SpatialAnchorCreateComplete) {
        UseAnchor(RequestEvent<zdxEventDataSpatialAnchorCreateComplete_>(event).Space);
    } else if (event.EventType == zdxEventType_SpaceQueryResults) {
        UseQueryResults(RequestEvent<zdxEventSpaceQueryResults_>(event).AsyncId);
    } else if (event.EventType == zdxEventType_VirtualKeyboardPlaySound) {
        zdxEventVirtualKeyboardPlaySound_ sound{};
        // This record is copied from the buffer's first byte, type included, unlike those that
        // RequestEvent reads.
        std::memcpy(&sound, &event, sizeof(sound));
        UseKeyboardSound(sound.Sound);
    }
}

void Scenario::StartFeatures() {
    TRY(zdx_StartFaceTracking());
    TRY(zdx_StartEyeTracking());
    TRY(zdx_StartBodyTracking());
    if (zdxKeyboardDescription keyboard{};
        TRY(zdx_GetSystemKeyboardDescription(zdxKeyboardQueryFlag_Local, &keyboard))) {
        TRY(zdx_StartKeyboardTracking(keyboard.TrackedKeyboardId));
    }
    TRY(zdx_CreateVirtualKeyboard(nullptr));
    TRY(zdx_InitializeAspexPassthrough());
    // The layers come first because AddSurface attaches its style and geometry to the first one's
    // id.
    SetUpLayers();
    AddSurface();
    RunFrame();
    MoveSurface();
}

void Scenario::SetUpLayers() {
    // Runs twice with a frame between, so the second pass meets layers that already have ids, and
    // a layer that failed the first time gets another try.
    const auto enqueueAll = [this] {
        for (QueuedLayer& layer : m_layers) {
            zdxLayerDesc desc{};
            if (TRY(zdx_CalculateLayerDesc(layer.shape, zdxLayout_Mono, {4, 4}, 1, 1, zdxTextureFormat_R8G8B8A8_sRGB,
                                           layer.flags, &desc))) {
                TRY(zdx_EnqueueSetupLayer(&desc, &layer.id));
            }
        }
    };
    enqueueAll();
    RunFrame();
    enqueueAll();
}

void Scenario::AddSurface() {
    const int32_t layerId = m_layers.front().id;
    TRY(zdx_SetAspexPassthroughStyle(layerId, kTintedStyle));
    TRY(zdx_SetAspexPassthroughKeyboardHandsIntensity(layerId, {0.5f, 1}));
    if (TRY(zdx_CreateAspexTriangleMesh(0, kSquareVertices, 4, kSquareIndices, 2, &m_mesh))) {
        TRY(zdx_AddAspexPassthroughSurfaceGeometry(layerId, m_mesh, MatrixOf(Sim::kIdentity).data(), &m_surface));
    }
}

void Scenario::MoveSurface() {
    if (m_surface != 0) {
        TRY(zdx_UpdateAspexPassthroughGeometryTransform(m_surface, MatrixOf({Sim::kNoRotation, {1, 0, 0}}).data()));
    }
}

void Scenario::StopFeatures() {
    // The surface goes before the mesh that it was made from. The exchange clears the id before
    // the call, so a failed destruction is not repeated and the next start begins from 0.
    if (m_surface != 0) {
        TRY(zdx_DestroyAspexPassthroughGeometryInstance(std::exchange(m_surface, 0)));
    }
    if (m_mesh != 0) {
        TRY(zdx_DestroyAspexTriangleMesh(std::exchange(m_mesh, 0)));
    }
    for (QueuedLayer& layer : m_layers) {
        TRY(zdx_EnqueueDestroyLayer(&layer.id));
        // Cleared whatever the result, so that the frames below do not enqueue the layer again.
        layer.id = 0;
    }
    // Queued layers leave the next frame, and are destroyed two frames after it.
    RunFrame();
    RunFrame();
    RunFrame();
    TRY(zdx_ShutdownAspexPassthrough());
    TRY(zdx_DestroyVirtualKeyboard());
    TRY(zdx_StopKeyboardTracking());
    TRY(zdx_StopBodyTracking());
    TRY(zdx_StopEyeTracking());
    TRY(zdx_StopFaceTracking());
}

}  // namespace Support
