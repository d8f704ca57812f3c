// For tests: see which OpenXR functions were called, make them fail, and act in the middle of them.
// Naming a function that the headset lacks counts as a violation.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

// Counts include failed calls, and those that the loader makes by itself.
uint64_t CallCount(const std::string& function);
std::vector<std::string> CalledFunctions();
void ResetCallCounts();

// How long this thread has been inside the headset's functions, in all, from each call's entry to its return. Taken
// before and after a call of the library's, it tells how much of that call was the headset's.
std::chrono::nanoseconds TimeInHeadset();

// A call that is made to fail does nothing and answers `result`, with two exceptions: an xrDestroy function still lets
// its handle go, and XR_FRAME_DISCARDED and XR_SESSION_LOSS_PENDING are the answers of a call that worked. The
// headset then holds to the answer as a runtime would: after XR_ERROR_SESSION_LOST or XR_ERROR_INSTANCE_LOST the
// session is lost (LOSS_PENDING, and every call that needs it running answers so), and after
// XR_ERROR_SESSION_NOT_RUNNING from xrEndFrame the frame that was begun is gone (frame.h counts both as dropped).
// A function has one such script at a time.
void FailAlways(const std::string& function, XrResult result = XR_ERROR_RUNTIME_FAILURE);
void FailOnce(const std::string& function, XrResult result = XR_ERROR_RUNTIME_FAILURE);
// Fails `count` calls in a row, starting with the nth from now (1 is the next).
void FailNth(const std::string& function, uint64_t nth, XrResult result = XR_ERROR_RUNTIME_FAILURE, uint64_t count = 1);
void StopFailing(const std::string& function);
void StopAllFailures();

// Runs the action in every call, on the caller's thread and without the headset's lock. An empty one ends that.
void BeforeCall(const std::string& function, std::function<void()> action);
void AfterCall(const std::string& function, std::function<void()> action);
void RemoveCallActions();

// Makes xrGetInstanceProcAddr deny that the function exists.
void HideFunction(const std::string& function);

// Makes the headset as good as new: no scripts, recordings, violations or handles.
void Reset();

}  // namespace Sim
