// The library's side of the two-call pattern: a caller states a capacity and learns a count, and a capacity of 0 asks
// for the count alone. No count that the runtime reports is trusted to fit.
#pragma once

#include <zendrix/types.h>

#include <algorithm>
#include <bit>

#include "util/base/inline_vector.h"

namespace Yot::Util {

inline zdxResult CheckCapacity(uint32_t capacity, uint32_t count) {
    return capacity != 0 && count > capacity ? zdxResult_BufferTooSmall : zdxResult_Success;
}

/// Writes the count, unless the capacity is too small for it.
inline zdxResult AnswerCount(uint32_t capacity, uint32_t count, uint32_t& countOutput) {
    const zdxResult result = CheckCapacity(capacity, count);
    if (result >= 0) {
        countOutput = count;
    }
    return result;
}

/// Receives the runtime's items in place of the caller's array, which stays as it is unless all of them fit.
template <class XrItem>
class StagingArray {
public:
    explicit StagingArray(uint32_t capacity) { m_items.resize(capacity); }

    uint32_t Capacity() const { return static_cast<uint32_t>(m_items.size()); }
    XrItem* Data() { return m_items.empty() ? nullptr : m_items.data(); }

    /// As AnswerCount, and converts the items into `items` if they fit.
    template <class Item, class Convert>
    zdxResult Answer(uint32_t count, uint32_t& countOutput, Item* items, Convert convert) const {
        if (count <= Capacity()) {
            std::transform(m_items.data(), m_items.data() + count, items, convert);
        }
        return AnswerCount(Capacity(), count, countOutput);
    }

    /// For items that have the runtime's layout.
    template <class Item>
    zdxResult Answer(uint32_t count, uint32_t& countOutput, Item* items) const {
        return Answer(count, countOutput, items, [](const XrItem& item) { return std::bit_cast<Item>(item); });
    }

private:
    /// Enough for what engines ask for every frame.
    static constexpr size_t kInlineItems = 64;

    InlineVector<XrItem, kInlineItems> m_items;
};

}  // namespace Yot::Util
