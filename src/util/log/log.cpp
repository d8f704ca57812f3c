/*
 * Formats messages into stack buffers and passes each to the default sink first and then to the
 * callback. Debug messages skip the default sink but still reach the callback, which gets the text
 * without the prefix. The callback is shared by all threads; the guard against re-entry belongs to
 * each thread.
 */
#include "util/log/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace Yot::Util {
namespace {

std::atomic<zdxLogCallback> g_callback;

/// Whether this thread is inside the engine's callback. What the callback makes the library log goes to the default
/// sink only: a callback that calls the library again from every line would otherwise never return.
thread_local bool t_inCallback = false;

void DefaultSink(int32_t level, const char* text) {
    if (level <= zdxLogLevel_Debug) {
        return;
    }
    const bool isInfo = level == zdxLogLevel_Info;
    const char* prefix = isInfo ? "[Zendrix][INFO] " : "[Zendrix][ERROR] ";
    std::fprintf(isInfo ? stdout : stderr, "%s%s", prefix, text);
    Platform::WriteToDebugger(prefix);
    Platform::WriteToDebugger(text);
    Platform::WriteToDebugger("\n");
}

}  // namespace

void Log(int32_t level, const char* file, int32_t line, const char* format, ...) {
    char message[512] = "";
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);

    const char* text = message;
    char located[640];
    // If this formatting fails, the message still goes out without its location.
    if (level == zdxLogLevel_Error && std::snprintf(located, sizeof(located), "%s (%s:%d)", message, file, line) > 0) {
        text = located;
    }

    DefaultSink(level, text);
    // Loaded once, so that a removal by another thread cannot slip in between the null test and
    // the call.
    if (const zdxLogCallback callback = g_callback; callback != nullptr && !t_inCallback) {
        t_inCallback = true;
        // A destructor clears the flag even when the callback throws.
        struct Leave {
            ~Leave() { t_inCallback = false; }
        } const leave;
        callback(level, text, std::strlen(text));
    }
}

void SetLogCallback(zdxLogCallback callback) {
    g_callback = callback;
}

std::string FormattedString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Only measures. The arguments are used up by this pass, so they are started again for the
    // second; a negative length gives an empty string.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace Yot::Util
