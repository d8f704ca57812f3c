#pragma once

#include <zendrix/zendrix.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "util/base/guarded.h"
#include "util/compositor/aspex_mr_manager_interface.h"
#include "util/compositor/event_queue.h"
#include "util/compositor/frame_lives.h"
#include "util/compositor/frame_state.h"
#include "util/compositor/input_focus.h"
#include "util/compositor/layer.h"
#include "util/compositor/layer_checks.h"
#include "util/compositor/layer_queue.h"
#include "util/compositor/perf_metrics_store.h"

namespace Yot::Util {

using EyeFovs = std::array<zdxFovf, kEyeCount>;

/// What the engine chooses of an eye-buffer description.
struct EyeLayerRequest {
    zdxLayout layout = zdxLayout_Stereo;
    float textureScale = 1;
    int32_t mipLevels = 1;
    int32_t sampleCount = 1;
    zdxTextureFormat format = zdxTextureFormat_R8G8B8A8_sRGB;
    zdxTextureFormat depthFormat = zdxTextureFormat_None;
    zdxTextureFormat motionVectorFormat = zdxTextureFormat_None;
    zdxTextureFormat motionVectorDepthFormat = zdxTextureFormat_None;
    float motionVectorScale = 1;
    zdxLayerFlags layerFlags = 0;
};

/// The settings of the oldest functions, which read and write them directly.
struct LegacySettings {
    std::atomic<bool> eyeTextureShared = false;
    std::atomic<bool> eyeOcclusionMeshEnabled = true;
    std::atomic<bool> eyeTextureFlippedY = false;
    std::atomic<bool> appMonoscopic = false;
    std::atomic<bool> appSRGB = false;
    std::atomic<bool> eyeTextureArrayEnabled = false;
    std::atomic<bool> appAsymmetricFov = false;
    std::atomic<float> userEyeDepth = 0;
    std::atomic<zdxTextureFormat> desiredEyeTextureFormat = zdxTextureFormat_R8G8B8A8_sRGB;
};

/// The one interface between the exported functions and whatever drives the headset, and the state that every
/// implementation shares: frame states, layers, queued commands, events and metrics. The public headers say what the
/// operations mean; a body given here is the answer of an implementation that lacks the feature.
///
/// Any thread may call. The order in which locks are taken is listed once, in docs/architecture.md.
class Compositor {
public:
    using State = FrameState;
    using Layer = CompositorLayer;

    static constexpr int32_t kFrameRingSize = 64;
    static_assert(kFrameRingSize == FrameLives::kSlotCount);

    explicit Compositor(const zdxVersion& clientVersion) : m_clientVersion(clientVersion) {}
    virtual ~Compositor();

    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Node poses
    virtual zdxResult GetNodePoseStateImmediate(zdxNode, zdxPoseStatef*) { return kNotImplemented; }
    virtual zdxResult GetNodePoseStateAtTime(double /*seconds*/, zdxNode, zdxPoseStatef*) { return kNotImplemented; }

    // Controllers and haptics
    virtual zdxControllerState4 GetControllerState4(zdxController) { return {}; }
    virtual zdxController GetActiveController() const { return 0; }
    virtual zdxController GetConnectedControllers() const { return 0; }
    virtual zdxResult SetControllerVibration(zdxController, float, float) { return kUnsupported; }
    virtual zdxControllerState5 GetControllerState5(zdxController) { return {}; }
    virtual zdxResult SetControllerLocalizedVibration(zdxController, zdxHapticsLocation, float, float) {
        return kUnsupported;
    }
    virtual zdxResult GetControllerHapticsDesc(zdxController, zdxHapticsDesc*) { return kUnsupported; }
    virtual zdxResult GetControllerHapticsState(zdxController, zdxHapticsState*) { return kUnsupported; }
    virtual zdxResult SetControllerHaptics(zdxController, const zdxHapticsBuffer&) { return kUnsupported; }
    virtual zdxResult SetControllerHapticsAmplitudeEnvelope(zdxController,
                                                            const zdxHapticsAmplitudeEnvelopeVibration&) {
        return kUnsupported;
    }
    virtual zdxResult SetControllerHapticsPcm(zdxController, const zdxHapticsPcmVibration&) { return kUnsupported; }
    virtual zdxResult GetControllerSampleRateHz(zdxController, float*) { return kUnsupported; }

    // Native handles and internal queries
    virtual zdxApiType GetApiType() const { return 0; }
    virtual void* GetNativeSDKPointer() = 0;
    virtual zdxResult GetNativeOpenXRHandles(uint64_t* /*instance*/, uint64_t* /*session*/) const {
        return kUnsupported;
    }
    virtual float GetAdaptiveGpuPerformanceScale() const = 0;
    virtual float GetAppCpuStartToGpuEndTime() const = 0;
    virtual zdxResult After_DestroyLayer() { return zdxResult_Success; }
    virtual EyeFovs GetEyeFovs() const = 0;
    virtual zdxSizei GetRecommendedEyeTextureSize(const zdxFovf& fov, float pixelScale) const = 0;
    virtual zdxSizei GetRecommendedMotionVectorTextureSize(const zdxFovf& fov, float scale) const = 0;

    // Mirror texture and distortion window
    virtual zdxResult SetupMirrorTexture(void* device, int32_t width, int32_t height, zdxTextureFormat format,
                                         void** texture) = 0;
    virtual zdxResult DestroyMirrorTexture() = 0;
    virtual zdxResult SetupDistortionWindow() = 0;
    virtual zdxResult DestroyDistortionWindow() = 0;

