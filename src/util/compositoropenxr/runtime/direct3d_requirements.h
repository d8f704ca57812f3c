#pragma once

#include <zendrix/lifecycle.h>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// Asks for the graphics requirements of Direct3D 11 or 12, which the runtime insists on before it makes a session,
/// and returns the adapter's LUID from them; 0 on failure. The probe logs a failure in two lines, the session's
/// set-up in one.
uint64_t QueryDirect3DRequirements(zdxApiType apiType, XrInstance instance, XrSystemId systemId, bool forProbe);

/// The layout of both of OpenXR's records, for code that does not see Direct3D.
struct Direct3DRequirements {
    XrStructureType type;
    void* next;
    uint64_t adapterLuid;
    int32_t minFeatureLevel;
};

}  // namespace Yot::Util
