/*
 * Stores settings that the engine changes between frames, and detaches the passthrough manager
 * when the compositor ends. Values in the frame settings are written under their lock and copied
 * whole when a frame state starts, so a change reaches frames started after it. The settings of
 * the oldest functions are separate atomics outside that copy.
 */
#include "util/compositor/compositor.h"

namespace Yot::Util {

Compositor::~Compositor() {
    // The compositor holds only a weak reference, so this is null once the manager is gone or if
    // none was set.
    if (const auto manager = GetPassthroughManager()) {
        manager->DetachCompositor(this);
    }
}

zdxResult Compositor::SetSystemVSyncCount(int32_t count) {
    m_frameSettings.Lock()->vsyncCount = count;
    return zdxResult_Success;
}

zdxResult Compositor::ShowUI(int32_t mode) {
    m_frameSettings.Lock()->uiMode = mode;
    return zdxResult_Success;
}

bool Compositor::SetDepthCompositingInfo(float depthNear, float depthFar, bool enabled) {
    // The named lock lasts to the end of the function, so no frame can copy a new near distance
    // with an old far one.
    const auto settings = m_frameSettings.Lock();
    settings->depthNear = depthNear;
    settings->depthFar = depthFar;
    settings->depthCompositingEnabled = enabled;
    return true;
}

bool Compositor::SetOctilinearInfo(const zdxOctilinearInfo* info) {
    constexpr size_t kEnablingValue = 7;
    const auto settings = m_frameSettings.Lock();
    settings->octilinearInfo = *info;
    // The record carries its own switch: a zero in this element turns the feature off, though the
    // values are stored either way.
    settings->octilinearEnabled = info->Values[kEnablingValue] != 0;
    return true;
}

zdxResult Compositor::SetColorScaleAndOffset(const zdxVector4f* scale, const zdxVector4f* offset, bool enabled) {
    const auto settings = m_frameSettings.Lock();
    settings->colorScale = *scale;
    settings->colorOffset = *offset;
    settings->colorScaleAndOffsetEnabled = enabled;
    return zdxResult_Success;
}

bool Compositor::SetEyeOcclusionMeshEnabled(bool enabled) {
    m_legacy.eyeOcclusionMeshEnabled = enabled;
    return true;
}

bool Compositor::SetEyeTextureArrayEnabled(bool enabled) {
    m_legacy.eyeTextureArrayEnabled = enabled;
    return true;
}

bool Compositor::SetDesiredEyeTextureFormat(zdxTextureFormat format) {
    m_legacy.desiredEyeTextureFormat = format;
    return true;
}

}  // namespace Yot::Util
