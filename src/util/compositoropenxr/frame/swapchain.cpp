/*
 * Steps an OpenXR swapchain through acquire, wait and release, and remembers in m_state how far
 * the current image has come. A step that fails leaves the state where it was, so the next call
 * takes up from there instead of repeating a step already done. AcquireSwapchainImage brings an
 * image to Held for rendering. AdvanceXrSwapchainToIndex then releases it and, if the runtime
 * handed out another image than the engine's stage, cycles on until that stage was released last.
 * Create has to succeed before either of them is of use.
 */
#include "util/compositoropenxr/frame/swapchain.h"

#include "util/compositoropenxr/runtime/calls.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {

// Only a held image is released first. An image that was acquired but not waited for cannot be,
// since OpenXR takes a release only after a successful wait.
Swapchain::~Swapchain() {
    if (m_swapchain == XR_NULL_HANDLE) {
        return;
    }
    if (m_state == ImageState::Held) {
        ReleaseSwapchainImage(
            {m_isDepth ? "xrReleaseSwapchainImage(m_depthSwapChain.texture.m_textureSwapChain[eyeIndex], &releaseInfo)"
                       : "xrReleaseSwapchainImage(m_swapChain.texture.m_textureSwapChain[eyeIndex], &releaseInfo)",
             &LogXrCallError});
    }
    CHECK_XR_AS(m_isDepth ? "xrDestroySwapchain(m_depthSwapChain.texture.m_textureSwapChain[eyeIndex])"
                          : "xrDestroySwapchain(m_swapChain.texture.m_textureSwapChain[eyeIndex])",
                xrDestroySwapchain(m_swapchain));
}

// Meant for one call per object: a second would replace the handle without destroying the first
// swapchain.
std::vector<void*> Swapchain::Create(XrSession session, const XrSwapchainCreateInfo& swapchainCreateInfo,
                                     XrStructureType imageType,
                                     std::vector<XrSwapchainImageFoveationVulkanZQ>* foveationImages) {
    // A size of zero is answered here, without asking the runtime.
    if (swapchainCreateInfo.width == 0 || swapchainCreateInfo.height == 0) {
        LOG_ERROR("A swapchain cannot be %u by %u pixels", swapchainCreateInfo.width, swapchainCreateInfo.height);
        return {};
    }
    XrSwapchain swapchain = XR_NULL_HANDLE;
    if (XR_FAILED(CHECK_XR_AS("xrCreateSwapchain(m_compositor->m_xrSession, &swapchainCreateInfo, &swapchain)",
                              xrCreateSwapchain(session, &swapchainCreateInfo, &swapchain)))) {
        return {};
    }
    // Stored before the images are listed, so that the destructor frees the swapchain even if the
    // listing fails.
    m_swapchain = swapchain;

    std::vector<SwapchainImage> images;
    EnumerateXr(images, {imageType}, [&](uint32_t capacity, uint32_t* imageCount, SwapchainImage* items) {
        if (foveationImages != nullptr) {
            foveationImages->resize(capacity);
            for (uint32_t i = 0; i < capacity; ++i) {
                items[i].next = &(*foveationImages)[i];
            }
        }
        auto* headers = reinterpret_cast<XrSwapchainImageBaseHeader*>(items);
        const char* text = items == nullptr ? "xrEnumerateSwapchainImages(swapchain, 0, &imageCount, nullptr)"
                           : m_isDepth      ? "xrEnumerateSwapchainImages( swapchain, imageCount, &imageCount, "
                                              "(XrSwapchainImageBaseHeader*)&depthTextureSwapChainImages[0])"
                                            : "xrEnumerateSwapchainImages( swapchain, imageCount, &imageCount, "
                                              "(XrSwapchainImageBaseHeader*)&textureSwapChainImages[0])";
        return CHECK_XR_AS(text, xrEnumerateSwapchainImages(swapchain, capacity, imageCount, headers));
    });
    // If no images were listed this is 0, and AdvanceXrSwapchainToIndex then refuses each stage.
    m_imageCount = static_cast<uint32_t>(images.size());

    std::vector<void*> textures(images.size());
    std::ranges::transform(images, textures.begin(), &SwapchainImage::texture);
    return textures;
}

