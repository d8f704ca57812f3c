// Stands in for this folder's operations until they are written.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

// Answers every render model and virtual keyboard request with zdxResult_NotImplemented, and does
// nothing in the three operations that have no result. No argument is looked at, so null pointers
// do no harm and output parameters keep what the caller had in them. A caller therefore has to
// check the result before it reads a count, a handle or a struct.
zdxResult CompositorOpenXR::GetRenderModelPaths(uint32_t, char*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetRenderModelProperties(const char*, zdxRenderModelFlags, zdxRenderModelProperties*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::LoadRenderModel(uint64_t, uint32_t, uint32_t*, uint8_t*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::CreateVirtualKeyboard(const void*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::DestroyVirtualKeyboard() {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SendVirtualKeyboardInput(const zdxVirtualKeyboardInputInfo*, zdxPosef*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::ChangeVirtualKeyboardTextContext(const char*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::CreateVirtualKeyboardSpace(const zdxVirtualKeyboardSpaceCreateInfo*, uint64_t*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SuggestVirtualKeyboardLocation(const zdxVirtualKeyboardLocationInfo*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardScale(float*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardSound(zdxVirtualKeyboardSound*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardSwipeTrailState(zdxVirtualKeyboardSwipeTrailState*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardModelAnimationStates(zdxVirtualKeyboardModelAnimationStates*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardDirtyTextures(zdxVirtualKeyboardTextureIds*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetVirtualKeyboardTextureData(uint64_t, zdxVirtualKeyboardTextureData*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SetVirtualKeyboardModelVisibility(const zdxVirtualKeyboardModelVisibility*) {
    return zdxResult_NotImplemented;
}

// Leaves the frame's state as it was, so whatever keyboard state it already holds stays there.
void CompositorOpenXR::UpdateKeyboardTracking(OpenXRState&) {}

// Records no paths, and has no result by which a caller could tell.
void CompositorOpenXR::ReadRenderModelPaths() {}

// Releases nothing, which agrees with CreateVirtualKeyboard above, as that creates nothing.
void CompositorOpenXR::DestroyKeyboards() {}

}  // namespace Yot::Util
