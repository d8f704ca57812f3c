// The scenario's use of the features that need no frame in between.
#include <algorithm>
#include <memory>
#include <span>

#include "api/faults/scenario.h"
#include "sim/headset/instance.h"
#include "sim/headset/render_models.h"
#include "sim/headset/virtual_keyboard.h"

namespace Support {
namespace {

// More than the simulated headset has of anything.
constexpr uint32_t kCapacity = 256;
// Four numbers of a quaternion and then a position: no rotation, and one unit along negative z,
// which is forward in OpenXR.
constexpr zdxPosef kAhead{{0, 0, 0, 1}, {0, 0, -1}};

// Its size counts elements, not bytes, so kCapacity can be passed as the capacity whatever T is.
// The users below create it with {}, so an element that no call has written reads as zero.
template <class T>
using Buffer = std::array<T, kCapacity>;

}  // namespace

// The calls do not depend on each other, except that the two setters run only after their getter
// has succeeded. They hand back a value that came from the headset.
void Scenario::UseSystem() {
    Buffer<float> rates{};
    // The count goes in as the capacity of the buffer, so it must be set before the call. TRY is
    // true only on success, so after a failed query the zero in rates[0] is not sent as a
    // frequency.
    if (int32_t count = kCapacity; TRY(zdx_GetSystemDisplayAvailableFrequencies(rates.data(), &count))) {
        TRY(zdx_SetSystemDisplayFrequency(rates[0]));
    }
    float value = 0;
    TRY(zdx_GetSystemDisplayFrequency2(&value));
    zdxBool measured = zdxBool_False;
    TRY(zdx_IsPerfMetricsSupported(zdxPerfMetrics_App_CpuFrameTime, &measured));
    TRY(zdx_SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel_Boost));
    if (zdxColorSpace colorSpace = 0; TRY(zdx_GetHmdColorDesc(&colorSpace))) {
        TRY(zdx_SetClientColorDesc(colorSpace));
    }

    zdxBool configured = zdxBool_False;
    TRY(zdx_GetBoundaryConfigured2(&configured));
    Buffer<zdxVector3f> points{};
    int32_t pointCount = kCapacity;
    TRY(zdx_GetBoundaryGeometry3(zdxBoundary_PlayArea, points.data(), &pointCount));
    // Nothing here reads the points, so the dimensions may go to the start of the same buffer.
    TRY(zdx_GetBoundaryDimensions2(zdxBoundary_PlayArea, points.data()));

    void* audioDevice = nullptr;
    TRY(zdx_GetAudioOutId2(&audioDevice));
    TRY(zdx_GetAudioInDeviceId2(&audioDevice));
}

void Scenario::UseFoveation() {
    TRY(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_Medium));
    TRY(zdx_SetFoveationEyeTracked(zdxBool_True));
    Buffer<float> coordinates{};
    TRY(zdx_GetFoveationEyeTrackedCenter(coordinates.data()));

    Buffer<uint16_t> indices{};
    // The coordinates are plain floats and a vertex takes two of them, so 256 floats have room for
    // 256 / 2 = 128 vertices. An index takes one element, so its capacity is the full 256.
    int32_t vertexCount = kCapacity / 2;
    int32_t indexCount = kCapacity;
    TRY(zdx_GetViewportStencil(zdxEye_Left, zdxStencilType_VisibleArea, coordinates.data(), &vertexCount,
                               indices.data(), &indexCount));
}

void Scenario::UseTracking() {
    zdxPoseStatef state{};
    for (const zdxNode node : {zdxNode_EyeLeft, zdxNode_Head, zdxNode_HandRight}) {
        // Each node is asked for in two ways, from the frame's state and immediately. The results
        // share one record, as only the success of the calls matters here.
        TRY(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, node, &state));
        TRY(zdx_GetNodePoseStateImmediate(node, &state));
    }
    TRY(zdx_GetTrackingTransformRelativePose(&state.Pose, zdxTrackingOrigin_Stage));
    zdxKeyboardState keyboard{};
    TRY(zdx_GetKeyboardState(zdxStateSource_Frame, zdxFrameIndex_Current, &keyboard));
}

