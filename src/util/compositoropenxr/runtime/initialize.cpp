/*
 * Brings a compositor up and takes it down again. Create() picks a back end for the engine's
 * graphics API, and Initialize() takes it through instance, entry points, system, properties, view
 * configuration, actions and, where possible, session. Each step uses handles or tables that an
 * earlier one has set, so the order matters. A failed step returns at once and leaves the clean-up
 * to the destructor, which runs when Create() drops the back end. What the runtime reports ends up
 * in the capability, limit and view members that the getters and the rest of the compositor read.
 */
#include "util/base/text.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

// An atomic that kept a lock beside its value would be larger than the bare handle, and a reader
// going through the address could no longer treat it as a plain XrSession.
static_assert(sizeof(std::atomic<XrSession>) == sizeof(XrSession), "engines read the session through its address");

/// The smaller of a runtime's limit and `limit`; a runtime that reports no limit (0) keeps `limit`.
int32_t SwapchainLimit(uint32_t runtimeLimit, int32_t limit) {
    // The comparison is made unsigned and the cast comes last. A runtime limit of 4294967295 with
    // a `limit` of 4096 gives 4096, whereas casting the runtime's value first would turn it into
    // -1 and win the comparison. `limit` must not be negative.
    return runtimeLimit > 0 ? static_cast<int32_t>(std::min<uint32_t>(runtimeLimit, static_cast<uint32_t>(limit)))
                            : limit;
}

// Gives null for an API that this build does not know. Without ZDX_DIRECT3D the two Direct3D
// values also fall to the default case, and Create() turns the null into zdxResult_Unsupported.
std::unique_ptr<CompositorOpenXR> MakeBackEnd(const StartupArguments& arguments) {
    switch (arguments.apiType) {
#ifdef ZDX_DIRECT3D
        case zdxApiType_D3D11: return MakeCompositorD3D11(arguments);
        case zdxApiType_D3D12: return MakeCompositorD3D12(arguments);
#endif
        case zdxApiType_Vulkan: return MakeCompositorVulkan(arguments);
        default: return nullptr;
    }
}

/// Appends output records to a chain, in order.
class ChainBuilder {
public:
    // Keeps the address of the head record's `next`, not its value, so that the first append
    // writes into the head itself.
    explicit ChainBuilder(void*& next) : m_end(&next) {}

    // Records are linked by address, so they must outlive the call that reads the chain. If only
    // `hands` and `body` are wanted, systemProperties.next points to `hands`, hands.next to
    // `body`, and body.next stays null and ends the chain.
    template <class Record>
    void AppendIf(bool wanted, Record& record) {
        if (wanted) {
            *m_end = &record;
            m_end = &record.next;
        }
    }

private:
    void** m_end;
};

// Logs nothing for an extension that is not available, but still returns a usable answer: its
// record was never chained, so `supported` is zero and the result is false.
bool LogSupport(Extension extension, const char* feature, XrBool32 supported) {
    if (IsAvailable(extension)) {
        LOG_INFO("OpenXR %s system properties:\n  %s supported %d", feature, feature, static_cast<int>(supported));
    }
    return supported != XR_FALSE;
}

// The enumeration callback serves both the count query, where `items` is null, and the query that
// fills the array. The test on `items` chooses the call text for the log to match.
bool OffersViewConfiguration(XrInstance instance, XrSystemId systemId, XrViewConfigurationType expected) {
    std::vector<XrViewConfigurationType> types;
    EnumerateXr(types, {}, [&](uint32_t capacity, uint32_t* count, auto* items) {
        return CHECK_XR_ERROR_AS(items == nullptr
                                     ? "xrEnumerateViewConfigurations(instance, systemId, 0, "
                                       "&viewConfigTypeCount, nullptr)"
                                     : "xrEnumerateViewConfigurations( instance, systemId, "
                                       "viewConfigTypeCount, &viewConfigTypeCount, viewConfigTypes.data())",
                                 xrEnumerateViewConfigurations(instance, systemId, capacity, count, items));
    });
    return std::ranges::find(types, expected) != types.end();
}

}  // namespace

