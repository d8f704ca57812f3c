// The life of every frame, from its wait to its end, its discard or its abandonment: one phase per frame, and each
// step of the frame loop one transition of it. Every check of the frame loop asks here, and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace Yot::Util {

enum class FramePhase : uint8_t {
    None,         // not waited for since the slot was started for it (an update may have prepared it)
    Waiting,      // its wait is at the runtime
    Waited,       // its wait succeeded, and no begin has used it
    BeginFailed,  // the runtime failed its begin, and still has its wait: the begin may be tried again
    Begun,        // begun, and no end tried
    EndFailed,    // an end was tried and did not reach the runtime or failed there: the runtime holds it begun still
    Ended,
    Discarded,  // a later begin replaced it while it was begun
    Passed,     // a later frame was begun before it: the runtime has no wait left for its begin
    Abandoned,  // its wait failed, or the runtime let go of it (the session lost, not running, the instance lost)
};

const char* ToString(FramePhase phase);

/// How the runtime answered a step.
enum class RuntimeAnswer : uint8_t {
    Took,
    Failed,   // the runtime holds what it held before the step
    Dropped,  // the runtime holds the frame no longer: the session is not running
    Lost,     // the runtime holds no frame of the session any more: the session or the instance is lost
};

/// What the caller of a step is to do.
enum class Verdict : uint8_t {
    Refuse,       // out of the runtime's order: never reaches the runtime
    Skip,         // the frame does not reach the runtime: the step succeeds and does nothing
    CallRuntime,  // and report the answer back
    WaitFailed,   // a begin of a frame whose wait failed
};

/// Whether a frame reaches the runtime, and if not, why.
enum class Reach : uint8_t {
    Runtime,
    NoSession,  // the wait found no running session
    HeldBack,   // the wait came while a stop waited for the frames in flight
};

/// The phases of the 64 slots of the frame ring, and the frame that the runtime holds begun. A frame is in flight, and
/// owns its slot, while it is waiting, waited at the runtime, or begun with no end tried: a wait into its slot is
/// refused meanwhile. Any other frame is given up by the next wait into its slot. Thread-safe: one mutex, under which
/// nothing else is locked or called.
class FrameLives {
public:
    static constexpr size_t kSlotCount = 64;

    /// What a wait of a frame (resolved: never -1) finds.
    struct WaitClaim {
        Verdict verdict = Verdict::Refuse;  // Refuse, Skip or CallRuntime
        /// The frame in flight that refused it.
        int32_t inFlight = -1;
        /// The slot is to be started afresh for the frame: its tracking reset and the settings of now copied.
        bool startsNew = false;
        /// Names this frame in its later steps; a step whose frame has been given up meanwhile changes nothing.
        uint64_t life = 0;
    };
    /// `reach` is whether the wait may go to the runtime. The engine's own waits go there whatever the slot holds.
    WaitClaim ClaimForWait(int32_t frame, Reach reach, bool engine);
    /// The wait of the frame came back from the runtime.
    void WaitDone(int32_t frame, uint64_t life, RuntimeAnswer answer);

    struct UpdateClaim {
        bool refused = false;
        int32_t inFlight = -1;
        bool startsNew = false;
        /// The frame was held back by a stop, and never reaches the runtime.
        bool heldBack = false;
    };
    /// An update of a frame is refused while its slot holds another frame in flight, and after a wait of this index
    /// was refused until the frame in flight there leaves flight: it belongs to the frame that was refused. Otherwise
    /// the slot is started for it, unless it already holds it.
    UpdateClaim ClaimForUpdate(int32_t frame);

    struct StepCheck {
        Verdict verdict = Verdict::Refuse;
        uint64_t life = 0;
        /// Of a begin: the frame was held back by a stop, so the engine has moved on past the frames in flight.
        bool heldBack = false;
        /// Of an end: the display time that the frame was begun with.
        int64_t displayTime = 0;
    };
    StepCheck CheckBegin(int32_t frame) const;
    /// `displayTime` is what the frame's end hands the runtime. A begin that did not reach the runtime reports Took.
    void BeginDone(int32_t frame, uint64_t life, RuntimeAnswer answer, bool reachedRuntime, int64_t displayTime);
    StepCheck CheckEnd(int32_t frame) const;
    /// A frame that the runtime took counts for the queued commands; one that did not reach it does not.
    void EndDone(int32_t frame, uint64_t life, RuntimeAnswer answer, bool reachedRuntime);
    /// An end that did not reach the runtime, as it had nothing to hand it: the frame stays begun, and the next wait
    /// of its slot gives it up.
    void EndNotTried(int32_t frame, uint64_t life);

    /// Whether the frame is the begun one, which an end may end.
    bool HoldsBegun(int32_t frame) const;
    /// The frame that the runtime holds begun, whether or not the engine can still end it.
    struct RuntimeFrame {
        int32_t frame = -1;
        uint64_t life = 0;
        int64_t displayTime = 0;
    };
    std::optional<RuntimeFrame> RuntimeBegun() const;
    /// The library ended the runtime's begun frame itself, with no layers; the engine's end of it is refused.
    void RuntimeFrameClosed(uint64_t life);
    /// Whether a wait is at the runtime.
    bool WaitUnderWay() const;
    /// Whether a stop must wait: a frame is waiting, waited at the runtime, or held begun by the runtime.
    bool StopMustWait() const;
    /// The session stopped: every frame that is not over reaches the runtime no longer. So too, by itself, after any
    /// step that the runtime answered with Lost.
    void SessionStopped();

    /// The number of frames that the runtime took.
    uint64_t Ends() const;
    FramePhase PhaseOf(int32_t frame) const;
    /// Each slot's place in the order of frames, as they were started and then waited for at the runtime (a later frame
    /// has a greater number; 0 for a slot that never held one), with the frame that it holds.
    struct Order {
        std::array<uint64_t, kSlotCount> sequence{};
        std::array<int32_t, kSlotCount> frame{};
    };
    Order FrameOrder() const;
    /// Unsigned, so that a negative index stays inside the ring.
    static size_t SlotOf(int32_t frame) { return static_cast<uint32_t>(frame) % kSlotCount; }

private:
    struct Life {
        int32_t frame = -1;
        FramePhase phase = FramePhase::None;
        Reach reach = Reach::NoSession;
        uint64_t life = 0;
        /// Which of the waits that reached the runtime and succeeded this is; 0 before.
        uint64_t wait = 0;
        uint64_t sequence = 0;
        /// A wait of this frame was refused while the frame in flight held the slot.
        std::optional<int32_t> refusedWait;
    };

    static bool InFlight(const Life& life);
    Life& SlotFor(int32_t frame) { return m_slots[SlotOf(frame)]; }
    const Life& SlotFor(int32_t frame) const { return m_slots[SlotOf(frame)]; }
    /// The record of the frame, if its slot still holds that life of it.
    Life* Find(int32_t frame, uint64_t life);
    void Start(Life& slot, int32_t frame);
    /// Under the lock.
    void LetGoOfTheRuntime();

    mutable std::mutex m_mutex;
    std::array<Life, kSlotCount> m_slots;
    uint64_t m_lives = 0;
    uint64_t m_sequence = 0;
    uint64_t m_waits = 0;
    uint64_t m_ends = 0;
    /// The frame that the last successful begin opened, until it is ended, discarded or dropped, whether or not it
    /// reaches the runtime: the one that an end may end.
    std::optional<RuntimeFrame> m_begun;
    /// The frame that the runtime holds begun. It outlives its record when the next wait of its slot gives it up.
    std::optional<RuntimeFrame> m_runtimeBegun;
};

}  // namespace Yot::Util