void Scenario::UseControllers() {
    zdxControllerState5 state{};
    TRY(zdx_GetControllerState5(zdxController_BothControllers, &state));
    zdxInteractionProfile profile = 0;
    TRY(zdx_GetCurrentInteractionProfile(zdxHand_Left, &profile));

    TRY(zdx_SetControllerVibration2(zdxController_BothControllers, 0, 1));
    // The amplitude of 0 ends the vibration that the call before it started with 1.
    TRY(zdx_SetControllerVibration2(zdxController_BothControllers, 0, 0));
    TRY(zdx_SetControllerLocalizedVibration(zdxController_Left, zdxHapticsLocation_Thumb, 0, 0.5f));
    // Three samples, shared by the envelope and the PCM call. std::size gives 3, the number of
    // elements, and not the 12 bytes that they take.
    const float wave[] = {0, 1, 0.5f};
    TRY(zdx_SetControllerHapticsAmplitudeEnvelope(zdxController_Left, {0.1f, std::size(wave), wave}));
    // The PCM samples need a rate. They are sent only if the controller told its own, never with
    // the initial 0.
    if (float rate = 0; TRY(zdx_GetControllerSampleRateHz(zdxController_Right, &rate))) {
        uint32_t consumed = 0;
        TRY(zdx_SetControllerHapticsPcm(zdxController_Right, {std::size(wave), 0, wave, rate, 0, &consumed}));
    }
    const uint8_t samples[] = {0, 255, 128};
    TRY(zdx_SetControllerHaptics2(zdxController_Right, {samples, std::size(samples)}));
}

void Scenario::UseHandsAndBody() {
    zdxHandState hand{};
    TRY(zdx_GetHandState(zdxStateSource_Frame, zdxHand_Left, &hand));
    zdxSkeleton2 skeleton{};
    TRY(zdx_GetSkeleton2(zdxSkeletonType_HandLeft, &skeleton));
    TRY(zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton));
    // The temporary mesh lives until the end of the full expression. TRY expands to one call of
    // Succeeded, so the pointer stays valid while the library fills the mesh.
    TRY(zdx_GetMesh(zdxMeshType_HandRight, std::make_unique<zdxMesh>().get()));

    zdxBodyState body{};
    TRY(zdx_GetBodyState(zdxStateSource_Frame, zdxFrameIndex_Current, &body));
    zdxFaceState face{};
    TRY(zdx_GetFaceState(zdxStateSource_Frame, zdxFrameIndex_Current, &face));
    zdxEyeGazesState gazes{};
    TRY(zdx_GetEyeGazesState(zdxStateSource_Frame, zdxFrameIndex_Current, &gazes));
}

// Initialization comes first and shutdown last. No result is a condition for the next call, so a
// failure in the middle still reaches the shutdown.
void Scenario::UseCameras() {
    TRY(zdx_InitializeMixedReality());
    TRY(zdx_UpdateExternalCamera());
    zdxPosef pose{};
    TRY(zdx_GetExternalCameraPose(1, &pose));
    TRY(zdx_ShutdownMixedReality());
}

void Scenario::UseRenderModels() {
    // One character longer than the path size and zeroed, so even a path that filled the whole
    // size would end in a zero.
    std::array<char, zdxRenderModel_PathSize + 1> path{};
    zdxRenderModelProperties model{};
    uint32_t size = 0;
    // Each step needs what the one before it wrote: the path, then the model key, then the size.
    // The && stops at the first failure. The load with capacity 0 and no buffer only asks for the
    // size, and the second load brings the data.
    if (TRY(zdx_GetRenderModelPaths(0, path.data())) && TRY(zdx_GetRenderModelProperties(path.data(), &model)) &&
        TRY(zdx_LoadRenderModel(model.ModelKey, 0, &size, nullptr))) {
        std::vector<uint8_t> data(size);
        TRY(zdx_LoadRenderModel(model.ModelKey, size, &size, data.data()));
    }
}