// `compositor` is assigned only on success. After a failure it keeps what it held, and the
// half-built back end is destroyed on return, which releases whatever Initialize() had made so
// far.
zdxResult CompositorOpenXR::Create(const StartupArguments& arguments, std::unique_ptr<CompositorOpenXR>& compositor) {
    std::unique_ptr<CompositorOpenXR> backEnd = MakeBackEnd(arguments);
    if (backEnd == nullptr) {
        LOG_ERROR("Cannot start with unsupported graphics API: %d", static_cast<int>(arguments.apiType));
        return zdxResult_Unsupported;
    }
    // Before Initialize: creating the session polls events, and a STOPPING among them looks at the frame states.
    backEnd->CreateFrameStates();
    const zdxResult result = backEnd->Initialize();
    // Negative results are the failures. Any other value counts as success and is passed on to the
    // caller unchanged.
    if (result < 0) {
        LOG_ERROR("Plugin failed to initialize.");
        return result;
    }
    compositor = std::move(backEnd);
    return result;
}

// Records the arguments and makes no OpenXR call of its own. The steps that can fail are in
// Initialize(), which can return a result.
CompositorOpenXR::CompositorOpenXR(const StartupArguments& arguments)
    : Compositor(arguments.clientVersion),
      m_apiType(arguments.apiType),
      m_useExternalXrObjects((arguments.flags & zdxInitializeFlag_UseExternalXrObjects) != 0) {
    LOG_INFO("OpenXR SDK version %s", m_sdkVersion.c_str());
}

CompositorOpenXR::~CompositorOpenXR() {
    LOG_DEBUG("CompositorOpenXR::~CompositorOpenXR()");
    // Session and actions go first because OpenXR objects are children of their instance:
    // destroying the instance would invalidate their handles while this object still held them.
    DestroyXrSession();
    DestroyXrActions();
    // m_xrInstance is a plain copy of a handle. When the instance is the engine's, m_ownedInstance
    // is empty, so forgetting the copy is all that happens to it here.
    m_xrInstance = XR_NULL_HANDLE;
    if (m_ownedInstance.Destroy(true)) {
        LOG_DEBUG("m_xrInstance destroyed");
    }
}

// Runs once the frame states exist. It may succeed without a session, so code that needs one must
// test for it.
zdxResult CompositorOpenXR::Initialize() {
    LOG_DEBUG("CompositorOpenXR::Initialize()");
    if (!CreateXrInstance()) {
        return zdxResult_OperationFailed;
    }
    // Entry points are resolved for a particular instance, so the table can be filled only after
    // CreateXrInstance() and must be filled before the system is queried.
    BindOpenXRCoreEntries(g_xr, m_xrInstance);
    BindOpenXRExtensionEntries(g_xr, m_xrInstance);

    m_xrSystemId = FindSystem(m_xrInstance, m_ownedInstance);
    if (m_xrSystemId == XR_NULL_SYSTEM_ID) {
        // On failure FindSystem() has already destroyed an instance of our own. The copy would
        // then name a dead instance when the destructor runs, so it is cleared here; an engine's
        // instance lives on.
        m_xrInstance = XR_NULL_HANDLE;
        return zdxResult_OperationFailed;
    }
    LOG_INFO("xrGetSystem() succeeded. xrSystemId %llu", static_cast<unsigned long long>(m_xrSystemId));
    ReadSystemProperties();
    if (!ReadViewConfiguration()) {
        return zdxResult_OperationFailed;
    }
    // OpenXR action sets belong to the instance, not to a session, so this step need not wait for
    // the session, which the code below may leave out.
    if (CreateXrActions() < 0) {
        LOG_ERROR_ONCE("CreateXrActions() failed");
        return zdxResult_OperationFailed;
    }

    // A Direct3D engine may bring its device later, with its first layer.
    if (m_useExternalXrObjects) {
        LOG_INFO("Skip CreateXrSession() since external Xr Objects would be used");
    } else if ((m_apiType == zdxApiType_Vulkan || GetGraphicsBinding() != nullptr) && CreateXrSession() < 0) {
        LOG_ERROR("CreateXrSession() failed");
        return zdxResult_OperationFailed;
    }

    // Metrics are optional: a failure is logged and start-up still succeeds.
    if (InitializePerfMetricsUpdateMask() < 0) {
        LOG_ERROR("InitializePerfMetricsUpdateMask() failed");
    }
    LOG_INFO("CompositorOpenXR::Initialize() - succeeded");
    return zdxResult_Success;
}

