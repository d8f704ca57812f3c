// Everything that the library needs of the operating system.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace Yot::Platform {

/// Sends text to an attached debugger, where the system has such a channel.
void WriteToDebugger(const char* text);

/// The process's command line as one string.
std::string CommandLine();

/// The performance counter, in nanoseconds.
int64_t MonotonicNanoseconds();

/// The clock whose readings OpenXR runtimes on this system convert to their own time.
std::optional<timespec> ReadRuntimeClock();

/// Laid out as the Windows GUID, which is what callers take it for.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const Guid&) const = default;
};

/// Parses the 8-4-4-4-12 form, without braces.
std::optional<Guid> ParseGuid(std::u16string_view text);

/// Has `handler` run when the library is unloaded from a process that lives on, ahead of the library's static
/// destructors (the linked OpenXR loader has some). It does not run at process exit: by then the runtime and the
/// graphics driver may be gone, and calling them would crash.
void SetUnloadHandler(void (*handler)());

}  // namespace Yot::Platform