    // Tracking origin
    virtual zdxResult RecenterTrackingOrigin(uint32_t flags) = 0;
    virtual zdxTrackingOrigin GetTrackingOriginType() const = 0;
    virtual zdxResult SetTrackingOriginType(zdxTrackingOrigin origin) = 0;
    virtual zdxPosef GetTrackingCalibratedOrigin() const = 0;
    virtual zdxResult SetTrackingCalibratedOrigin() = 0;

    // Frame loop. `windowless` is false for the older calls that are tied to the distortion window.
    /// The older calls' answer to a begin or an end of a frame that was never waited for: success, but the frame is
    /// left alone, and so is the frame-begun flag of the exports.
    static constexpr zdxResult kFrameLeftAlone = 1;
    virtual zdxResult Update(zdxStateSource source, int32_t frameIndex, double time) = 0;
    virtual zdxResult WaitToBeginFrame(int32_t frameIndex) = 0;
    virtual zdxResult BeginFrame(int32_t frameIndex, bool windowless, void* frameArgument) = 0;
    virtual zdxResult UpdateFoveation(uint32_t) { return kUnsupported; }
    virtual zdxResult EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool windowless,
                               void* frameArgument) = 0;
    /// Whether the frame (-1 for the current one) is the one that the library's last begin opened, and is not ended.
    virtual bool HoldsBegunFrame(int32_t frameIndex) const = 0;

    // System values and tracking flags
    virtual zdxResult SetSystemVSyncCount(int32_t count);
    virtual bool GetHeadphonesPresent() const = 0;
    virtual int32_t GetSystemRecommendedMSAALevel() const { return 4; }
    virtual bool GetTrackingOrientationEnabled() const { return m_orientationTrackingEnabled; }
    virtual zdxResult SetTrackingOrientationEnabled(bool enabled) { return Set(m_orientationTrackingEnabled, enabled); }
    virtual bool GetTrackingPositionEnabled() const { return m_positionTrackingEnabled; }
    virtual zdxResult SetTrackingPositionEnabled(bool enabled) { return Set(m_positionTrackingEnabled, enabled); }
    virtual bool GetHandTrackingEnabled() const { return m_handTracking.IsActive(m_inputFocus); }
    virtual bool GetTrackingIPDEnabled() const { return m_ipdTrackingEnabled; }
    virtual zdxResult SetTrackingIPDEnabled(bool enabled) { return Set(m_ipdTrackingEnabled, enabled); }
    virtual zdxResult SetDistortionWindowFlag0(bool flag) { return Set(m_distortionWindowFlag0, flag); }
    virtual zdxResult SetDistortionWindowFlag1(bool flag) { return Set(m_distortionWindowFlag1, flag); }

    // Foveation and GPU utilization
    virtual zdxResult GetTiledMultiResSupported(zdxBool* supported) const { return Zero(supported, zdxResult_Success); }
    virtual zdxResult GetTiledMultiResLevel(zdxTiledMultiResLevel* level) const { return Zero(level, kUnsupported); }
    virtual zdxResult SetTiledMultiResLevel(zdxTiledMultiResLevel) { return kUnsupported; }
    virtual zdxResult GetTiledMultiResDynamic(zdxBool*) const { return kUnsupported; }
    virtual zdxResult SetTiledMultiResDynamic(zdxBool) { return kUnsupported; }
    virtual zdxResult GetFoveationEyeTrackedSupported(zdxBool* supported) const {
        return Zero(supported, zdxResult_Success);
    }
    virtual zdxResult SetFoveationEyeTracked(zdxBool) { return kUnsupported; }
    virtual zdxResult GetFoveationEyeTracked(zdxBool*) const { return kUnsupported; }
    virtual zdxResult GetFoveationEyeTrackedCenter(float*) const { return kUnsupported; }
    virtual zdxResult GetGPUUtilSupported(zdxBool* supported) const { return Zero(supported, zdxResult_Success); }
    virtual zdxResult GetGPUUtilLevel(float* level) const { return Zero(level, kUnsupported); }
    virtual zdxResult GetGPUFrameTime(float* frameTime) const { return Zero(frameTime, kUnsupported); }

    // Capability bits of the oldest functions
    virtual bool GetCapsFlag6() const = 0;
    virtual bool SetCapsFlag6(bool flag) = 0;
    virtual bool GetCapsFlag7() const = 0;
    virtual bool SetCapsFlag7(bool flag) = 0;

    // Display, user and identity
    virtual float GetSystemDisplayFrequency() const = 0;
    virtual zdxResult GetSystemDisplayAvailableFrequencies(float* frequencies, int32_t* count) const = 0;
    virtual zdxResult SetSystemDisplayFrequency(float frequency) = 0;
    virtual float GetUserIPD() const = 0;
    virtual zdxResult SetUserIPD(float ipd) = 0;
    virtual float GetUserEyeHeight() const = 0;
    virtual zdxResult SetUserEyeHeight(float height) = 0;
    virtual zdxVector2f GetUserNeckEyeDistance() const = 0;
    virtual zdxResult SetUserNeckEyeDistance(zdxVector2f distance) = 0;
    virtual const char* GetNativeSDKVersion() const = 0;
    virtual const char* GetSystemProductName() const = 0;
    virtual int32_t GetSystemRegion() const = 0;
    virtual const char* GetAppLatencyTimingsString() const = 0;
    virtual zdxAppLatencyTimings GetAppLatencyTimings() const = 0;