void Scenario::UseVirtualKeyboard() {
    const zdxVirtualKeyboardSpaceCreateInfo spaceInfo{.PoseInSpace = kAhead};
    if (uint64_t space = 0; TRY(zdx_CreateVirtualKeyboardSpace(&spaceInfo, &space))) {
        TRY(zdx_DestroySpace(&space));
    }
    // Not const, because the scale query below writes its answer into this record.
    zdxVirtualKeyboardLocationInfo location{.PoseInSpace = kAhead, .Scale = 1};
    TRY(zdx_SuggestVirtualKeyboardLocation(&location));
    TRY(zdx_GetVirtualKeyboardScale(&location.Scale));
    const zdxVirtualKeyboardModelVisibility visibility{Sim::kVirtualKeyboardModelKey, zdxBool_True};
    TRY(zdx_SetVirtualKeyboardModelVisibility(&visibility));
    TRY(zdx_ChangeVirtualKeyboardTextContext("Hello"));
    const zdxVirtualKeyboardInputInfo input{.InputPose = kAhead, .InputState = Sim::kKeyPressed};
    // A copy, because the call takes the pose by a pointer to non-const and kAhead must not
    // change.
    zdxPosef root = kAhead;
    TRY(zdx_SendVirtualKeyboardInput(&input, &root));

    // The runtime names the sound of a key press in an event, which leads to UseKeyboardSound.
    Sim::PushEvent(XrEventDataVirtualKeyboardPlaySoundCORVANE{.sound = Sim::kKeyClick});
    Buffer<zdxVector2f> points{};
    zdxVirtualKeyboardSwipeTrailState trail{.TrailCapacityInput = kCapacity, .Trail = points.data()};
    TRY(zdx_GetVirtualKeyboardSwipeTrailState(&trail));
    Buffer<zdxVirtualKeyboardModelAnimationState> states{};
    // The members are the model key, the capacity, the count that the call fills in, and the
    // buffer.
    zdxVirtualKeyboardModelAnimationStates animations{visibility.ModelKey, kCapacity, 0, states.data()};
    TRY(zdx_GetVirtualKeyboardModelAnimationStates(&animations));

    Buffer<uint64_t> ids{};
    if (zdxVirtualKeyboardTextureIds dirty{kCapacity, 0, ids.data()};
        TRY(zdx_GetVirtualKeyboardDirtyTextures(&dirty))) {
        // Goes only through the ids that the call reported. With a count of 3 it visits ids[0] to
        // ids[2], and with 0 it does nothing. The count must not exceed kCapacity, or first()
        // would go past the buffer.
        for (const uint64_t id : std::span(ids).first(dirty.TextureIdCountOutput)) {
            Buffer<uint8_t> pixels{};
            zdxVirtualKeyboardTextureData texture{.BufferCapacityInput = kCapacity, .Buffer = pixels.data()};
            TRY(zdx_GetVirtualKeyboardTextureData(id, &texture));
        }
    }
}

// Fetches the samples of one sound. The capacity is in samples of four bytes, so 256 of them take
// 1024 bytes.
void Scenario::UseKeyboardSound(uint32_t soundType) {
    Buffer<uint32_t> samples{};
    zdxVirtualKeyboardSound sound{.SoundType = soundType, .SampleCapacityInput = kCapacity, .Samples = samples.data()};
    TRY(zdx_GetVirtualKeyboardSound(&sound));
}

// The events that answer these lead to UseAnchor and UseQueryResults.
void Scenario::RequestSpaces() {
    // Both calls below write their request id here. It is not kept, since the answering events
    // lead on.
    uint64_t request = 0;
    zdxSpatialAnchorCreateInfo anchor{zdxReferenceSpaceType_Local, kAhead};
    // The display time is written into the anchor's record by the condition itself. Without a
    // positive time no anchor is requested, but the query below still runs.
    if (TRY(zdx_GetPredictedDisplayTime(zdxFrameIndex_Current, &anchor.Time)) && anchor.Time > 0) {
        TRY(zdx_CreateSpatialAnchor(&anchor, &request));
    }
    const zdxSpaceQueryInfo everything{.MaxQuerySpaces = kCapacity};
    TRY(zdx_QuerySpaces(&everything, &request));
}

