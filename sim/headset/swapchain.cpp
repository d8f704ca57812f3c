/*
 * Implements swapchains on top of the session's graphics, which make the actual images. Creation
 * checks the request, makes the images and keeps what the application asked for in a report. Three
 * counters in that report, acquired, waited and released, then carry the whole image cycle: the
 * calls check their order against them, and image indices follow from them by remainder.
 * ReceiveImage turns a layer's reference into a record of the image released last, which
 * ReadPixels can later download. Destruction first tells the registered notices, while the images
 * still exist.
 */
#include "sim/headset/swapchain.h"

#include <bit>

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr uint32_t kCubeFaces = 6;
constexpr uint32_t kPixelsPerDensityTexel = 16;

using DestructionNotices = std::vector<void (*)(XrSwapchain)>;

// After a scripted failure of a release, a layer may show an older image while the application still holds one.
struct ReleaseTrouble {
    // Set when xrReleaseSwapchainImage fails and read by ReceiveImage, which then accepts a layer
    // although an image that was waited for is still unreleased.
    bool failed = false;
};

// The layout that the image structures of all three graphics APIs share.
struct ImageStructure {
    XrStructureType type;
    void* next;
    void* native;
};

// Both the enumeration and the creation use this list, so a format that a test withholds is
// neither offered nor accepted. The order of the graphics is kept.
std::vector<Format> OfferedFormats(const Session& session) {
    const auto& withheld = State<GraphicsRequirements>().withheldFormats;
    std::vector<Format> formats;
    for (const Format& format : session.graphics->Formats()) {
        if (std::find(withheld.begin(), withheld.end(), format.code) == withheld.end()) {
            formats.push_back(format);
        }
    }
    return formats;
}

XrResult EnumerateSwapchainFormats(XrSession session, uint32_t capacity, uint32_t* count, int64_t* formats) {
    return Enumerate(capacity, count, formats, OfferedFormats(Get<Session>(session)),
                     [](int64_t& code, const Format& format) { code = format.code; });
}

// The image that a request comes to. A mip count of 0 means the full chain.
XrSwapchainCreateInfo CheckedImageInfo(XrSwapchainCreateInfo info, FormatKind kind) {
    Require(info.width >= 1 && info.width <= kMaxImageSize && info.height >= 1 && info.height <= kMaxImageSize,
            "the size is out of range");
    Require(info.faceCount == 1 || (info.faceCount == kCubeFaces && info.width == info.height),
            "the images are neither flat nor cubes");
    Require(info.arraySize == 1 || info.arraySize == 2, "the array size is out of range");
    Require(info.sampleCount >= 1 && info.sampleCount <= kMaxSampleCount && std::has_single_bit(info.sampleCount),
            "the sample count is not a power of two up to the views' maximum");
    // Rejects just the attachment usage of the opposite kind; a request without any attachment
    // usage passes.
    const XrSwapchainUsageFlags wrongUsage = kind == FormatKind::Depth
                                                 ? XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT
                                                 : XR_SWAPCHAIN_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
    Require((info.usageFlags & wrongUsage) == 0, "the usage does not fit the format");
    // Each level halves the larger side down to 1, so the bit width counts the levels: 1024 by 512
    // gives 11. Multisampled images have a single level.
    const uint32_t fullChain = info.sampleCount > 1 ? 1 : std::bit_width(std::max(info.width, info.height));
    Require(info.mipCount <= fullChain, "there are more mip levels than the images can have");
    if (info.mipCount == 0) {
        info.mipCount = fullChain;
    }
    return info;
}

// The returned list owns the images, while the native handles are appended to `natives` in the
// same order, so one index serves both lists.
std::vector<std::unique_ptr<Image>> CreateImages(Graphics& graphics, const XrSwapchainCreateInfo& info, size_t count,
                                                 std::vector<void*>& natives) {
    std::vector<std::unique_ptr<Image>> images(count);
    for (auto& image : images) {
        image = graphics.CreateImage(info);
        natives.push_back(image->Native());
    }
    return images;
}

