#pragma once

#include <vector>

#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {

/// The layout that OpenXR's swapchain image records of Direct3D 11, Direct3D 12 and Vulkan share.
struct SwapchainImage {
    XrStructureType type;
    void* next;
    void* texture;
};

/// Owns an OpenXR swapchain, and reconciles the engine's choice of a texture stage with the order in which the runtime
/// hands out images.
class Swapchain {
public:
    /// A layer has a colour swapchain per eye, and maybe a depth swapchain; failures are logged under their names.
    explicit Swapchain(bool isDepth = false) : m_isDepth(isDepth) {}
    ~Swapchain();

    Swapchain(const Swapchain&) = delete;
    Swapchain& operator=(const Swapchain&) = delete;

    /// Creates the swapchain and returns its textures by stage; none on failure. When `foveationImages` is given, it
    /// receives one record for each.
    std::vector<void*> Create(XrSession session, const XrSwapchainCreateInfo& swapchainCreateInfo,
                              XrStructureType imageType,
                              std::vector<XrSwapchainImageFoveationVulkanZQ>* foveationImages);

    XrSwapchain Get() const { return m_swapchain; }

    /// Makes sure that an image is held for the engine to render into.
    bool AcquireSwapchainImage(XrCallText acquireText = {"xrAcquireSwapchainImage(swapchain, &acquireInfo, "
                                                         "&acquiredIndex)",
                                                         &LogXrCallError});

    /// Makes `stage` the image that was released last, which is the one that the runtime composes. False when the
    /// swapchain has no such stage or nothing to show; after a passing failure an earlier image is shown instead.
    bool AdvanceXrSwapchainToIndex(int32_t stage);

private:
    static constexpr uint32_t kNoImage = 0xFFFFFFFF;

    enum class ImageState { Released, Acquired, Held };

    bool WaitSwapchainImage() const;
    bool ReleaseSwapchainImage(XrCallText releaseText = {"xrReleaseSwapchainImage(swapchain, &releaseInfo)"});

    bool m_isDepth;
    XrSwapchain m_swapchain = XR_NULL_HANDLE;
    uint32_t m_imageCount = 0;
    uint32_t m_imageIndex = kNoImage;
    /// A step that failed is tried again, since the runtime takes no later one before it.
    ImageState m_state = ImageState::Released;
    bool m_hasReleasedImage = false;
};

}  // namespace Yot::Util
