// The runtime's virtual keyboard. Each operation holds its handle locked, so that none meets a destroyed keyboard.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/compositoropenxr/runtime/two_call.h"

namespace Yot::Util {
namespace {

// Creates the runtime's virtual keyboard, passes input, text context and location to it, and reads
// back its scale, sounds, swipe trail, animations and textures. An operation on the keyboard first
// takes the handle with Use, then checks extension, handle and arguments, then calls the runtime,
// and writes its answer to the caller last. Ids are tracked along the way: a texture must have
// been reported dirty before its data can be read, and both animation answers and render model
// reads make model keys known. Destroying the keyboard forgets its textures.
Preconditions CheckExtension(const char* operation) {
    return Preconditions(operation).Offered(Extension::CORVANEX1_virtual_keyboard, "XR_CORVANE_virtual_keyboard");
}

/// A keyboard ends with its session, so where there is one there is a session too.
Preconditions CheckKeyboard(const char* operation, XrVirtualKeyboardCORVANE keyboard) {
    return CheckExtension(operation).RequireQuietly([&] { return keyboard != XR_NULL_HANDLE; });
}

// Every operation that ends in a single runtime call answers through this, so they share
// zdxResult_Failure as their failure.
zdxResult ToKeyboardResult(XrResult result) {
    return ToResult(result, zdxResult_Failure);
}

// Passed to Stop by both ways of ending the keyboard, so that they log a failure alike.
XrResult DestroyKeyboard(XrVirtualKeyboardCORVANE keyboard) {
    return CHECK_XR_AS("xrDestroyVirtualKeyboardCORVANE(m_virtualKeyboard)", xrDestroyVirtualKeyboardCORVANE(keyboard));
}

}  // namespace

// The caller's createInfo is ignored and the runtime gets a default one. A missing session is
// answered with zdxResult_Failure, named here in place of the check's own default.
zdxResult CompositorOpenXR::CreateVirtualKeyboard(const void* /*createInfo*/) {
    RETURN_IF_REFUSED(
        CheckExtension(__func__).RequireQuietly([&] { return m_xrSession != XR_NULL_HANDLE; }, zdxResult_Failure));
    const XrVirtualKeyboardCreateInfoCORVANE createInfoXR;
    return ToKeyboardResult(m_virtualKeyboard.Start([&](XrVirtualKeyboardCORVANE& keyboard) {
        return CHECK_XR_AS("xrCreateVirtualKeyboardCORVANE(m_xrSession, &createInfoXR, &m_virtualKeyboard)",
                           xrCreateVirtualKeyboardCORVANE(m_xrSession, &createInfoXR, &keyboard));
    }));
}

// Asks for the extension but not for a keyboard, so it succeeds when there is none. The runtime's
// result is not passed on either.
zdxResult CompositorOpenXR::DestroyVirtualKeyboard() {
    RETURN_IF_REFUSED(CheckExtension(__func__));
    m_virtualKeyboard.Stop(DestroyKeyboard);
    // The recorded ids belonged to the keyboard that has ended; if they stayed,
    // GetVirtualKeyboardTextureData would accept them for the next one.
    m_keyboardTextures.Clear();
    return zdxResult_Success;
}

// Ends the physical keyboard's space as well as the virtual keyboard. It checks no extension and
// reports no result.
void CompositorOpenXR::DestroyKeyboards() {
    StopKeyboardTracking();
    m_virtualKeyboard.Stop(DestroyKeyboard);
    m_keyboardTextures.Clear();
}

// interactorRootPose goes both ways: the runtime may move it, and the caller gets the moved pose
// back on success. Both poses are checked before they are normalized.
zdxResult CompositorOpenXR::SendVirtualKeyboardInput(const zdxVirtualKeyboardInputInfo* info,
                                                     zdxPosef* interactorRootPose) {
    // Has to stay a named local: the handle is held until this goes out of scope, which covers the
    // runtime call below.
    const auto keyboard = m_virtualKeyboard.Use();
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard)
                          .Field("InputPose", [&] { return IsValid(info->InputPose); })
                          .Field("interactorRootPose", [&] { return IsValid(*interactorRootPose); }));
    const XrVirtualKeyboardInputInfoCORVANE infoXR{.inputSource = info->InputSource,
                                                   .inputSpace = m_xrLocalSpace,
                                                   .inputPoseInSpace = ToXr(NormalizeOrientation(info->InputPose)),
                                                   .inputState = info->InputState};
    // A copy for the runtime to change, so the caller's pose is untouched if the call fails.
    XrPosef interactorRootPoseXR = ToXr(NormalizeOrientation(*interactorRootPose));
    // The input pose is given relative to the local space, so without that space the runtime is
    // not called.
    if (infoXR.inputSpace == XR_NULL_HANDLE ||
        XR_FAILED(CHECK_XR_AS("xrSendVirtualKeyboardInputCORVANE(m_virtualKeyboard, &infoXR, interactorRootPoseXR)",
                              xrSendVirtualKeyboardInputCORVANE(*keyboard, &infoXR, &interactorRootPoseXR)))) {
        return zdxResult_Failure;
    }
    *interactorRootPose = FromXr(interactorRootPoseXR);
    return zdxResult_Success;
}