    // Status and focus
    virtual bool GetStatusFlag0() const = 0;
    virtual bool GetHmdPresent() const = 0;
    virtual bool GetUserPresent() const = 0;
    virtual bool GetTrackingPositionSupported() const = 0;
    virtual bool GetTrackingOrientationSupported() const = 0;
    virtual bool GetSystemPowerSavingMode() const = 0;
    virtual bool GetAppHasVrFocus() const = 0;
    virtual bool GetAppShouldQuit() const = 0;
    virtual bool GetAppShouldRecenter() const = 0;
    virtual bool GetAppShouldRecreateDistortionWindow() const = 0;
    virtual bool GetAppHasInputFocus() const = 0;
    virtual bool GetAppHasSystemOverlayPresent() const = 0;
    virtual float GetFloatProperty5() const = 0;
    virtual float GetFloatProperty6() const = 0;

    // Performance levels
    virtual zdxResult SetSuggestedCpuPerformanceLevel(zdxPerformanceLevel level) = 0;
    virtual zdxPerformanceLevel GetSuggestedCpuPerformanceLevel() const = 0;
    virtual zdxResult SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel level) = 0;
    virtual zdxPerformanceLevel GetSuggestedGpuPerformanceLevel() const = 0;
    virtual int32_t GetSystemCpuLevel() const = 0;
    virtual zdxResult SetSystemCpuLevel(int32_t level) = 0;
    virtual int32_t GetSystemGpuLevel() const = 0;
    virtual zdxResult SetSystemGpuLevel(int32_t level) = 0;
    virtual float GetFloatProperty9() const = 0;

    // Other system properties
    virtual int32_t GetBatteryStatus() const = 0;
    virtual bool GetSystemHmd3DofModeEnabled() const = 0;
    virtual zdxResult ShowUI(int32_t mode);
    virtual zdxVector2f GetEyePixelsPerTanAngleAtCenter(zdxEye eye) const = 0;
    virtual zdxVector3f GetHmdToEyeOffset(zdxEye eye) const = 0;
    virtual zdxResult SetAppEngineInfo(const std::string& engineName, const std::string& engineVersion,
                                       bool isEditor) = 0;
    virtual void ReservedA() = 0;
    virtual zdxResult SetAppCPUPriority(bool priority) = 0;
    virtual bool GetAppCPUPriority() const = 0;
    virtual zdxResult SetClientColorDesc(zdxColorSpace colorSpace) = 0;
    virtual zdxResult GetHmdColorDesc(zdxColorSpace* colorSpace) const = 0;
    virtual zdxResult ReservedB() { return kUnsupported; }
    virtual zdxResult ReservedC() { return kUnsupported; }
    virtual zdxResult SetNimbraPropertyInt(int32_t /*property*/, int32_t) { return kUnsupported; }
    virtual zdxResult SetNimbraPropertyFloat(int32_t /*property*/, float) { return kUnsupported; }
    virtual zdxResult GetNimbraPropertyInt(int32_t /*property*/, int32_t*) const { return kUnsupported; }
    virtual zdxResult GetDominantHand(zdxHand* hand) const = 0;
    virtual zdxResult SetRemoteHandedness(zdxHand) { return kUnsupported; }
    virtual zdxResult SetupDisplayObjects(void*, void*, void*) = 0;
    virtual bool GetSystemMultiViewSupported() const = 0;
    virtual bool GetEyeTextureArraySupported() const = 0;

    // Boundary
    virtual bool GetBoundaryConfigured() const { return false; }
    virtual zdxResult TestBoundaryNode(zdxNode, zdxBoundaryType, zdxBoundaryTestResult*) const { return kUnsupported; }
    virtual zdxResult TestBoundaryPoint(zdxVector3f, zdxBoundaryType, zdxBoundaryTestResult*) const {
        return kUnsupported;
    }
    virtual zdxResult GetBoundaryGeometry(zdxBoundaryType, zdxVector3f*, int32_t* count) const {
        return Zero(count, kUnsupported);
    }
    virtual zdxResult GetBoundaryDimensions(zdxBoundaryType, zdxVector3f*) const { return kUnsupported; }
    virtual zdxResult GetBoundaryVisible(bool*) const { return kUnsupported; }
    virtual zdxResult SetBoundaryVisible(bool) { return kUnsupported; }

    // Performance statistics, stencil, tracking transforms and time
    virtual zdxAppPerfStats GetAppPerfStats() const { return {}; }
    virtual zdxResult ResetAppPerfStats() { return kUnsupported; }
    virtual float GetAppFramerate() const { return 0; }
    virtual bool IsPerfMetricsSupported(zdxPerfMetrics metric) const = 0;
    virtual void UpdatePerfMetrics() = 0;
    virtual bool GetDepthCompositingSupported() const { return false; }
    virtual zdxResult GetViewportStencil(zdxEye, zdxStencilType, bool /*symmetric*/, zdxVector2f* /*vertices*/,
                                         int32_t* /*vertexCount*/, uint16_t* /*indices*/,
                                         int32_t* /*indexCount*/) const {
        return kUnsupported;
    }
    virtual zdxResult GetCurrentTrackingTransformPose(zdxPosef*) const { return zdxResult_WrongState; }
    virtual zdxResult GetTrackingTransformRawPose(zdxPosef*) const { return zdxResult_WrongState; }
    virtual zdxResult GetTrackingTransformRelativePose(zdxPosef*, zdxTrackingOrigin) const {
        return zdxResult_WrongState;
    }
    virtual double GetTimeInSeconds() const = 0;

    // Frame synthesis, developer mode and passthrough
    virtual zdxResult GetKSFVelocityScale(float*) const { return kUnsupported; }
    virtual zdxResult GetKSFDepthScale(float*) const { return kUnsupported; }
    virtual zdxResult GetKSFAdaptiveMode(int32_t*) const { return kUnsupported; }
    virtual zdxResult SetKSFAdaptiveMode(int32_t) { return kUnsupported; }
    virtual zdxResult IsRequestingKSFData(zdxBool*) const { return kUnsupported; }
    virtual zdxResult SetDeveloperMode(int32_t) { return zdxResult_Success; }
    virtual bool IsPassthroughSupported() const = 0;
    virtual uint32_t GetPassthroughCapabilityFlags() const = 0;

    // Lifecycle and layer hooks
    virtual zdxResult Initialize() = 0;
    virtual std::shared_ptr<State> CreateState() const { return std::make_shared<State>(); }
    virtual void After_PrepareFrameState() = 0;
    virtual zdxResult Before_SetupLayer(void* /*device*/) { return zdxResult_Success; }
    virtual zdxResult CreateLayer(void* device, const zdxLayerDesc& desc, int32_t priority,
                                  std::shared_ptr<Layer>& layer) = 0;
    virtual zdxResult After_SetupLayer() { return zdxResult_Success; }
    virtual bool CalculateLayerTexturePtrs(int32_t /*layerId*/) { return true; }

    // Eye textures of the oldest functions, and texture pointers of queued layers
    virtual zdxRecti CalculateEyeViewportRect(const zdxLayerDesc& desc, zdxEye eye, float pixelScale,
                                              float viewportScale) const;
    virtual bool SetupEyeTexture(zdxEye eye, int32_t stage, void* device, int32_t width, int32_t height,
                                 int32_t sampleCount, zdxTextureFormat format, void** texture);
    virtual bool GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture);
    virtual zdxSizei GetEyeTextureSize(zdxEye eye) const;
    virtual float GetFloatProperty10() const = 0;
    virtual bool SetFloatProperty10(float value) = 0;
    virtual bool GetEyeOcclusionMeshEnabled() const { return m_legacy.eyeOcclusionMeshEnabled; }
    virtual bool SetEyeOcclusionMeshEnabled(bool enabled);
    virtual bool GetEyeTextureArrayEnabled() const { return m_legacy.eyeTextureArrayEnabled; }
    virtual bool SetEyeTextureArrayEnabled(bool enabled);
    virtual bool EndEye(zdxEye, int32_t /*stage*/) { return true; }
    virtual zdxTextureFormat GetDesiredEyeTextureFormat() const { return m_legacy.desiredEyeTextureFormat; }
    virtual bool SetDesiredEyeTextureFormat(zdxTextureFormat format);
    virtual float GetEyeRecommendedResolutionScale() const { return 1; }
    virtual int32_t GetEyeTextureStageCount() const { return 3; }
    virtual bool GetEyePreviewRect(zdxEye eye, zdxRecti* rect) const;
    virtual bool GetEyeOcclusionMesh(zdxEye eye, const zdxVector2f** vertices, const int32_t** indices,
                                     int32_t* indexCount) const;

    // Hands, face, eyes and body
    virtual zdxResult GetHandState(zdxStateSource, int32_t /*frameIndex*/, zdxHand, zdxHandState*) const {
        return kNotImplemented;
    }
    virtual bool GetFaceTrackingEnabled() const { return m_faceTracking.IsActive(m_inputFocus); }
    virtual zdxResult GetFaceState(zdxStateSource, int32_t /*frameIndex*/, zdxFaceState*) const {
        return kNotImplemented;
    }
    virtual bool GetEyeTrackingEnabled() const { return m_eyeTracking.IsActive(m_inputFocus); }
    virtual bool GetEyeTrackingSupported() const { return m_eyeTracking.supported; }
    virtual zdxResult GetEyeGazesState(zdxStateSource, int32_t /*frameIndex*/, zdxEyeGazesState*) const {
        return kNotImplemented;
    }
    virtual bool GetFaceTrackingSupported() const { return m_faceTracking.supported; }
    virtual zdxResult StartEyeTracking() { return kNotImplemented; }
    virtual zdxResult StopEyeTracking() { return kNotImplemented; }
    virtual zdxResult StartFaceTracking() { return kNotImplemented; }
    virtual zdxResult StopFaceTracking() { return kNotImplemented; }
    virtual zdxResult StartBodyTracking() { return kNotImplemented; }
    virtual zdxResult StopBodyTracking() { return kNotImplemented; }
    virtual bool GetLocalDimmingSupported() const { return false; }
    virtual zdxResult SetLocalDimming(bool) { return kUnsupported; }
    virtual bool GetLocalDimming() const { return false; }
    virtual zdxResult GetSkeleton2(zdxSkeletonType, zdxSkeleton2*) { return kNotImplemented; }
    virtual zdxResult GetMesh(zdxMeshType, zdxMesh*) { return kNotImplemented; }
    virtual bool GetBodyTrackingEnabled() const { return m_bodyTracking.IsActive(m_inputFocus); }
    virtual bool GetBodyTrackingSupported() const { return m_bodyTracking.supported; }
    virtual zdxResult GetBodyState(zdxStateSource, int32_t /*frameIndex*/, zdxBodyState*) const {
        return kNotImplemented;
    }

    // Recenter count and keyboard overlay
    virtual zdxResult GetLocalTrackingSpaceRecenterCount(int32_t* count) const = 0;
    virtual zdxResult SetKeyboardOverlayUV(zdxVector2f uv) = 0;
    virtual zdxResult SetKeyboardOverlayPose(const zdxPosef& pose) = 0;

    // Spaces, anchors and scene
    virtual zdxResult LocateSpace(zdxPosef* pose, const uint64_t* space, zdxTrackingOrigin origin) const = 0;
    virtual zdxResult LocateSpace2(zdxSpaceLocationf*, const uint64_t* /*space*/, zdxTrackingOrigin) const {
        return kNotImplemented;
    }
    virtual zdxResult CreateSpatialAnchor(const zdxSpatialAnchorCreateInfo* info, uint64_t* requestId) = 0;
    virtual zdxResult DestroySpace(uint64_t* space) = 0;
    virtual zdxResult SetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool enable,
                                              double timeoutSeconds, uint64_t* requestId) = 0;
    virtual zdxResult GetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool* enabled,
                                              zdxBool* changePending) = 0;
    virtual zdxResult EnumerateSpaceSupportedComponents(const uint64_t* space, uint32_t capacity, uint32_t* count,
                                                        zdxSpaceComponentType* components) = 0;
    virtual zdxResult QuerySpaces(const zdxSpaceQueryInfo* info, uint64_t* requestId) = 0;
    virtual zdxResult RetrieveSpaceQueryResults(const uint64_t* requestId, uint32_t capacity, uint32_t* count,
                                                zdxSpaceQueryResult* results) = 0;
    virtual zdxResult SaveSpace(const uint64_t* space, zdxSpaceStorageLocation location,
                                zdxSpaceStoragePersistenceMode mode, uint64_t* requestId) = 0;
    virtual zdxResult EraseSpace(const uint64_t* space, zdxSpaceStorageLocation location, uint64_t* requestId) = 0;
    virtual zdxResult GetSpaceUuid(const uint64_t* /*space*/, zdxUuid*) { return kUnsupported; }
    virtual zdxResult GetSpaceUserId(const uint64_t* /*spaceUser*/, uint64_t* /*userId*/) { return kNotImplemented; }
    virtual zdxResult CreateSpaceUser(const uint64_t* /*userId*/, uint64_t* /*spaceUser*/) { return kNotImplemented; }
    virtual zdxResult DestroySpaceUser(const uint64_t* /*spaceUser*/) { return kNotImplemented; }
    virtual zdxResult SaveSpaceList(const uint64_t* /*spaces*/, uint32_t /*count*/, zdxSpaceStorageLocation,
                                    uint64_t* /*requestId*/) {
        return kNotImplemented;
    }
    virtual zdxResult ShareSpaces(const uint64_t* /*spaces*/, uint32_t /*spaceCount*/, const uint64_t* /*users*/,
                                  uint32_t /*userCount*/, uint64_t* /*requestId*/) {
        return kNotImplemented;
    }
    virtual zdxResult GetSpaceContainer(const uint64_t* space, zdxSpaceContainer* container) = 0;
    virtual zdxResult GetSpaceBoundingBox2D(const uint64_t* space, zdxRectf* box) = 0;
    virtual zdxResult GetSpaceBoundingBox3D(const uint64_t* space, zdxRect3Df* box) = 0;
    virtual zdxResult GetSpaceSemanticLabels(const uint64_t* space, zdxSemanticLabels* labels) = 0;
    virtual zdxResult GetSpaceRoomLayout(const uint64_t* space, zdxRoomLayout* roomLayout) = 0;
    virtual zdxResult GetSpaceBoundary2D(const uint64_t* space, zdxBoundary2D* boundary) = 0;
    virtual zdxResult RequestSceneCapture(const void* request, uint64_t* requestId) = 0;

    // Feature fidelity, tracked keyboard and render models
    virtual zdxResult FeatureFidelitySetFeatureEnable(int32_t /*feature*/, bool) { return kUnsupported; }
    virtual zdxResult FeatureFidelitySetFeatureFidelity(int32_t /*feature*/, int32_t) { return kUnsupported; }
    virtual zdxResult FeatureFidelityGetFeatureState(int32_t /*feature*/, bool*, int32_t*) { return kUnsupported; }
    virtual zdxResult StartKeyboardTracking(uint64_t /*keyboardId*/) { return kUnsupported; }
    virtual zdxResult StopKeyboardTracking() { return kUnsupported; }
    virtual zdxResult GetKeyboardState(zdxStateSource, int32_t /*frameIndex*/, zdxKeyboardState*) {
        return kUnsupported;
    }
    virtual zdxResult GetSystemKeyboardDescription(uint32_t /*queryFlags*/, zdxKeyboardDescription*) {
        return kUnsupported;
    }
    virtual zdxResult GetRenderModelPaths(uint32_t index, char* path) = 0;
    virtual zdxResult GetRenderModelProperties(const char* path, zdxRenderModelFlags flags,
                                               zdxRenderModelProperties* properties) = 0;
    virtual zdxResult LoadRenderModel(uint64_t modelKey, uint32_t capacity, uint32_t* count, uint8_t* buffer) = 0;

    // Virtual keyboard and interaction profile
    virtual zdxResult CreateVirtualKeyboard(const void* createInfo) = 0;
    virtual zdxResult DestroyVirtualKeyboard() = 0;
    virtual zdxResult SendVirtualKeyboardInput(const zdxVirtualKeyboardInputInfo* info,
                                               zdxPosef* interactorRootPose) = 0;
    virtual zdxResult ChangeVirtualKeyboardTextContext(const char* textContext) = 0;
    virtual zdxResult CreateVirtualKeyboardSpace(const zdxVirtualKeyboardSpaceCreateInfo* info, uint64_t* space) = 0;
    virtual zdxResult SuggestVirtualKeyboardLocation(const zdxVirtualKeyboardLocationInfo* info) = 0;
    virtual zdxResult GetVirtualKeyboardScale(float* scale) = 0;
    virtual zdxResult GetVirtualKeyboardSound(zdxVirtualKeyboardSound* sound) = 0;
    virtual zdxResult GetVirtualKeyboardSwipeTrailState(zdxVirtualKeyboardSwipeTrailState* state) = 0;
    virtual zdxResult GetVirtualKeyboardModelAnimationStates(zdxVirtualKeyboardModelAnimationStates* states) = 0;
    virtual zdxResult GetVirtualKeyboardDirtyTextures(zdxVirtualKeyboardTextureIds* ids) = 0;
    virtual zdxResult GetVirtualKeyboardTextureData(uint64_t textureId, zdxVirtualKeyboardTextureData* data) = 0;
    virtual zdxResult SetVirtualKeyboardModelVisibility(const zdxVirtualKeyboardModelVisibility* visibility) = 0;
    virtual zdxResult GetCurrentInteractionProfile(zdxHand, zdxInteractionProfile*) { return kNotImplemented; }

    // Settings (compositor.cpp)

    FrameSettings GetFrameSettings() const { return m_frameSettings.Load(); }
    bool SetDepthCompositingInfo(float depthNear, float depthFar, bool enabled);
    bool SetOctilinearInfo(const zdxOctilinearInfo* info);
    zdxResult SetColorScaleAndOffset(const zdxVector4f* scale, const zdxVector4f* offset, bool enabled);
    int32_t GetSystemVSyncCount() const { return m_frameSettings.Lock()->vsyncCount; }
    float GetEyeTextureScale() const { return m_frameSettings.Lock()->eyeTextureScale; }
    void SetEyeTextureScale(float scale) { m_frameSettings.Lock()->eyeTextureScale = scale; }
    float GetEyeViewportScale() const { return m_frameSettings.Lock()->eyeViewportScale; }
    void SetEyeViewportScale(float scale) { m_frameSettings.Lock()->eyeViewportScale = scale; }
    void SetInhibitSystemUX(bool inhibit) { m_inhibitSystemUX = inhibit; }
    LegacySettings& Legacy() { return m_legacy; }

    /// The compositor does not own the manager; a caller's share only keeps it alive for the call.
    void SetPassthroughManager(const std::shared_ptr<AspexMrManagerInterface>& manager) {
        m_passthroughManager.Store(manager);
    }
    std::shared_ptr<AspexMrManagerInterface> GetPassthroughManager() const {
        return m_passthroughManager.Lock()->lock();
    }

    /// The end of frame holds this from building its layers until the runtime has taken them. Whoever destroys a
    /// runtime object that those layers name takes it first.
    [[nodiscard]] std::lock_guard<std::mutex> LockComposition() { return std::lock_guard(m_compositionMutex); }

    zdxResult PollEvent(zdxEventDataBuffer* buffer) { return m_events.Poll(*buffer); }
    zdxResult GetPerfMetricsFloat(zdxPerfMetrics id, float* value) const { return m_perfMetrics.GetFloat(id, *value); }
    zdxResult GetPerfMetricsInt(zdxPerfMetrics id, int32_t* value) const { return m_perfMetrics.GetInt(id, *value); }

    // Frame states (frame_ring.cpp)

    /// Once, before any frame operation or query.
    void CreateFrameStates();
    /// Resets the selected state, unless it already belongs to the frame; -1 is the current frame, as for the slot.
    void PrepareFrameState(zdxStateSource source, int32_t frameIndex);
    FrameStateSlot& GetFrameStateSlot(zdxStateSource source, int32_t frameIndex) {
        return m_frameSlots[SlotIndex(source, frameIndex)];
    }
    /// For copying out: the state cannot change while the result lives, so hold no two results at once and call nothing
    /// meanwhile. By default the current frame's state. A frame whose slot holds another frame has no state of its own
    /// there: it reads as a frame that nothing was tracked for, never as the other frame.
    template <class StateType = State>
    LockedPtr<const StateType> GetFrameState(zdxStateSource source = zdxStateSource_Frame,
                                             int32_t frameIndex = zdxFrameIndex_Current) const {
        // Resolved once: the current frame may move on meanwhile.
        const int32_t frame = source == zdxStateSource_Latest ? frameIndex : ResolveFrameIndex(frameIndex);
        LockedPtr<const StateType> state = m_frameSlots[SlotOfResolved(source, frame)].Read<StateType>();
        if (source == zdxStateSource_Latest || state->m_frameIndex == frame) {
            return state;
        }
        return UntrackedState<StateType>();
    }
    void AdvanceFrameIndex(zdxStateSource source, int32_t frameIndex);

    // Nodes (nodes.cpp)

    bool GetNodePresent(zdxNode node) const { return GetNodeFlags(node).present; }
    bool GetNodeOrientationTracked(zdxNode node) const { return GetNodeFlags(node).orientationTracked; }
    bool GetNodeOrientationValid(zdxNode node) const { return GetNodeFlags(node).orientationValid; }
    bool GetNodePositionTracked(zdxNode node) const { return GetNodeFlags(node).positionTracked; }
    bool GetNodePositionValid(zdxNode node) const { return GetNodeFlags(node).positionValid; }
    zdxResult SetNodePositionTracked(zdxNode node, bool tracked);
    zdxPoseStatef GetNodePoseState(zdxStateSource source, int32_t frameIndex, zdxNode node, bool applyModifier) const;
    zdxPoseStatef GetEyePoseState(zdxStateSource source, int32_t frameIndex, zdxEye eye, bool applyModifier) const;
    zdxFrustumf GetNodeFrustum(zdxNode node) const;
    zdxPosef GetTrackerPose(int32_t tracker) const { return GetTrackerBlock(tracker).poseState.Pose; }
    zdxFrustumf GetTrackerFrustum(int32_t tracker) const { return GetTrackerBlock(tracker).frustum; }
    void SetHeadPoseModifier(const zdxQuaternionf* orientation, const zdxVector3f* position);
    void GetHeadPoseModifier(zdxQuaternionf* orientation, zdxVector3f* position) const;
    zdxResult SetHandNodePoseStateLatency(double seconds);
    double GetHandNodePoseStateLatency() const { return m_handPoseLatency; }
    double GetPredictedDisplayTime(int32_t frameIndex) const;

    // Layers (layer_registry.cpp)

    /// Writes `layerId` only on success; a failure leaves nothing behind.
    zdxResult SetupLayer(void* device, const zdxLayerDesc& desc, int32_t priority, int32_t* layerId);
    zdxResult SetupLayerDepth(void* device, zdxTextureFormat depthFormat, int32_t layerId);
    zdxResult DestroyLayer(int32_t layerId);
    zdxResult GetEyeFovLayerId(int32_t* layerId) const;
    zdxResult SetEyeFovPremultipliedAlphaMode(bool enabled) { return Set(m_eyeFovPremultipliedAlpha, enabled); }
    bool GetEyeFovPremultipliedAlphaMode() const { return m_eyeFovPremultipliedAlpha; }
    int32_t GetLayerTextureStageCount(int32_t layerId) const;
    zdxResult GetLayerTexture(int32_t layerId, int32_t stage, zdxEye eye, const LayerTextureOutputs& out) const;
    zdxResult GetLayerAndroidSurfaceObject(int32_t layerId, void** surface) const;
    zdxResult GetLayerOcclusionMesh(int32_t layerId, zdxEye eye, const zdxVector2f** vertices, int32_t* vertexCount,
                                    const int32_t** indices, int32_t* indexCount) const;
    void UpdatePassthroughLayerVisibility(std::span<const zdxLayerSubmit> submits) const;

    // Layer descriptions, and records in the layout of the engine's version (layer_descriptions.cpp)

    zdxResult ConvertLayerDescFromClient(const void* clientDesc, zdxLayerDesc& desc) const;
    zdxResult ConvertLayerDescToClient(const zdxLayerDesc& desc, void* clientDesc) const;
    zdxResult ConvertEyeLayerDescFromClient(const void* clientDesc, zdxLayerDesc& desc) const;
    zdxResult ConvertEyeLayerDescToClient(const zdxLayerDesc& desc, void* clientDesc) const;
    /// Refuses, as `function`, a submit that the runtime may not be handed.
    zdxResult ConvertLayerSubmitFromClient(const char* function, const void* clientSubmit,
                                           zdxLayerSubmit& submit) const;
    /// Refuses, as `function`, a description whose swapchains the runtime may not be asked for.
    zdxResult CheckLayerDesc(const char* function, const zdxLayerDesc& desc) const;
    static zdxLayerDesc CalculateLayerDesc(zdxShape shape, zdxLayout layout, zdxSizei textureSize, int32_t mipLevels,
                                           int32_t sampleCount, zdxTextureFormat format, zdxLayerFlags layerFlags);
    zdxLayerDesc CalculateEyeLayerDesc(const EyeLayerRequest& request) const;
    /// Leaves `rect` as it is when there is no mesh.
    zdxResult GetStencilMeshVisibleRect(zdxEye eye, bool symmetric, zdxRectf& rect) const;
    /// An unknown eye gives an empty rectangle.
    static zdxRecti CalculateEyePreviewRect(const zdxLayerDesc& desc, zdxEye eye, const zdxRecti& window);

    // Queued layers (layer_queue.cpp)

    /// Called again with the same slot until the id is written there. False, once, when the set-up failed.
    bool EnqueueSetupLayer(const zdxLayerDesc& desc, int32_t priority, int32_t* idSlot);
    bool EnqueueDestroyLayer(const int32_t* idSlot);
    /// Refuses, as `function`, a submit that the runtime may not be handed.
    zdxResult EnqueueSubmitLayer(const char* function, int32_t layerId, const QueuedSubmit& submit);
    /// Runs the commands that are due by the end of the frame that is being ended. Queued commands come due by the
    /// count of frames that the runtime took, and not by frame index, so that "two frames later" holds whatever
    /// indices the engine gives its frames.
    void HandleLayerCommands();
    /// Appends `submits` to `combined`, with the queued layers around them when the first one asks for that.
    void CombineLayerSubmits(std::span<const zdxLayerSubmit> submits, LayerSubmitList& combined);

    // The hidden eye layer of the oldest functions (legacy_eye_layer.cpp)

    bool DestroyEyeTexture();
    static bool SetEyeTexture() { return false; }
    /// False when the end of frame failed; a frame that was not begun is skipped.
    bool EndFrameOld(int32_t frameIndex);

