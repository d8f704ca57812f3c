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

/// Fills a fixed-size field with as much of `text` as leaves room for a terminator, and zeros after it.
template <size_t N>
void CopyText(char (&field)[N], std::string_view text) {
    std::fill(field + text.copy(field, N - 1), field + N, '\0');
}

}  // namespace Yot::Util
