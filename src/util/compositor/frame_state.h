#pragma once

#include <zendrix/zendrix.h>

#include <memory>
#include <mutex>

#include "util/base/guarded.h"
#include "util/compositor/input_focus.h"
#include "util/math/pose.h"

namespace Yot::Util {

inline constexpr int32_t kEyeCount = 2;
inline constexpr int32_t kHandCount = 2;
inline constexpr int32_t kTrackerCount = 4;
inline constexpr zdxVector4f kNeutralColorScale{1, 1, 1, 1};

constexpr bool IsHand(zdxHand hand) {
    return hand == zdxHand_Left || hand == zdxHand_Right;
}

/// One of the two eyes that a layer has images and a hidden area for.
constexpr bool IsEye(zdxEye eye) {
    return eye == zdxEye_Left || eye == zdxEye_Right;
}

/// What the engine sets at any time and a frame keeps as it was when the frame was prepared.
struct FrameSettings {
    int32_t vsyncCount = 1;
    bool depthCompositingEnabled = false;
    float depthNear = 0;
    float depthFar = 0;
    float eyeTextureScale = 1;
    float eyeViewportScale = 1;
    int32_t uiMode = -1;
    bool octilinearEnabled = false;
    zdxOctilinearInfo octilinearInfo{};
    zdxVector4f colorScale = kNeutralColorScale;
    zdxVector4f colorOffset{};
    bool colorScaleAndOffsetEnabled = false;
};

struct NodeFlags {
    bool present = false;
    bool orientationTracked = false;
    bool orientationValid = false;
    bool positionTracked = false;
    bool positionValid = false;
};

struct EyeBlock {
    zdxPoseStatef poseState = RestingPoseState();
    zdxFovf fov{1, 1, 1, 1};
};

struct NodeBlock {
    NodeFlags flags;
    zdxPoseStatef poseState = RestingPoseState();
};

/// The node is the controller, or the tracked hand while there is one.
struct HandBlock : NodeBlock {
    zdxHandState handState{};
};

struct TrackerBlock : NodeBlock {
    zdxFrustumf frustum{};
};

/// The tracking and timing results of one frame.
struct FrameState {
    FrameState() = default;
    FrameState(const FrameState&) = default;
    FrameState& operator=(const FrameState&) = default;
    virtual ~FrameState() = default;

    virtual void Reset() { *this = FrameState(); }

    EyeBlock m_eyes[kEyeCount];
    HandBlock m_hands[kHandCount];
    zdxKeyboardState m_keyboardState{};
    zdxBodyState m_bodyState{};
    zdxFaceState m_faceState{};
    zdxEyeGazesState m_eyeGazesState{};
    NodeBlock m_extraDevice;
    TrackerBlock m_trackers[kTrackerCount];
    bool m_headOrientationTracked = false;
    bool m_headPositionTracked = false;
    /// The runtime could not locate the eyes, so the head's pose says nothing.
    bool m_headLost = false;
    /// The spell of input focus in which the update read the hand blocks; the controller state answers them only while
    /// it lasts.
    InputFocus::Spell m_inputSpell = InputFocus::kNone;
    /// The frame that this state was started for. Its steps are the frame lives' (frame_lives.h).
    int32_t m_frameIndex = -1;
    double m_predictedDisplayTime = 0;
    FrameSettings m_settings;
};

/// One entry of the frame ring. It has two locks, so that a reader never waits for the runtime: a step of the frame
/// loop holds the first for its whole body, runtime calls included, while the second is held only to copy data in or
/// out. Nothing else is locked or called while the second is held.
class FrameStateSlot {
public:
    /// Excludes other writers for as long as it lives. `StateType` is the type that the compositor's CreateState makes.
    template <class StateType = FrameState>
    class Writer {
    public:
        explicit Writer(FrameStateSlot& slot) : m_slot(slot), m_lock(slot.m_writerMutex) {}

        /// The only writer needs no further lock to read.
        const StateType& operator*() const { return static_cast<const StateType&>(*m_slot.m_state); }
        const StateType* operator->() const { return &**this; }

        /// Readers see all that is changed through one Edit, or none of it.
        LockedPtr<StateType> Edit() { return {m_slot.m_copyMutex, static_cast<StateType&>(*m_slot.m_state)}; }

    private:
        FrameStateSlot& m_slot;
        std::lock_guard<std::mutex> m_lock;
    };

    /// Only before the slot is shared between threads.
    void SetState(std::shared_ptr<FrameState> state) { m_state = std::move(state); }

    template <class StateType = FrameState>
    LockedPtr<const StateType> Read() const {
        return {m_copyMutex, static_cast<const StateType&>(*m_state)};
    }

private:
    std::shared_ptr<FrameState> m_state;
    std::mutex m_writerMutex;
    mutable std::mutex m_copyMutex;
};

}  // namespace Yot::Util
