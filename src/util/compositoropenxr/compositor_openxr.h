#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/base/live_handles.h"
#include "util/compositor/compositor.h"
#include "util/compositoropenxr/back_ends.h"
#include "util/compositoropenxr/frame/foveation.h"
#include "util/compositoropenxr/frame/openxr_state.h"
#include "util/compositoropenxr/input/action_set.h"
#include "util/compositoropenxr/input/controller_masks.h"
#include "util/compositoropenxr/runtime/calls.h"
#include "util/compositoropenxr/runtime/instance.h"
#include "util/compositoropenxr/system/color_spaces.h"
#include "util/compositoropenxr/system/perf_counters.h"
#include "util/compositoropenxr/tracking/tracker.h"

namespace Yot::Util {

class FrameLayers;
class Preconditions;

/// The flags of a node that was located.
NodeFlags ToNodeFlags(XrSpaceLocationFlags flags);

/// The compositor on OpenXR. It either owns the instance and the session, or works on the engine's ("external
/// objects"). A back end derives from it for each graphics API. Each group below names the file that defines it.
class CompositorOpenXR : public Compositor {
public:
    using OpenXRState = OpenXRFrameState;
    class Layer;

    /// The engine's own composition layers, by the layer id of the submits flagged as external. Entries may be null.
    using EngineLayers = std::span<const XrCompositionLayerBaseHeader* const>;

    // runtime/preinitialize.cpp

    static zdxResult PreInitialize(void* activity, zdxApiType apiType, zdxPreinitializeFlags flags);
    static zdxResult GetDisplayAdapterId(void** luid);
    static zdxSystemHeadset GetSystemHeadsetType();

    // runtime/audio_devices.cpp

    zdxResult GetAudioOutId(void** guid) const;
    zdxResult GetAudioInId(void** guid) const;
    zdxResult GetAudioOutDeviceId(void** text) const;
    zdxResult GetAudioInDeviceId(void** text) const;

    // runtime/initialize.cpp

    /// Makes and initializes the back end for the graphics API; `compositor` is set only on success.
    static zdxResult Create(const StartupArguments& arguments, std::unique_ptr<CompositorOpenXR>& compositor);
    ~CompositorOpenXR() override;

    zdxResult Initialize() override;
    std::shared_ptr<State> CreateState() const override { return std::make_shared<OpenXRState>(); }
    zdxApiType GetApiType() const override { return m_apiType; }
    void* GetNativeSDKPointer() override { return &m_xrSession; }
    zdxResult GetNativeOpenXRHandles(uint64_t* instance, uint64_t* session) const override;
    EyeFovs GetEyeFovs() const override;
    zdxSizei GetRecommendedEyeTextureSize(const zdxFovf& fov, float pixelScale) const override;

    XrInstance GetXrInstance() const { return m_xrInstance; }
    XrSession GetXrSession() const { return m_xrSession; }

    // runtime/session.cpp

    zdxResult CreateXrSession();
    /// Also releases every layer, as swapchains cannot outlive their session.
    void DestroyXrSession();
    zdxResult Before_SetupLayer(void* device) override;
    zdxResult After_DestroyLayer() override;

    // runtime/events.cpp

    void HandleOpenXREvents(const XrEventDataBuffer& event);

    // frame/frame_loop.cpp. The engine's session and records are given with external objects, and null otherwise.
    // A step that the library sits out, as it knows of no running session, then still goes to the runtime.

    zdxResult WaitToBeginFrame(int32_t frameIndex) override;
    zdxResult BeginFrame(int32_t frameIndex, bool windowless, void* frameArgument) override;
    zdxResult EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool windowless,
                       void* frameArgument) override;
    bool HoldsBegunFrame(int32_t frameIndex) const override;
    // The engine-OpenXR mode's wait comes in two steps, and the engine's call of the runtime between them holds nothing
    // of the compositor's: it may wait for another thread's begin. The first answers what names the frame for the
    // second, or 0 when the frame is not tracked.
    uint64_t PrepareEngineFrameWait(int32_t frameIndex);
    void FinishEngineFrameWait(int32_t frameIndex, uint64_t life, XrResult result,
                               const XrFrameState& engineFrameState);
    XrResult BeginFrame_Internal(int32_t frameIndex, XrSession inSession, const XrFrameBeginInfo* inFrameBeginInfo);
    XrResult EndFrame_Internal(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, XrSession inSession,
                               const XrFrameEndInfo* inFrameEndInfo, EngineLayers engineLayers);

    // frame/update.cpp