// Takes an anchor through its whole life. The handle is a copy, whose address serves as the
// pointer that the calls expect. The destruction must stay last, since every other step on the
// anchor uses the handle.
void Scenario::UseAnchor(uint64_t anchor) {
    uint64_t request = 0;
    zdxSpaceLocationf location{};
    TRY(zdx_LocateSpace2(&location, &anchor, zdxTrackingOrigin_Stage));
    for (const auto component : {XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ, XR_SPACE_COMPONENT_TYPE_SHARABLE_ZQ}) {
        TRY(zdx_SetSpaceComponentStatus(&anchor, component, zdxBool_True, 0, &request));
    }
    TRY(zdx_SaveSpace(&anchor, XR_SPACE_STORAGE_LOCATION_LOCAL_ZQ, XR_SPACE_PERSISTENCE_MODE_UNTIL_ERASED_ZQ,
                      &request));
    // The address of the single handle serves as a list of length 1, and so it does in
    // zdx_ShareSpaces.
    TRY(zdx_SaveSpaceList(&anchor, 1, XR_SPACE_STORAGE_LOCATION_CLOUD_ZQ, &request));

    uint64_t userId = 7;
    // The user handle exists only if the creation succeeded, so reading, sharing and destroying
    // stay inside this block.
    if (uint64_t user = 0; TRY(zdx_CreateSpaceUser(&userId, &user))) {
        TRY(zdx_GetSpaceUserId(&user, &userId));
        TRY(zdx_ShareSpaces(&anchor, 1, &user, 1, &request));
        TRY(zdx_DestroySpaceUser(&user));
    }
    TRY(zdx_EraseSpace(&anchor, XR_SPACE_STORAGE_LOCATION_LOCAL_ZQ, &request));
    TRY(zdx_DestroySpace(&anchor));
}

// Fetches the answer to one query, looks at each component of each space in it, and then gives the
// space up. If the fetch fails there are no handles to destroy, so it returns at once.
void Scenario::UseQueryResults(uint64_t requestId) {
    Buffer<zdxSpaceQueryResult> results{};
    uint32_t resultCount = 0;
    if (!TRY(zdx_RetrieveSpaceQueryResults(&requestId, kCapacity, &resultCount, results.data()))) {
        return;
    }
    for (zdxSpaceQueryResult& result : std::span(results).first(resultCount)) {
        Buffer<zdxSpaceComponentType> components{};
        if (uint32_t count = 0;
            TRY(zdx_EnumerateSpaceSupportedComponents(&result.Space, kCapacity, &count, components.data()))) {
            for (const zdxSpaceComponentType component : std::span(components).first(count)) {
                UseSceneEntity(result.Space, component);
            }
        }
        // Stands outside the check of the enumeration, so that a space is destroyed even when its
        // components could not be listed. Otherwise its handle would leak.
        TRY(zdx_DestroySpace(&result.Space));
    }
}

// Reads the data of one component through the getter that belongs to it. A component that is not
// enabled is passed over without counting as a failure.
void Scenario::UseSceneEntity(uint64_t space, zdxSpaceComponentType component) {
    zdxBool enabled = zdxBool_False;
    zdxBool pending = zdxBool_False;
    if (!TRY(zdx_GetSpaceComponentStatus(&space, component, &enabled, &pending)) || enabled == zdxBool_False) {
        return;
    }
    Buffer<zdxUuid> uuids{};
    Buffer<zdxVector2f> vertices{};
    Buffer<char> text{};
    // The container and the room layout use the same UUID buffer. That works because one call of
    // this method runs at most one case of the switch.
    zdxSpaceContainer container{kCapacity, 0, uuids.data()};
    zdxRoomLayout room{.WallUuidCapacityInput = kCapacity, .WallUuids = uuids.data()};
    zdxBoundary2D outline{kCapacity, 0, vertices.data()};
    zdxSemanticLabels labels{kCapacity, 0, text.data()};
    zdxRectf rect{};
    zdxRect3Df box{};
    switch (component) {
        case XR_SPACE_COMPONENT_TYPE_CONTAINER_ZQ: TRY(zdx_GetSpaceContainer(&space, &container)); break;
        case XR_SPACE_COMPONENT_TYPE_ROOM_LAYOUT_ZQ: TRY(zdx_GetSpaceRoomLayout(&space, &room)); break;
        case XR_SPACE_COMPONENT_TYPE_BOUNDARY_2D_ZQ: TRY(zdx_GetSpaceBoundary2D(&space, &outline)); break;
        case XR_SPACE_COMPONENT_TYPE_SEMANTIC_LABELS_ZQ: TRY(zdx_GetSpaceSemanticLabels(&space, &labels)); break;
        case XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_2D_ZQ: TRY(zdx_GetSpaceBoundingBox2D(&space, &rect)); break;
        case XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_3D_ZQ: TRY(zdx_GetSpaceBoundingBox3D(&space, &box)); break;
        // Other components, such as storable and sharable, have no getter among these, so there is
        // nothing to read.
        default: break;
    }
}

}  // namespace Support