protected:
    static constexpr zdxResult kUnsupported = zdxResult_Unsupported;
    static constexpr zdxResult kNotImplemented = zdxResult_NotImplemented;

    /// -1 stands for the current frame, which is 0 until a frame has been updated.
    int32_t ResolveFrameIndex(int32_t frameIndex) const;
    /// Starts a new frame in the slot: every member gets its default, and the settings are copied afresh. The frame's
    /// phase is the frame lives' to start.
    template <class StateType>
    void StartFrameState(FrameStateSlot::Writer<StateType>& frame, int32_t frameIndex) {
        const FrameSettings settings = GetFrameSettings();
        {
            const auto state = frame.Edit();
            state->Reset();
            state->m_settings = settings;
            state->m_frameIndex = frameIndex;
        }
        After_PrepareFrameState();
    }
    /// The number that the frame being ended will have once the runtime takes it.
    uint64_t NextEnd() const { return m_frameLives.Ends() + 1; }

    /// Whether the last update got data. No update reads a tracker without input focus, so a feature is active only in
    /// the spell of focus in which an update found it so.
    struct TrackingFeature {
        void Found(bool active, InputFocus::Spell spell) { activeIn = active ? spell : InputFocus::kNone; }
        bool IsActive(const InputFocus& focus) const { return focus.Lasts(activeIn); }

        /// Set by Initialize.
        bool supported = false;
        std::atomic<InputFocus::Spell> activeIn = InputFocus::kNone;
    };

    /// Drops every layer and what the queue knows of them, for when their swapchains cannot outlive a session.
    void ReleaseLayers();

    /// The phase of every frame in the ring, which every step of the frame loop asks and changes.
    FrameLives m_frameLives;
    /// Behind the layer mutex.
    Guarded<LayerRegistry> m_layers;
    MaxQueue m_events;
    PerfMetricsStore m_perfMetrics;
    std::atomic<zdxTrackingOrigin> m_trackingOrigin = zdxTrackingOrigin_Local;
    TrackingFeature m_handTracking;
    TrackingFeature m_faceTracking;
    TrackingFeature m_eyeTracking;
    TrackingFeature m_bodyTracking;
    /// Gained and lost with the session's states.
    InputFocus m_inputFocus;
    /// Read from the runtime at initialization, before any layer is set up.
    SwapchainLimits m_swapchainLimits;

