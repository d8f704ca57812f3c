#include <gtest/gtest.h>

#include "util/compositor/engine_info.h"

namespace {

using namespace Yot::Util;

// The resource is host_version.rc.
TEST(EngineInfo, ReadsThisProgramsResourceOnce) {
    const EngineInfo info = GetEngineInfo();
    EXPECT_EQ(info.EngineName, "Unreal Engine");
    EXPECT_EQ(info.EngineVersion, "2022.3.40000.1");
    EXPECT_TRUE(info.IsKnownEngine);

    SetEngineName("Renamed");
    EXPECT_EQ(GetEngineInfo().EngineName, "Renamed");
}

}  // namespace
