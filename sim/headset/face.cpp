/*
 * Simulates face and eye tracking with tracker objects that are created under a session and hold
 * no data of their own. What a query answers is read from the Face and Eyes states during the
 * call, so a change of state shows in the next query of a tracker that already exists. Creation is
 * refused by the same supported flags that the system properties report.
 */
#include "sim/headset/face.h"

#include "sim/headset/clock.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/spaces.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kFaceTracking = "XR_ZQ_face_tracking";
constexpr const char* kEyeTracking = "XR_ZQ_eye_tracking_social";

struct FaceTracker : Object {
    using Handle = XrFaceTrackerZQ;
    static constexpr const char* kKind = "XrFaceTrackerZQ";
};

struct EyeTracker : Object {
    using Handle = XrEyeTrackerZQ;
    static constexpr const char* kKind = "XrEyeTrackerZQ";
};

XrResult CreateFaceTrackerZQ(XrSession session, const XrFaceTrackerCreateInfoZQ* createInfo, XrFaceTrackerZQ* handle) {
    Require(Checked(createInfo, XR_TYPE_FACE_TRACKER_CREATE_INFO_ZQ).expressionSet == XR_FACE_EXPRESSION_SET_DEFAULT_ZQ,
            "the expression set is unknown");
    Require(State<Face>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the system does not track the face");
    // Checked ahead of Create, so that a pointer refused here leaves no tracker behind whose
    // handle nobody received.
    Checked(handle);
    *handle = HandleOf(Create<FaceTracker>(&Get<Session>(session)));
    return XR_SUCCESS;
}

constexpr auto DestroyFaceTrackerZQ = DestroyHandle<FaceTracker>;

// A triangle wave between 0 and 0.5, with a pace that grows with the index: expression 0 takes 10
// s for a cycle, expression 10 takes 5 s. At 2.5 s expression 0 has phase 0.25, and |0.25 - 0.5|
// gives the weight 0.25.
float IdleWeight(size_t expression, XrTime time) {
    const double phase = ToSeconds(time) * (0.1 + 0.01 * static_cast<double>(expression));
    return static_cast<float>(std::abs(phase - std::floor(phase) - 0.5));
}

XrResult GetFaceExpressionWeightsZQ(XrFaceTrackerZQ tracker, const XrFaceExpressionInfoZQ* info,
                                    XrFaceExpressionWeightsZQ* weights) {
    Get<FaceTracker>(tracker);
    const XrTime time = CheckedTime(Checked(info, XR_TYPE_FACE_EXPRESSION_INFO_ZQ).time);
    XrFaceExpressionWeightsZQ& out = Checked(weights, XR_TYPE_FACE_EXPRESSION_WEIGHTS_ZQ);
    // The counts are input that the caller fills in. They must match the sizes of the state's
    // arrays exactly, which keeps the index into face.weights and the copy of the confidences
    // within bounds.
    Require(out.weightCount == XR_FACE_EXPRESSION_COUNT_ZQ && out.confidenceCount == XR_FACE_CONFIDENCE_COUNT_ZQ,
            "the counts are not those of the expression set");
    const Face& face = State<Face>();
    const auto values = CheckedArray(out.weights, out.weightCount);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = face.weights ? (*face.weights)[i] : IdleWeight(i, time);
    }
    std::copy(face.confidences.begin(), face.confidences.end(), &Checked(out.confidences));
    out.status = {face.valid, face.eyeFollowingValid};
    out.time = time - kFaceSampleAge;
    return XR_SUCCESS;
}

XrResult CreateEyeTrackerZQ(XrSession session, const XrEyeTrackerCreateInfoZQ* createInfo, XrEyeTrackerZQ* handle) {
    Checked(createInfo, XR_TYPE_EYE_TRACKER_CREATE_INFO_ZQ);
    Require(State<Eyes>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the system does not track the eyes");
    Checked(handle);
    *handle = HandleOf(Create<EyeTracker>(&Get<Session>(session)));
    return XR_SUCCESS;
}

constexpr auto DestroyEyeTrackerZQ = DestroyHandle<EyeTracker>;

XrResult GetEyeGazesZQ(XrEyeTrackerZQ tracker, const XrEyeGazesInfoZQ* info, XrEyeGazesZQ* gazes) {
    Get<EyeTracker>(tracker);
    const XrTime time = CheckedTime(Checked(info, XR_TYPE_EYE_GAZES_INFO_ZQ).time);
    // The head is located for the time asked for; only the time stamp below is moved back, by 5 ms
    // as XrTime counts nanoseconds.
    const XrPosef head = LocateIn(Get<Space>(info->baseSpace), LocateHead(time), time).pose;
    Checked(gazes, XR_TYPE_EYE_GAZES_ZQ).time = time - kFaceSampleAge;
    for (size_t eye = 0; eye < std::size(gazes->gazes); ++eye) {
        const Gaze& gaze = State<Eyes>().gazes[eye];
        // Eye 0 lies half the ipd towards negative x and eye 1 as far towards positive x: an ipd
        // of 0.064 gives -0.032 and 0.032.
        const XrVector3f fromCentre = Scale(kAxisX, State<Head>().ipd * (eye == 0 ? -0.5f : 0.5f));
        // The gaze and the offset form a pose within the head, which the head's pose carries into
        // the caller's base space.
        gazes->gazes[eye] = {Multiply(head, {gaze.inHead, fromCentre}), gaze.confidence, gaze.valid};
    }
    return XR_SUCCESS;
}

SIM_FEATURE {
    AddExtension(kFaceTracking);
    AddSystemProperties(XR_TYPE_SYSTEM_FACE_TRACKING_PROPERTIES_ZQ, kFaceTracking, [](void* structure) {
        static_cast<XrSystemFaceTrackingPropertiesZQ*>(structure)->supportsFaceTracking = State<Face>().supported;
    });
    SIM_ENTRY(CreateFaceTrackerZQ, kFaceTracking);
    SIM_ENTRY(DestroyFaceTrackerZQ, kFaceTracking);
    SIM_ENTRY(GetFaceExpressionWeightsZQ, kFaceTracking);

    AddExtension(kEyeTracking);
    AddSystemProperties(XR_TYPE_SYSTEM_EYE_TRACKING_PROPERTIES_ZQ, kEyeTracking, [](void* structure) {
        static_cast<XrSystemEyeTrackingPropertiesZQ*>(structure)->supportsEyeTracking = State<Eyes>().supported;
    });
    SIM_ENTRY(CreateEyeTrackerZQ, kEyeTracking);
    SIM_ENTRY(DestroyEyeTrackerZQ, kEyeTracking);
    SIM_ENTRY(GetEyeGazesZQ, kEyeTracking);
}

}  // namespace
}  // namespace Sim
