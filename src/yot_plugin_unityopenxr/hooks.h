// The engine-OpenXR mode: what its exported functions and its hooks share.
#pragma once

#include <utility>

#include "util/compositoropenxr/compositor_openxr.h"
#include "yot_plugin/globals.h"

namespace Yot::Plugin {

/// Hands out the library's hooks, and the engine's own function for every other name.
XrResult XRAPI_CALL Func_xrGetInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function);

/// Moves on to another instance of the engine's, or to none. A compositor that is still there is ended without a call
/// on the instance before, which the engine may have destroyed unreported.
void ReplaceEngineInstance(XrInstance instance);

/// Moves on to an instance of the engine's, with the extensions that the engine enabled on it if the library saw it
/// made through the hooked xrCreateInstance.
void TakeEngineInstance(XrInstance instance);

/// Whether a compositor of the library's own mode runs. It keeps its own instance, session and dispatch table, and no
/// report of the engine's takes the session lock alone meanwhile: that mode's frames keep their shares over the
/// runtime's wait, which may wait for another thread's begin, and a change that waited for those shares would keep
/// that begin out for ever.
bool OwnModeRuns();

/// True, and logged as "[report] the library's own mode runs, and keeps its instance and session; refused", while the
/// library's own mode runs.
bool RefuseInOwnMode(const char* report);

/// Runs `body` for the engine's report `report` as ChangeSession does, unless the library's own mode runs: then
/// nothing of it is done. False when it was refused either way.
template <class Body>
bool ChangeEngineSession(const char* report, Body&& body) {
    return !RefuseInOwnMode(report) && ChangeSession(report, std::forward<Body>(body));
}

}  // namespace Yot::Plugin
