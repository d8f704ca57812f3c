#include "util/compositor/engine_info.h"

#include <gtest/gtest.h>

namespace {

using namespace Yot;

TEST(EngineInfo, FollowsTheVersionResource) {
    constexpr std::array<uint16_t, 4> kFileVersion{2022, 3, 10, 1};
    const struct {
        Platform::VersionResource host;
        const char* name;
        const char* version;
        bool known;
    } cases[] = {
        {{"Unity", "7.1", kFileVersion}, "Unity", "7.1", true},
        {{"Unreal Engine", "", kFileVersion}, "Unreal Engine", "2022.3.10.1", true},
        {{"UE4Editor", "", std::nullopt}, "Unreal Engine", "0.0.0", true},
        {{"unity", "7.1", std::nullopt}, "Unknown", "7.1", false},
        {{"Unity Player", "7.1", std::nullopt}, "Unknown", "7.1", false},
        {{}, "Unity", "0.0.0", false},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.host.productName);
        Util::EngineInfo info;
        Util::IdentifyEngine(expected.host, info);
        EXPECT_EQ(info.EngineName, expected.name);
        EXPECT_EQ(info.EngineVersion, expected.version);
        EXPECT_EQ(info.IsKnownEngine, expected.known);
    }
}

}  // namespace
