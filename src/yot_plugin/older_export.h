// The patterns of the functions that return a boolean or a value in place of a zdxResult.
#pragma once

#include "yot_plugin/export.h"

namespace Yot::Plugin {

inline zdxBool Succeeded(zdxResult result) {
    return result >= 0;
}

/// What a numbered function writes through its last parameter, or `fallback` when it fails.
template <class Output, class Function, class... Args>
Output GetOr(const Output& fallback, Function* function, const Args&... args) noexcept {
    Output output = fallback;
    return function(args..., &output) >= 0 ? output : fallback;
}

/// GetOr with zero.
template <class Output, class Function, class... Args>
Output Get(Function* function, const Args&... args) noexcept {
    return GetOr(Output{}, function, args...);
}

/// What an operation of the compositor returns, or `fallback` without one.
template <class Output, class Operation, class... Args>
Output ValueOr(Output fallback, Operation&& operation, Args&&... args) noexcept {
    Query(&fallback, operation, args...);
    return fallback;
}

/// ValueOr with zero.
template <class Operation, class... Args>
auto Value(Operation&& operation, Args&&... args) noexcept {
    return ValueOr(std::invoke_result_t<Operation, Compositor&, Args...>{}, operation, args...);
}

/// Whether there is a compositor and the operation succeeded.
template <class Operation, class... Args>
zdxBool Try(Operation&& operation, Args&&... args) noexcept {
    return Succeeded(Pass(operation, args...));
}

}  // namespace Yot::Plugin
