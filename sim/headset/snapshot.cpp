// When the environment variable ZENDRIX_SIM_SNAPSHOT names a file, the last pair of eye images is saved there as a PNG.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "sim/headset/frame.h"
#include "sim/headset/framework/feature.h"

namespace Sim {
namespace {

constexpr int kGap = 8;

void Save(const Picture& left, const Picture& right, const char* path) {
    Picture pair(left.width + kGap + right.width, std::max(left.height, right.height));
    left.CopyTo(&pair.At(0, 0), pair.RowBytes());
    right.CopyTo(&pair.At(left.width + kGap, 0), pair.RowBytes());
    if (stbi_write_png(path, pair.width, pair.height, sizeof(Color), pair.pixels.data(), 0) == 0) {
        std::fprintf(stderr, "[Headset] cannot write %s\n", path);
    }
}

// No frame is known to be the last until its images are about to go.
void SaveIfShown(XrSwapchain doomed) {
    const char* path = std::getenv("ZENDRIX_SIM_SNAPSHOT");
    if (path == nullptr) {
        return;
    }
    for (const Layer& layer : State<Frame>().layers) {
        const SubImage& left = layer.views[0].image;
        const SubImage& right = layer.views[1].image;
        if ((left.swapchain == doomed || right.swapchain == doomed) && IsReadable(left) && IsReadable(right)) {
            Save(ReadPixels(left), ReadPixels(right), path);
        }
    }
}

SIM_FEATURE {
    BeforeSwapchainDestroyed(SaveIfShown);
}

}  // namespace
}  // namespace Sim
