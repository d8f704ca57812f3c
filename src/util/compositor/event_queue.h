#pragma once

#include <zendrix/events.h>

#include <deque>
#include <memory>
#include <mutex>

namespace Yot::Util {

/// The events that wait for the engine, oldest first. Any thread may push or poll. Nothing is logged while its lock is
/// held, so a log callback may poll.
class MaxQueue {
public:
    static constexpr int kCapacity = 64;

    /// `record` is one of the zdxEvent*_ records. When the queue is full, the oldest record that hands over nothing
    /// makes room, which may be `record` itself. A record hands over what the engine learns of through it alone: a new
    /// anchor's space, or the spaces that a query found. Only when every record does so does the oldest of all go. The
    /// first drop after the queue was last empty is logged, and the number dropped when it is polled empty again.
    void Push(std::shared_ptr<const void> record);

    /// Moves the oldest record into `buffer`; zdxResult_NoEvent when there is none.
    zdxResult Poll(zdxEventDataBuffer& buffer);

    /// Drops every record, when what they tell of has ended with its session.
    void Clear();

private:
    /// What was dropped since the queue was last empty.
    struct Drops {
        int dropped = 0;
        int handedOver = 0;  // of those, records that handed over a space or a query's results
    };

    static void LogDrops(const Drops& drops);

    std::mutex m_mutex;
    std::deque<std::shared_ptr<const void>> m_records;
    Drops m_drops;
};

}  // namespace Yot::Util
