/*
 * Exports the tracked system keyboard, its overlay and the virtual keyboard, each function being a
 * single hand-over to a Compositor method. Where a pointer has to be given, its null test travels
 * along as the condition of the call. Nothing is stored here, so no order among creating, using
 * and destroying a keyboard is enforced at this level.
 */
#include "yot_plugin/export.h"

using namespace Yot::Plugin;

zdxResult zdx_GetSystemKeyboardDescription(uint32_t queryFlags, zdxKeyboardDescription* description) {
    return CallInitializedIf(description != nullptr, &Compositor::GetSystemKeyboardDescription, queryFlags,
                             description);
}

zdxResult zdx_StartKeyboardTracking(uint64_t trackedKeyboardId) {
    return Call(&Compositor::StartKeyboardTracking, trackedKeyboardId);
}

zdxResult zdx_StopKeyboardTracking() {
    return Call(&Compositor::StopKeyboardTracking);
}

zdxResult zdx_GetKeyboardState(zdxStateSource stateSource, int32_t frameIndex, zdxKeyboardState* state) {
    return CallInitializedIf(state != nullptr, &Compositor::GetKeyboardState, stateSource, frameIndex, state);
}

zdxResult zdx_SetKeyboardOverlayUV(zdxVector2f uv) {
    return Call(&Compositor::SetKeyboardOverlayUV, uv);
}

// The method is given the pose itself, not the pointer, which takes a lambda instead of a plain
// method pointer. The dereference sits inside it, so that it happens only once the null test has
// passed.
zdxResult zdx_SetKeyboardOverlayPose(const zdxPosef* pose) {
    return CallInitializedIf(pose != nullptr,
                             [&](Compositor& compositor) { return compositor.SetKeyboardOverlayPose(*pose); });
}

// The one pointer in these functions that goes on untested: a null createInfo is for the
// Compositor method to judge.
zdxResult zdx_CreateVirtualKeyboard(const void* createInfo) {
    return Call(&Compositor::CreateVirtualKeyboard, createInfo);
}

zdxResult zdx_DestroyVirtualKeyboard() {
    return Call(&Compositor::DestroyVirtualKeyboard);
}

// One missing pointer is enough to fail the condition: a filled info with a null space does not
// reach the Compositor.
zdxResult zdx_CreateVirtualKeyboardSpace(const zdxVirtualKeyboardSpaceCreateInfo* info, uint64_t* space) {
    return CallIf(AllGiven(info, space), &Compositor::CreateVirtualKeyboardSpace, info, space);
}

zdxResult zdx_SuggestVirtualKeyboardLocation(const zdxVirtualKeyboardLocationInfo* info) {
    return CallIf(info != nullptr, &Compositor::SuggestVirtualKeyboardLocation, info);
}

zdxResult zdx_GetVirtualKeyboardScale(float* scale) {
    return CallIf(scale != nullptr, &Compositor::GetVirtualKeyboardScale, scale);
}

// The pose is not const and is required like the info, even from a caller that has no use for it
// afterwards.
zdxResult zdx_SendVirtualKeyboardInput(const zdxVirtualKeyboardInputInfo* info, zdxPosef* interactorRootPose) {
    return CallIf(AllGiven(info, interactorRootPose), &Compositor::SendVirtualKeyboardInput, info, interactorRootPose);
}

// Only null fails the test. An empty text is a valid pointer and is passed on.
zdxResult zdx_ChangeVirtualKeyboardTextContext(const char* textContext) {
    return CallIf(textContext != nullptr, &Compositor::ChangeVirtualKeyboardTextContext, textContext);
}

zdxResult zdx_SetVirtualKeyboardModelVisibility(const zdxVirtualKeyboardModelVisibility* visibility) {
    return CallIf(visibility != nullptr, &Compositor::SetVirtualKeyboardModelVisibility, visibility);
}

zdxResult zdx_GetVirtualKeyboardModelAnimationStates(zdxVirtualKeyboardModelAnimationStates* states) {
    return CallIf(states != nullptr, &Compositor::GetVirtualKeyboardModelAnimationStates, states);
}

zdxResult zdx_GetVirtualKeyboardDirtyTextures(zdxVirtualKeyboardTextureIds* ids) {
    return CallIf(ids != nullptr, &Compositor::GetVirtualKeyboardDirtyTextures, ids);
}

// Only the output pointer is tested; the texture id goes on as it came.
zdxResult zdx_GetVirtualKeyboardTextureData(uint64_t textureId, zdxVirtualKeyboardTextureData* data) {
    return CallIf(data != nullptr, &Compositor::GetVirtualKeyboardTextureData, textureId, data);
}

zdxResult zdx_GetVirtualKeyboardSwipeTrailState(zdxVirtualKeyboardSwipeTrailState* state) {
    return CallIf(state != nullptr, &Compositor::GetVirtualKeyboardSwipeTrailState, state);
}

zdxResult zdx_GetVirtualKeyboardSound(zdxVirtualKeyboardSound* sound) {
    return CallIf(sound != nullptr, &Compositor::GetVirtualKeyboardSound, sound);
}
