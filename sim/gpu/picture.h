// Pixels in main memory, on their way to or from a texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sim {

struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    bool operator==(const Color&) const = default;
};

// Counted from the top left.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Picture {
    Picture(int pictureWidth, int pictureHeight, Color background = {})
        : width(pictureWidth), height(pictureHeight), pixels(static_cast<size_t>(width) * height, background) {}

    Color& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Color& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    size_t RowBytes() const { return width * sizeof(Color); }

    // Paints the part of the rectangle that lies inside the picture.
    void Fill(const Rect& rect, Color color);

    // To and from memory whose rows are `rowPitch` bytes apart.
    void CopyTo(void* rows, size_t rowPitch) const;
    void CopyFrom(const void* rows, size_t rowPitch);

    bool operator==(const Picture&) const = default;

    int width;
    int height;
    std::vector<Color> pixels;
};

}  // namespace Sim
