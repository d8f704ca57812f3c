#include "util/compositor/event_queue.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "util/log/log.h"

namespace Yot::Util {
namespace {

struct EventLayout {
    zdxEventType type;
    size_t size;
    /// Where the data begins. The padding between the type and 8-byte data is not handed out.
    size_t dataOffset;
    /// Where a record holds, as a 64-bit value that is 0 when there is none, what no other way gives the engine: the
    /// space of a new anchor, or the request whose spaces the runtime has found and keeps until they are retrieved.
    /// 0 for the records that hold nothing of the kind.
    size_t handOverOffset;
};

template <class Record>
constexpr EventLayout LayoutOf(zdxEventType type, size_t handOverOffset = 0) {
    return {type, sizeof(Record), alignof(Record), handOverOffset};
}

constexpr EventLayout kEventLayouts[] = {
    LayoutOf<zdxEventDisplayRefreshRateChange_>(zdxEventType_DisplayRefreshRateChange),
    LayoutOf<zdxEventDataSpatialAnchorCreateComplete_>(zdxEventType_SpatialAnchorCreateComplete,
                                                       offsetof(zdxEventDataSpatialAnchorCreateComplete_, Space)),
    LayoutOf<zdxEventDataSpaceSetStatusComplete_>(zdxEventType_SpaceSetStatusComplete),
    LayoutOf<zdxEventSpaceQueryResults_>(zdxEventType_SpaceQueryResults, offsetof(zdxEventSpaceQueryResults_, AsyncId)),
    LayoutOf<zdxEventSpaceQueryComplete_>(zdxEventType_SpaceQueryComplete),
    LayoutOf<zdxEventSpaceStorageSaveResult_>(zdxEventType_SpaceStorageSaveResult),
    LayoutOf<zdxEventSpaceStorageEraseResult_>(zdxEventType_SpaceStorageEraseResult),
    LayoutOf<zdxEventSpaceShareResult_>(zdxEventType_SpaceShareResult),
    LayoutOf<zdxEventSpaceListSaveResult_>(zdxEventType_SpaceListSaveResult),
    LayoutOf<zdxEventVirtualKeyboardCommitText_>(zdxEventType_VirtualKeyboardCommitText),
    LayoutOf<zdxEventVirtualKeyboardBackspace_>(zdxEventType_VirtualKeyboardBackspace),
    LayoutOf<zdxEventVirtualKeyboardEnter_>(zdxEventType_VirtualKeyboardEnter),
    LayoutOf<zdxEventVirtualKeyboardShown_>(zdxEventType_VirtualKeyboardShown),
    LayoutOf<zdxEventVirtualKeyboardHidden_>(zdxEventType_VirtualKeyboardHidden),
    LayoutOf<zdxEventVirtualKeyboardPlaySound_>(zdxEventType_VirtualKeyboardPlaySound),
};

zdxEventType TypeOf(const void* record) {
    zdxEventType type = zdxEventType_None;
    std::memcpy(&type, record, sizeof(type));
    return type;
}

/// Null for a type that the table does not list.
const EventLayout* FindLayout(zdxEventType type) {
    const auto* layout = std::ranges::find(kEventLayouts, type, &EventLayout::type);
    return layout != std::end(kEventLayouts) ? layout : nullptr;
}

bool HandsOver(const std::shared_ptr<const void>& record) {
    const EventLayout* layout = FindLayout(TypeOf(record.get()));
    if (layout == nullptr || layout->handOverOffset == 0) {
        return false;
    }
    uint64_t value = 0;
    std::memcpy(&value, static_cast<const std::byte*>(record.get()) + layout->handOverOffset, sizeof(value));
    return value != 0;
}

}  // namespace

void MaxQueue::Push(std::shared_ptr<const void> record) {
    bool startsDropping = false;
    {
        const std::lock_guard lock(m_mutex);
        m_records.push_back(std::move(record));
        if (m_records.size() > kCapacity) {
            auto dropped = std::ranges::find_if_not(m_records, HandsOver);
            if (dropped == m_records.end()) {
                dropped = m_records.begin();
                ++m_drops.handedOver;
            }
            m_records.erase(dropped);
            startsDropping = m_drops.dropped++ == 0;
        }
    }
    if (startsDropping) {
        LOG_ERROR("MaxQueue of size %d has reached maximum capacity, removing earlier elements", kCapacity);
    }
}

zdxResult MaxQueue::Poll(zdxEventDataBuffer& buffer) {
    zdxResult result = zdxResult_NoEvent;
    zdxEventType type = zdxEventType_None;
    std::optional<Drops> drained;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_records.empty()) {
            const auto* record = static_cast<const std::byte*>(m_records.front().get());
            type = TypeOf(record);
            if (const EventLayout* layout = FindLayout(type)) {
                std::memcpy(buffer.EventData, record + layout->dataOffset, layout->size - layout->dataOffset);
                m_records.pop_front();
                result = zdxResult_Success;
            } else {
                result = zdxResult_DataUnavailable;
            }
        }
        if (m_records.empty() && m_drops.dropped > 0) {
            drained = std::exchange(m_drops, {});
        }
    }
    if (drained) {
        LogDrops(*drained);
    }
    if (result == zdxResult_DataUnavailable) {
        LOG_ERROR("Unexpected event type %d in Compositor::PollEvent", static_cast<int>(type));
        return result;
    }
    buffer.EventType = type;
    return result;
}

void MaxQueue::Clear() {
    Drops drops;
    {
        const std::lock_guard lock(m_mutex);
        m_records.clear();
        drops = std::exchange(m_drops, {});
    }
    if (drops.dropped > 0) {
        LogDrops(drops);
    }
}

void MaxQueue::LogDrops(const Drops& drops) {
    LOG_ERROR("MaxQueue dropped %d events before it was emptied, %d of which handed over a space or found spaces",
              drops.dropped, drops.handedOver);
}

}  // namespace Yot::Util
