// Everything that the library needs of the operating system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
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

/// A new random identifier.
Guid CreateGuid();

/// What the version resource of an executable says, in its first language. A text that it lacks is empty.
struct VersionResource {
    std::string productName;
    std::string productVersion;
    std::optional<std::array<uint16_t, 4>> fileVersion;
};

/// Of the process's own executable.
VersionResource ReadHostVersionResource();

/// Whether the process has more rights than whoever set its environment may have. True when that cannot be told.
bool IsElevated();

/// Empty when it is not set.
std::wstring EnvironmentVariable(const wchar_t* name);

/// A string value in the 32-bit view of the machine's registry. Empty when there is none, or it exceeds `maxBytes`.
std::wstring MachineRegistryText(const wchar_t* key, const wchar_t* valueName, uint32_t maxBytes);

/// Whether a path means the same whatever the current drive and directory are.
bool IsAbsolutePath(std::wstring_view path);

struct ModuleUnloader {
    void operator()(void* module) const;
};
using Module = std::unique_ptr<void, ModuleUnloader>;

/// Loads a dynamic library by its absolute path, in which backslashes separate, or by its bare file name. That is
/// looked for in the application's and the system's directories, never in the current one or along PATH.
Module LoadModule(const std::wstring& path);

/// Null when the module does not export the name.
void* FindExport(const Module& module, const char* name);

/// A reader-writer lock of the system's own. It is whole once its constructor has run (for a global, when the library
/// is loaded), so that threads that meet it first at the same moment find one lock; and a thread that asks to hold it
/// alone keeps new shares out until it has had its turn, as Windows' own lock does. Neither kind of holding may be
/// taken again by the thread that holds it. The names are those of the standard library's locks, so that its lock
/// holders work with it.
class ReaderWriterLock {
public:
    ReaderWriterLock() noexcept;
    ~ReaderWriterLock();  // NOLINT(performance-trivially-destructible): only Windows' lock needs no ending
    ReaderWriterLock(const ReaderWriterLock&) = delete;
    ReaderWriterLock& operator=(const ReaderWriterLock&) = delete;

    void lock() noexcept;
    void unlock() noexcept;
    void lock_shared() noexcept;
    void unlock_shared() noexcept;

private:
    void* Storage() noexcept { return m_storage; }

    /// Room for the system's record, which each platform's file asserts fits.
    alignas(std::max_align_t) std::byte m_storage[64];
};

/// Has `handler` run when the library is unloaded from a process that lives on, ahead of the library's static
/// destructors (the linked OpenXR loader has some). It does not run at process exit: by then the runtime and the
/// graphics driver may be gone, and calling them would crash.
void SetUnloadHandler(void (*handler)());

}  // namespace Yot::Platform
