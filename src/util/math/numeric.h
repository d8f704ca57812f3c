#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Yot::Util {

/// Truncates toward zero like a cast, but is defined for every value: NaN gives 0, and what the integer cannot hold
/// gives its nearest limit.
template <std::integral Integer>
Integer Truncate(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(Limits::min())) {
        return Limits::min();
    }
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return static_cast<Integer>(value);
}

/// Like std::clamp, but NaN gives `low`.
constexpr float Clamp(float value, float low, float high) {
    return value > low ? (value < high ? value : high) : low;
}

}  // namespace Yot::Util
