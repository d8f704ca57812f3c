// The session lock on its own: shares of the exports and hooks, changes of the engine's reports, and the gap over a
// runtime call that waits for another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/log_capture.h"
#include "yot_plugin/globals.h"

using namespace Yot::Plugin;

namespace {

constexpr auto kPatience = std::chrono::seconds(5);
constexpr const char* kRefusal =
    "[zdx_UnityOpenXR_OnSessionDestroy] reported from within a call of the library's, which holds the session lock; "
    "refused";

// What a report changes in two steps, and a call must never see half changed. Plain, so that the thread sanitizer
// sees every access that the lock does not order.
struct Session {
    int created = 0;
    int destroyed = 0;
};

Session g_session;

TEST(SessionLockThreads, AChangeWaitsForEveryShareAndKeepsNewOnesOut) {
    constexpr int kChanges = 300;
    constexpr int kCalls = 1000;
    g_session = {};
    std::atomic<int> halfChanged = 0;
    std::vector<std::thread> callers;
    for (int thread = 0; thread < 3; ++thread) {
        callers.emplace_back([&] {
            for (int call = 0; call < kCalls; ++call) {
                const SessionShare share;
                const Session seen = g_session;
                const SessionShare nested;  // an export that a hook calls
                halfChanged += seen.created != seen.destroyed || g_session.created != seen.created;
            }
        });
    }
    std::thread reporter([] {
        for (int change = 0; change < kChanges; ++change) {
            EXPECT_TRUE(ChangeSession("zdx_UnityOpenXR_OnSessionCreate", [] {
                ++g_session.created;
                std::this_thread::yield();
                const SessionShare share;  // the reporting thread may call the exports meanwhile
                ++g_session.destroyed;
            }));
        }
    });
    reporter.join();
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(halfChanged, 0);
    EXPECT_EQ(g_session.created, kChanges);
}

// The session lock's first use is the engine's first calls, from several threads at once. A lock that is only made at
// its first use can then let two threads in at the same moment, so every round here meets a lock that no thread has
// used yet.
TEST(SessionLockThreads, ExcludesFromItsVeryFirstUse) {
    constexpr int kRounds = 300;
    constexpr int kThreads = 8;
    std::atomic<int> round = -1;
    std::atomic<int> ready = 0;
    std::atomic<int> inside = 0;  // +1 for each share, +1000 for a change
    std::atomic<int> overlaps = 0;
    std::vector<std::unique_ptr<Yot::Platform::ReaderWriterLock>> locks(kRounds);
    for (auto& lock : locks) {
        lock = std::make_unique<Yot::Platform::ReaderWriterLock>();
    }
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int r = 0; r < kRounds; ++r) {
                ++ready;
                while (round.load() < r) {
                }
                Yot::Platform::ReaderWriterLock& lock = *locks[r];
                // Half of the threads change, half share, so that each kind meets the other at the first use.
                if (thread % 2 == 0) {
                    lock.lock();
                    overlaps += inside.fetch_add(1000) != 0;
                    std::this_thread::yield();
                    inside -= 1000;
                    lock.unlock();
                } else {
                    lock.lock_shared();
                    overlaps += inside.fetch_add(1) >= 1000;
                    std::this_thread::yield();
                    inside -= 1;
                    lock.unlock_shared();
                }
            }
        });
    }
    for (int r = 0; r < kRounds; ++r) {
        while (ready.load() < (r + 1) * kThreads) {
        }
        round = r;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(overlaps, 0);
}

// As Windows' lock does: a share that comes while a change waits for the shares under way waits for that change. The
// library relies on it to keep a report from waiting for ever behind a stream of calls, and must never hold a share
// over a call that waits for another thread's share.
TEST(SessionLockThreads, AShareThatComesWhileAChangeWaitsWaitsForTheChange) {
    const Support::LogCapture log;
    std::vector<const char*> order;  // written under the lock only
    std::optional<SessionShare> first;
    first.emplace();
    std::thread change(
        [&] { EXPECT_TRUE(ChangeSession("zdx_UnityOpenXR_OnAppSpaceChange", [&] { order.push_back("change"); })); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // so that the change waits for the first share
    std::thread later([&] {
        const SessionShare share;
        order.push_back("later share");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.reset();
    change.join();
    later.join();
    EXPECT_EQ(order, (std::vector<const char*>{"change", "later share"}));
}

TEST(SessionLockThreads, AReportFromWithinACallIsRefusedWholeWhileOtherCallsGoOn) {
    const Support::LogCapture log;
    g_session = {};
    std::atomic<bool> done = false;
    std::thread caller([&] {
        while (!done) {
            const SessionShare share;
            EXPECT_EQ(g_session.created, 0);
        }
    });
    for (int report = 0; report < 100; ++report) {
        // As from a log callback of the library's: the thread is inside a call that holds a share.
        const SessionShare share;
        EXPECT_FALSE(ChangeSession("zdx_UnityOpenXR_OnSessionDestroy", [] { ++g_session.created; }));
    }
    done = true;
    caller.join();
    EXPECT_EQ(g_session.created, 0);
    EXPECT_EQ(log.Count(zdxLogLevel_Error, kRefusal), 100);

    EXPECT_TRUE(ChangeSession("zdx_UnityOpenXR_OnSessionDestroy", [] { ++g_session.created; }));
    EXPECT_EQ(g_session.created, 1);
}

// The engine waits for a frame on one thread while it begins the one before on another, and reports a change there in
// between. The runtime's wait ends only with that begin.
TEST(SessionLockThreads, AGapInTheShareLetsAReportAndTheCallThatTheWaitNeedsThrough) {
    const Support::LogCapture log;
    g_session = {};
    std::promise<void> inRuntime;
    std::promise<void> begun;
    std::thread render([&] {
        inRuntime.get_future().wait();
        EXPECT_TRUE(ChangeSession("zdx_UnityOpenXR_OnAppSpaceChange", [] { ++g_session.created; }));
        const SessionShare begin;
        begun.set_value();
    });
    {
        const SessionShare wait;
        std::future_status status = std::future_status::timeout;
        {
            const SessionShareGap runtimeWait;
            inRuntime.set_value();
            status = begun.get_future().wait_for(kPatience);
        }
        EXPECT_EQ(status, std::future_status::ready) << "the report waited for the share of the wait";
        EXPECT_EQ(g_session.created, 1);
        // The share is back, so a report on this thread is still one from within a call.
        EXPECT_FALSE(ChangeSession("zdx_UnityOpenXR_OnSessionDestroy", [] { ++g_session.created; }));
    }
    render.join();
    EXPECT_EQ(g_session.created, 1);
    EXPECT_EQ(log.Count(zdxLogLevel_Error, kRefusal), 1);
}

}  // namespace