// Sets m_xrInstance either to the engine's instance or to a new one that m_ownedInstance holds.
// With an engine's resolver in place, the list of available extensions is left as it is.
bool CompositorOpenXR::CreateXrInstance() {
    if (g_runtime.externalResolver == nullptr) {
        LOG_DEBUG("CompositorOpenXR::Initialize() - refresh available extensions");
        if (g_xr.xrGetInstanceProcAddr != &xrGetInstanceProcAddr) {
            SetOpenXRResolver(g_xr, &xrGetInstanceProcAddr);  // it is still that of an engine plug-in that has left
        }
        RefreshAvailableExtensions();
    }
    // m_ownedInstance stays empty on this path. FindSystem() and the destructor rely on that to
    // leave the engine's instance alone.
    if (m_useExternalXrObjects) {
        m_xrInstance = g_runtime.externalInstance;
        return true;
    }

    std::vector<const char*> extensions = BuildEnabledExtensionList();
    // Adds what the graphics back end needs, leaving out names already in the list. The comparison
    // is by text, not by pointer, because one side is a string_view. The data pointer goes to
    // OpenXR as a C string, so the views must cover null-terminated text that outlives Create().
    for (const std::string_view required : GetRequiredGraphicsExtensions()) {
        if (std::ranges::find(extensions, required) == extensions.end()) {
            extensions.push_back(required.data());
        }
    }
    const bool created = m_ownedInstance.Create(extensions);
    LOG_INFO("Initialize: xrCreateInstance() %s", created ? "succeeded" : "failed");
    // After a failed Create() this is XR_NULL_HANDLE. Ownership stays with m_ownedInstance in
    // either case.
    m_xrInstance = m_ownedInstance.Get();
    return created;
}

