#include "platform/platform.h"

#include <windows.h>

#include <rpc.h>

#include <atomic>
#include <bit>
#include <chrono>

namespace Yot::Platform {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

std::atomic<void (*)()> g_unloadHandler;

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
