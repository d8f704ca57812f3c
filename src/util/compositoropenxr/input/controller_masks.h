#pragma once

#include <zendrix/types.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "util/compositor/input_focus.h"

namespace Yot::Util {

/// Which controllers or hands are there, and which of those the user has used, as the last controller state found
/// them. Both belong to a spell of input focus: there are none outside it, and a new spell starts with none used. Any
/// thread may read or update it.
class ControllerMasks {
public:
    zdxController Connected(const InputFocus& focus) const { return Of(focus).connected; }
    zdxController Active(const InputFocus& focus) const { return Of(focus).active; }

    /// Use of one side makes its pair active too; what is no longer connected drops out.
    void UpdateActiveControllers(zdxController connected, bool inUse, InputFocus::Spell spell) {
        const Masks last = m_masks;
        zdxController active = (last.spell == spell ? last.active : 0) | (inUse ? connected : 0);
        for (const zdxController pair : {zdxController_BothControllers, zdxController_BothHands}) {
            if ((active & pair) != 0 && (connected & pair) == pair) {
                active = pair;
            }
        }
        m_masks = Masks{spell, static_cast<uint16_t>(connected), static_cast<uint16_t>(active & connected)};
    }

private:
    /// One value, so that a reader never sees the masks of one spell with another's number. Aligned as a word of its
    /// size, which every compiler then loads and stores whole, without a lock.
    struct alignas(uint64_t) Masks {
        InputFocus::Spell spell = InputFocus::kNone;
        uint16_t connected = 0;
        uint16_t active = 0;
    };
    static_assert((zdxController_BothControllers | zdxController_BothHands) <= UINT16_MAX);
    static_assert(std::atomic<Masks>::is_always_lock_free);

    Masks Of(const InputFocus& focus) const {
        const Masks masks = m_masks;
        return focus.Lasts(masks.spell) ? masks : Masks{};
    }

    std::atomic<Masks> m_masks = Masks{};
};

}  // namespace Yot::Util
