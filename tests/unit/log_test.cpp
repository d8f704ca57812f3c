/*
 * Drives the logger and the profiler's scopes and compares what comes out at three places:
 * standard output, standard error and the log callback that LogCapture listens on. The logging
 * tests pin down which level goes where, how long texts are cut and what happens when the callback
 * itself logs. The profiler test looks at its reports through the same capture.
 */
#include "util/log/log.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "support/log_capture.h"
#include "util/profilerutils/profiler.h"

using namespace Yot::Util;
using namespace testing;

namespace {

TEST(Log, GivesEveryLevelToTheCallbackAndAllButDebugToTheStreams) {
    const Support::LogCapture log;
    internal::CaptureStdout();
    internal::CaptureStderr();
    Log(zdxLogLevel_Debug, "src/yot_plugin", 73, "quiet");
    Log(zdxLogLevel_Info, "src/yot_plugin", 74, "%s", "note");
    Log(zdxLogLevel_Error, "src/yot_plugin", 75, "x %d", 5);
    // Taking the callback away also cuts off the capture, so "unheard" must be missing from the
    // lines below.
    SetLogCallback(nullptr);
    Log(zdxLogLevel_Debug, "src/yot_plugin", 76, "unheard");

    EXPECT_EQ(internal::GetCapturedStdout(), "[Zendrix][INFO] note");
    EXPECT_EQ(internal::GetCapturedStderr(), "[Zendrix][ERROR] x 5 (src/yot_plugin:75)");
    EXPECT_THAT(log.Lines(),
                ElementsAre(FieldsAre(0, "quiet"), FieldsAre(1, "note"), FieldsAre(2, "x 5 (src/yot_plugin:75)")));
}

TEST(Log, CutsLongText) {
    const Support::LogCapture log;
    const std::string text(600, 'a');
    Log(zdxLogLevel_Debug, "file", 1, "%s", text.c_str());
    Log(zdxLogLevel_Error, text.c_str(), 1, "%s", text.c_str());
    EXPECT_EQ(log.Lines()[0].text, text.substr(0, 511));
    // An error also carries its place, cut separately: 511 characters of message, " (" and 126 of
    // the file name make 639, and the line number and closing bracket are lost.
    EXPECT_EQ(log.Lines()[1].text, text.substr(0, 511) + " (" + text.substr(0, 126));
}

// As an engine's callback that calls the library, which logs again, from every line that it is given.
int g_heard = 0;

// Passes the level on, so the nested line is an error too and lands in the same stream. If nested
// lines came back here, the two functions would call each other without end.
void LogAgain(int32_t level, const char* text, size_t /*length*/) {
    ++g_heard;
    Log(level, "callback", 2, "again: %s", text);
}

TEST(Log, WhatTheCallbackMakesTheLibraryLogReachesTheStreamsOnly) {
    g_heard = 0;
    internal::CaptureStderr();
    SetLogCallback(&LogAgain);
    Log(zdxLogLevel_Error, "file", 1, "first");
    SetLogCallback(nullptr);
    EXPECT_EQ(g_heard, 1);
    // The outer line is written before the callback runs, and the callback's text already includes
    // the place, which is why the second line names two places.
    EXPECT_EQ(internal::GetCapturedStderr(),
              "[Zendrix][ERROR] first (file:1)[Zendrix][ERROR] again: first (file:1) (callback:2)");
}

// CTest runs this again with the option on the command line, once switched on and once off.
TEST(Profiler, ReportsEightOverrunsOfASiteAndOnlyWhenVerbose) {
    const std::vector<std::string> arguments = internal::GetArgvs();
    const auto option = std::ranges::find(arguments, "--debug.velmora.zdx.verbose");
    // The option counts as on only if a value follows it and is exactly "1"; the end check must
    // come before option[1] is read.
    const bool verbose = option != arguments.end() && option + 1 != arguments.end() && option[1] == "1";
    const Support::LogCapture log;
    for (int i = 0; i < 10; ++i) {
        // Lasts until the end of the loop body, so the sleep of 2 ms overruns its budget of 50
        // microseconds on each of the ten passes.
        PROFILE_FRAME_SCOPE("Slow", 7, 50);
        const ProfilerScope withoutBudget("Unwatched");
        const ProfilerScope withinBudget("Quick", -1, 60'000'000);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(log.Count(verbose ? "verbose mode 1" : "verbose mode 0"), 1);
    // Ten overruns give eight reports. A report from either of the other two scopes would raise
    // the count, so this also shows that they stay silent.
    EXPECT_EQ(log.Count("***PERF***"), verbose ? 8 : 0);
    EXPECT_EQ(log.Count(" microseconds (budget 50) at frame 7 [8]"), verbose ? 1 : 0);
}

}  // namespace
