#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace Yot::Util {

template <size_t Size, size_t Alignment>
class InlineArena {
protected:
    InlineArena() {}  // NOLINT(modernize-use-equals-default): defaulted, value-initialization would clear the buffer

    alignas(Alignment) std::byte m_buffer[Size];
    std::pmr::monotonic_buffer_resource m_arena{m_buffer, Size, std::pmr::new_delete_resource()};
};

/// A vector for one call's scratch data: the first N elements live inside the object, and only more than that
/// reach the heap.
template <class T, size_t N>
class InlineVector : private InlineArena<N * sizeof(T), alignof(T)>, public std::pmr::vector<T> {
public:
    InlineVector() : std::pmr::vector<T>(&this->m_arena) { this->reserve(N); }

    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
};

}  // namespace Yot::Util
