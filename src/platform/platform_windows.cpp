#include "platform/platform.h"

#include <windows.h>

#include <objbase.h>
#include <rpc.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace Yot::Platform {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

std::atomic<void (*)()> g_unloadHandler;

/// Empty when the block has no such value. The length is in bytes, which for a text are its characters.
std::span<const char> QueryVersionValue(const std::vector<char>& block, const char* path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path, &value, &length) || value == nullptr) {
        return {};
    }
    return {static_cast<const char*>(value), length};
}

template <class Record>
std::optional<Record> QueryVersionRecord(const std::vector<char>& block, const char* path) {
    const std::span<const char> value = QueryVersionValue(block, path);
    if (value.size() < sizeof(Record)) {
        return std::nullopt;
    }
    Record record;
    std::memcpy(&record, value.data(), sizeof(Record));
    return record;
}

struct Translation {
    WORD language;
    WORD codePage;
};

std::string QueryVersionText(const std::vector<char>& block, Translation translation, const char* name) {
    char path[64];
    std::snprintf(path, sizeof(path), "\\StringFileInfo\\%04x%04x\\%s", translation.language, translation.codePage,
                  name);
    const std::span<const char> value = QueryVersionValue(block, path);
    return {value.begin(), std::find(value.begin(), value.end(), '\0')};
}

/// Empty when it cannot be read.
std::vector<char> ReadHostVersionBlock() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return {};
    }
    std::vector<char> block(GetFileVersionInfoSizeA(path, nullptr));
    if (block.empty() || !GetFileVersionInfoA(path, 0, static_cast<DWORD>(block.size()), block.data())) {
        return {};
    }
    return block;
}

}  // namespace

void WriteToDebugger(const char* text) {
    OutputDebugStringA(text);
}

std::string CommandLine() {
    return GetCommandLineA();
}

int64_t MonotonicNanoseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    return counter.QuadPart / frequency.QuadPart * kNanosecondsPerSecond +
           counter.QuadPart % frequency.QuadPart * kNanosecondsPerSecond / frequency.QuadPart;
}

std::optional<timespec> ReadRuntimeClock() {
    const int64_t now = std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count();
    return timespec{now / kNanosecondsPerSecond, static_cast<long>(now % kNanosecondsPerSecond)};
}

std::optional<Guid> ParseGuid(std::u16string_view text) {
    std::wstring terminated(text.begin(), text.end());
    UUID uuid;
    if (UuidFromStringW(reinterpret_cast<RPC_WSTR>(terminated.data()), &uuid) != RPC_S_OK) {
        return std::nullopt;
    }
    return std::bit_cast<Guid>(uuid);
}

Guid CreateGuid() {
    GUID guid{};
    return SUCCEEDED(CoCreateGuid(&guid)) ? std::bit_cast<Guid>(guid) : Guid();
}

VersionResource ReadHostVersionResource() {
    const std::vector<char> block = ReadHostVersionBlock();
    const auto translation =
        block.empty() ? std::nullopt : QueryVersionRecord<Translation>(block, "\\VarFileInfo\\Translation");
    if (!translation) {
        return {};
    }
    VersionResource resource{QueryVersionText(block, *translation, "ProductName"),
                             QueryVersionText(block, *translation, "ProductVersion")};
    if (const auto fixed = QueryVersionRecord<VS_FIXEDFILEINFO>(block, "\\")) {
        resource.fileVersion = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
    }
    return resource;
}

bool IsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return true;
    }
    const std::unique_ptr<void, decltype(&CloseHandle)> owner(token, CloseHandle);
    struct {
        TOKEN_MANDATORY_LABEL label;
        BYTE roomForSid[SECURITY_MAX_SID_SIZE];
    } integrity{};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenIntegrityLevel, &integrity, sizeof(integrity), &size)) {
        return true;
    }
    const PSID sid = integrity.label.Label.Sid;
    const DWORD count = *GetSidSubAuthorityCount(sid);
    return count == 0 || *GetSidSubAuthority(sid, count - 1) > SECURITY_MANDATORY_MEDIUM_RID;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
    std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);  // another thread may have made it longer
    return value;
}

std::wstring MachineRegistryText(const wchar_t* key, const wchar_t* valueName, uint32_t maxBytes) {
    // What is stored need not be terminated, so the buffer has one zero more than the call may overwrite.
    std::vector<wchar_t> text((maxBytes + 1) / sizeof(wchar_t) + 1);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, &handle) != ERROR_SUCCESS) {
        return {};
    }
    DWORD type = REG_NONE;
    DWORD size = maxBytes;
    const LSTATUS status =
        RegQueryValueExW(handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) ? text.data() : L"";
}

bool IsAbsolutePath(std::wstring_view path) {
    const auto separatorAt = [&](size_t i) { return i < path.size() && (path[i] == L'\\' || path[i] == L'/'); };
    const bool onShare = separatorAt(0) && separatorAt(1);
    const bool onDrive = separatorAt(2) && path[1] == L':' && !separatorAt(0);
    return onShare || onDrive;
}

void ModuleUnloader::operator()(void* module) const {
    FreeLibrary(static_cast<HMODULE>(module));
}

Module LoadModule(const std::wstring& path) {
    // The altered search path finds a library's dependencies beside it.
    const DWORD flags = IsAbsolutePath(path) ? LOAD_WITH_ALTERED_SEARCH_PATH
                                             : LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
    return Module(LoadLibraryExW(path.c_str(), nullptr, flags));
}

void* FindExport(const Module& module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module.get()), name));
}

// Windows' slim lock needs no more than its initial value: nothing is made at its first use, and a thread that waits to
// hold it alone keeps new shares out.
static_assert(sizeof(SRWLOCK) <= 64 && alignof(SRWLOCK) <= alignof(std::max_align_t));

namespace {

SRWLOCK* Native(void* storage) {
    return std::launder(static_cast<SRWLOCK*>(storage));
}

}  // namespace

ReaderWriterLock::ReaderWriterLock() noexcept {
    InitializeSRWLock(new (Storage()) SRWLOCK);
}

ReaderWriterLock::~ReaderWriterLock() = default;

void ReaderWriterLock::lock() noexcept {
    AcquireSRWLockExclusive(Native(Storage()));
}

void ReaderWriterLock::unlock() noexcept {
    ReleaseSRWLockExclusive(Native(Storage()));
}

void ReaderWriterLock::lock_shared() noexcept {
    AcquireSRWLockShared(Native(Storage()));
}

void ReaderWriterLock::unlock_shared() noexcept {
    ReleaseSRWLockShared(Native(Storage()));
}

void SetUnloadHandler(void (*handler)()) {
    g_unloadHandler = handler;
}

}  // namespace Yot::Platform

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID processExiting) {
    if (reason == DLL_PROCESS_DETACH && processExiting == nullptr) {
        if (const auto handler = Yot::Platform::g_unloadHandler.exchange(nullptr)) {
            handler();
        }
    }
    return TRUE;
}
