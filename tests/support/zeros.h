// Arguments of zeros for any exported function, made from its parameter types.
#pragma once

#include <zendrix/zendrix.h>

#include <algorithm>
#include <cstddef>
#include <list>
#include <type_traits>
#include <vector>

namespace Support {

// A null pointer is often refused before anything else is looked at, so each function also gets pointers to zeros.
enum class Pointers { Null, ToZeros };

class Zeros {
public:
    explicit Zeros(Pointers pointers) : m_pointers(pointers) {}

    template <class T>
    T Make() {
        using Target = std::remove_const_t<std::remove_pointer_t<T>>;
        // Zeros are no device, texture or function.
        if constexpr (std::is_pointer_v<T> && std::is_object_v<Target> && !std::is_same_v<Target, ktxTexture2>) {
            constexpr size_t kLongestFixedArray = zdxRenderModel_PathSize;
            if (m_pointers == Pointers::ToZeros) {
                const size_t size = std::max(sizeof(Target), kLongestFixedArray);
                return reinterpret_cast<T>(m_blocks.emplace_back(size).data());
            }
        }
        return T{};
    }

private:
    Pointers m_pointers;
    std::list<std::vector<std::byte>> m_blocks;
};

}  // namespace Support
