#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace Yot::Util {

/// The text in a fixed-size field, which need not be terminated.
template <class Char, size_t N>
std::basic_string_view<Char> FieldText(const Char (&field)[N]) {
    return {field, std::find(field, field + N, Char{})};
}

/// The text in a field of `size` bytes that the library filled and the engine hands back: it is read no further than
/// that, and taken whole when it fills the field without a terminator.
inline std::string_view FieldText(const char* field, size_t size) {
    return {field, static_cast<size_t>(std::find(field, field + size, '\0') - field)};
}

/// Fills a fixed-size field with as much of `text` as leaves room for a terminator, and zeros after it.
template <size_t N>
void CopyText(char (&field)[N], std::string_view text) {
    std::fill(field + text.copy(field, N - 1), field + N, '\0');
}

}  // namespace Yot::Util
