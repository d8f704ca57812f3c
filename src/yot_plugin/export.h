// The pattern that the exported functions share: check the arguments, check the compositor, call one operation, map
// its result, and let no exception out.
#pragma once

#include <zendrix/zendrix.h>

#include <functional>
#include <type_traits>

#include "util/base/answer.h"
#include "util/compositor/compositor.h"
#include "yot_plugin/globals.h"
#include "yot_plugin/no_throw.h"

namespace Yot::Plugin {

using Util::Compositor;

template <class... Pointees>
bool AllGiven(const Pointees*... pointers) {
    return ((pointers != nullptr) && ...);
}

/// Passes `result` through, and changes one of the global flags when it is a success.
inline zdxResult SetOnSuccess(std::atomic<bool>& flag, bool value, zdxResult result) {
    if (result >= 0) {
        flag = value;
    }
    return result;
}

// In all of these, `operation` is a member of Compositor, or a callable whose first parameter is the compositor.

/// Runs an operation and returns its result unchanged. An operation without a result counts as a success, and a
/// boolean result as success or zdxResult_Failure.
template <class Operation, class... Args>
zdxResult Pass(Operation&& operation, Args&&... args) noexcept {
    return NoThrow([&]() -> zdxResult {
        const SharedCompositor shared;
        Compositor* compositor = shared.Base();
        if (compositor == nullptr) {
            return zdxResult_NotInitialized;
        }
        using Result = std::invoke_result_t<Operation, Compositor&, Args...>;
        if constexpr (std::is_void_v<Result>) {
            std::invoke(operation, *compositor, args...);
            return zdxResult_Success;
        } else if constexpr (std::is_same_v<Result, bool>) {
            return std::invoke(operation, *compositor, args...) ? zdxResult_Success : zdxResult_Failure;
        } else {
            return std::invoke(operation, *compositor, args...);
        }
    });
}

/// As Pass, but every result that is not a failure becomes zdxResult_Success.
template <class Operation, class... Args>
zdxResult Call(Operation&& operation, Args&&... args) noexcept {
    const zdxResult result = Pass(operation, args...);
    return result < 0 ? result : zdxResult_Success;
}

/// As Call, for a function that tests its arguments before the compositor.
template <class Operation, class... Args>
zdxResult CallIf(bool argumentsValid, Operation&& operation, Args&&... args) noexcept {
    return argumentsValid ? Call(operation, args...) : zdxResult_InvalidArgument;
}

/// As Call, for a function that tests the compositor before its arguments.
template <class Operation, class... Args>
zdxResult CallInitializedIf(bool argumentsValid, Operation&& operation, Args&&... args) noexcept {
    return HasCompositor() ? CallIf(argumentsValid, operation, args...) : zdxResult_NotInitialized;
}

/// Writes the value that an operation returns through `out`, which is tested first.
template <class Value, class Operation, class... Args>
zdxResult Query(Value* out, Operation&& operation, Args&&... args) noexcept {
    return CallIf(out != nullptr, [&](Compositor& compositor) { *out = std::invoke(operation, compositor, args...); });
}

}  // namespace Yot::Plugin