    zdxResult Update(zdxStateSource source, int32_t frameIndex, double time) override;

    // frame/foveation.cpp

    zdxResult GetTiledMultiResSupported(zdxBool* supported) const override;
    zdxResult GetTiledMultiResLevel(zdxTiledMultiResLevel* level) const override;
    zdxResult SetTiledMultiResLevel(zdxTiledMultiResLevel level) override;
    zdxResult GetTiledMultiResDynamic(zdxBool* dynamic) const override;
    zdxResult SetTiledMultiResDynamic(zdxBool dynamic) override;
    zdxResult GetFoveationEyeTrackedSupported(zdxBool* supported) const override;
    zdxResult SetFoveationEyeTracked(zdxBool enabled) override;
    zdxResult GetFoveationEyeTracked(zdxBool* enabled) const override;
    zdxResult GetFoveationEyeTrackedCenter(float* center) const override;

    // frame/stencil.cpp

    zdxResult GetViewportStencil(zdxEye eye, zdxStencilType stencilType, bool symmetric, zdxVector2f* vertices,
                                 int32_t* vertexCount, uint16_t* indices, int32_t* indexCount) const override;

    // tracking/spaces.cpp

    zdxTrackingOrigin GetTrackingOriginType() const override { return m_trackingOrigin; }
    zdxResult SetTrackingOriginType(zdxTrackingOrigin origin) override;
    zdxResult GetLocalTrackingSpaceRecenterCount(int32_t* count) const override;
    zdxResult GetTrackingTransformRelativePose(zdxPosef* pose, zdxTrackingOrigin origin) const override;
    zdxResult LocateSpace(zdxPosef* pose, const uint64_t* space, zdxTrackingOrigin origin) const override;
    zdxResult LocateSpace2(zdxSpaceLocationf* location, const uint64_t* space, zdxTrackingOrigin origin) const override;
    zdxResult GetNodePoseStateImmediate(zdxNode node, zdxPoseStatef* poseState) override;
    zdxResult GetNodePoseStateAtTime(double seconds, zdxNode node, zdxPoseStatef* poseState) override;
    double GetTimeInSeconds() const override;

    XrSpace GetAppSpace() const { return m_xrAppSpace; }
    /// The current frame's; none while the session does not run. It never waits for the frame loop.
    std::optional<XrTime> GetPredictedDisplayXrTime() const;

    // input/

    const ActionSet& GetActionSet() const { return m_actionSet; }
    zdxControllerState4 GetControllerState4(zdxController controllerMask) override;
    zdxControllerState5 GetControllerState5(zdxController controllerMask) override;
    zdxController GetActiveController() const override { return m_controllers.Active(m_inputFocus); }
    zdxController GetConnectedControllers() const override { return m_controllers.Connected(m_inputFocus); }
    zdxResult GetCurrentInteractionProfile(zdxHand hand, zdxInteractionProfile* interactionProfile) override;
    zdxResult SetControllerVibration(zdxController controllerMask, float frequency, float amplitude) override;
    zdxResult SetControllerLocalizedVibration(zdxController controllerMask, zdxHapticsLocation locations,
                                              float frequency, float amplitude) override;
    zdxResult SetControllerHapticsAmplitudeEnvelope(zdxController controllerMask,
                                                    const zdxHapticsAmplitudeEnvelopeVibration& vibration) override;
    zdxResult SetControllerHapticsPcm(zdxController controllerMask, const zdxHapticsPcmVibration& vibration) override;
    zdxResult GetControllerSampleRateHz(zdxController controllerMask, float* sampleRateHz) override;
    zdxResult GetControllerHapticsDesc(zdxController controllerMask, zdxHapticsDesc* desc) override;
    zdxResult GetControllerHapticsState(zdxController controllerMask, zdxHapticsState* state) override;
    zdxResult SetControllerHaptics(zdxController controllerMask, const zdxHapticsBuffer& buffer) override;

    // tracking/: hands, body, face and eyes

    zdxResult GetHandState(zdxStateSource source, int32_t frameIndex, zdxHand hand,
                           zdxHandState* handState) const override;
    zdxResult GetSkeleton2(zdxSkeletonType skeletonType, zdxSkeleton2* skeleton) override;
    zdxResult GetMesh(zdxMeshType meshType, zdxMesh* mesh) override;
    zdxResult StartFaceTracking() override;
    zdxResult StartEyeTracking() override;
    zdxResult StartBodyTracking() override;
    zdxResult StopFaceTracking() override;
    zdxResult StopEyeTracking() override;
    zdxResult StopBodyTracking() override;
    zdxResult GetFaceState(zdxStateSource source, int32_t frameIndex, zdxFaceState* state) const override;
    zdxResult GetEyeGazesState(zdxStateSource source, int32_t frameIndex, zdxEyeGazesState* state) const override;
    zdxResult GetBodyState(zdxStateSource source, int32_t frameIndex, zdxBodyState* state) const override;

