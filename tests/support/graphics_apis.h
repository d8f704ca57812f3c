// The graphics APIs of this platform, for tests that run on each of them.
#pragma once

#include <gtest/gtest.h>
#include <zendrix/lifecycle.h>

#include <string>

namespace Support {

#ifdef _WIN32
inline constexpr zdxApiType kGraphicsApis[] = {zdxApiType_D3D11, zdxApiType_D3D12, zdxApiType_Vulkan};
#else
inline constexpr zdxApiType kGraphicsApis[] = {zdxApiType_Vulkan};
#endif

inline std::string ApiName(const testing::TestParamInfo<zdxApiType>& info) {
    return info.param == zdxApiType_D3D11 ? "D3D11" : info.param == zdxApiType_D3D12 ? "D3D12" : "Vulkan";
}

}  // namespace Support

#define INSTANTIATE_FOR_EACH_API(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(Support::kGraphicsApis), Support::ApiName)
