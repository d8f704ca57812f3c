// The records behind the enqueue functions, whose work is put off to the end of a frame.
#pragma once

#include <zendrix/queued_layers.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "util/base/inline_vector.h"
#include "util/compositor/frame_state.h"
#include "util/compositor/layer_records.h"

namespace Yot::Util {

/// A frame with up to this many layers allocates nothing.
inline constexpr size_t kInlineLayerCount = 16;

using LayerSubmitList = InlineVector<zdxLayerSubmit, kInlineLayerCount>;

/// What the engine says of a queued layer's appearance.
struct QueuedSubmit {
    zdxQueuedLayerFlags legacyFlags = 0;
    int32_t textureStage = 0;
    zdxPosef pose = kIdentityPose;
    /// Width, height and, for a cylinder, radius.
    zdxVector3f size{1, 1, 1};
    int32_t queueIndex = 0;
    int32_t useNormalizedRects = 0;
    zdxRectf normalizedRects[kEyeCount] = {kWholeImage, kWholeImage};
    zdxVector4f textureScaleOffsets[kEyeCount] = {kNeutralScaleOffset, kNeutralScaleOffset};
    int32_t colorGiven = 0;
    zdxVector4f colorScale = kNeutralColorScale;
    zdxVector4f colorOffset{};
};

enum LayerCommandType : int32_t {
    LayerCommandType_Setup,
    LayerCommandType_RemovePendingSubmit,
    LayerCommandType_Destroy,
    LayerCommandType_Submit,
};

struct LayerCommand {
    LayerCommandType type = LayerCommandType_Setup;
    /// The command runs at the end of frame with this number, or at the first end after it, counting the frames that
    /// the runtime took (FrameLives::Ends), whatever their indices.
    uint64_t dueEnd = 0;
    /// All but Setup.
    int32_t layerId = 0;

    // Setup. The slot is only a key of LayerQueue::ids; nothing is written through it.
    zdxLayerDesc desc{};
    int32_t priority = 0;
    const int32_t* idSlot = nullptr;

    QueuedSubmit submit{};
};

/// A submit that is drawn in every merged frame until it is replaced or its layer is destroyed.
struct PendingLayerSubmit {
    zdxLayerSubmit submit{};
    int32_t priority = 0;
};

/// Pending submits in drawing order; valid while the queue stays locked and unchanged.
using PendingSubmitList = InlineVector<const PendingLayerSubmit*, kInlineLayerCount>;

struct LayerQueue {
    static constexpr int32_t kSetupQueued = -1;
    static constexpr int32_t kSetupFailed = -2;
    /// The position of the eye layer in the oldest end of frame.
    static constexpr int64_t kEyePosition = 0;

    std::vector<LayerCommand> commands;
    /// From the address of the engine's id variable to the layer's id, kSetupQueued or kSetupFailed.
    std::unordered_map<const int32_t*, int32_t> ids;
    /// By position: negative is drawn before the engine's own submits, positive after them.
    std::map<int64_t, PendingLayerSubmit> pending;
    /// The number of the last end that ran the commands. An end may be under way on another thread while a command is
    /// queued; once it has run them, the command is due at a later end, or it would come one frame early.
    uint64_t lastRunEnd = 0;

    /// The first end that a command queued now can still reach, given the number of the end that the runtime takes
    /// next.
    uint64_t NextReachableEnd(uint64_t nextEnd) const { return std::max(nextEnd, lastRunEnd + 1); }

    /// Leaves out skipped submits and kEyePosition, and orders each list by priority, the larger first.
    void SplitPendingSubmits(PendingSubmitList& before, PendingSubmitList& after) const;
};

}  // namespace Yot::Util
