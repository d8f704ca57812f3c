// What the application did that OpenXR forbids.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

struct Violation {
    XrResult result;   // what the call answered; XR_SUCCESS for a leaked handle
    std::string text;  // "xrEndFrame: no frame was begun"
};

// The first violations since the last call. Each is also printed on the standard error stream when it happens.
std::vector<Violation> TakeViolations();

void ReportViolation(XrResult result, const std::string& text);

// Ends an entry point: the call answers `result` and counts as a violation. An error that is not the application's
// fault is returned instead.
class Misuse : public std::runtime_error {
public:
    Misuse(XrResult result, const std::string& text) : std::runtime_error(text), m_result(result) {}
    XrResult Result() const { return m_result; }

private:
    XrResult m_result;
};

[[noreturn]] void Refuse(XrResult result, const std::string& text);

// Ends an entry point with an error that is not the application's fault, such as that of a session that the runtime
// has lost: the call answers `result`, and no violation is kept.
class Unavailable : public std::runtime_error {
public:
    explicit Unavailable(XrResult result) : std::runtime_error("unavailable"), m_result(result) {}
    XrResult Result() const { return m_result; }

private:
    XrResult m_result;
};

inline void Require(bool condition, XrResult result, const char* text) {
    if (!condition) {
        Refuse(result, text);
    }
}

inline void Require(bool condition, const char* text) {
    Require(condition, XR_ERROR_VALIDATION_FAILURE, text);
}

}  // namespace Sim
