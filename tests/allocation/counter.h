#pragma once

#include <cstddef>
#include <functional>
#include <ostream>

namespace Support {

// How often the library takes memory from the heap during the action, which must take none itself. What the headset and
// the graphics drivers take is left out.
int CountLibraryAllocations(const std::function<void()>& action);

struct KeptMemory {
    size_t blocks = 0;
    size_t bytes = 0;  // of the blocks whose size the heap tells

    bool operator==(const KeptMemory&) const = default;
};

inline void PrintTo(const KeptMemory& memory, std::ostream* out) {
    *out << memory.blocks << " blocks of " << memory.bytes << " bytes";
}

// What the library took from the heap during the action and still holds after it. Windows only.
KeptMemory MemoryKeptByLibrary(const std::function<void()>& action);

}  // namespace Support