std::vector<std::unique_ptr<Image>> CreateDensityMaps(Graphics& graphics, const void* chain, SwapchainReport& report) {
    const auto* request =
        FindInChain<const XrSwapchainCreateInfoFoveationZQ>(chain, XR_TYPE_SWAPCHAIN_CREATE_INFO_FOVEATION_ZQ);
    // Maps are made only on request and only for Vulkan. The empty result also leaves the report's
    // map list empty, which is how EnumerateSwapchainImages knows that there are none.
    if (request == nullptr || (request->flags & XR_SWAPCHAIN_CREATE_FOVEATION_FRAGMENT_DENSITY_MAP_BIT_ZQ) == 0 ||
        graphics.ImageStructureType() != XR_TYPE_SWAPCHAIN_IMAGE_VULKAN_KHR) {
        return {};
    }
    // Starts from the swapchain's own description, so the maps keep its array size and face count.
    XrSwapchainCreateInfo info = report.info;
    info.format = VK_FORMAT_R8G8_UNORM;
    // Rounded up so that a partly covered texel at the edge still exists: 1000 pixels need (1000 +
    // 15) / 16 = 63 texels.
    info.width = (info.width + kPixelsPerDensityTexel - 1) / kPixelsPerDensityTexel;
    info.height = (info.height + kPixelsPerDensityTexel - 1) / kPixelsPerDensityTexel;
    info.sampleCount = 1;
    info.mipCount = 1;
    report.densityMapSize = {static_cast<int32_t>(info.width), static_cast<int32_t>(info.height)};
    return CreateImages(graphics, info, report.images.size(), report.densityMaps);
}

bool IsStatic(const XrSwapchainCreateInfo& info) {
    return (info.createFlags & XR_SWAPCHAIN_CREATE_STATIC_IMAGE_BIT) != 0;
}

// The handle is created last, after the checks and the images, so a request refused on the way
// leaves no swapchain behind.
XrResult CreateSwapchain(XrSession sessionHandle, const XrSwapchainCreateInfo* createInfo, XrSwapchain* handle) {
    Session& session = Get<Session>(sessionHandle);
    const XrSwapchainCreateInfo& info = Checked(createInfo, XR_TYPE_SWAPCHAIN_CREATE_INFO);
    Checked(handle);
    const std::vector<Format> formats = OfferedFormats(session);
    const auto format =
        std::find_if(formats.begin(), formats.end(), [&](const Format& known) { return known.code == info.format; });
    if (format == formats.end()) {
        return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
    }

    SwapchainReport report{.info = info};
    // The chain belongs to the application and need not outlive this call, so the report keeps
    // only the types of its links and no pointer to them.
    report.info.next = nullptr;
    for (auto* link = static_cast<const XrBaseInStructure*>(info.next); link != nullptr; link = link->next) {
        report.chain.push_back(link->type);
    }
    const uint32_t count = IsStatic(info) ? 1 : State<SwapchainOptions>().imageCount;
    const XrSwapchainCreateInfo imageInfo = CheckedImageInfo(info, format->kind);
    if (imageInfo.sampleCount != 1 && imageInfo.sampleCount != kMaxSampleCount) {
        return XR_ERROR_FEATURE_UNSUPPORTED;  // allowed, but these graphics lack it
    }
    // Compares the pixels of one layer at the top level; array layers, mip levels, samples and the
    // number of images do not count.
    if (imageInfo.width * imageInfo.height > State<SwapchainOptions>().pixelsInMemory) {
        return XR_ERROR_OUT_OF_MEMORY;
    }
    auto images = CreateImages(*session.graphics, imageInfo, count, report.images);
    // Must follow the creation of the images, because it makes one map for each entry in
    // report.images.
    auto densityMaps = CreateDensityMaps(*session.graphics, info.next, report);

    Swapchain& swapchain = Create<Swapchain>(&session);
    swapchain.report = std::move(report);
    swapchain.formatKind = format->kind;
    swapchain.imageStructureType = session.graphics->ImageStructureType();
    swapchain.images = std::move(images);
    swapchain.densityMaps = std::move(densityMaps);
    *handle = swapchain.report.handle = HandleOf(swapchain);
    return XR_SUCCESS;
}

XrResult DestroySwapchain(XrSwapchain handle) {
    // Notices come first because they may still read the images, as the snapshot does. The handle
    // has not been looked up yet, so a notice has to cope with one that names no swapchain.
    for (const auto notice : Forever<DestructionNotices>()) {
        notice(handle);
    }
    return DestroyHandle<Swapchain>(handle);
}

