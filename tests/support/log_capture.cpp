#include "support/log_capture.h"

#include <algorithm>
#include <mutex>

namespace Support {
namespace {

std::mutex g_mutex;
std::vector<LogLine> g_lines;

void Record(int32_t level, const char* text, size_t length) {
    const std::lock_guard lock(g_mutex);
    g_lines.push_back({level, std::string(text, length)});
}

}  // namespace

LogCapture::LogCapture() {
    Clear();
    zdx_SetLogCallback2(Record);
}

LogCapture::~LogCapture() {
    zdx_SetLogCallback2(nullptr);
}

std::vector<LogLine> LogCapture::Lines() const {
    const std::lock_guard lock(g_mutex);
    return g_lines;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (const LogLine& line : Lines()) {
        if (line.level == zdxLogLevel_Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

int LogCapture::Count(const std::string& text) const {
    return Count(zdxLogLevel_Debug, text) + Count(zdxLogLevel_Info, text) + Count(zdxLogLevel_Error, text);
}

int LogCapture::Count(zdxLogLevel level, const std::string& text) const {
    const std::lock_guard lock(g_mutex);
    return static_cast<int>(std::count_if(g_lines.begin(), g_lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    const std::lock_guard lock(g_mutex);
    g_lines.clear();
}

}  // namespace Support
