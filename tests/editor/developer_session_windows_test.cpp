// Developer sessions in a known engine (host_version.rc), with the stand-in runtime library that the registry names.
#include <gmock/gmock.h>
#include <windows.h>

#include <regex>

#include "sim/pc_runtime/journal.h"
#include "support/fixture.h"

namespace {

using Sim::ReportedValues;
using testing::ElementsAre;

using DeveloperSession = Support::HeadsetTest;

// Empties the journal as it reads it, so each expectation sees just the calls made since the last
// TakeCalls.
std::vector<std::string> TakeCalls() {
    return std::exchange(Sim::PcJournal()->calls, {});
}

// Covers one whole session. Events sent before it wait in a queue, events during it are reported
// at once, and those sent after its end go nowhere.
TEST_F(DeveloperSession, ReportsTheEventsFromBeforeAndDuringItButNoneAfter) {
    EXPECT_EQ(zdx_AddCustomMetadata("project", "old"), zdxResult_Success);
    EXPECT_EQ(zdx_SendEvent2("before", "1", "menu"), zdxResult_Success);
    EXPECT_EQ(zdx_AddCustomMetadata("project", "new"), zdxResult_Success);
    EXPECT_EQ(zdx_AddCustomMetadata("late", nullptr), zdxResult_Success);
    EXPECT_THAT(TakeCalls(), ElementsAre());

    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    EXPECT_EQ(zdx_SetDeveloperMode(2), zdxResult_Success);
    // Mode 2 adds nothing to this list, since the session already runs. The single report is the
    // queued "before" event; metadata alone causes none.
    EXPECT_THAT(TakeCalls(), ElementsAre("load", "yot_Initialize", "yot_ReportClientInfo", "yot_Lookup",
                                         "yoti_ReportGenericMetrics"));
    EXPECT_EQ(zdx_SendEvent("during", nullptr), zdxResult_Success);
    EXPECT_EQ(zdx_SetDeveloperMode(0), zdxResult_Success);
    EXPECT_EQ(zdx_SendEvent2("after", "3", ""), zdxResult_Success);
    EXPECT_THAT(TakeCalls(), ElementsAre("yoti_ReportGenericMetrics", "yot_Shutdown", "unload"));

    const Sim::PcRuntime runtime = Sim::ReadPcJournal();
    EXPECT_THAT(runtime.initializeParams, ElementsAre(0x03000014, 83, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(runtime.clientInfo, ElementsAre(0x2F0CAC80, 1, 1, 83, 0, 0));
    ASSERT_EQ(runtime.reports.size(), 2u);
    EXPECT_EQ(runtime.reports[0].product, "velmora_dev_tools");

    // Indexing with [0] relies on the assertion above that there are two reports.
    const std::string session = ReportedValues("application_session")[0];
    EXPECT_TRUE(std::regex_match(session, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"))) << session;
    // A multimap keeps duplicates, so a pair reported twice would not compare equal.
    const auto withCommonPairs = [&](std::multimap<std::string, std::string> pairs) {
        pairs.insert({{"application_name", "Zendrix"},
                      {"application_version", "1.83.0"},
                      {"application_session", session},
                      {"parent_application", "Unity"},
                      {"parent_application_version", "7.1.2 preview"},
                      {"late", ""}});
        return pairs;
    };
    // "project" was "old" when this event was sent and stays so, although it became "new" before
    // the session began. "late" was first added after the event and is still in its report.
    EXPECT_EQ(runtime.reports[0].pairs,
              withCommonPairs(
                  {{"event_name", "before"}, {"event_param", "1"}, {"event_source", "menu"}, {"project", "old"}}));
    EXPECT_EQ(runtime.reports[1].pairs,
              withCommonPairs({{"event_name", "during"}, {"event_param", ""}, {"project", "new"}}));

    // The next session is a new one, and gets nothing of what was sent in between.
    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    zdx_SendEvent("again", "");
    EXPECT_THAT(ReportedValues("event_name"), ElementsAre("before", "during", "again"));
    EXPECT_THAT(ReportedValues("application_session"), ElementsAre(session, session, testing::Ne(session)));
}

// A start that fails, at whichever step, must leave the queue as it was, for the next attempt to
// deliver.
TEST_F(DeveloperSession, KeepsTheFirstHundredEventsThroughFailedStarts) {
    std::vector<std::string> names;
    for (int i = 0; i < 101; ++i) {
        zdx_SendEvent(names.emplace_back(std::to_string(i)).c_str(), "");
    }
    // Drops "100", the 101st name, which finds no room in the queue. "0" to "99" remain.
    names.pop_back();

    Sim::PcJournal()->initializeResult = -1;
    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Failure);
    // Initialization works again, so that the second attempt gets as far as the lookup before it
    // fails.
    Sim::PcJournal()->initializeResult = 0;
    Sim::PcJournal()->lookupResult = -1;
    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Failure);
    EXPECT_EQ(zdx_SetDeveloperMode(0), zdxResult_Success);
    EXPECT_THAT(ReportedValues("event_name"), ElementsAre());

    Sim::PcJournal()->lookupResult = 0;
    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    // Comparing whole lists also checks the order, and that no event was reported twice.
    EXPECT_EQ(ReportedValues("event_name"), names);
}

TEST_F(DeveloperSession, KeepsThirtyMetadataPairs) {
    zdx_SendEvent("queued", "");
    for (int i = 1; i <= 31; ++i) {
        zdx_AddCustomMetadata(std::to_string(i).c_str(), "first");
    }
    zdx_AddCustomMetadata("1", "second");
    ASSERT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    zdx_SendEvent("direct", "");

    // The queued event takes the first value that each key was given after it, even for the 31st
    // key. The direct event takes the latest value, but only thirty keys are kept for it, so "31"
    // comes out empty.
    EXPECT_THAT(ReportedValues("1"), ElementsAre("first", "second"));
    EXPECT_THAT(ReportedValues("30"), ElementsAre("first", "first"));
    EXPECT_THAT(ReportedValues("31"), ElementsAre("first", ""));
}

// Pre-initialization ends a developer session when it succeeds and leaves it alone when it is
// refused. Full initialization ends it too, and from then on none can start.
TEST_F(DeveloperSession, GivesWayToTheHeadset) {
    ASSERT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    TakeCalls();
    ASSERT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_Success);
    EXPECT_THAT(TakeCalls(), ElementsAre("yot_Shutdown", "unload"));

    ASSERT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    TakeCalls();
    EXPECT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_WrongState);
    EXPECT_THAT(TakeCalls(), ElementsAre());
    Initialize();
    EXPECT_THAT(TakeCalls(), ElementsAre("yot_Shutdown", "unload"));

    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Failure);
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(DeveloperSession, EndsWhenTheLibraryIsUnloaded) {
    // The linked library cannot be unloaded, but a copy under another name is a module of its own.
    wchar_t path[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(GetModuleHandleW(L"Zendrix.dll"), path, MAX_PATH), 0u);
    const std::wstring copy = std::wstring(path) + L".copy";
    // FALSE lets the copy replace one that is already there.
    ASSERT_TRUE(CopyFileW(path, copy.c_str(), FALSE));
    const HMODULE library = LoadLibraryW(copy.c_str());
    ASSERT_NE(library, nullptr);
    void* setDeveloperMode = reinterpret_cast<void*>(GetProcAddress(library, "zdx_SetDeveloperMode"));

    EXPECT_EQ(reinterpret_cast<decltype(&zdx_SetDeveloperMode)>(setDeveloperMode)(1), zdxResult_Success);
    TakeCalls();
    // Gives up the only reference to the copy, so its unloading happens within this call. The file
    // can be deleted only after that.
    FreeLibrary(library);
    EXPECT_THAT(TakeCalls(), ElementsAre("yot_Shutdown", "unload"));
    DeleteFileW(copy.c_str());
}

}  // namespace