XrResult EnumerateSwapchainImages(XrSwapchain handle, uint32_t capacity, uint32_t* count,
                                  XrSwapchainImageBaseHeader* images) {
    const Swapchain& swapchain = Get<Swapchain>(handle);
    const SwapchainReport& report = swapchain.report;
    auto* structures = reinterpret_cast<ImageStructure*>(images);
    return Enumerate(capacity, count, structures, report.images, [&](ImageStructure& out, void* native) {
        Checked(&out, swapchain.imageStructureType).native = native;
        // The application asks for a density map by chaining this structure to an image's own;
        // without maps it is left as it was.
        auto* density =
            FindInChain<XrSwapchainImageFoveationVulkanZQ>(out.next, XR_TYPE_SWAPCHAIN_IMAGE_FOVEATION_VULKAN_ZQ);
        if (density != nullptr && !report.densityMaps.empty()) {
            // The position of the element within the caller's array is the image's index, which is
            // also the index of its map.
            density->image = static_cast<VkImage>(report.densityMaps[&out - structures]);
            density->width = report.densityMapSize.width;
            density->height = report.densityMapSize.height;
        }
    });
}

// The counters only grow, and released <= waited <= acquired holds throughout. Their difference is
// the number of images held, and the remainder gives the next index. With three images, four
// acquired and two released, two are held and the next index is 4 % 3 = 1.
XrResult AcquireSwapchainImage(XrSwapchain handle, const XrSwapchainImageAcquireInfo* acquireInfo, uint32_t* index) {
    SwapchainReport& report = Get<Swapchain>(handle).report;
    CheckOptional(acquireInfo, XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO);
    Require(report.acquired - report.released < report.images.size(), XR_ERROR_CALL_ORDER_INVALID,
            "every image is acquired already");
    Require(!IsStatic(report.info) || report.acquired == 0, XR_ERROR_CALL_ORDER_INVALID,
            "a static image can be acquired only once");
    // The output pointer is checked before the counter moves, so a rejected call does not use up
    // an image.
    Checked(index) = static_cast<uint32_t>(report.acquired % report.images.size());
    ++report.acquired;
    return XR_SUCCESS;
}

// Lets a test stretch a number of waits: each held call takes one from `toHold` and shows in
// `held` for as long as it lasts.
void HoldWait(XrSwapchain handle) {
    SwapchainWaits& waits = State<SwapchainWaits>();
    if (waits.toHold == 0) {
        return;
    }
    --waits.toHold;
    ++waits.held;
    // The condition never comes true, so the wait lasts for the full hold time.
    WaitUntil([] { return false; }, waits.hold);
    --waits.held;
    // OpenXR has the application keep a swapchain while one of its calls uses it.
    Require(Find<Swapchain>(handle) != nullptr, "a swapchain was destroyed while its image was waited for");
}

XrResult WaitSwapchainImage(XrSwapchain handle, const XrSwapchainImageWaitInfo* waitInfo) {
    const SwapchainReport& before = Get<Swapchain>(handle).report;
    Checked(waitInfo, XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO);
    // Only one image at a time may be between its wait and its release, although several may be
    // acquired. Images are waited for in the order in which they were acquired.
    Require(before.waited == before.released, XR_ERROR_CALL_ORDER_INVALID, "the previous image was not released");
    Require(before.waited < before.acquired, XR_ERROR_CALL_ORDER_INVALID, "no image was acquired");
    HoldWait(handle);
    // Looked up afresh instead of through `before`, since the swapchain may have been destroyed
    // during the hold.
    ++Get<Swapchain>(handle).report.waited;
    return XR_SUCCESS;
}

// Takes no index: the image released is the one that was waited for, so counting is enough.
XrResult ReleaseSwapchainImage(XrSwapchain handle, const XrSwapchainImageReleaseInfo* releaseInfo) {
    SwapchainReport& report = Get<Swapchain>(handle).report;
    CheckOptional(releaseInfo, XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO);
    Require(report.released < report.waited, XR_ERROR_CALL_ORDER_INVALID, "no image was waited for");
    ++report.released;
    return XR_SUCCESS;
}

bool Fits(int32_t offset, int32_t extent, uint32_t size) {
    // The sum is formed in 64 bits, as an offset near the top of int32_t plus an extent would
    // overflow. An empty rectangle does not fit, but one that ends exactly at the edge does.
    return offset >= 0 && extent > 0 && int64_t{offset} + extent <= size;
}

SIM_FEATURE {
    AddExtension("XR_CORVANE_vulkan_swapchain_create_info");
    SIM_ENTRY(EnumerateSwapchainFormats, kCore);
    SIM_ENTRY(CreateSwapchain, kCore);
    SIM_ENTRY(DestroySwapchain, kCore);
    SIM_ENTRY(EnumerateSwapchainImages, kCore);
    SIM_ENTRY(AcquireSwapchainImage, kCore);
    SIM_ENTRY(WaitSwapchainImage, kCore);
    SIM_ENTRY(ReleaseSwapchainImage, kCore).afterFailure = [](XrResult) { State<ReleaseTrouble>().failed = true; };
}

}  // namespace

