// The three trackers that the engine starts and stops itself. A read that gives nothing leaves its record as it is.
#include <array>

#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

static_assert(XR_FACE_EXPRESSION_COUNT_ZQ == zdxFace_ExpressionCount);
static_assert(XR_FACE_CONFIDENCE_COUNT_ZQ == zdxFace_ConfidenceCount);
static_assert(XR_BODY_JOINT_COUNT_ZQ == zdxBody_JointCount);

zdxResult SuccessOr(zdxResult failure, XrResult result) {
    return XR_SUCCEEDED(result) ? zdxResult_Success : failure;
}

bool MeansUnsupported(XrResult result) {
    return result == XR_ERROR_API_VERSION_UNSUPPORTED || result == XR_ERROR_FUNCTION_UNSUPPORTED ||
           result == XR_ERROR_FEATURE_UNSUPPORTED || result == XR_ERROR_REFERENCE_SPACE_UNSUPPORTED;
}

/// True when the runtime sees the face.
bool ReadFace(XrFaceTrackerZQ faceTracker, XrTime time, zdxFaceState& state) {
    if (faceTracker == XR_NULL_HANDLE) {
        return false;
    }
    zdxFaceState face{};
    const XrFaceExpressionInfoZQ expressionInfo{.time = time};
    XrFaceExpressionWeightsZQ expressionWeights{.weightCount = XR_FACE_EXPRESSION_COUNT_ZQ,
                                                .weights = face.ExpressionWeights,
                                                .confidenceCount = XR_FACE_CONFIDENCE_COUNT_ZQ,
                                                .confidences = face.ExpressionWeightConfidences};
    if (XR_FAILED(CHECK_XR_AS("xrGetFaceExpressionWeightsZQ(m_xrFaceTracker, &expressionInfo, &expressionWeights)",
                              xrGetFaceExpressionWeightsZQ(faceTracker, &expressionInfo, &expressionWeights)))) {
        return false;
    }
    face.IsValid = expressionWeights.status.isValid == XR_TRUE;
    face.IsEyeFollowingBlendshapesValid = expressionWeights.status.isEyeFollowingBlendshapesValid == XR_TRUE;
    face.Time = ToSeconds(expressionWeights.time);
    state = face;
    return expressionWeights.status.isValid != XR_FALSE;
}

bool ReadEyeGazes(XrEyeTrackerZQ eyeTracker, XrSpace baseSpace, XrTime time, zdxEyeGazesState& state) {
    if (eyeTracker == XR_NULL_HANDLE || baseSpace == XR_NULL_HANDLE) {
        return false;
    }
    const XrEyeGazesInfoZQ eyeGazesInfo{.baseSpace = baseSpace, .time = time};
    XrEyeGazesZQ eyeGazes;
    if (XR_FAILED(CHECK_XR_AS("xrGetEyeGazesZQ(m_xrEyeTracker, &eyeGazesInfo, &eyeGazes)",
                              xrGetEyeGazesZQ(eyeTracker, &eyeGazesInfo, &eyeGazes)))) {
        return false;
    }
    for (size_t eye = 0; eye < kEyeCount; ++eye) {
        const XrEyeGazeZQ& gaze = eyeGazes.gazes[eye];
        state.EyeGazes[eye] = {FromXr(gaze.pose), gaze.confidence, gaze.isValid == XR_TRUE};
    }
    state.Time = ToSeconds(eyeGazes.time);
    return true;
}

bool ReadBody(XrBodyTrackerZQ bodyTracker, XrSpace baseSpace, XrTime time, zdxBodyState& state) {
    if (bodyTracker == XR_NULL_HANDLE || baseSpace == XR_NULL_HANDLE) {
        return false;
    }
    std::array<XrBodyJointLocationZQ, XR_BODY_JOINT_COUNT_ZQ> joints;
    const XrBodyJointsLocateInfoZQ info{.baseSpace = baseSpace, .time = time};
    XrBodyJointLocationsZQ locations{.jointCount = XR_BODY_JOINT_COUNT_ZQ, .jointLocations = joints.data()};
    if (XR_FAILED(CHECK_XR_AS("xrLocateBodyJointsZQ(m_xrBodyTracker, &info, &locations)",
                              xrLocateBodyJointsZQ(bodyTracker, &info, &locations)))) {
        return false;
    }
    state.IsActive = locations.isActive != XR_FALSE;
    state.Confidence = locations.confidence;
    state.SkeletonChangedCount = locations.skeletonChangedCount;
    state.Time = ToSeconds(locations.time);
    for (size_t joint = 0; joint < joints.size(); ++joint) {
        state.JointLocations[joint] = {joints[joint].locationFlags, FromXr(joints[joint].pose), 0};
    }
    return true;
}

}  // namespace

zdxResult CompositorOpenXR::StartFaceTracking() {
    if (m_xrSession == XR_NULL_HANDLE || !m_faceTracking.supported) {
        return zdxResult_Failure;
    }
    const XrResult result = m_xrFaceTracker.Start([this](XrFaceTrackerZQ& faceTracker) {
        const XrFaceTrackerCreateInfoZQ createInfo{.expressionSet = XR_FACE_EXPRESSION_SET_DEFAULT_ZQ};
        return CHECK_XR_AS("xrCreateFaceTrackerZQ(m_xrSession, &createInfo, &m_xrFaceTracker)",
                           xrCreateFaceTrackerZQ(m_xrSession, &createInfo, &faceTracker));
    });
    return SuccessOr(zdxResult_Failure, result);
}

