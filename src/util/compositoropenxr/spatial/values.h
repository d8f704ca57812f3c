// The values of the engine's that the spatial features hand on to the runtime, and what OpenXR allows of them.
#pragma once

#include "util/base/checks.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {

inline bool IsComponentType(uint32_t type) {
    return type <= XR_SPACE_COMPONENT_TYPE_BOUNDARY_2D_ZQ;
}

inline bool IsStorageLocation(uint32_t location) {
    return location <= XR_SPACE_STORAGE_LOCATION_CLOUD_ZQ;
}

inline bool IsPersistenceMode(uint32_t mode) {
    return mode == XR_SPACE_PERSISTENCE_MODE_UNTIL_ERASED_ZQ;
}

/// Seconds that make a time that OpenXR takes: a positive number of nanoseconds.
inline bool IsXrTime(double seconds) {
    return IsFinite(seconds) && ToXrTime(seconds) > 0;
}

}  // namespace Yot::Util
