#include <algorithm>

#include "util/compositor/compositor.h"

namespace Yot::Util {

void Compositor::CreateFrameStates() {
    for (FrameStateSlot& slot : m_frameSlots) {
        slot.SetState(CreateState());
    }
}

int32_t Compositor::ResolveFrameIndex(int32_t frameIndex) const {
    return frameIndex == zdxFrameIndex_Current ? std::max(m_currentFrameIndex.load(), 0) : frameIndex;
}

void Compositor::PrepareFrameState(zdxStateSource source, int32_t frameIndex) {
    if (source == zdxStateSource_Latest && frameIndex == 0) {
        frameIndex = GetFrameState()->m_frameIndex;
    } else if (source != zdxStateSource_Latest) {
        // -1 is the current frame, so that an update of it with -1 after the wait with its number keeps what the wait
        // gave instead of starting the slot afresh.
        frameIndex = ResolveFrameIndex(frameIndex);
    }
    FrameStateSlot::Writer<> frame(GetFrameStateSlot(source, frameIndex));
    if (source == zdxStateSource_Latest) {
        if (frame->m_frameIndex != frameIndex) {
            StartFrameState(frame, frameIndex);
        }
    } else if (m_frameLives.ClaimForUpdate(frameIndex).startsNew) {
        // A frame in flight in the slot keeps it.
        StartFrameState(frame, frameIndex);
    }
}

void Compositor::AdvanceFrameIndex(zdxStateSource source, int32_t frameIndex) {
    if (source != zdxStateSource_Frame) {
        return;
    }
    int32_t current = m_currentFrameIndex;
    while (frameIndex > current && !m_currentFrameIndex.compare_exchange_weak(current, frameIndex)) {
    }
}

}  // namespace Yot::Util
