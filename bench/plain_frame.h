#pragma once

#include <array>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

#define PLAIN_FRAME_FUNCTIONS(X)            \
    X(xrPollEvent)                          \
    X(xrWaitFrame)                          \
    X(xrBeginFrame)                         \
    X(xrEndFrame)                           \
    X(xrLocateViews)                        \
    X(xrLocateSpace)                        \
    X(xrSyncActions)                        \
    X(xrGetActionStateBoolean)              \
    X(xrGetActionStateFloat)                \
    X(xrLocateHandJointsEXT)                \
    X(xrGetFaceExpressionWeightsZQ)         \
    X(xrGetEyeGazesZQ)                      \
    X(xrLocateBodyJointsZQ)                 \
    X(xrAcquireSwapchainImage)              \
    X(xrWaitSwapchainImage)                 \
    X(xrReleaseSwapchainImage)              \
    X(xrPerfSettingsSetPerformanceLevelEXT) \
    X(xrQueryPerformanceMetricsCounterCORVANE)

namespace Bench {

// The OpenXR calls of a Scene's full frame and nothing else: it locks nothing, converts nothing and keeps no answer.
// It borrows the handles of the live scene from the headset, so that both give the headset exactly the same work and
// can take turns from one frame to the next.
class PlainFrame {
public:
    PlainFrame();
    PlainFrame(const PlainFrame&) = delete;
    PlainFrame& operator=(const PlainFrame&) = delete;

    void Run();

private:
    void BorrowSpaces();
    void BorrowActions();
    void BorrowLayers();

    void PollEvent() const;
    void LocateViews(XrTime time);
    void LocateSpace(XrSpace space, XrTime time) const;
    void LocateHand(XrHandTrackerEXT tracker, XrTime time) const;
    void ReadFaceEyesAndBody(XrTime time) const;
    void Update(XrTime time);
    void Begin() const;
    void ReadControllers() const;
    void End(XrTime time) const;

    // As xrGetInstanceProcAddr gives them, which spares the loader's trampolines.
    struct {
#define X(name) PFN_##name name;
        PLAIN_FRAME_FUNCTIONS(X)
#undef X
    } m_xr{};

    XrInstance m_instance;
    XrSession m_session;
    XrSpace m_appSpace = XR_NULL_HANDLE;
    XrSpace m_viewSpace = XR_NULL_HANDLE;
    std::vector<XrSpace> m_controllerSpaces;

    XrActionSet m_actionSet;
    std::vector<XrActionStateGetInfo> m_buttons;
    std::vector<XrActionStateGetInfo> m_axes;

    std::vector<XrHandTrackerEXT> m_handTrackers;
    XrFaceTrackerZQ m_faceTracker;
    XrEyeTrackerZQ m_eyeTracker;
    XrBodyTrackerZQ m_bodyTracker;
    std::vector<XrPath> m_counters;

    std::vector<XrSwapchain> m_swapchains;
    std::array<XrCompositionLayerProjectionView, 2> m_views{};
    XrCompositionLayerProjection m_projection{};
    std::vector<XrCompositionLayerQuad> m_quads;
    std::vector<const XrCompositionLayerBaseHeader*> m_layers;
};

}  // namespace Bench