// Goes only through the steps still missing. An image already held gives true at once, and one
// whose wait failed is waited for again without a second acquire.
bool Swapchain::AcquireSwapchainImage(XrCallText acquireText) {
    if (m_state == ImageState::Released) {
        XrSwapchain swapchain = m_swapchain;
        const XrSwapchainImageAcquireInfo acquireInfo{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
        // Received in a local, so that a failed acquire leaves m_imageIndex on the previous image.
        uint32_t acquiredIndex = kNoImage;
        if (XR_FAILED(CHECK_XR_WITH(acquireText, xrAcquireSwapchainImage(swapchain, &acquireInfo, &acquiredIndex)))) {
            return false;
        }
        m_imageIndex = acquiredIndex;
        m_state = ImageState::Acquired;
    }
    if (m_state == ImageState::Acquired && WaitSwapchainImage()) {
        m_state = ImageState::Held;
    }
    return m_state == ImageState::Held;
}

// Waits in rounds of one second, at most ten. It leaves m_state to the caller.
bool Swapchain::WaitSwapchainImage() const {
    constexpr int kMaxRounds = 10;
    constexpr XrDuration kOneSecond = 1'000'000'000;
    XrSwapchain swapchain = m_swapchain;
    const XrSwapchainImageWaitInfo waitInfo{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, kOneSecond};
    for (int round = 0; round < kMaxRounds; ++round) {
        const XrResult result = CHECK_XR(xrWaitSwapchainImage(swapchain, &waitInfo));
        if (XR_FAILED(result)) {
            LOG_ERROR("xrWaitSwapchainImage() failed: %s", ToXrResultString(result));
            return false;
        }
        // A timeout is a success code in OpenXR, so XR_FAILED does not catch it and it needs its
        // own test.
        if (result != XR_TIMEOUT_EXPIRED) {
            return true;
        }
    }
    LOG_ERROR("xrWaitSwapchainImage() timeout after %d rounds", kMaxRounds);
    return false;
}

// After a failure other than a wrong call order the image still counts as held, and a later call
// tries the release again.
bool Swapchain::ReleaseSwapchainImage(XrCallText releaseText) {
    XrSwapchain swapchain = m_swapchain;
    const XrSwapchainImageReleaseInfo releaseInfo{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
    const XrResult result = CHECK_XR_WITH(releaseText, xrReleaseSwapchainImage(swapchain, &releaseInfo));
    if (XR_FAILED(result)) {
        LOG_ERROR("xrReleaseSwapchainImage() failed: %s", ToXrResultString(result));
        if (result == XR_ERROR_CALL_ORDER_INVALID) {
            m_state = ImageState::Released;  // the runtime says that nothing is held
        }
        return false;
    }
    m_state = ImageState::Released;
    m_hasReleasedImage = true;
    return true;
}

bool Swapchain::AdvanceXrSwapchainToIndex(int32_t stage) {
    const ProfilerScope scope("AdvanceXrSwapchainToIndex");
    // A negative stage becomes a huge unsigned number, -1 for example 4294967295, and so fails the
    // range test below. That test also keeps kNoImage from ever matching a wanted stage.
    const auto wanted = static_cast<uint32_t>(stage);
    if (wanted >= m_imageCount) {
        LOG_ERROR("Texture stage %d is not among the swapchain's %u images", stage, m_imageCount);
        return false;
    }
    // One round finishes the image in hand, and then each image may come up once.
    for (uint32_t round = 0; m_state != ImageState::Released || m_imageIndex != wanted; ++round) {
        // With 3 images, rounds 0 to 3 may run: one for the image in hand and three for a full
        // cycle. If image 0 was released last and 2 is wanted, a runtime that goes in order needs
        // two rounds, for 1 and 2.
        if (round > m_imageCount) {
            LOG_ERROR("The runtime did not hand out swapchain image %d", stage);
            return false;
        }
        // An image that is already held passes straight on to its release.
        if (!AcquireSwapchainImage({"xrAcquireSwapchainImage(swapchain, &acquireInfo, &acquiredChainIndex)"}) ||
            !ReleaseSwapchainImage()) {
            break;
        }
    }
    // After a break this is still true if an image was released earlier, since the runtime goes on
    // showing that one.
    return m_hasReleasedImage;
}

}  // namespace Yot::Util
