// What the passthrough tests share.
#pragma once

#include <gtest/gtest.h>
#include <zendrix/passthrough.h>

#include <array>

#include "sim/headset/framework/pose.h"
#include "support/fixture.h"

namespace Support {

using Matrix = std::array<float, zdxAspexPassthrough_MatrixElements>;

// As engines have them, the default scale mirrors.
inline Matrix MatrixOf(const XrPosef& pose, const XrVector3f& scale = {1, 1, -1}) {
    const XrVector3f x = Sim::Rotate(pose.orientation, {scale.x, 0, 0});
    const XrVector3f y = Sim::Rotate(pose.orientation, {0, scale.y, 0});
    const XrVector3f z = Sim::Rotate(pose.orientation, {0, 0, scale.z});
    const XrVector3f& p = pose.position;
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
}

inline constexpr zdxVector3f kSquareVertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
inline constexpr uint32_t kSquareIndices[] = {0, 1, 2, 0, 2, 3};

inline constexpr zdxAspexPassthroughStyle kTintedStyle{
    .Flags = zdxAspexPassthroughStyleFlag_All, .TextureOpacityFactor = 0.75f, .EdgeColor = {0.1f, 0.2f, 0.3f, 0.4f}};

inline uint64_t CreateSquareMesh() {
    uint64_t mesh = 0;
    EXPECT_EQ(zdx_CreateAspexTriangleMesh(99, kSquareVertices, 4, kSquareIndices, 2, &mesh), zdxResult_Success);
    return mesh;
}

inline uint64_t AddSurface(int32_t layerId, uint64_t mesh, const Matrix& matrix) {
    uint64_t instance = 0;
    EXPECT_EQ(zdx_AddAspexPassthroughSurfaceGeometry(layerId, mesh, matrix.data(), &instance), zdxResult_Success);
    return instance;
}

class PassthroughTest : public HeadsetTest {
protected:
    void TearDown() override {
        HeadsetTest::TearDown();
        zdx_ShutdownAspexPassthrough();
    }

    void StartPassthrough() {
        StartSession();
        ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    }

    int Errors(const std::string& text) const { return m_log.Count(zdxLogLevel_Error, text); }
};

}  // namespace Support
