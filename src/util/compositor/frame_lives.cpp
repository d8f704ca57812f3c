#include "util/compositor/frame_lives.h"

#include <algorithm>

namespace Yot::Util {
namespace {

bool IsBegun(FramePhase phase) {
    return phase == FramePhase::Begun || phase == FramePhase::EndFailed;
}

}  // namespace

const char* ToString(FramePhase phase) {
    switch (phase) {
        case FramePhase::None: return "not waited for";
        case FramePhase::Waiting: return "waiting";
        case FramePhase::Waited: return "waited for";
        case FramePhase::BeginFailed: return "begin failed";
        case FramePhase::Begun: return "begun";
        case FramePhase::EndFailed: return "end failed";
        case FramePhase::Ended: return "ended";
        case FramePhase::Discarded: return "discarded";
        case FramePhase::Passed: return "passed by a later frame";
        case FramePhase::Abandoned: return "abandoned";
    }
    return "unknown";
}

bool FrameLives::InFlight(const Life& life) {
    switch (life.phase) {
        case FramePhase::Waiting:
        case FramePhase::Begun: return true;
        // A frame that does not reach the runtime holds no slot until it is begun: the next wait may take its place.
        case FramePhase::Waited: return life.reach == Reach::Runtime;
        default: return false;
    }
}

FrameLives::Life* FrameLives::Find(int32_t frame, uint64_t life) {
    Life& slot = SlotFor(frame);
    return slot.frame == frame && slot.life == life ? &slot : nullptr;
}

void FrameLives::Start(Life& slot, int32_t frame) {
    slot = Life{.frame = frame, .life = ++m_lives, .sequence = ++m_sequence};
}

FrameLives::WaitClaim FrameLives::ClaimForWait(int32_t frame, Reach reach, bool engine) {
    const std::lock_guard lock(m_mutex);
    Life& slot = SlotFor(frame);
    if (!engine && InFlight(slot)) {
        slot.refusedWait = frame;
        return {.inFlight = slot.frame};
    }
    // A slot that an update prepared for this frame, and no wait has used, keeps what the update gave it.
    const bool startsNew = slot.frame != frame || slot.phase != FramePhase::None;
    if (startsNew) {
        Start(slot, frame);
    } else {
        slot.life = ++m_lives;
    }
    slot.reach = reach;
    slot.phase = reach == Reach::Runtime ? FramePhase::Waiting : FramePhase::Waited;
    return {.verdict = reach == Reach::Runtime ? Verdict::CallRuntime : Verdict::Skip,
            .startsNew = startsNew,
            .life = slot.life};
}

void FrameLives::WaitDone(int32_t frame, uint64_t life, RuntimeAnswer answer) {
    const std::lock_guard lock(m_mutex);
    Life* slot = Find(frame, life);
    if (slot == nullptr || slot->phase != FramePhase::Waiting) {
        return;
    }
    if (answer == RuntimeAnswer::Took) {
        slot->phase = FramePhase::Waited;
        slot->wait = ++m_waits;
        // In the runtime's order of frames from now on.
        slot->sequence = ++m_sequence;
    } else {
        slot->phase = FramePhase::Abandoned;
    }
    if (answer == RuntimeAnswer::Lost) {
        LetGoOfTheRuntime();
    }
}

FrameLives::UpdateClaim FrameLives::ClaimForUpdate(int32_t frame) {
    const std::lock_guard lock(m_mutex);
    Life& slot = SlotFor(frame);
    if (InFlight(slot) && (slot.frame != frame || slot.refusedWait == frame)) {
        return {.refused = true, .inFlight = slot.frame};
    }
    if (slot.frame != frame) {
        Start(slot, frame);
        return {.startsNew = true};
    }
    return {.heldBack = slot.reach == Reach::HeldBack};
}

FrameLives::StepCheck FrameLives::CheckBegin(int32_t frame) const {
    const std::lock_guard lock(m_mutex);
    const Life& slot = SlotFor(frame);
    if (slot.frame != frame) {
        return {};
    }
    switch (slot.phase) {
        case FramePhase::Waited:
            return {.verdict = slot.reach == Reach::Runtime ? Verdict::CallRuntime : Verdict::Skip,
                    .life = slot.life,
                    .heldBack = slot.reach == Reach::HeldBack};
        case FramePhase::BeginFailed: return {.verdict = Verdict::CallRuntime, .life = slot.life};
        // A frame that the runtime let go of had its wait.
        case FramePhase::Abandoned: return {.verdict = slot.wait == 0 ? Verdict::WaitFailed : Verdict::Refuse};
        default: return {};
    }
}

void FrameLives::BeginDone(int32_t frame, uint64_t life, RuntimeAnswer answer, bool reachedRuntime,
                           int64_t displayTime) {
    const std::lock_guard lock(m_mutex);
    Life* slot = Find(frame, life);
    if (answer == RuntimeAnswer::Failed) {
        if (slot != nullptr && (slot->phase == FramePhase::Waited || slot->phase == FramePhase::BeginFailed)) {
            slot->phase = FramePhase::BeginFailed;
        }
        return;
    }
    if (answer == RuntimeAnswer::Dropped || answer == RuntimeAnswer::Lost) {
        if (slot != nullptr) {
            slot->phase = FramePhase::Abandoned;
        }
        if (answer == RuntimeAnswer::Lost) {
            LetGoOfTheRuntime();
        }
        return;
    }
    // A begin replaces the frame begun before it, which is then discarded, at the runtime too if this one reached it.
    for (const std::optional<RuntimeFrame>* before : {&m_begun, reachedRuntime ? &m_runtimeBegun : nullptr}) {
        if (before != nullptr && before->has_value()) {
            if (Life* replaced = Find((*before)->frame, (*before)->life); replaced && IsBegun(replaced->phase)) {
                replaced->phase = FramePhase::Discarded;
            }
        }
    }
    m_begun.reset();
    if (reachedRuntime) {
        m_runtimeBegun.reset();
    }
    if (slot == nullptr) {
        return;
    }
    slot->phase = FramePhase::Begun;
    m_begun = RuntimeFrame{frame, life, displayTime};
    if (!reachedRuntime) {
        return;
    }
    m_runtimeBegun = m_begun;
    // The runtime has no wait left for a frame whose wait came before this one's and was not begun.
    for (Life& other : m_slots) {
        const bool unbegun = other.phase == FramePhase::Waited || other.phase == FramePhase::BeginFailed;
        if (unbegun && other.reach == Reach::Runtime && other.wait < slot->wait) {
            other.phase = FramePhase::Passed;
        }
    }
}

FrameLives::StepCheck FrameLives::CheckEnd(int32_t frame) const {
    const std::lock_guard lock(m_mutex);
    const Life& slot = SlotFor(frame);
    if (!m_begun || m_begun->frame != frame || slot.frame != frame || slot.life != m_begun->life ||
        !IsBegun(slot.phase)) {
        return {};
    }
    const bool atRuntime = slot.reach == Reach::Runtime && m_runtimeBegun && m_runtimeBegun->life == slot.life;
    return {.verdict = atRuntime ? Verdict::CallRuntime : Verdict::Skip,
            .life = slot.life,
            .displayTime = m_begun->displayTime};
}

void FrameLives::EndDone(int32_t frame, uint64_t life, RuntimeAnswer answer, bool reachedRuntime) {
    const std::lock_guard lock(m_mutex);
    Life* slot = Find(frame, life);
    if (slot == nullptr || !IsBegun(slot->phase)) {
        return;
    }
    if (answer == RuntimeAnswer::Failed) {
        slot->phase = FramePhase::EndFailed;
        return;
    }
    slot->phase = answer == RuntimeAnswer::Took ? FramePhase::Ended : FramePhase::Abandoned;
    if (answer == RuntimeAnswer::Took && reachedRuntime) {
        ++m_ends;
    }
    for (std::optional<RuntimeFrame>* closed : {&m_begun, &m_runtimeBegun}) {
        if (*closed && (*closed)->life == life) {
            closed->reset();
        }
    }
    if (answer == RuntimeAnswer::Lost) {
        LetGoOfTheRuntime();
    }
}

void FrameLives::EndNotTried(int32_t frame, uint64_t life) {
    const std::lock_guard lock(m_mutex);
    if (Life* slot = Find(frame, life); slot != nullptr && slot->phase == FramePhase::Begun) {
        slot->phase = FramePhase::EndFailed;
    }
}

bool FrameLives::HoldsBegun(int32_t frame) const {
    const std::lock_guard lock(m_mutex);
    const Life& slot = SlotFor(frame);
    return m_begun && m_begun->frame == frame && slot.frame == frame && slot.life == m_begun->life &&
           IsBegun(slot.phase);
}

std::optional<FrameLives::RuntimeFrame> FrameLives::RuntimeBegun() const {
    const std::lock_guard lock(m_mutex);
    return m_runtimeBegun;
}

void FrameLives::RuntimeFrameClosed(uint64_t life) {
    const std::lock_guard lock(m_mutex);
    if (!m_runtimeBegun || m_runtimeBegun->life != life) {
        return;
    }
    if (Life* slot = Find(m_runtimeBegun->frame, life); slot != nullptr && IsBegun(slot->phase)) {
        slot->phase = FramePhase::Discarded;
    }
    if (m_begun && m_begun->life == life) {
        m_begun.reset();
    }
    m_runtimeBegun.reset();
}

bool FrameLives::WaitUnderWay() const {
    const std::lock_guard lock(m_mutex);
    return std::ranges::any_of(m_slots, [](const Life& slot) { return slot.phase == FramePhase::Waiting; });
}

bool FrameLives::StopMustWait() const {
    const std::lock_guard lock(m_mutex);
    if (m_runtimeBegun) {
        return true;
    }
    for (const Life& slot : m_slots) {
        const bool unfinished = slot.phase == FramePhase::Waiting || slot.phase == FramePhase::Waited ||
                                slot.phase == FramePhase::BeginFailed;
        if (slot.reach == Reach::Runtime && unfinished) {
            return true;
        }
    }
    return false;
}

void FrameLives::SessionStopped() {
    const std::lock_guard lock(m_mutex);
    LetGoOfTheRuntime();
}

void FrameLives::LetGoOfTheRuntime() {
    for (Life& slot : m_slots) {
        slot.reach = slot.reach == Reach::Runtime ? Reach::NoSession : slot.reach;
    }
    m_runtimeBegun.reset();
}

uint64_t FrameLives::Ends() const {
    const std::lock_guard lock(m_mutex);
    return m_ends;
}

FramePhase FrameLives::PhaseOf(int32_t frame) const {
    const std::lock_guard lock(m_mutex);
    const Life& slot = SlotFor(frame);
    return slot.frame == frame ? slot.phase : FramePhase::None;
}

FrameLives::Order FrameLives::FrameOrder() const {
    const std::lock_guard lock(m_mutex);
    Order order;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        order.sequence[slot] = m_slots[slot].sequence;
        order.frame[slot] = m_slots[slot].frame;
    }
    return order;
}

}  // namespace Yot::Util
