// The DLL has its own C++ runtime, so all that it allocates goes through its import table, and nothing else does.
#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>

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

void Replace(const char* name, void* function) {
    if (void** slot = FindImport(name)) {
        DWORD protection = 0;
        if (VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection) == FALSE) {
            throw std::runtime_error("The DLL's import table cannot be changed");
        }
        *slot = function;
    }
}

template <auto Function>
void CountCallsOf(const char* name) {
    Replace(name, reinterpret_cast<void*>(&Counted<Function>::Call));
}

// The blocks that the library took while they are watched, with their sizes. The map itself takes its memory from the
// test's heap functions, which are not replaced.
std::mutex g_keptMutex;
std::unordered_map<void*, size_t>* g_kept = nullptr;

void Keep(void* block, size_t size) {
    const std::lock_guard lock(g_keptMutex);
    if (block != nullptr && g_kept != nullptr) {
        (*g_kept)[block] = size;
    }
}

void* KeptMalloc(size_t size) {
    void* block = malloc(size);
    Keep(block, size);
    return block;
}

void* KeptCalloc(size_t count, size_t size) {
    void* block = calloc(count, size);
    Keep(block, count * size);
    return block;
}

/// The size of a watched block, which is no longer watched.
std::optional<size_t> Unwatch(void* block) {
    const std::lock_guard lock(g_keptMutex);
    if (g_kept == nullptr) {
        return std::nullopt;
    }
    const auto found = g_kept->find(block);
    if (found == g_kept->end()) {
        return std::nullopt;
    }
    const size_t size = found->second;
    g_kept->erase(found);
    return size;
}

void* KeptRealloc(void* old, size_t size) {
    // Forgotten first: once realloc has returned, another thread may be given the same address.
    const std::optional<size_t> oldSize = Unwatch(old);
    const auto oldAddress = reinterpret_cast<uintptr_t>(old);
    void* block = realloc(old, size);
    if (block == nullptr && size != 0 && oldSize) {
        Keep(reinterpret_cast<void*>(oldAddress), *oldSize);  // the old block is still the library's
    }
    Keep(block, size);
    return block;
}

char* KeptStrdup(const char* text) {
    char* copy = _strdup(text);
    Keep(copy, copy != nullptr ? std::strlen(copy) + 1 : 0);
    return copy;
}

void* KeptAlignedMalloc(size_t size, size_t alignment) {
    void* block = _aligned_malloc(size, alignment);
    Keep(block, size);
    return block;
}

void KeptFree(void* block) {
    Unwatch(block);
    free(block);
}

void KeptAlignedFree(void* block) {
    Unwatch(block);
    _aligned_free(block);
}

}  // namespace

KeptMemory MemoryKeptByLibrary(const std::function<void()>& action) {
    Replace("malloc", reinterpret_cast<void*>(&KeptMalloc));
    Replace("calloc", reinterpret_cast<void*>(&KeptCalloc));
    Replace("realloc", reinterpret_cast<void*>(&KeptRealloc));
    Replace("_strdup", reinterpret_cast<void*>(&KeptStrdup));
    Replace("_aligned_malloc", reinterpret_cast<void*>(&KeptAlignedMalloc));
    Replace("free", reinterpret_cast<void*>(&KeptFree));
    Replace("_aligned_free", reinterpret_cast<void*>(&KeptAlignedFree));
    std::unordered_map<void*, size_t> kept;
    {
        const std::lock_guard lock(g_keptMutex);
        g_kept = &kept;
    }
    action();
    const std::lock_guard lock(g_keptMutex);
    g_kept = nullptr;
    KeptMemory memory{.blocks = kept.size()};
    for (const auto& [block, size] : kept) {
        memory.bytes += size;
    }
    return memory;
}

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
