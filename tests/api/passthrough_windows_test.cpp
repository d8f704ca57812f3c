// Passthrough and cameras where the session comes later than the library, which only Direct3D allows.
#include "sim/headset/passthrough.h"
#include "support/geometry.h"
#include "support/passthrough.h"

namespace {

using namespace Support;
using testing::IsEmpty;
using testing::SizeIs;

// Starts the library for Direct3D 11 without a device, so there is no session until a layer is set
// up.
class PassthroughWithoutSession : public PassthroughTest {
protected:
    void SetUp() override {
        ASSERT_EQ(zdx_Initialize3(zdxApiType_D3D11, nullptr, nullptr, 0, &m_version), zdxResult_Success);
        m_log.Clear();  // of the remark that there is no device yet
    }
};

TEST_F(PassthroughWithoutSession, IsPendingUntilTheSessionIsCreated) {
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Pending);
    // Answers WrongState, yet it withdraws the pending start: the state is NotInitialized
    // afterwards and the next start is Pending again.
    EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_NotInitialized);

    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Pending);
    // Repeating a start that is already pending gives Success, although nothing is ready yet. Only
    // the state tells the difference.
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_Pending);
    EXPECT_EQ(zdx_GetAspexPassthroughInitialized(), zdxBool_False);
    uint64_t mesh = 0;
    // A pending start answers NotInitialized here, where an unsupported one answers WrongState.
    EXPECT_EQ(zdx_CreateAspexTriangleMesh(0, kSquareVertices, 4, kSquareIndices, 2, &mesh), zdxResult_NotInitialized);

    SetupLayer(zdxShape_ReconstructionPassthrough);  // the first layer creates the session
    // No further start was asked for; creating the session completed the pending one.
    EXPECT_EQ(zdx_GetAspexPassthroughInitialized(), zdxBool_True);
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    EXPECT_THAT(Sim::PassthroughLayers(), SizeIs(1));
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(PassthroughWithoutSession, PendingStartFinishesWithALaterCompositorThatHasItsSessionAlready) {
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Pending);
    Shutdown();
    // The library's shutdown does not withdraw a pending start, so it carries over to the next
    // initialization.
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_Pending);
    StartPassthrough();
    EXPECT_EQ(zdx_GetAspexPassthroughInitialized(), zdxBool_True);
}

TEST_F(PassthroughWithoutSession, CameraUpdateDoesNothing) {
    ASSERT_EQ(zdx_InitializeMixedReality(), zdxResult_Success);
    // Without a session there is no camera to update, which counts as success and logs nothing.
    EXPECT_EQ(zdx_UpdateExternalCamera(), zdxResult_Success);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
    zdx_ShutdownMixedReality();
}

}  // namespace