// The text is handed on as it came, with no check of the pointer or its contents here.
zdxResult CompositorOpenXR::ChangeVirtualKeyboardTextContext(const char* textContext) {
    const auto keyboard = m_virtualKeyboard.Use();
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard));
    const XrVirtualKeyboardTextContextChangeInfoCORVANE changeInfo{.textContext = textContext};
    return ToKeyboardResult(CHECK_XR_AS("xrChangeVirtualKeyboardTextContextCORVANE(m_virtualKeyboard, &changeInfo)",
                                        xrChangeVirtualKeyboardTextContextCORVANE(*keyboard, &changeInfo)));
}

// The new space goes out as a plain number, and on failure the output is not written.
zdxResult CompositorOpenXR::CreateVirtualKeyboardSpace(const zdxVirtualKeyboardSpaceCreateInfo* info, uint64_t* space) {
    const auto keyboard = m_virtualKeyboard.Use();
    RETURN_IF_REFUSED(
        CheckKeyboard(__func__, *keyboard).Field("PoseInSpace", [&] { return IsValid(info->PoseInSpace); }));
    const XrVirtualKeyboardSpaceCreateInfoCORVANE xrCreateInfo{
        .locationType = info->LocationType, .poseInSpace = ToXr(NormalizeOrientation(info->PoseInSpace))};
    XrSpace xrKeyboardSpace = XR_NULL_HANDLE;
    if (XR_FAILED(CHECK_XR_AS("xrCreateVirtualKeyboardSpaceCORVANE(m_virtualKeyboard, &xrCreateInfo, xrKeyboardSpace)",
                              xrCreateVirtualKeyboardSpaceCORVANE(*keyboard, &xrCreateInfo, &xrKeyboardSpace)))) {
        return zdxResult_Failure;
    }
    *space = HandleValue(xrKeyboardSpace);
    // Records the number in m_engineSpaces, as this space was made for the engine and the library
    // keeps no other note of it here.
    m_engineSpaces.Add(*space);
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::SuggestVirtualKeyboardLocation(const zdxVirtualKeyboardLocationInfo* info) {
    const auto keyboard = m_virtualKeyboard.Use();
    // The scale must be finite and above 0, so 0, negative values, NaN and infinity are all
    // refused before the runtime is called.
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard)
                          .Field("PoseInSpace", [&] { return IsValid(info->PoseInSpace); })
                          .Field("Scale", [&] { return IsFinite(info->Scale) && info->Scale > 0; }));
    const XrVirtualKeyboardLocationInfoCORVANE xrLocationInfo{
        .locationType = info->LocationType,
        .space = m_xrLocalSpace,
        .poseInSpace = ToXr(NormalizeOrientation(info->PoseInSpace)),
        .scale = info->Scale};
    // The location is relative to the local space and means nothing without it.
    if (xrLocationInfo.space == XR_NULL_HANDLE) {
        return zdxResult_Failure;
    }
    return ToKeyboardResult(CHECK_XR_AS("xrSuggestVirtualKeyboardLocationCORVANE(m_virtualKeyboard, &xrLocationInfo)",
                                        xrSuggestVirtualKeyboardLocationCORVANE(*keyboard, &xrLocationInfo)));
}

zdxResult CompositorOpenXR::GetVirtualKeyboardScale(float* scale) {
    const auto keyboard = m_virtualKeyboard.Use();
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard));
    // The runtime writes straight into the caller's float; no copy stands between them.
    return ToKeyboardResult(CHECK_XR_AS("xrGetVirtualKeyboardScaleCORVANE(m_virtualKeyboard, scale)",
                                        xrGetVirtualKeyboardScaleCORVANE(*keyboard, scale)));
}