    // system/

    float GetSystemDisplayFrequency() const override;
    zdxResult GetSystemDisplayAvailableFrequencies(float* frequencies, int32_t* count) const override;
    zdxResult SetSystemDisplayFrequency(float frequency) override;
    const char* GetSystemProductName() const override;
    zdxResult SetClientColorDesc(zdxColorSpace colorSpace) override;
    zdxResult GetHmdColorDesc(zdxColorSpace* colorSpace) const override;
    zdxResult SetSuggestedCpuPerformanceLevel(zdxPerformanceLevel level) override;
    zdxPerformanceLevel GetSuggestedCpuPerformanceLevel() const override { return m_suggestedCpuLevel; }
    zdxResult SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel level) override;
    zdxPerformanceLevel GetSuggestedGpuPerformanceLevel() const override { return m_suggestedGpuLevel; }
    bool IsPerfMetricsSupported(zdxPerfMetrics metric) const override;
    void UpdatePerfMetrics() override;
    bool GetBoundaryConfigured() const override;
    zdxResult GetBoundaryGeometry(zdxBoundaryType type, zdxVector3f* points, int32_t* pointsCount) const override;
    zdxResult GetBoundaryDimensions(zdxBoundaryType type, zdxVector3f* dimensions) const override;

    // spatial/

    zdxResult CreateSpatialAnchor(const zdxSpatialAnchorCreateInfo* info, uint64_t* requestId) override;
    zdxResult DestroySpace(uint64_t* space) override;
    zdxResult SetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool enable,
                                      double timeoutSeconds, uint64_t* requestId) override;
    zdxResult GetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool* enabled,
                                      zdxBool* changePending) override;
    zdxResult EnumerateSpaceSupportedComponents(const uint64_t* space, uint32_t capacity, uint32_t* count,
                                                zdxSpaceComponentType* components) override;
    zdxResult QuerySpaces(const zdxSpaceQueryInfo* info, uint64_t* requestId) override;
    zdxResult RetrieveSpaceQueryResults(const uint64_t* requestId, uint32_t capacity, uint32_t* count,
                                        zdxSpaceQueryResult* results) override;
    zdxResult SaveSpace(const uint64_t* space, zdxSpaceStorageLocation location, zdxSpaceStoragePersistenceMode mode,
                        uint64_t* requestId) override;
    zdxResult EraseSpace(const uint64_t* space, zdxSpaceStorageLocation location, uint64_t* requestId) override;
    zdxResult SaveSpaceList(const uint64_t* spaces, uint32_t count, zdxSpaceStorageLocation location,
                            uint64_t* requestId) override;
    zdxResult ShareSpaces(const uint64_t* spaces, uint32_t spaceCount, const uint64_t* users, uint32_t userCount,
                          uint64_t* requestId) override;
    zdxResult CreateSpaceUser(const uint64_t* userId, uint64_t* spaceUser) override;
    zdxResult GetSpaceUserId(const uint64_t* spaceUser, uint64_t* userId) override;
    zdxResult DestroySpaceUser(const uint64_t* spaceUser) override;
    zdxResult GetSpaceContainer(const uint64_t* space, zdxSpaceContainer* container) override;
    zdxResult GetSpaceBoundingBox2D(const uint64_t* space, zdxRectf* box) override;
    zdxResult GetSpaceBoundingBox3D(const uint64_t* space, zdxRect3Df* box) override;
    zdxResult GetSpaceSemanticLabels(const uint64_t* space, zdxSemanticLabels* labels) override;
    zdxResult GetSpaceRoomLayout(const uint64_t* space, zdxRoomLayout* roomLayout) override;
    zdxResult GetSpaceBoundary2D(const uint64_t* space, zdxBoundary2D* boundary) override;

    // keyboard/

    zdxResult StartKeyboardTracking(uint64_t keyboardId) override;
    zdxResult StopKeyboardTracking() override;
    zdxResult GetKeyboardState(zdxStateSource source, int32_t frameIndex, zdxKeyboardState* state) override;
    zdxResult GetSystemKeyboardDescription(uint32_t queryFlags, zdxKeyboardDescription* description) override;
    zdxResult GetRenderModelPaths(uint32_t index, char* path) override;
    zdxResult GetRenderModelProperties(const char* path, zdxRenderModelFlags flags,
                                       zdxRenderModelProperties* properties) override;
    zdxResult LoadRenderModel(uint64_t modelKey, uint32_t capacity, uint32_t* count, uint8_t* buffer) override;
    zdxResult CreateVirtualKeyboard(const void* createInfo) override;
    zdxResult DestroyVirtualKeyboard() override;
    zdxResult SendVirtualKeyboardInput(const zdxVirtualKeyboardInputInfo* info, zdxPosef* interactorRootPose) override;
    zdxResult ChangeVirtualKeyboardTextContext(const char* textContext) override;
    zdxResult CreateVirtualKeyboardSpace(const zdxVirtualKeyboardSpaceCreateInfo* info, uint64_t* space) override;
    zdxResult SuggestVirtualKeyboardLocation(const zdxVirtualKeyboardLocationInfo* info) override;
    zdxResult GetVirtualKeyboardScale(float* scale) override;
    zdxResult GetVirtualKeyboardSound(zdxVirtualKeyboardSound* sound) override;
    zdxResult GetVirtualKeyboardSwipeTrailState(zdxVirtualKeyboardSwipeTrailState* state) override;
    zdxResult GetVirtualKeyboardModelAnimationStates(zdxVirtualKeyboardModelAnimationStates* states) override;
    zdxResult GetVirtualKeyboardDirtyTextures(zdxVirtualKeyboardTextureIds* ids) override;
    zdxResult GetVirtualKeyboardTextureData(uint64_t textureId, zdxVirtualKeyboardTextureData* data) override;
    zdxResult SetVirtualKeyboardModelVisibility(const zdxVirtualKeyboardModelVisibility* visibility) override;

    // engine_mode/external_objects.cpp

    /// A change unbinds the dispatch table.
    static void SetExternalXrGetInstanceProcAddr(PFN_xrGetInstanceProcAddr resolver);
    /// Forgets the session, and binds the core entries so that the hooks can pass calls on without a compositor.
    static void SetExternalXrInstance(XrInstance instance);
    static void SetExternalXrSession(XrSession session);

    bool UsesExternalXrObjects() const { return m_useExternalXrObjects; }
    /// For when the engine has destroyed its objects unreported: the teardown that follows calls no runtime.
    void AbandonXrObjects() const;
    void OnExternalSessionCreate();
    void OnExternalSessionDestroy();
    void OnExternalSessionStateChange(XrSessionState newState);
    void SetExternalXrAppSpace(XrSpace appSpace);

    // engine_mode/engine_actions.cpp and engine_layers.cpp: the engine's calls, with the library's share added

    XrResult SuggestEngineBindings(XrInstance instance,
                                   const XrInteractionProfileSuggestedBinding* suggestedBindings) const;
    XrResult AttachEngineActionSets(XrSession session, const XrSessionActionSetsAttachInfo& attachInfo);
    XrResult SyncEngineActions(XrSession session, const XrActionsSyncInfo& syncInfo) const;
    XrResult EndEngineFrame(int32_t frameIndex, XrSession session, const XrFrameEndInfo& frameEndInfo);

    // Answered from what initialization and the session's events left

    float GetUserIPD() const override { return m_userIpd; }
    const char* GetNativeSDKVersion() const override { return m_sdkVersion.c_str(); }
    bool GetUserPresent() const override { return m_isSessionVisible; }
    bool GetAppHasVrFocus() const override { return m_isSessionVisible; }
    bool GetAppHasInputFocus() const override { return m_inputFocus.Has(); }
    bool GetAppShouldQuit() const override { return m_shouldQuit; }
    bool GetTrackingPositionSupported() const override { return m_capabilities.positionTracking; }
    bool GetTrackingOrientationSupported() const override { return m_capabilities.orientationTracking; }
    bool IsPassthroughSupported() const override { return m_capabilities.passthrough; }
    uint32_t GetPassthroughCapabilityFlags() const override { return m_capabilities.passthroughFlags; }

    // Older names of the performance levels

    int32_t GetSystemCpuLevel() const override { return GetSuggestedCpuPerformanceLevel(); }
    zdxResult SetSystemCpuLevel(int32_t level) override { return SetSuggestedCpuPerformanceLevel(level); }
    int32_t GetSystemGpuLevel() const override { return GetSuggestedGpuPerformanceLevel(); }
    zdxResult SetSystemGpuLevel(int32_t level) override { return SetSuggestedGpuPerformanceLevel(level); }

    // What OpenXR has no counterpart for gets a fixed answer

    float GetAdaptiveGpuPerformanceScale() const override { return 1; }
    float GetAppCpuStartToGpuEndTime() const override { return 0; }
    zdxSizei GetRecommendedMotionVectorTextureSize(const zdxFovf&, float) const override { return {}; }
    zdxResult SetupMirrorTexture(void*, int32_t, int32_t, zdxTextureFormat, void**) override { return kUnsupported; }
    zdxResult DestroyMirrorTexture() override { return kUnsupported; }
    zdxResult SetupDistortionWindow() override { return zdxResult_Success; }
    zdxResult DestroyDistortionWindow() override { return zdxResult_Success; }
    zdxResult RecenterTrackingOrigin(uint32_t) override { return kUnsupported; }
    zdxPosef GetTrackingCalibratedOrigin() const override { return kIdentityPose; }
    zdxResult SetTrackingCalibratedOrigin() override { return kUnsupported; }
    zdxResult GetTrackingTransformRawPose(zdxPosef*) const override { return kUnsupported; }
    bool GetHeadphonesPresent() const override { return false; }
    bool GetCapsFlag6() const override { return false; }
    bool SetCapsFlag6(bool) override { return false; }
    bool GetCapsFlag7() const override { return false; }
    bool SetCapsFlag7(bool) override { return false; }
    zdxResult SetUserIPD(float) override { return kUnsupported; }
    float GetUserEyeHeight() const override { return 1.675f; }
    zdxResult SetUserEyeHeight(float) override { return kUnsupported; }
    zdxVector2f GetUserNeckEyeDistance() const override { return {0.0805f, 0.075f}; }
    zdxResult SetUserNeckEyeDistance(zdxVector2f) override { return kUnsupported; }
    int32_t GetSystemRegion() const override { return 0; }
    const char* GetAppLatencyTimingsString() const override { return nullptr; }
    zdxAppLatencyTimings GetAppLatencyTimings() const override { return {}; }
    bool GetStatusFlag0() const override { return false; }
    bool GetHmdPresent() const override { return true; }
    bool GetSystemPowerSavingMode() const override { return false; }
    bool GetAppShouldRecenter() const override { return false; }
    bool GetAppShouldRecreateDistortionWindow() const override { return false; }
    bool GetAppHasSystemOverlayPresent() const override { return false; }
    float GetFloatProperty5() const override { return 0; }
    float GetFloatProperty6() const override { return 0; }
    float GetFloatProperty9() const override { return 0; }
    float GetFloatProperty10() const override { return 0; }
    bool SetFloatProperty10(float) override { return false; }
    int32_t GetBatteryStatus() const override { return zdxBatteryStatus_Unknown; }
    bool GetSystemHmd3DofModeEnabled() const override { return true; }
    zdxVector2f GetEyePixelsPerTanAngleAtCenter(zdxEye) const override { return {}; }
    zdxVector3f GetHmdToEyeOffset(zdxEye) const override { return {}; }
    zdxResult SetAppEngineInfo(const std::string&, const std::string&, bool) override { return kUnsupported; }
    void ReservedA() override {}
    zdxResult SetAppCPUPriority(bool) override { return kUnsupported; }
    bool GetAppCPUPriority() const override { return true; }
    zdxResult GetDominantHand(zdxHand*) const override { return kUnsupported; }
    zdxResult SetupDisplayObjects(void*, void*, void*) override { return kUnsupported; }
    bool GetSystemMultiViewSupported() const override { return true; }
    bool GetEyeTextureArraySupported() const override { return true; }
    void After_PrepareFrameState() override {}
    zdxResult SetLocalDimming(bool) override { return zdxResult_WrongState; }
    zdxResult SetKeyboardOverlayUV(zdxVector2f) override { return kUnsupported; }
    zdxResult SetKeyboardOverlayPose(const zdxPosef&) override { return kUnsupported; }
    zdxResult GetSpaceUuid(const uint64_t*, zdxUuid*) override { return zdxResult_WrongState; }
    zdxResult RequestSceneCapture(const void*, uint64_t*) override { return zdxResult_WrongState; }