// Checks a layer's image reference and pins down which image it means at this moment, so later
// releases do not change the record. It holds a handle and not a pointer, so whoever reads it
// later must expect the swapchain to be gone.
SubImage ReceiveImage(const XrSwapchainSubImage& subImage, ImageUse use) {
    const Swapchain& swapchain = Get<Swapchain>(subImage.swapchain);
    const SwapchainReport& report = swapchain.report;
    Require((swapchain.formatKind == FormatKind::Depth) == (use == ImageUse::Depth), XR_ERROR_LAYER_INVALID,
            "depth and colour swapchains are mixed up");
    Require((report.info.faceCount == kCubeFaces) == (use == ImageUse::Cube), XR_ERROR_LAYER_INVALID,
            "cube and flat swapchains are mixed up");
    // At least one image must have been released, and normally none may be waited for and still
    // held. Images that are acquired but not yet waited for do no harm.
    Require(report.released > 0 && (report.released == report.waited || State<ReleaseTrouble>().failed),
            XR_ERROR_LAYER_INVALID, "a layer's image was not released");
    Require(subImage.imageArrayIndex < report.info.arraySize, "an array index is out of range");
    XrRect2Di rect = subImage.imageRect;
    // For a cube the rectangle that the application passed is ignored and replaced by the whole
    // face.
    if (use == ImageUse::Cube) {
        rect.extent = {static_cast<int32_t>(report.info.width), static_cast<int32_t>(report.info.height)};
    }
    Require(Fits(rect.offset.x, rect.extent.width, report.info.width) &&
                Fits(rect.offset.y, rect.extent.height, report.info.height),
            XR_ERROR_SWAPCHAIN_RECT_INVALID, "a rectangle is empty or lies outside its image");
    // The image released last is shown: with three images and four releases, that is index (4 - 1)
    // % 3 = 0.
    return {subImage.swapchain, rect, subImage.imageArrayIndex,
            static_cast<uint32_t>((report.released - 1) % report.images.size())};
}

void BeforeSwapchainDestroyed(void (*notice)(XrSwapchain)) {
    Forever<DestructionNotices>().push_back(notice);
}

// Returns copies, so a test can examine them without the lock while the application carries on.
std::vector<SwapchainReport> Swapchains() {
    const Lock lock;
    std::vector<SwapchainReport> reports;
    for (const Swapchain* swapchain : All<Swapchain>()) {
        reports.push_back(swapchain->report);
    }
    return reports;
}

SwapchainReport DescribeSwapchain(XrSwapchain swapchain) {
    const Lock lock;
    return Get<Swapchain>(swapchain).report;
}

// A destroyed swapchain gives false and no error. ReadPixels calls this with the lock already
// held, so the lock has to allow nesting.
bool IsReadable(const SubImage& image) {
    const Lock lock;
    const Swapchain* swapchain = Find<Swapchain>(image.swapchain);
    return swapchain != nullptr && swapchain->report.info.sampleCount == 1 &&
           (swapchain->formatKind == FormatKind::Rgba8 || swapchain->formatKind == FormatKind::Bgra8);
}

Picture ReadPixels(const SubImage& image, uint32_t cubeFace) {
    const Lock lock;
    Require(IsReadable(image), "the headset cannot read this image");
    const Swapchain& swapchain = Get<Swapchain>(image.swapchain);
    Picture picture(image.rect.extent.width, image.rect.extent.height);
    // Faces are numbered within each array element: face 2 of element 1 of a cube swapchain is
    // slice 1 * 6 + 2 = 8. With one face, the slice is the array index as long as cubeFace is 0.
    const uint32_t slice = image.arrayIndex * swapchain.report.info.faceCount + cubeFace;
    swapchain.images.at(image.imageIndex)->Download(picture, slice, image.rect.offset.x, image.rect.offset.y);
    // Red and blue are swapped so that callers get the same channel order from both readable
    // formats.
    if (swapchain.formatKind == FormatKind::Bgra8) {
        for (Color& pixel : picture.pixels) {
            std::swap(pixel.r, pixel.b);
        }
    }
    return picture;
}

}  // namespace Sim