zdxResult CompositorOpenXR::SetVirtualKeyboardModelVisibility(const zdxVirtualKeyboardModelVisibility* visibility) {
    const auto keyboard = m_virtualKeyboard.Use();
    // May be slow for an unknown key: IsModelKey then reads the properties of every listed model,
    // and the keyboard is held meanwhile.
    RETURN_IF_REFUSED(
        CheckKeyboard(__func__, *keyboard).Field("ModelKey", [&] { return IsModelKey(visibility->ModelKey); }));
    const XrVirtualKeyboardModelVisibilityCORVANE visibilityXr{.modelKey = visibility->ModelKey,
                                                               .visible = ToXrBool(visibility->Visible)};
    return ToKeyboardResult(CHECK_XR_AS("xrSetVirtualKeyboardModelVisibilityCORVANE(m_virtualKeyboard, &visibilityXr)",
                                        xrSetVirtualKeyboardModelVisibilityCORVANE(*keyboard, &visibilityXr)));
}

zdxResult CompositorOpenXR::GetVirtualKeyboardSound(zdxVirtualKeyboardSound* sound) {
    const auto keyboard = m_virtualKeyboard.Use();
    // Taken once, so that the check, the staging array and the zeroing below all go by the same
    // number.
    const uint32_t capacity = sound->SampleCapacityInput;
    RETURN_IF_REFUSED(
        CheckKeyboard(__func__, *keyboard).GivenArray(sound->Samples, capacity, "Samples").Field("SoundType", [&] {
            // The sound must be one that m_keyboardSounds holds; others are refused without a
            // runtime call.
            return m_keyboardSounds.Contains(sound->SoundType);
        }));
    // The runtime fills this array, not the caller's. Answer passes the samples on once the count
    // is known.
    StagingArray<uint32_t> samples(capacity);
    XrVirtualKeyboardSoundCORVANE xrSound{
        .soundType = sound->SoundType, .sampleCapacityInput = capacity, .samples = samples.Data()};
    if (XR_FAILED(CHECK_XR_AS("xrGetVirtualKeyboardSoundCORVANE(m_virtualKeyboard, &xrSound)",
                              xrGetVirtualKeyboardSoundCORVANE(*keyboard, &xrSound)))) {
        return zdxResult_Failure;
    }
    const zdxResult result = samples.Answer(xrSound.sampleCountOutput, sound->SampleCountOutput, sound->Samples);
    // A capacity of 0 only asks for the count. Samples may then be null and the count above the
    // capacity, so the fill must be skipped. Otherwise the rest of the array is zeroed: with room
    // for 1000 samples and 800 given, elements 800 to 999 become 0.
    if (result >= 0 && capacity != 0) {
        std::fill(sound->Samples + xrSound.sampleCountOutput, sound->Samples + capacity, 0);
        sound->Info0 = xrSound.info0;
        sound->Info1 = xrSound.info1;
    }
    return result;
}

// Unlike the sound, the answers below give their count even when the capacity is too small.

zdxResult CompositorOpenXR::GetVirtualKeyboardSwipeTrailState(zdxVirtualKeyboardSwipeTrailState* state) {
    const auto keyboard = m_virtualKeyboard.Use();
    const uint32_t capacity = state->TrailCapacityInput;
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard).GivenArray(state->Trail, capacity, "Trail"));
    // The runtime writes the points directly into the caller's array, which GivenArray has checked
    // against the capacity.
    XrVirtualKeyboardSwipeTrailStateCORVANE swipeTrailStateXr{.trailCapacityInput = capacity, .trail = state->Trail};
    if (XR_FAILED(CHECK_XR_AS("xrGetVirtualKeyboardSwipeTrailStateCORVANE(m_virtualKeyboard, &swipeTrailStateXr)",
                              xrGetVirtualKeyboardSwipeTrailStateCORVANE(*keyboard, &swipeTrailStateXr)))) {
        return zdxResult_Failure;
    }
    const uint32_t count = state->TrailCountOutput = swipeTrailStateXr.trailCountOutput;
    // The trail's values are copied only if all the points fitted. A query with capacity 0 that
    // finds 5 points gives the count and leaves TrailValues alone.
    if (count <= capacity) {
        std::ranges::copy(swipeTrailStateXr.trailValues, state->TrailValues);
    }
    return CheckCapacity(capacity, count);
}

