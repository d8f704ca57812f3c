#pragma once

#include <zendrix/events.h>

#include <deque>
#include <memory>
#include <mutex>

namespace Yot::Util {

/// The events that wait for the engine, oldest first. Any thread may push or poll.
class MaxQueue {
public:
    static constexpr int kCapacity = 64;

    /// `record` is one of the zdxEvent*_ records. When the queue is full, the oldest record makes room.
    void Push(std::shared_ptr<const void> record);

    /// Moves the oldest record into `buffer`; zdxResult_NoEvent when there is none.
    zdxResult Poll(zdxEventDataBuffer& buffer);

private:
    std::mutex m_mutex;
    std::deque<std::shared_ptr<const void>> m_records;
    bool m_warned = false;
};

}  // namespace Yot::Util
