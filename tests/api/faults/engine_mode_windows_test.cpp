// The fault sweep in the engine-OpenXR mode, where a fault also hits the engine's own calls.
#include <stdexcept>

#include "api/faults/sweep.h"
#include "support/engine_fixture.h"

namespace Support {
namespace {

class EngineScenario : public Scenario {
public:
    explicit EngineScenario(Sim::Engine& engine) : m_engine(engine) {}

private:
    bool Start() override {
        // A false result makes Play skip the features and go straight to Stop, so DestroyInstance
        // also runs after a start that failed half-way.
        return TRY(Catching([&] {
            MUST_SUCCEED(m_engine.CreateInstance());
            m_engine.CreateSession();
        }));
    }

    void SubmitFrame() override { TRY(m_engine.RunFrame()); }

    void ChangeTrackingOrigin() override {
        TRY(Catching([&] { m_engine.SetAppSpace(XR_REFERENCE_SPACE_TYPE_STAGE); }));
    }

    void Stop() override { m_engine.DestroyInstance(); }

    // Turns a runtime_error from the engine into a failure result, which TRY can handle like that
    // of a library call. Other exceptions pass through.
    template <class Step>
    static zdxResult Catching(Step step) {
        try {
            step();
            return zdxResult_Success;
        } catch (const std::runtime_error&) {
            return zdxResult_Failure;
        }
    }

    Sim::Engine& m_engine;
};

class EngineFaultSweep : public EngineTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(EngineFaultSweep, DoesNoLastingHarm) {
    Sweep(
        [this] {
            // Each play gets a clean log and a new scenario, while the engine itself is shared by
            // all plays of the test.
            m_log.Clear();
            return EngineScenario(*m_engine).Play();
        },
        GetParam());
}

INSTANTIATE_SWEEP(EngineFaultSweep);

}  // namespace
}  // namespace Support
