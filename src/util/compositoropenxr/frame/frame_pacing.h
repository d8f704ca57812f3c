#pragma once

#include <algorithm>
#include <atomic>
#include <optional>

#include "util/base/guarded.h"
#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// Who waits for frames. The older interfaces have no call for it, so for an engine that never waits, their begin of
/// frame does. Their update must not: it may come for a frame that is never begun, and the runtime would then block the
/// next wait for ever. An update ahead of the begin therefore has only an estimate of its frame's display time.
class FramePacing {
public:
    void NoteEngineWait() { m_engineWaits = true; }
    bool EngineWaits() const { return m_engineWaits; }

    void NoteOwnWait(int32_t frameIndex, const XrFrameState& frameState) {
        m_lastOwnWait.Store(OwnWait{frameIndex, frameState.predictedDisplayTime, frameState.predictedDisplayPeriod});
    }

    /// None unless the library waits for the engine, and has done so before.
    std::optional<XrTime> EstimateDisplayTime(int32_t frameIndex) const {
        constexpr int64_t kMaxFramesAhead = 3;
        const std::optional<OwnWait> last = m_lastOwnWait.Load();
        if (m_engineWaits || !last) {
            return std::nullopt;
        }
        const int64_t framesAhead = std::clamp(int64_t{frameIndex} - last->frameIndex, int64_t{1}, kMaxFramesAhead);
        return last->displayTime + framesAhead * last->displayPeriod;
    }

private:
    struct OwnWait {
        int32_t frameIndex;
        XrTime displayTime;
        XrDuration displayPeriod;
    };

    std::atomic<bool> m_engineWaits = false;
    Guarded<std::optional<OwnWait>> m_lastOwnWait;
};

}  // namespace Yot::Util