protected:
    explicit CompositorOpenXR(const StartupArguments& arguments);

    // What a back end adds

    virtual std::vector<const char*> GetRequiredGraphicsExtensions() const = 0;
    /// OpenXR's graphics binding record, which lives as long as the back end; null while there is no device.
    virtual const void* GetGraphicsBinding() = 0;
    virtual zdxResult Before_XrCreateSession() { return zdxResult_Success; }
    virtual zdxResult SetGraphicsDevice(void* /*device*/) { return zdxResult_Success; }

    // Set by Initialize, before any other thread can call.
    XrInstance m_xrInstance = XR_NULL_HANDLE;
    XrSystemId m_xrSystemId = XR_NULL_SYSTEM_ID;

private:
    using FrameWriter = FrameStateSlot::Writer<OpenXRState>;

    static constexpr XrViewConfigurationType kViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;

    /// What the system supports, beside the tracking features of the base class.
    struct Capabilities {
        bool orientationTracking = false;
        bool positionTracking = false;
        bool eyeTrackedFoveation = false;
        bool passthrough = false;
        uint32_t passthroughFlags = 0;
        bool keyboardTracking = false;
        bool renderModelLoading = false;
    };

    // runtime/initialize.cpp

    bool CreateXrInstance();
    void ReadSystemProperties();
    bool ReadViewConfiguration();

    const zdxApiType m_apiType;
    const bool m_useExternalXrObjects;
    const std::string m_sdkVersion = ToXrVersionString(kOpenXrVersion);
    OwnedInstance m_ownedInstance;
    Capabilities m_capabilities;
    std::vector<XrViewConfigurationView> m_views;

    // runtime/session.cpp

    /// Null on failure.
    XrSpace CreateReferenceSpace(XrReferenceSpaceType type,
                                 XrCallText callText = {"xrCreateReferenceSpace(m_xrSession, &spaceCreateInfo, "
                                                        "&outSpace)",
                                                        &LogXrCallError}) const;
    static void DestroyReferenceSpace(XrSpace refSpace,
                                      XrCallText callText = {"xrDestroySpace(refSpace)", &LogXrCallError});
    /// An engine may destroy its session without reporting it stopped.
    bool IsSessionRunning() const { return m_isSessionRunning && m_xrSession != XR_NULL_HANDLE; }

    /// Keeps two first layer set-ups from making a session each.
    std::mutex m_sessionMutex;
    std::atomic<XrSession> m_xrSession = XR_NULL_HANDLE;
    std::atomic<XrSpace> m_xrAppSpace = XR_NULL_HANDLE;
    std::atomic<XrSpace> m_xrViewSpace = XR_NULL_HANDLE;
    std::atomic<XrSpace> m_xrLocalSpace = XR_NULL_HANDLE;
    std::atomic<XrSpace> m_xrStageSpace = XR_NULL_HANDLE;
    std::atomic<XrSpace> m_xrHandSpace[kHandCount]{};

    // runtime/events.cpp

    void PollXrEvents();
    void HandleSessionStateChanged(XrEventDataSessionStateChanged event);
    /// Sets the session flags and, for the library's own session, begins or ends it.
    void EnterSessionState(XrSessionState state);
    /// Claims the slot for a wait of the frame (resolved), and decides in the same step whether the frame reaches the
    /// runtime: not while the session does not run, nor while a stop waits for the frames in flight, or the session
    /// would never get to stop.
    FrameLives::WaitClaim ClaimForWait(int32_t frame, bool engine);
    /// (frame/frame_loop.cpp) Keeps what the wait gave in the frame state, with the eye views at its display time.
    void RecordWaitedFrame(FrameWriter& frame, const XrFrameState& frameState);
    /// From a begin of a frame that a stop held back: the engine has moved on, so the stop need wait no longer.
    void CompleteDeferredStop();
    /// Ends the frame that the runtime holds begun, if any, with no layers, so that no frame that the runtime began
    /// is left open when the session ends. Only where no begin or end can run beside it.
    void CloseRuntimeFrame();
    void LogSessionFlags() const;

    /// Held while events are polled and handled, and for the member after it. It comes after a frame slot's writer
    /// lock, the command mutex and the session mutex, and before the composition mutex.
    std::mutex m_pollMutex;
    /// A STOPPING that waits for the frames in flight (FrameLives::StopMustWait).
    std::optional<XrEventDataSessionStateChanged> m_deferredStop;
    /// OpenXR has the application synchronize its calls of xrWaitFrame with each other, and those of xrBeginFrame with
    /// those of xrEndFrame. In the library's own mode, whatever threads the engine uses: the first is held around the
    /// runtime's wait, which holds nothing that a begin needs, as the runtime holds the wait until the frame before
    /// is begun; the second for the whole of a begin and of an end. A thread holds at most one of them.
    std::mutex m_waitMutex;
    std::mutex m_beginEndMutex;

    std::atomic<XrSessionState> m_sessionState = XR_SESSION_STATE_UNKNOWN;
    std::atomic<bool> m_isSessionRunning = false;
    std::atomic<bool> m_isSessionVisible = false;
    std::atomic<bool> m_shouldQuit = false;
    std::atomic<int32_t> m_recenterCount = 0;

    // frame/

    /// Who makes a frame step: the engine's own OpenXR calls reach the runtime as they are, while the library's own
    /// mode keeps the order that the runtime counts. The older calls leave a frame that was never waited for alone.
    enum class FrameCaller { Engine, Current, Older };
    /// Holds the begin-end mutex for a step of the library's own mode, and nothing for one of the engine's.
    [[nodiscard]] std::unique_lock<std::mutex> OrderBeginsAndEnds(FrameCaller caller);
    FrameStepAnswer WaitStep(int32_t frameIndex);
    FrameStepAnswer BeginFrameStep(int32_t frameIndex, FrameCaller caller, XrSession inSession,
                                   const XrFrameBeginInfo* inFrameBeginInfo);
    FrameStepAnswer EndFrameStep(int32_t frameIndex, FrameCaller caller, std::span<const zdxLayerSubmit> submits,
                                 XrSession inSession, const XrFrameEndInfo* inFrameEndInfo, EngineLayers engineLayers,
                                 bool* taken = nullptr);
    /// Held by a begin while it acquires its layers' images and by an end while it cycles them, each of which may wait
    /// for the runtime, and taken by nothing else. The begin-end mutex orders them already in the library's own mode;
    /// in the engine-OpenXR mode this keeps a begin and an end on threads that the engine does not order apart.
    std::mutex m_layerImagesMutex;
    void AcquireLayerImages();
    /// `taken` tells whether the runtime took the frame, whatever the answer.
    XrResult SubmitFrame(std::span<const zdxLayerSubmit> submits, EngineLayers engineLayers, const OpenXRState& state,
                         XrTime displayTime, bool& taken);
    /// Brings the images of the submitted layers to the stages that the engine rendered; may wait for the runtime.
    void CycleLayerImages(std::span<const zdxLayerSubmit> submits);
    void CollectFrameLayers(std::span<const zdxLayerSubmit> submits, EngineLayers engineLayers,
                            const OpenXRState& state, FrameLayers& layers);
    bool CalculateLayer(const std::shared_ptr<Compositor::Layer>& registered, const zdxLayerSubmit& submit,
                        const OpenXRState& state, size_t layerIndex, FrameLayers& layers);
    void UpdateEyes(XrTime displayTime, OpenXRState& state) const;
    zdxResult ChangeFoveation(Foveation& foveation, const Foveation::Settings& settings);
    zdxResult CreateFoveationProfile(Foveation& foveation, const Foveation::Settings& settings) const;
    zdxResult UpdateFoveationProfile(const Foveation& foveation);

    const XrEnvironmentBlendMode m_environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    std::atomic<float> m_userIpd = 0.064f;
    /// Its mutex comes before the layer mutex.
    Guarded<Foveation> m_foveation;

    // tracking/spaces.cpp

    /// The session's reference space behind a tracking origin; none for an unknown origin.
    std::optional<XrSpace> GetOriginSpace(zdxTrackingOrigin origin) const;
    /// A failure leaves the records blank.
    XrResult LocateEyeViewsInternal(XrTime displayTime, XrViewState& outViewState, EyeViews& outViews) const;
    /// Gives the pose and the velocities that are valid, and moves a hand's aim pose to where engines expect the
    /// controller. Leaves `node` as it is on failure.
    XrResult LocateNode(XrSpace space, XrTime xrTime, NodeBlock& node, XrCallText callText) const;
    zdxResult LocateSpaceInAppSpace(double seconds, XrSpace space, zdxPoseStatef* poseState) const;

    // input/

    using ControllerMapping = void (*)(const ActionSet& actions, XrSession session, zdxControllerState5& state);

    zdxResult CreateXrActions();
    void DestroyXrActions();
    /// Makes m_xrHandSpace and, for the library's own session, attaches the action set.
    void AttachXrActions();
    /// Until they are, the runtime refuses every use of the actions.
    bool AreActionsAttached() const;
    void SyncXrActions() const;
    void UpdateControllerPoses(XrTime displayTime, OpenXRState& state);
    zdxControllerState5 ReadControllerState(ControllerMapping map);
    /// Plays on every selected output that exists, and fails if one does not. `offered`: the runtime knows this kind of
    /// vibration.
    zdxResult ApplyHaptics(zdxController controllerMask, zdxHapticsLocation locations, bool offered,
                           const XrHapticBaseHeader* vibration) const;

    ActionSet m_actionSet;
    ControllerMasks m_controllers;

    // tracking/: hands, body, face and eyes

    void CreateXrHandTracking();
    void DestroyXrHandTracking();
    void UpdateHandTracking(XrTime displayTime, OpenXRState& state);
    void UpdateFaceTracking(XrTime displayTime, OpenXRState& state);
    void UpdateEyeTracking(XrTime displayTime, OpenXRState& state);
    void UpdateBodyTracking(XrTime displayTime, OpenXRState& state);
    template <class Record>
    zdxResult CopyTrackedRecord(const TrackingFeature& feature, Record FrameState::*record, zdxStateSource source,
                                int32_t frameIndex, Record* out) const;

    /// Nothing else is locked while one of these is in use.
    Tracker<XrHandTrackerEXT> m_xrHandTrackers[kHandCount];
    Tracker<XrFaceTrackerZQ> m_xrFaceTracker;
    Tracker<XrEyeTrackerZQ> m_xrEyeTracker;
    Tracker<XrBodyTrackerZQ> m_xrBodyTracker;

    // system/

    void ApplyRequestedColorSpace();
    void ApplyPerformanceLevels();
    zdxResult InitializePerfMetricsUpdateMask();
    void EnablePerfMetrics();
    Preconditions CheckBoundaryAccess(const char* operation) const;

    /// Its mutex comes after a frame slot's writer lock.
    Guarded<ColorSpaces> m_colorSpaces;
    std::atomic<zdxPerformanceLevel> m_suggestedCpuLevel = zdxPerformanceLevel_SustainedHigh;
    std::atomic<zdxPerformanceLevel> m_suggestedGpuLevel = zdxPerformanceLevel_SustainedHigh;
    PerfCounters m_perfCounters;

    // keyboard/

    bool CanTrackKeyboard() const;
    void UpdateKeyboardTracking(XrTime displayTime, OpenXRState& state);
    void ReadRenderModelPaths();
    /// Of the tracked keyboard's space and the virtual keyboard, those that exist.
    void DestroyKeyboards();

    /// The runtime tracks the physical keyboard for as long as it has a space.
    Tracker<XrSpace> m_xrKeyboardSpace;
    Tracker<XrVirtualKeyboardCORVANE> m_virtualKeyboard;
    /// Those of the latest session.
    Guarded<std::vector<XrRenderModelPathInfoZQ>> m_renderModelPaths;

    // spatial/

    /// The spaces that the engine was handed: anchors, the results of queries and the virtual keyboard's. They and
    /// the space users end with the session.
    LiveHandles m_engineSpaces;
    LiveHandles m_spaceUsers;
    /// The requests of space queries whose results were not yet taken in full.
    LiveHandles m_spaceQueries{true};

    // keyboard/

    /// What the runtime named in this session, which the engine may hand back: the ids of the keyboards that
    /// descriptions gave, the models' keys, the virtual keyboard's sound types (from its events) and the textures that
    /// it reported dirty. They end with the session, the textures with the keyboard.
    LiveHandles m_keyboardIds{true};
    /// The query flags of the engine's last description, for the library's own. Until the engine has described one,
    /// the keyboards of this system: a query must name where to look.
    std::atomic<uint32_t> m_keyboardQueryFlags = XR_KEYBOARD_TRACKING_QUERY_LOCAL_BIT_ZQ;
    LiveHandles m_modelKeys;
    LiveHandles m_keyboardSounds{true};
    LiveHandles m_keyboardTextures{true};
    /// Whether the runtime gave `modelKey`; if not yet, asks it for the keys of every listed model first.
    bool IsModelKey(uint64_t modelKey);
    /// The runtime's properties of a listed model, asked in these formats; its key is then one that the runtime gave.
    bool ReadModelProperties(XrPath modelPath, XrRenderModelFlagsZQ formats, XrRenderModelPropertiesZQ& props);

    // engine_mode/

    zdxTrackingOrigin MatchTrackingOrigin(XrSpace appSpace) const;

    /// The session that the library's action set was attached to.
    std::atomic<XrSession> m_sessionWithActionSet = XR_NULL_HANDLE;
};

}  // namespace Yot::Util
