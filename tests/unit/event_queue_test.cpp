#include "util/compositor/event_queue.h"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <bit>
#include <numeric>
#include <thread>
#include <tuple>
#include <vector>

#include "support/log_capture.h"

using namespace Yot::Util;

namespace {

using Words = std::array<uint32_t, 1000>;

void Push(MaxQueue& queue, zdxEventType type, uint32_t first = 1) {
    const auto record = std::make_shared<Words>();
    std::iota(record->begin(), record->end(), first - 1);
    record->front() = type;
    queue.Push(record);
}

/// Polls into a buffer of all ones, so that what was written shows.
std::pair<zdxResult, Words> Poll(MaxQueue& queue) {
    Words words;
    words.fill(~0u);
    auto buffer = std::bit_cast<zdxEventDataBuffer>(words);
    const zdxResult result = queue.Poll(buffer);
    return {result, std::bit_cast<Words>(buffer)};
}

TEST(EventQueue, CopiesEachRecordWithoutThePaddingAfterItsType) {
    struct Case {
        zdxEventType type;
        uint32_t from;
        uint32_t to;
    };
    const Case cases[] = {{1, 4, 12},  {49, 8, 48}, {50, 8, 56}, {51, 8, 16}, {52, 8, 24},
                          {53, 8, 48}, {54, 8, 40}, {56, 8, 24}, {57, 8, 24}, {201, 4, 3996},
                          {202, 4, 4}, {203, 4, 4}, {204, 4, 4}, {205, 4, 4}, {206, 4, 8}};
    MaxQueue queue;
    for (const Case& c : cases) {
        Push(queue, c.type);
        Words expected;
        expected.fill(~0u);
        expected[0] = c.type;
        std::iota(expected.begin() + 1, expected.begin() + 1 + (c.to - c.from) / 4, c.from / 4);
        EXPECT_EQ(Poll(queue), std::pair(0, expected)) << c.type;
    }
    const auto [result, words] = Poll(queue);
    EXPECT_EQ(result, zdxResult_NoEvent);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], ~0u);
}

TEST(EventQueue, DropsTheOldestWhenFullAndSaysSoEachTimeItStartsAgainAfterItWasEmptied) {
    const Support::LogCapture log;
    const auto lines = [&] {
        return std::pair(log.Count(zdxLogLevel_Error, "MaxQueue of size 64 has reached maximum capacity"),
                         log.Count(zdxLogLevel_Error, "MaxQueue dropped"));
    };
    MaxQueue queue;
    Push(queue, 55);
    EXPECT_EQ(Poll(queue).first, zdxResult_DataUnavailable);
    EXPECT_EQ(Poll(queue).first, zdxResult_DataUnavailable);
    for (uint32_t i = 1; i <= 64; ++i) {
        Push(queue, zdxEventType_VirtualKeyboardPlaySound, i);
    }
    EXPECT_EQ(lines(), std::pair(1, 0));

    // Ninety frames of a second, each of which brings two events and takes one.
    for (uint32_t i = 65; i <= 244; i += 2) {
        Push(queue, zdxEventType_VirtualKeyboardPlaySound, i);
        Push(queue, zdxEventType_VirtualKeyboardPlaySound, i + 1);
        EXPECT_EQ(Poll(queue).first, zdxResult_Success);
    }
    EXPECT_EQ(lines(), std::pair(1, 0)) << "said once while it drops";
    EXPECT_EQ(Poll(queue).second[1], 182u);
    while (Poll(queue).first == zdxResult_Success) {
    }
    EXPECT_EQ(lines(), std::pair(1, 1));
    EXPECT_EQ(log.Count("MaxQueue dropped 92 events before it was emptied, 0 of which"), 1);

    for (uint32_t i = 1; i <= 65; ++i) {
        Push(queue, zdxEventType_VirtualKeyboardPlaySound, i);
    }
    EXPECT_EQ(lines(), std::pair(2, 1)) << "said again";
    queue.Clear();
    EXPECT_EQ(Poll(queue).first, zdxResult_NoEvent);
    EXPECT_EQ(log.Count("MaxQueue dropped 1 events"), 1);
}

