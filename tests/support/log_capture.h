// Collects what the library logs, from any thread.
#pragma once

#include <zendrix/lifecycle.h>

#include <string>
#include <vector>

namespace Support {

struct LogLine {
    zdxLogLevel level;
    std::string text;  // an error ends in " (file:line)"
};

// Is the library's log callback while it lives. There is one at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Errors() const;
    // How many lines contain the text, at any level or at one.
    int Count(const std::string& text) const;
    int Count(zdxLogLevel level, const std::string& text) const;
    void Clear();
};

}  // namespace Support
