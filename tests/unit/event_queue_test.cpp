#include "util/compositor/event_queue.h"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <bit>
#include <numeric>
#include <thread>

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

TEST(EventQueue, DropsTheOldestWhenFullAndSaysSoOnce) {
    const Support::LogCapture log;
    MaxQueue queue;
    Push(queue, 55);
    EXPECT_EQ(Poll(queue).first, zdxResult_DataUnavailable);
    EXPECT_EQ(Poll(queue).first, zdxResult_DataUnavailable);

    for (uint32_t i = 1; i <= 130; ++i) {
        Push(queue, zdxEventType_VirtualKeyboardPlaySound, i);
    }
    EXPECT_EQ(Poll(queue).second[1], 130u - 63);
    EXPECT_EQ(log.Count("MaxQueue of size 64 has reached maximum capacity"), 1);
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
