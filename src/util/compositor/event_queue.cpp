#include "util/compositor/event_queue.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/log/log.h"

namespace Yot::Util {
namespace {

struct EventLayout {
    zdxEventType type;
    size_t size;
    /// Where the data begins. The padding between the type and 8-byte data is not handed out.
    size_t dataOffset;
};

template <class Record>
constexpr EventLayout LayoutOf(zdxEventType type) {
    return {type, sizeof(Record), alignof(Record)};
}

constexpr EventLayout kEventLayouts[] = {
    LayoutOf<zdxEventDisplayRefreshRateChange_>(zdxEventType_DisplayRefreshRateChange),
    LayoutOf<zdxEventDataSpatialAnchorCreateComplete_>(zdxEventType_SpatialAnchorCreateComplete),
    LayoutOf<zdxEventDataSpaceSetStatusComplete_>(zdxEventType_SpaceSetStatusComplete),
    LayoutOf<zdxEventSpaceQueryResults_>(zdxEventType_SpaceQueryResults),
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

}  // namespace

void MaxQueue::Push(std::shared_ptr<const void> record) {
    const std::lock_guard lock(m_mutex);
    if (m_records.size() == kCapacity) {
        m_records.pop_front();
        if (!std::exchange(m_warned, true)) {
            LOG_ERROR("MaxQueue of size %d has reached maximum capacity, removing earlier elements", kCapacity);
        }
    }
    m_records.push_back(std::move(record));
}

zdxResult MaxQueue::Poll(zdxEventDataBuffer& buffer) {
    const std::lock_guard lock(m_mutex);
    if (m_records.empty()) {
        buffer.EventType = zdxEventType_None;
        return zdxResult_NoEvent;
    }

    const auto* record = static_cast<const std::byte*>(m_records.front().get());
    zdxEventType type = zdxEventType_None;
    std::memcpy(&type, record, sizeof(type));
    const auto* layout = std::ranges::find(kEventLayouts, type, &EventLayout::type);
    if (layout == std::end(kEventLayouts)) {
        LOG_ERROR("Unexpected event type %d in Compositor::PollEvent", static_cast<int>(type));
        return zdxResult_DataUnavailable;
    }

    buffer.EventType = type;
    std::memcpy(buffer.EventData, record + layout->dataOffset, layout->size - layout->dataOffset);
    m_records.pop_front();
    return zdxResult_Success;
}

}  // namespace Yot::Util
