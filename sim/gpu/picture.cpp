/*
 * Fills clipped rectangles in a row-major pixel array, and copies its tightly packed rows to and
 * from memory that may have wider ones.
 */
#include "sim/gpu/picture.h"

#include <algorithm>
#include <cstring>

namespace Sim {

void Picture::Fill(const Rect& rect, Color color) {
    const int left = std::max(rect.x, 0);
    const int right = std::min(rect.x + rect.width, width);
    const int bottom = std::min(rect.y + rect.height, height);
    // Testing left against right keeps fill_n from a negative count when the rectangle lies wholly
    // beside the picture.
    for (int y = std::max(rect.y, 0); y < bottom && left < right; ++y) {
        std::fill_n(&At(left, y), right - left, color);
    }
}

void Picture::CopyTo(void* rows, size_t rowPitch) const {
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::byte*>(rows) + y * rowPitch, &At(0, y), RowBytes());
    }
}

void Picture::CopyFrom(const void* rows, size_t rowPitch) {
    for (int y = 0; y < height; ++y) {
        std::memcpy(&At(0, y), static_cast<const std::byte*>(rows) + y * rowPitch, RowBytes());
    }
}

}  // namespace Sim
