// Frame steps in the engine-OpenXR mode, where the session and its frames are the engine's: the library's own frame
// calls leave them alone, and the engine's frames are counted as the runtime counts them.
#include <gmock/gmock.h>

#include <array>
#include <chrono>

#include "support/engine_fixture.h"
#include "support/frame_steps.h"

namespace {

using Support::FrameCall;
using Support::FrameStep;

constexpr int32_t kNoSession = zdxResult_Failure;  // as the runtime answers a call without a session

class EngineFrameSteps : public Support::EngineTest {
protected:
    void SetUp() override {
        // A wait that the headset holds for want of a begin fails soon, so that a hang shows as a failure.
        Sim::Script<Sim::Display>()->patience = std::chrono::seconds(2);
        StartEngine();
    }

    int32_t Perform(const FrameStep& step) {
        switch (step.call) {
            case FrameCall::EngineWait: return m_engine->WaitFrame();
            case FrameCall::EngineBegin: return m_engine->BeginFrame();
            case FrameCall::EngineEnd: return m_engine->EndFrame(std::array{m_engine->ProjectionLayer()});
            default: return Support::CallLibrary(step, zdxLayerSubmit{});
        }
    }
};

TEST_F(EngineFrameSteps, TheLibrarysOwnFrameCallsLeaveTheEnginesFramesAlone) {
    const FrameStep engineWait{FrameCall::EngineWait};
    const FrameStep engineBegin{FrameCall::EngineBegin};
    const FrameStep engineEnd{FrameCall::EngineEnd};
    const Support::FrameStepRow rows[] = {
        {"the library's calls inside the engine's frame",
         {engineWait,
          {FrameCall::Wait, -1, kNoSession},
          {FrameCall::Wait, 0, kNoSession},
          {FrameCall::Update, -1},
          {FrameCall::OldestUpdate, -1, zdxBool_True},
          engineBegin,
          {FrameCall::Begin, -1, kNoSession},
          {FrameCall::OldestBegin, -1, zdxBool_False},
          // The begun flag of the library's own frames comes first: no begin of the library's has succeeded.
          {FrameCall::End, -1, zdxResult_WrongState},
          {FrameCall::OldestEnd, -1, zdxBool_True},
          engineEnd},
         1},
        {"pipelined engine frames",
         {engineWait, engineBegin, engineWait, engineEnd, engineBegin, engineWait, engineEnd, engineBegin, engineEnd},
         3},
        {"the library's calls between pipelined engine frames",
         {engineWait,
          engineBegin,
          engineWait,
          {FrameCall::Wait, -1, kNoSession},
          engineEnd,
          {FrameCall::Begin, -1, kNoSession},
          engineBegin,
          engineEnd},
         2},
    };
    for (const auto& row : rows) {
        Support::ExpectFrameSteps(row, [this](const FrameStep& step) { return Perform(step); });
    }
    const auto failures = [&](const std::string& call) {
        return m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_HANDLE_INVALID]: " + call + ", ");
    };
    EXPECT_EQ(failures("xrWaitFrame(inSession, inFrameWaitInfo, inFrameState)"), 3);
    EXPECT_EQ(failures("xrBeginFrame(inSession, inFrameBeginInfo)"), 2) << "the oldest needs the distortion window";
}

// A queued layer that the last check leaves out is the library's to answer for, and the engine's frame went through.
TEST_F(EngineFrameSteps, ALibraryLayerLeftOutDoesNotChangeTheEnginesAnswer) {
    int32_t cylinder = 0;
    SetupQueuedLayer(DescribeLayer(zdxShape_Cylinder), cylinder);
    const zdxPosef ahead{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f underflowingRatio{1.4e-45f, 1e38f, 1};
    const zdxVector4f parts[] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}};
    const zdxVector4f white{1, 1, 1, 1};
    const zdxVector4f none{};
    ASSERT_EQ(zdx_EnqueueSubmitLayer2(0, nullptr, nullptr, cylinder, 0, &ahead, &underflowingRatio, 0, zdxBool_True,
                                      parts, zdxBool_True, &white, &none),
              zdxResult_Success);
    m_log.Clear();
    for (int frame = 0; frame < 2; ++frame) {
        const uint64_t before = Sim::LastFrame().number;
        EXPECT_EQ(m_engine->RunFrame(), XR_SUCCESS);
        EXPECT_EQ(Sim::LastFrame().number, before + 1);
        EXPECT_THAT(Sim::LastFrame().layers, testing::SizeIs(1)) << "the engine's own layer";
    }
    EXPECT_GE(m_log.Count(zdxLogLevel_Error, "is left out of the frame: invalid aspectRatio"), 1);
}

}  // namespace
