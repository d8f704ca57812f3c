#pragma once

#include <zendrix/system.h>

namespace Yot::Util {

/// The colour space of the engine's images. While the two differ, a request is waiting for a session's next frame.
/// Both outlast the session.
struct ColorSpaces {
    zdxColorSpace requested = zdxColorSpace_Brisel_LV7;
    zdxColorSpace applied = zdxColorSpace_Unknown;
};

}  // namespace Yot::Util
