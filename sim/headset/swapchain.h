// Swapchains, whose images are real textures on the engine's device.
#pragma once

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "sim/headset/framework/handles.h"
#include "sim/headset/graphics/graphics.h"

namespace Sim {

struct FoveationSettings {
    XrFoveationLevelZQ level = XR_FOVEATION_LEVEL_NONE_ZQ;
    float verticalOffset = 0;
    bool dynamic = false;
    bool eyeTracked = false;

    bool operator==(const FoveationSettings&) const = default;
};

// All that a test can see of a swapchain.
struct SwapchainReport {
    XrSwapchain handle = XR_NULL_HANDLE;
    XrSwapchainCreateInfo info{};        // as asked for, without its chain
    std::vector<XrStructureType> chain;  // the types that were chained to it
    std::vector<void*> images;           // ID3D11Texture2D, ID3D12Resource or VkImage
    std::vector<void*> densityMaps;      // VkImage, if it was made for foveation
    XrExtent2Di densityMapSize{};
    std::optional<FoveationSettings> foveation;  // of the profile that was applied last
    XrSwapchainStateSamplerVulkanZQ sampler{.minFilter = VK_FILTER_NEAREST,
                                            .magFilter = VK_FILTER_NEAREST,
                                            .maxAnisotropy = 4,
                                            .borderColor = {1, 0, 1, 1}};

    // Images go round in order, so three counts tell the state of each.
    uint64_t acquired = 0;
    uint64_t waited = 0;
    uint64_t released = 0;
};

struct Swapchain : Object {
    using Handle = XrSwapchain;
    static constexpr const char* kKind = "XrSwapchain";

    SwapchainReport report;
    FormatKind formatKind = FormatKind::Rgba8;
    XrStructureType imageStructureType = XR_TYPE_UNKNOWN;
    std::vector<std::unique_ptr<Image>> images;
    std::vector<std::unique_ptr<Image>> densityMaps;
};

struct SwapchainOptions {
    uint32_t imageCount = 3;                                         // a static swapchain has one
    uint32_t pixelsInMemory = std::numeric_limits<uint32_t>::max();  // larger images run out of memory
};

// A GPU that is slow to finish an image: xrWaitSwapchainImage blocks, with the headset's lock let go, as a real
// runtime's wait does while its own locks stay free for the application's other threads.
struct SwapchainWaits {
    uint32_t toHold = 0;                  // the next waits that block, of any swapchain
    std::chrono::milliseconds hold{200};  // how long each blocks; below the wait's timeout
    uint32_t held = 0;                    // for tests to read: the waits that block at this moment
};

// The part of a swapchain that a layer shows.
struct SubImage {
    XrSwapchain swapchain = XR_NULL_HANDLE;
    XrRect2Di rect{};  // all of a cube's face
    uint32_t arrayIndex = 0;
    uint32_t imageIndex = 0;  // the one that was released last when the frame ended
};

enum class ImageUse { Color, Cube, Depth };

// Checks what a layer names.
SubImage ReceiveImage(const XrSwapchainSubImage& subImage, ImageUse use);

// For features: `notice` runs in xrDestroySwapchain while the swapchain still exists.
void BeforeSwapchainDestroyed(void (*notice)(XrSwapchain));

// For tests: the live swapchains, oldest first, or one of them.
std::vector<SwapchainReport> Swapchains();
SwapchainReport DescribeSwapchain(XrSwapchain swapchain);

// Whether the swapchain is alive and has one sample and 8 bits per channel.
bool IsReadable(const SubImage& image);
// What a readable image holds now. Uses the engine's queue or context, so call it where the engine renders.
Picture ReadPixels(const SubImage& image, uint32_t cubeFace = 0);

}  // namespace Sim
