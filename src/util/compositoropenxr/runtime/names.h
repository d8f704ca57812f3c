// OpenXR values as the log shows them.
#pragma once

#include <string>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

const char* ToXrResultString(XrResult result);
const char* ToXrViewConfigurationTypeString(XrViewConfigurationType type);
const char* ToXrSessionStateString(XrSessionState state);

/// "major.minor.patch"
std::string ToXrVersionString(XrVersion version);

}  // namespace Yot::Util
