// What has been said about a fault of one thing that lasts: so that a layer that stays bad is logged once, and not at
// each of the ninety frames of a second.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Yot::Util {

/// The fields of one thing whose faults have been reported since it was last found sound. A fault is reported once
/// for as long as it lasts, and again once the thing was sound in between. Allocates nothing.
class ReportedFaults {
public:
    /// True when `field` has not been reported since the thing was last sound: the caller reports it now.
    bool Report(std::string_view field) {
        for (size_t i = 0; i < m_count; ++i) {
            if (m_fields[i] == field) {
                return false;
            }
        }
        if (m_count < m_fields.size()) {
            m_fields[m_count++] = field;
        }
        return true;
    }

    /// `field` is sound again.
    void Forget(std::string_view field) {
        for (size_t i = 0; i < m_count; ++i) {
            if (m_fields[i] == field) {
                m_fields[i] = m_fields[--m_count];
                return;
            }
        }
    }

    /// The whole thing is sound again.
    void Clear() { m_count = 0; }

private:
    // More faults than this at once are each reported every time.
    std::array<std::string_view, 8> m_fields{};
    size_t m_count = 0;
};

}  // namespace Yot::Util
