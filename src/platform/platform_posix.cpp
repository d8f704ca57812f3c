#include "platform/platform.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/auxv.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>

namespace Yot::Platform {
namespace {

std::atomic<void (*)()> g_unloadHandler;

// dlclose runs this before the static destructors. exit runs it after the destructors of statics that were made
// since start-up, so ExitSentinel has disarmed it by then.
__attribute__((destructor)) void RunUnloadHandler() {
    if (const auto handler = g_unloadHandler.exchange(nullptr)) {
        handler();
    }
}

struct ExitSentinel {
    ~ExitSentinel() { g_unloadHandler = nullptr; }
};

template <class T>
T ParseHex(const std::string& text, size_t position) {
    T value = 0;
    std::from_chars(&text[position], &text[position + 2 * sizeof(T)], value, 16);
    return value;
}

}  // namespace

void WriteToDebugger(const char* /*text*/) {}

std::string CommandLine() {
    std::ifstream file("/proc/self/cmdline");
    std::string line;
    for (std::string argument; std::getline(file, argument, '\0');) {
        line += argument + ' ';
    }
    return line;
}

int64_t MonotonicNanoseconds() {
    return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<timespec> ReadRuntimeClock() {
    timespec now{};
    return clock_gettime(CLOCK_MONOTONIC, &now) == 0 ? std::optional(now) : std::nullopt;
}

std::optional<Guid> ParseGuid(std::u16string_view text) {
    constexpr std::string_view kForm = "00000000-0000-0000-0000-000000000000";
    const auto fits = [](char16_t unit, char form) {
        return form == '-' ? unit == u'-' : unit < 0x80 && std::isxdigit(unit) != 0;
    };
    if (!std::equal(text.begin(), text.end(), kForm.begin(), kForm.end(), fits)) {
        return std::nullopt;
    }
    std::string digits;
    std::remove_copy(text.begin(), text.end(), std::back_inserter(digits), u'-');
    Guid guid{ParseHex<uint32_t>(digits, 0), ParseHex<uint16_t>(digits, 8), ParseHex<uint16_t>(digits, 12)};
    for (size_t i = 0; i < std::size(guid.data4); ++i) {
        guid.data4[i] = ParseHex<uint8_t>(digits, 16 + 2 * i);
    }
    return guid;
}

Guid CreateGuid() {
    std::random_device random;
    return std::bit_cast<Guid>(std::array<uint32_t, 4>{random(), random(), random(), random()});
}

VersionResource ReadHostVersionResource() {
    return {};
}

bool IsElevated() {
    return getauxval(AT_SECURE) != 0;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
    const char* value = std::getenv(std::filesystem::path(name).c_str());
    return value != nullptr ? std::filesystem::path(value).wstring() : std::wstring();
}

std::wstring MachineRegistryText(const wchar_t* /*key*/, const wchar_t* /*valueName*/, uint32_t /*maxBytes*/) {
    return {};
}

bool IsAbsolutePath(std::wstring_view path) {
    return path.starts_with(L'/');
}

void ModuleUnloader::operator()(void* module) const {
    dlclose(module);
}

Module LoadModule(const std::wstring& path) {
    std::string native = std::filesystem::path(path).string();
    std::replace(native.begin(), native.end(), '\\', '/');
    return Module(dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* FindExport(const Module& module, const char* name) {
    return dlsym(module.get(), name);
}

// glibc's lock lets new shares in while a thread waits to hold it alone, unless it is told to prefer that thread.
// Windows' lock always does, and the tests here must meet the waits that the library meets there.
static_assert(sizeof(pthread_rwlock_t) <= 64 && alignof(pthread_rwlock_t) <= alignof(std::max_align_t));

namespace {

pthread_rwlock_t* Native(void* storage) {
    return std::launder(static_cast<pthread_rwlock_t*>(storage));
}

}  // namespace

ReaderWriterLock::ReaderWriterLock() noexcept {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(new (Storage()) pthread_rwlock_t, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

ReaderWriterLock::~ReaderWriterLock() {
    pthread_rwlock_destroy(Native(Storage()));
}

void ReaderWriterLock::lock() noexcept {
    pthread_rwlock_wrlock(Native(Storage()));
}

void ReaderWriterLock::unlock() noexcept {
    pthread_rwlock_unlock(Native(Storage()));
}

void ReaderWriterLock::lock_shared() noexcept {
    pthread_rwlock_rdlock(Native(Storage()));
}

void ReaderWriterLock::unlock_shared() noexcept {
    pthread_rwlock_unlock(Native(Storage()));
}

void SetUnloadHandler(void (*handler)()) {
    static const ExitSentinel sentinel;
    g_unloadHandler = handler;
}

}  // namespace Yot::Platform