// Asks for all properties in one call: the optional records are hung on the head record, the
// runtime fills them, and the rest of the method copies the answers into the members.
void CompositorOpenXR::ReadSystemProperties() {
    constexpr uint32_t kPassthroughVersionWithCapabilities = 3;
    XrSystemProperties systemProperties{XR_TYPE_SYSTEM_PROPERTIES};
    XrSystemHandTrackingPropertiesEXT hands{XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT};
    XrSystemFaceTrackingPropertiesZQ face;
    XrSystemEyeTrackingPropertiesZQ eyes;
    XrSystemBodyTrackingPropertiesZQ body;
    XrSystemFoveationEyeTrackedPropertiesCORVANE foveation;
    XrSystemPassthroughPropertiesZQ passthrough;
    XrSystemPassthroughProperties2ZQ passthrough2;
    XrSystemKeyboardTrackingPropertiesZQ keyboard;
    XrSystemRenderModelPropertiesZQ renderModels;
    XrSystemVirtualKeyboardPropertiesCORVANE virtualKeyboard;

    // A record that is not chained stays zero, which reads as unsupported.
    ChainBuilder chain(systemProperties.next);
    chain.AppendIf(IsAvailable(Extension::EXT_hand_tracking), hands);
    chain.AppendIf(IsAvailable(Extension::ZQ_face_tracking), face);
    chain.AppendIf(IsAvailable(Extension::ZQ_eye_tracking_social), eyes);
    chain.AppendIf(IsAvailable(Extension::ZQ_body_tracking), body);
    chain.AppendIf(IsAvailable(Extension::CORVANE_foveation_eye_tracked), foveation);
    chain.AppendIf(IsAvailable(Extension::ZQ_passthrough), passthrough);
    // The second record is chained only from extension version 3 on. With version 2, passthrough
    // can be reported as supported while passthroughFlags stays 0.
    chain.AppendIf(SpecVersion(Extension::ZQ_passthrough) >= kPassthroughVersionWithCapabilities, passthrough2);
    chain.AppendIf(IsAvailable(Extension::ZQ_keyboard_tracking), keyboard);
    chain.AppendIf(IsAvailable(Extension::ZQ_render_model), renderModels);
    chain.AppendIf(IsAvailable(Extension::CORVANEX1_virtual_keyboard), virtualKeyboard);
    CHECK_XR_ERROR(xrGetSystemProperties(m_xrInstance, m_xrSystemId, &systemProperties));

    g_runtime.systemName = FieldText(systemProperties.systemName);
    const XrSystemGraphicsProperties& graphics = systemProperties.graphicsProperties;
    const XrSystemTrackingProperties& tracking = systemProperties.trackingProperties;
    LOG_INFO(
        "OpenXR system properties:\n  venderId %u, systemName %s, maxSwapchainImage(%u, %u), maxLayerCount %u, "
        "orientationTracking %u, positionTracking %u",
        systemProperties.vendorId, g_runtime.systemName.c_str(), graphics.maxSwapchainImageWidth,
        graphics.maxSwapchainImageHeight, graphics.maxLayerCount, tracking.orientationTracking,
        tracking.positionTracking);

    // Works on the limits already held, so the runtime can lower them but not raise them.
    m_swapchainLimits.maxWidth = SwapchainLimit(graphics.maxSwapchainImageWidth, m_swapchainLimits.maxWidth);
    m_swapchainLimits.maxHeight = SwapchainLimit(graphics.maxSwapchainImageHeight, m_swapchainLimits.maxHeight);
    m_capabilities.orientationTracking = tracking.orientationTracking != XR_FALSE;
    m_capabilities.positionTracking = tracking.positionTracking != XR_FALSE;
    m_capabilities.passthrough = passthrough.supportsPassthrough != XR_FALSE;
    m_capabilities.passthroughFlags = passthrough2.capabilities;
    m_capabilities.keyboardTracking = keyboard.supportsKeyboardTracking != XR_FALSE;
    m_capabilities.renderModelLoading = renderModels.supportsRenderModelLoading != XR_FALSE;
    m_handTracking.supported = LogSupport(Extension::EXT_hand_tracking, "hand tracking", hands.supportsHandTracking);
    m_capabilities.eyeTrackedFoveation = LogSupport(Extension::CORVANE_foveation_eye_tracked, "eye tracked foveation",
                                                    foveation.supportsFoveationEyeTracked);
    m_faceTracking.supported = LogSupport(Extension::ZQ_face_tracking, "face tracking", face.supportsFaceTracking);
    m_eyeTracking.supported = LogSupport(Extension::ZQ_eye_tracking_social, "eye tracking", eyes.supportsEyeTracking);
    m_bodyTracking.supported = LogSupport(Extension::ZQ_body_tracking, "body tracking", body.supportsBodyTracking);
}

