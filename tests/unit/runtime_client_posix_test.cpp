// Here the environment variable counts, which lets each test choose a build of the stand-in library.
#include <gmock/gmock.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "sim/pc_runtime/journal.h"
#include "telemetry/runtime_client.h"
#include "telemetry/telemetry_store.h"

namespace {

using namespace Yot::Telemetry;
using testing::ElementsAre;

// Each test starts with the complete library chosen and an empty journal. The destructor shuts the
// client down before it clears the journal, because the shutdown itself adds calls to it.
class RuntimeClient : public testing::Test {
protected:
    RuntimeClient() { Choose("installed/Support/velmora-runtime"); }
    ~RuntimeClient() override {
        ShutdownRuntimeClient();
        *Sim::PcJournal() = {};
    }

    // Takes effect at the next InitializeRuntimeClient; the last argument lets a test replace the
    // folder chosen by the constructor.
    static void Choose(const std::string& folder) {
        setenv("LIBYOT_DLL_DIR", (ZDX_PC_RUNTIMES "/" + folder).c_str(), 1);
    }

    // Loading comes first, since entry points can't be resolved without a library. A failed ASSERT
    // leaves this function only, and the calling test goes on.
    static void Start() {
        ASSERT_EQ(InitializeRuntimeClient(nullptr), 0);
        ASSERT_EQ(ResolveRuntimeInternalEntryPoints(), 0);
    }

    static int32_t Report() { return ReportGenericMetrics("product", {}); }
    // Empties the list as it reads it, so the next expectation sees only the calls made since.
    static std::vector<std::string> TakeCalls() { return std::exchange(Sim::PcJournal()->calls, {}); }
};

TEST_F(RuntimeClient, CompletesTheParameters) {
    // The top six bits of the first number are replaced by 0x03000000: 0xFC800004 becomes
    // 0x03800004. Bit 0x4 decides whether the second number counts: with it 17 is kept, without it
    // 5 gives way to 83 and the bit is added.
    const struct {
        RuntimeInitParams given;
        std::array<uint32_t, 8> passed;
    } cases[] = {
        {{0x14, 83}, {0x03000014, 83}},
        {{0, 5}, {0x03000004, 83}},
        {{0xFC800004, 17}, {0x03800004, 17}},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(InitializeRuntimeClient(&expected.given), 0);
        EXPECT_EQ(Sim::ReadPcJournal().initializeParams, expected.passed);
        ShutdownRuntimeClient();
    }

    TakeCalls();
    // One below the 17 accepted above. The refusal comes before the library is even loaded, so the
    // journal stays empty.
    const RuntimeInitParams tooOld{0x4, 16};
    EXPECT_EQ(InitializeRuntimeClient(&tooOld), -3002);
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(RuntimeClient, LeavesNothingLoadedWhenItCannotStart) {
    Sim::PcJournal()->initializeResult = -77;
    EXPECT_EQ(InitializeRuntimeClient(nullptr), -77);
    // The error details have to be fetched before the unload, while the library's code is still
    // there to be called.
    EXPECT_THAT(TakeCalls(), ElementsAre("load", "yot_Initialize", "yot_GetLastErrorInfo", "unload"));

    Choose("without_lifecycle");
    EXPECT_EQ(InitializeRuntimeClient(nullptr), -3002);
    // Without its lifecycle entries the library is let go again and no function in it is called.
    EXPECT_THAT(TakeCalls(), ElementsAre("load", "unload"));

    Choose("missing");
    EXPECT_EQ(InitializeRuntimeClient(nullptr), -3001);
    EXPECT_EQ(ResolveRuntimeInternalEntryPoints(), -1004);
}

TEST_F(RuntimeClient, StartsALibraryThatCannotReport) {
    Choose("without_reporting");
    EXPECT_EQ(InitializeRuntimeClient(nullptr), 0);
    // A missing report entry shows up only here; the start itself succeeds, and reports are then
    // refused with -3002.
    EXPECT_EQ(ResolveRuntimeInternalEntryPoints(), -1004);
    EXPECT_EQ(Report(), -3002);
}

TEST_F(RuntimeClient, ReportsOnlyWhileTheEntryIsResolved) {
    // This lookup result is tolerated: Start still expects 0 from resolving, but the entry stays
    // unset and Report refuses. Another negative result, -77 below, is handed back to the caller,
    // and a positive one counts as success.
    Sim::PcJournal()->lookupResult = -3002;
    Start();
    EXPECT_EQ(Report(), -3002);
    Sim::PcJournal()->lookupResult = -77;
    EXPECT_EQ(ResolveRuntimeInternalEntryPoints(), -77);
    EXPECT_EQ(Report(), -3002);

    Sim::PcJournal()->lookupResult = 1;
    EXPECT_EQ(ResolveRuntimeInternalEntryPoints(), 0);
    EXPECT_EQ(Report(), 0);
    ShutdownRuntimeClient();
    EXPECT_EQ(Report(), -3002);
}

using TelemetryThreads = RuntimeClient;

TEST_F(TelemetryThreads, AReportOutlastsNewMetadataAndHoldsOffTheShutdown) {
    Start();
    TakeCalls();
    // Long enough to live on the heap in the usual string implementations, so a report that kept a
    // pointer to the replaced value would be likely to show it.
    const std::string value(100, 'a');
    TelemetryStore store;
    store.AddCustomMetadata("key", value);

    std::thread other;
    // Runs inside the report. The other thread replaces the value being reported and then asks for
    // the shutdown.
    Sim::PcJournal()->duringReport = [&] {
        std::promise<void> replaced;
        std::future<void> done = replaced.get_future();
        other = std::thread([&store, replaced = std::move(replaced)]() mutable {
            store.AddCustomMetadata("key", "b");
            replaced.set_value();
            ShutdownRuntimeClient();
        });
        // Returns only if the metadata can change while a report is under way; a store that kept
        // its lock over the report would hang here.
        done.wait();
        // Gives the shutdown time to overtake the report if nothing held it back; the order of
        // calls below would then differ.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    store.SendEvent("event", "", "");
    other.join();

    EXPECT_THAT(Sim::ReportedValues("key"), ElementsAre(value));
    EXPECT_THAT(TakeCalls(), ElementsAre("yoti_ReportGenericMetrics", "yot_Shutdown", "unload"));
}

TEST_F(TelemetryThreads, AnEventSentWhileTheQueueIsFlushedFollowsIt) {
    Start();
    TelemetryStore store;
    store.SetState(TelemetryState_Queue);
    store.SendEvent("first", "", "");
    store.SendEvent("second", "", "");

    std::thread other;
    std::once_flag once;
    Sim::PcJournal()->duringReport = [&] {
        // The hook runs for every report, but the thread may start only once: assigning to a
        // std::thread that is still joinable ends the program.
        std::call_once(once, [&] { other = std::thread([&] { store.SendEvent("third", "", ""); }); });
        // Holds each report open long enough for "third" to slip in between "first" and "second"
        // if the flush let it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    store.SetState(TelemetryState_SendNow);
    other.join();

    EXPECT_THAT(Sim::ReportedValues("event_name"), ElementsAre("first", "second", "third"));
}

}  // namespace
