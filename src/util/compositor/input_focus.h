#pragma once

#include <atomic>
#include <cstdint>

namespace Yot::Util {

/// The spells of input focus that the application has had. What an update reads of the user's input (controllers,
/// hands, face, eyes, body) belongs to the spell that it was read in, and is answered only while that spell lasts. So
/// nothing is answered while the application lacks focus, however it lost it, and once focus is back nothing from
/// before it: until an update has read the input again, there is none.
///
/// Any thread may ask. The session's state changes gain and lose it, one at a time.
class InputFocus {
public:
    using Spell = uint32_t;
    /// The spell while there is no focus; input read in it is never answered.
    static constexpr Spell kNone = 0;

    /// Starts a new spell, unless one lasts.
    void Gain() {
        if (m_spell == kNone) {
            Spell next = ++m_spells;
            if (next == kNone) {
                next = ++m_spells;  // after four billion spells
            }
            m_spell = next;
        }
    }
    void Lose() { m_spell = kNone; }

    bool Has() const { return m_spell != kNone; }
    Spell Current() const { return m_spell; }
    /// Whether input read in `spell` may be answered now.
    bool Lasts(Spell spell) const { return spell != kNone && spell == m_spell; }

private:
    std::atomic<Spell> m_spell = kNone;
    std::atomic<Spell> m_spells = kNone;
};

}  // namespace Yot::Util