private:
    static constexpr int32_t kNoLayer = -1;

    struct StencilMesh {
        std::vector<zdxVector2f> vertices;
        std::vector<uint16_t> indices;
    };

    static zdxResult Set(std::atomic<bool>& flag, bool value) {
        flag = value;
        return zdxResult_Success;
    }

    template <class T>
    static zdxResult Zero(T* out, zdxResult result) {
        if (out != nullptr) {
            *out = 0;
        }
        return result;
    }

    size_t SlotIndex(zdxStateSource source, int32_t frameIndex) const {
        return SlotOfResolved(source, ResolveFrameIndex(frameIndex));
    }
    /// For a frame index with -1 resolved already.
    static size_t SlotOfResolved(zdxStateSource source, int32_t frame) {
        return source == zdxStateSource_Latest ? kFrameRingSize : FrameLives::SlotOf(frame);
    }
    /// The state of a frame that nothing was tracked for. Made once and never changed, so it needs no lock.
    template <class StateType>
    static LockedPtr<const StateType> UntrackedState() {
        static const auto* const state = new StateType();
        return LockedPtr<const StateType>(*state);
    }

    NodeFlags GetNodeFlags(zdxNode node) const;
    TrackerBlock GetTrackerBlock(int32_t tracker) const;
    zdxPoseStatef GetHandPoseStateWithLatency(int32_t frameIndex, zdxHand hand, double latency) const;

    zdxResult SizeStencilMesh(zdxEye eye, zdxStencilType stencilType, bool symmetric, StencilMesh& mesh) const;
    zdxResult FillStencilMesh(zdxEye eye, zdxStencilType stencilType, bool symmetric, StencilMesh& mesh) const;
    Layer::OcclusionMesh BuildOcclusionMesh(zdxEye eye) const;
    zdxResult RegisterLayer(std::shared_ptr<Layer> layer, int32_t& layerId);

    void RunLayerCommand(LayerQueue& queue, const LayerCommand& command);
    int32_t RunQueuedSetup(const LayerCommand& command);
    std::optional<PendingLayerSubmit> MakePendingSubmit(const LayerCommand& command);

    EyeLayerRequest LegacyEyeLayerRequest() const;
    zdxLayerSubmit MakeLegacyEyeSubmit(int32_t layerId, const Layer& layer, int32_t frameIndex,
                                       const FrameSettings& settings) const;
    void UpdateLegacyEyeSubmit(LayerQueue& queue, int32_t frameIndex, const FrameSettings& settings);

    const zdxVersion m_clientVersion;

    /// The ring, then the latest state.
    std::array<FrameStateSlot, kFrameRingSize + 1> m_frameSlots;
    std::atomic<int32_t> m_currentFrameIndex = -1;
    Guarded<FrameSettings> m_frameSettings;

    std::atomic<bool> m_orientationTrackingEnabled = true;
    std::atomic<bool> m_positionTrackingEnabled = true;
    std::atomic<bool> m_ipdTrackingEnabled = true;
    std::atomic<bool> m_distortionWindowFlag0 = false;
    std::atomic<bool> m_distortionWindowFlag1 = false;
    std::atomic<bool> m_inhibitSystemUX = false;
    std::atomic<bool> m_eyeFovPremultipliedAlpha = true;
    std::atomic<double> m_handPoseLatency = 0;
    Guarded<zdxPosef> m_headPoseModifier{kIdentityPose};
    Guarded<std::weak_ptr<AspexMrManagerInterface>> m_passthroughManager;

    LegacySettings m_legacy;
    std::atomic<int32_t> m_legacyEyeLayerId = kNoLayer;

    /// The engine's, from the first layer that was set up; queued set-ups use it.
    std::atomic<void*> m_graphicsDevice = nullptr;
    /// Behind the command mutex.
    Guarded<LayerQueue> m_layerQueue;
    std::mutex m_compositionMutex;
};

/// The full horizontal and vertical angles of the smallest symmetric frustum around `frustum`.
zdxFrustumLegacyf ToLegacyFrustum(const zdxFrustumf& frustum);

/// Both eyes as one view: the left eye's height, and the wider of the two on each side.
zdxFovf CombineEyeFovs(const zdxFovf& left, const zdxFovf& right);

}  // namespace Yot::Util
