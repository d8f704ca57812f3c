#pragma once

#include <zendrix/types.h>

#include <type_traits>

namespace Yot::Plugin {

/// Runs the body of an exported function, and answers `failure` in place of letting an exception reach the engine.
template <class Body>
std::invoke_result_t<Body> NoThrow(std::invoke_result_t<Body> failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

/// For a body that returns a zdxResult, or nothing.
template <class Body>
zdxResult NoThrow(Body&& body) noexcept {
    return NoThrow(zdxResult_Failure, [&]() -> zdxResult {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            return zdxResult_Success;
        } else {
            return body();
        }
    });
}

}  // namespace Yot::Plugin
