#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <string>

namespace Fuzz {

// Ends the run as a finding. It speaks through the sanitizers, whose reports show even while the log is discarded.
inline void Require(bool condition, const std::string& finding) {
    if (!condition) {
        __sanitizer_report_error_summary(("FINDING: " + finding).c_str());
        std::abort();
    }
}

}  // namespace Fuzz