zdxResult CompositorOpenXR::StartEyeTracking() {
    if (m_xrSession == XR_NULL_HANDLE || !m_eyeTracking.supported) {
        return zdxResult_Failure;
    }
    const XrResult result = m_xrEyeTracker.Start([this](XrEyeTrackerZQ& eyeTracker) {
        const XrEyeTrackerCreateInfoZQ createInfo;
        return CHECK_XR_AS("xrCreateEyeTrackerZQ(m_xrSession, &createInfo, &m_xrEyeTracker)",
                           xrCreateEyeTrackerZQ(m_xrSession, &createInfo, &eyeTracker));
    });
    return SuccessOr(zdxResult_Failure, result);
}

zdxResult CompositorOpenXR::StartBodyTracking() {
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_Failure;
    }
    if (!m_bodyTracking.supported) {
        return zdxResult_Unsupported;
    }
    const XrResult result = m_xrBodyTracker.Start([this](XrBodyTrackerZQ& bodyTracker) {
        const XrBodyTrackerCreateInfoZQ createInfo{.jointSet = XR_BODY_JOINT_SET_DEFAULT_ZQ};
        return CHECK_XR_AS("xrCreateBodyTrackerZQ(m_xrSession, &createInfo, &m_xrBodyTracker)",
                           xrCreateBodyTrackerZQ(m_xrSession, &createInfo, &bodyTracker));
    });
    return SuccessOr(MeansUnsupported(result) ? zdxResult_Unsupported : zdxResult_OperationFailed, result);
}

zdxResult CompositorOpenXR::StopFaceTracking() {
    const auto destroy = [](XrFaceTrackerZQ faceTracker) {
        return CHECK_XR_AS("xrDestroyFaceTrackerZQ(m_xrFaceTracker)", xrDestroyFaceTrackerZQ(faceTracker));
    };
    return SuccessOr(zdxResult_OperationFailed, m_xrFaceTracker.Stop(destroy));
}

zdxResult CompositorOpenXR::StopEyeTracking() {
    const auto destroy = [](XrEyeTrackerZQ eyeTracker) {
        return CHECK_XR_AS("xrDestroyEyeTrackerZQ(m_xrEyeTracker)", xrDestroyEyeTrackerZQ(eyeTracker));
    };
    return SuccessOr(zdxResult_OperationFailed, m_xrEyeTracker.Stop(destroy));
}

zdxResult CompositorOpenXR::StopBodyTracking() {
    const auto destroy = [](XrBodyTrackerZQ bodyTracker) {
        return CHECK_XR_AS("xrDestroyBodyTrackerZQ(m_xrBodyTracker)", xrDestroyBodyTrackerZQ(bodyTracker));
    };
    return SuccessOr(zdxResult_OperationFailed, m_xrBodyTracker.Stop(destroy));
}

void CompositorOpenXR::UpdateFaceTracking(XrTime displayTime, OpenXRState& state) {
    m_faceTracking.Found(ReadFace(*m_xrFaceTracker.Use(), displayTime, state.m_faceState), state.m_inputSpell);
}

void CompositorOpenXR::UpdateEyeTracking(XrTime displayTime, OpenXRState& state) {
    m_eyeTracking.Found(ReadEyeGazes(*m_xrEyeTracker.Use(), m_xrAppSpace, displayTime, state.m_eyeGazesState),
                        state.m_inputSpell);
}

void CompositorOpenXR::UpdateBodyTracking(XrTime displayTime, OpenXRState& state) {
    m_bodyTracking.Found(ReadBody(*m_xrBodyTracker.Use(), m_xrAppSpace, displayTime, state.m_bodyState),
                         state.m_inputSpell);
}

template <class Record>
zdxResult CompositorOpenXR::CopyTrackedRecord(const TrackingFeature& feature, Record FrameState::*record,
                                              zdxStateSource source, int32_t frameIndex, Record* out) const {
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    if (!feature.supported) {
        return zdxResult_Unsupported;
    }
    *out = *GetFrameState(source, frameIndex).*record;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetFaceState(zdxStateSource source, int32_t frameIndex, zdxFaceState* state) const {
    return CopyTrackedRecord(m_faceTracking, &FrameState::m_faceState, source, frameIndex, state);
}

zdxResult CompositorOpenXR::GetEyeGazesState(zdxStateSource source, int32_t frameIndex, zdxEyeGazesState* state) const {
    return CopyTrackedRecord(m_eyeTracking, &FrameState::m_eyeGazesState, source, frameIndex, state);
}

zdxResult CompositorOpenXR::GetBodyState(zdxStateSource source, int32_t frameIndex, zdxBodyState* state) const {
    return CopyTrackedRecord(m_bodyTracking, &FrameState::m_bodyState, source, frameIndex, state);
}

}  // namespace Yot::Util
