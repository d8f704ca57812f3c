#pragma once

#include <zendrix/types.h>

#include <type_traits>

namespace Yot::Util {

/// Writes a value through a caller's pointer, if there is one.
template <class T>
zdxResult Answer(T* out, const std::type_identity_t<T>& value) {
    if (out == nullptr) {
        return zdxResult_InvalidArgument;
    }
    *out = value;
    return zdxResult_Success;
}

}  // namespace Yot::Util