// An anchor's space, and the spaces that a query found, reach the engine through their event alone.
TEST(EventQueue, KeepsWhatHandsOverASpaceWhileOthersCanMakeRoom) {
    struct Case {
        const char* what;
        zdxEventType type;
        size_t zeroedWord;  // 0: none
        bool kept;
    };
    const Case cases[] = {
        {"a new anchor", zdxEventType_SpatialAnchorCreateComplete, 0, true},
        {"an anchor that was not made", zdxEventType_SpatialAnchorCreateComplete, 6, false},
        {"found spaces", zdxEventType_SpaceQueryResults, 0, true},
        {"the end of a query", zdxEventType_SpaceQueryComplete, 0, false},
        {"a component set on the engine's space", zdxEventType_SpaceSetStatusComplete, 0, false},
        {"a save of the engine's space", zdxEventType_SpaceStorageSaveResult, 0, false},
        {"a key", zdxEventType_VirtualKeyboardBackspace, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaxQueue queue;
        const auto oldest = std::make_shared<Words>();
        std::iota(oldest->begin(), oldest->end(), 1000);
        oldest->front() = c.type;
        if (c.zeroedWord != 0) {
            (*oldest)[c.zeroedWord] = (*oldest)[c.zeroedWord + 1] = 0;
        }
        queue.Push(oldest);
        for (uint32_t i = 2; i <= 65; ++i) {
            Push(queue, zdxEventType_VirtualKeyboardPlaySound, i);
        }
        std::vector<uint32_t> polled;
        for (auto [result, words] = Poll(queue); result == zdxResult_Success; std::tie(result, words) = Poll(queue)) {
            polled.push_back(words[0] == zdxEventType_VirtualKeyboardPlaySound ? words[1] : words[0]);
        }
        std::vector<uint32_t> expected(c.kept ? 63 : 64);
        std::iota(expected.begin(), expected.end(), c.kept ? 3 : 2);
        if (c.kept) {
            expected.insert(expected.begin(), c.type);
        }
        EXPECT_EQ(polled, expected);
    }
}

// With room made only at a loss, a newcomer that hands over nothing is the one dropped, and one that hands over a
// space drops the oldest, which is said.
TEST(EventQueue, FullOfAnchorsDropsTheNewcomerOrElseTheOldestAndSaysThatASpaceWasLost) {
    struct Case {
        zdxEventType newcomer;
        uint32_t firstKept;
        const char* said;
    };
    const Case cases[] = {
        {zdxEventType_VirtualKeyboardEnter, 1, "MaxQueue dropped 1 events before it was emptied, 0 of which"},
        {zdxEventType_SpatialAnchorCreateComplete, 2, "MaxQueue dropped 1 events before it was emptied, 1 of which"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newcomer);
        const Support::LogCapture log;
        MaxQueue queue;
        for (uint32_t i = 1; i <= 65; ++i) {
            Push(queue, i <= 64 ? zdxEventType{zdxEventType_SpatialAnchorCreateComplete} : c.newcomer, i);
        }
        std::vector<uint32_t> polled;
        for (auto [result, words] = Poll(queue); result == zdxResult_Success; std::tie(result, words) = Poll(queue)) {
            // The AsyncId, the record's third word, comes first.
            polled.push_back(words[0] == zdxEventType_SpatialAnchorCreateComplete ? words[1] - 1 : words[0]);
        }
        std::vector<uint32_t> expected(64);
        std::iota(expected.begin(), expected.end(), c.firstKept);
        EXPECT_EQ(polled, expected);
        EXPECT_EQ(log.Count(zdxLogLevel_Error, c.said), 1);
    }
}

TEST(EventQueueThreads, RecordsPushedOnOneThreadArriveInOrderOnAnother) {
    constexpr uint32_t kLast = 3000;
    MaxQueue queue;
    std::thread producer([&] {
        for (uint32_t i = 1; i <= kLast; ++i) {
            Push(queue, zdxEventType_VirtualKeyboardPlaySound, i);
        }
    });
    for (uint32_t last = 0; last != kLast;) {
        if (const auto [result, words] = Poll(queue); result == zdxResult_Success) {
            EXPECT_GT(words[1], std::exchange(last, words[1]));
        }
    }
    producer.join();
}

}  // namespace
