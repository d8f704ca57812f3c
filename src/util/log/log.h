#pragma once

#include <zendrix/lifecycle.h>

#include <atomic>
#include <string>

// MinGW's plain `printf` archetype is Microsoft's old dialect; the library formats with the C99 one.
#ifdef __clang__
#define PRINTF_LIKE(formatIndex) __attribute__((format(printf, formatIndex, (formatIndex) + 1)))
#else
#define PRINTF_LIKE(formatIndex) __attribute__((format(gnu_printf, formatIndex, (formatIndex) + 1)))
#endif

namespace Yot::Util {

/// Hands a message to the standard streams, the debugger and the engine's callback. Takes no lock and does not
/// allocate; text beyond 511 characters is cut.
void Log(int32_t level, const char* file, int32_t line, const char* format, ...) PRINTF_LIKE(4);

/// Null removes the callback.
void SetLogCallback(zdxLogCallback callback);

std::string FormattedString(const char* format, ...) PRINTF_LIKE(1);

}  // namespace Yot::Util

#define LOG_DEBUG(...) ::Yot::Util::Log(zdxLogLevel_Debug, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_INFO(...) ::Yot::Util::Log(zdxLogLevel_Info, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) ::Yot::Util::Log(zdxLogLevel_Error, __FILE__, __LINE__, __VA_ARGS__)

/// True the first time that the process evaluates it at this place.
#define FIRST_TIME()                                     \
    ([] {                                                \
        static std::atomic_flag seen = ATOMIC_FLAG_INIT; \
        return !seen.test_and_set();                     \
    }())

#define LOG_INFO_ONCE(...) (FIRST_TIME() ? LOG_INFO(__VA_ARGS__) : void())
#define LOG_ERROR_ONCE(...) (FIRST_TIME() ? LOG_ERROR(__VA_ARGS__) : void())
