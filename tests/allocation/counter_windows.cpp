// The DLL has its own C++ runtime, so all that it allocates goes through its import table, and nothing else does.
#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "allocation/counter.h"

namespace Support {
namespace {

std::atomic<int> g_count = 0;

// Where the DLL keeps the address of an imported function; null if it does not import it.
void** FindImport(std::string_view name) {
    auto* base = reinterpret_cast<char*>(GetModuleHandleA("Zendrix.dll"));
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports); library->Name != 0; ++library) {
        const auto* entries = reinterpret_cast<ULONGLONG*>(base + library->OriginalFirstThunk);
        for (size_t i = 0; entries[i] != 0; ++i) {
            if (!IMAGE_SNAP_BY_ORDINAL(entries[i]) &&
                name == base + entries[i] + offsetof(IMAGE_IMPORT_BY_NAME, Name)) {
                return reinterpret_cast<void**>(base + library->FirstThunk) + i;
            }
        }
    }
    return nullptr;
}

template <auto Function>
struct Counted;

template <class Result, class... Args, Result (*Function)(Args...)>
struct Counted<Function> {
    static Result Call(Args... args) {
        ++g_count;
        return Function(args...);
    }
};

template <auto Function>
void CountCallsOf(const char* name) {
    if (void** slot = FindImport(name)) {
        DWORD protection = 0;
        if (VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection) == FALSE) {
            throw std::runtime_error("The DLL's import table cannot be changed");
        }
        *slot = reinterpret_cast<void*>(&Counted<Function>::Call);
    }
}

}  // namespace

int CountLibraryAllocations(const std::function<void()>& action) {
    CountCallsOf<malloc>("malloc");
    CountCallsOf<calloc>("calloc");
    CountCallsOf<realloc>("realloc");
    CountCallsOf<_aligned_malloc>("_aligned_malloc");
    CountCallsOf<_strdup>("_strdup");
    CountCallsOf<HeapAlloc>("HeapAlloc");
    g_count = 0;
    action();
    return g_count;
}

}  // namespace Support
