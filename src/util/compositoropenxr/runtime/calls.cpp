#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {

void LogXrCallFailure(XrResult result, const XrCallSite& site) {
    LOG_ERROR("[XRCMD][failure] [%s]: %s, %s:%d", ToXrResultString(result), site.text, site.file, site.line);
}

void LogXrCallError(XrResult result, const XrCallSite& site) {
    LogXrCallFailure(result, site);
    Log(zdxLogLevel_Error, site.file, site.line, "OpenXR error: %s, cmd %s", ToXrResultString(result), site.text);
}

void LogXrCallFailureOnce(XrResult result, const XrCallSite& site) {
    LogXrCallFailure(result, site);
    LOG_ERROR(
        "[XRCMD][message] note - this error will only be logged once. The rest of the same error will not be ignored");
}

void LogXrStepFailure(XrResult result, const XrCallSite& site) {
    Log(zdxLogLevel_Error, site.file, site.line, "Error: %s, function %s", ToXrResultString(result), site.text);
}

}  // namespace Yot::Util