// Must succeed before the getters are used: it fills m_views and settles the sample count limit.
bool CompositorOpenXR::ReadViewConfiguration() {
    XrInstance instance = m_xrInstance;
    const XrSystemId systemId = m_xrSystemId;
    const XrViewConfigurationType expectedViewConfigType = kViewConfigurationType;
    if (!OffersViewConfiguration(instance, systemId, expectedViewConfigType)) {
        LOG_ERROR("Unable to find the expected XrViewConfigurationType.");
        return false;
    }
    LOG_DEBUG("Expected XrViewConfigurationType found (%s)", ToXrViewConfigurationTypeString(expectedViewConfigType));

    XrViewConfigurationProperties configProps{XR_TYPE_VIEW_CONFIGURATION_PROPERTIES};
    CHECK_XR_ERROR(xrGetViewConfigurationProperties(instance, systemId, expectedViewConfigType, &configProps));
    LOG_DEBUG("XrViewConfigurationProperties: type %s, fovMutable %u",
              ToXrViewConfigurationTypeString(configProps.viewConfigurationType), configProps.fovMutable);

    // The structure type passed here is the initial value for the elements, since OpenXR requires
    // every output record to carry its type before the call.
    EnumerateXr(m_views, {XR_TYPE_VIEW_CONFIGURATION_VIEW}, [&](uint32_t capacity, uint32_t* count, auto* views) {
        return CHECK_XR_ERROR_AS(
            views == nullptr ? "xrEnumerateViewConfigurationViews(instance, systemId, expectedViewConfigType, 0, "
                               "&viewCount, nullptr)"
                             : "xrEnumerateViewConfigurationViews( instance, systemId, expectedViewConfigType, "
                               "viewCount, &viewCount, views.data())",
            xrEnumerateViewConfigurationViews(instance, systemId, expectedViewConfigType, capacity, count, views));
    });
    // An empty list is a failure because GetRecommendedEyeTextureSize() takes the first view
    // without testing.
    if (m_views.empty()) {
        LOG_ERROR("No available XrViewConfigurationView found.");
        return false;
    }
    LOG_INFO("xrEnumerateViewConfigurationViews() found %u views", static_cast<unsigned>(m_views.size()));
    // The limit ends as the smallest over the views, since each pass starts from the result of the
    // one before. From 8, views that allow 4 and 2 give 4 and then 2; a view that reports 0
    // changes nothing.
    for (const XrViewConfigurationView& view : m_views) {
        m_swapchainLimits.maxSampleCount =
            SwapchainLimit(view.maxSwapchainSampleCount, m_swapchainLimits.maxSampleCount);
        LOG_INFO("  View: Recommended Width=%u Height=%u SampleCount=%u Maximum Width=%u Height=%u SampleCount=%u",
                 view.recommendedImageRectWidth, view.recommendedImageRectHeight, view.recommendedSwapchainSampleCount,
                 view.maxImageRectWidth, view.maxImageRectHeight, view.maxSwapchainSampleCount);
    }
    return true;
}

// Both pointers are required, and neither is written if one is null. The call also succeeds while
// there is no session, and then hands out the value of a null handle.
zdxResult CompositorOpenXR::GetNativeOpenXRHandles(uint64_t* instance, uint64_t* session) const {
    if (instance == nullptr || session == nullptr) {
        return zdxResult_InvalidArgument;
    }
    *instance = HandleValue(m_xrInstance);
    *session = HandleValue(m_xrSession.load());
    return zdxResult_Success;
}

EyeFovs CompositorOpenXR::GetEyeFovs() const {
    // One state serves both eyes, so the two fields of view belong to the same frame state even if
    // a newer one appears meanwhile.
    const auto state = GetFrameState();
    return {state->m_eyes[zdxEye_Left].fov, state->m_eyes[zdxEye_Right].fov};
}

// Scales the first view's recommended size and uses it for either eye; the field of view has no
// influence. A recommended 1440 x 1584 with a pixelScale of 1.5 gives 2160 x 2376.
zdxSizei CompositorOpenXR::GetRecommendedEyeTextureSize(const zdxFovf& /*fov*/, float pixelScale) const {
    const XrViewConfigurationView& view = m_views.front();
    return {Truncate<int32_t>(static_cast<float>(view.recommendedImageRectWidth) * pixelScale),
            Truncate<int32_t>(static_cast<float>(view.recommendedImageRectHeight) * pixelScale)};
}

}  // namespace Yot::Util
