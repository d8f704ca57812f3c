// Stands in for this folder's operations until they are written.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

float CompositorOpenXR::GetSystemDisplayFrequency() const {
    return {};
}

zdxResult CompositorOpenXR::GetSystemDisplayAvailableFrequencies(float*, int32_t*) const {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SetSystemDisplayFrequency(float) {
    return zdxResult_NotImplemented;
}

const char* CompositorOpenXR::GetSystemProductName() const {
    return {};
}

zdxResult CompositorOpenXR::SetClientColorDesc(zdxColorSpace) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetHmdColorDesc(zdxColorSpace*) const {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SetSuggestedCpuPerformanceLevel(zdxPerformanceLevel) {
    return zdxResult_NotImplemented;
}

zdxPerformanceLevel CompositorOpenXR::GetSuggestedCpuPerformanceLevel() const {
    return {};
}

zdxResult CompositorOpenXR::SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel) {
    return zdxResult_NotImplemented;
}

zdxPerformanceLevel CompositorOpenXR::GetSuggestedGpuPerformanceLevel() const {
    return {};
}

bool CompositorOpenXR::IsPerfMetricsSupported(zdxPerfMetrics) const {
    return {};
}

void CompositorOpenXR::UpdatePerfMetrics() {}

void CompositorOpenXR::ApplyRequestedColorSpace() {}

void CompositorOpenXR::ApplyPerformanceLevels() {}

zdxResult CompositorOpenXR::InitializePerfMetricsUpdateMask() {
    return {};
}

void CompositorOpenXR::EnablePerfMetrics() {}

}  // namespace Yot::Util