zdxResult CompositorOpenXR::GetVirtualKeyboardModelAnimationStates(zdxVirtualKeyboardModelAnimationStates* states) {
    const auto keyboard = m_virtualKeyboard.Use();
    const uint32_t capacity = states->StateCapacityInput;
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard).GivenArray(states->States, capacity, "States"));
    StagingArray<XrVirtualKeyboardAnimationStateCORVANE> animations(capacity);
    // ModelKey is both question and answer: the caller's key is sent, and the runtime's is stored
    // below.
    XrVirtualKeyboardModelAnimationStatesCORVANE animationStatesXr{
        .modelKey = states->ModelKey, .stateCapacityInput = capacity, .states = animations.Data()};
    if (XR_FAILED(CHECK_XR_AS("xrGetVirtualKeyboardModelAnimationStatesCORVANE(m_virtualKeyboard, &animationStatesXr)",
                              xrGetVirtualKeyboardModelAnimationStatesCORVANE(*keyboard, &animationStatesXr)))) {
        return zdxResult_Failure;
    }
    const uint32_t count = states->StateCountOutput = animationStatesXr.stateCountOutput;
    // A key is taken over only from an answer that fitted. Recording it lets
    // SetVirtualKeyboardModelVisibility accept it without searching the render models.
    if (count <= capacity) {
        states->ModelKey = animationStatesXr.modelKey;
        m_modelKeys.Add(animationStatesXr.modelKey);
    }
    // The runtime's states are of another type than the engine's, hence the staging array and this
    // conversion of each one.
    return animations.Answer(count, states->StateCountOutput, states->States, [](const auto& animation) {
        return zdxVirtualKeyboardModelAnimationState{animation.animationIndex, animation.fraction};
    });
}

// Besides answering, this makes textures readable: GetVirtualKeyboardTextureData refuses any id
// that was not recorded here.
zdxResult CompositorOpenXR::GetVirtualKeyboardDirtyTextures(zdxVirtualKeyboardTextureIds* ids) {
    const auto keyboard = m_virtualKeyboard.Use();
    const uint32_t capacity = ids->TextureIdCapacityInput;
    RETURN_IF_REFUSED(CheckKeyboard(__func__, *keyboard).GivenArray(ids->TextureIds, capacity, "TextureIds"));
    XrVirtualKeyboardTextureIdsCORVANE textureIdsXr{.textureIdCapacityInput = capacity, .textureIds = ids->TextureIds};
    if (XR_FAILED(CHECK_XR_AS("xrGetVirtualKeyboardDirtyTexturesCORVANE(m_virtualKeyboard, &textureIdsXr)",
                              xrGetVirtualKeyboardDirtyTexturesCORVANE(*keyboard, &textureIdsXr)))) {
        return zdxResult_Failure;
    }
    ids->TextureIdCountOutput = textureIdsXr.textureIdCountOutput;
    const zdxResult result = CheckCapacity(capacity, ids->TextureIdCountOutput);
    // With capacity 0 the count may be 3 while the array is null, so walking it would read memory
    // that is not there. Ids are recorded only when they have really been delivered.
    if (result >= 0 && capacity != 0) {
        for (const uint64_t id : std::span(ids->TextureIds, ids->TextureIdCountOutput)) {
            m_keyboardTextures.Add(id);
        }
    }
    return result;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardTextureData(uint64_t textureId, zdxVirtualKeyboardTextureData* data) {
    const auto keyboard = m_virtualKeyboard.Use();
    const uint32_t capacity = data->BufferCapacityInput;
    RETURN_IF_REFUSED(
        CheckKeyboard(__func__, *keyboard).GivenArray(data->Buffer, capacity, "Buffer").Field("textureId", [&] {
            // Holds for ids given out since the textures were last cleared, so an id from a
            // destroyed keyboard is refused.
            return m_keyboardTextures.Contains(textureId);
        }));
    XrVirtualKeyboardTextureDataCORVANE textureDataXr{.bufferCapacityInput = capacity, .buffer = data->Buffer};
    if (XR_FAILED(CHECK_XR_AS("xrGetVirtualKeyboardTextureDataCORVANE(m_virtualKeyboard, textureId, &textureDataXr)",
                              xrGetVirtualKeyboardTextureDataCORVANE(*keyboard, textureId, &textureDataXr)))) {
        return zdxResult_Failure;
    }
    const uint32_t count = data->BufferCountOutput = textureDataXr.bufferCountOutput;
    // Width and height come only with data that fitted. A first call with capacity 0 that learns
    // of 4096 bytes leaves them unset; the second call, with room for 4096, fills them in.
    if (count <= capacity) {
        data->TextureWidth = textureDataXr.textureWidth;
        data->TextureHeight = textureDataXr.textureHeight;
    }
    return CheckCapacity(capacity, count);
}

}  // namespace Yot::Util
