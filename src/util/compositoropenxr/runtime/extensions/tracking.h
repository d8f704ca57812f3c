// Vendor extensions for tracking the hands, the face, the eyes and the body.
#pragma once

#include <openxr/openxr.h>

#include <cstddef>
#include <cstdint>

// ---- Hand aim and scale ----

using XrHandTrackingAimFlagsZQ = XrFlags64;
// Single bits, so several can hold at once. For example, 0x87 is computed, valid, index pinching
// and dominant hand: 0x1 + 0x2 + 0x4 + 0x80. Test them with &, not with ==.
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_COMPUTED_BIT_ZQ = 0x1;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_VALID_BIT_ZQ = 0x2;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_ZQ = 0x4;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_MIDDLE_PINCHING_BIT_ZQ = 0x8;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_RING_PINCHING_BIT_ZQ = 0x10;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_LITTLE_PINCHING_BIT_ZQ = 0x20;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_SYSTEM_GESTURE_BIT_ZQ = 0x40;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_DOMINANT_HAND_BIT_ZQ = 0x80;
inline constexpr XrHandTrackingAimFlagsZQ XR_HAND_TRACKING_AIM_MENU_PRESSED_BIT_ZQ = 0x100;

// Chained to XrHandJointLocationsEXT: gestures and where the hand points.
inline constexpr XrStructureType XR_TYPE_HAND_TRACKING_AIM_STATE_ZQ = static_cast<XrStructureType>(1000111001);
// Filled by the same call that locates the hand joints, so there is no function of its own for it.
// Chain a separate one for each hand.
struct XrHandTrackingAimStateZQ {
    XrStructureType type{XR_TYPE_HAND_TRACKING_AIM_STATE_ZQ};
    void* next{};
    // Starts with no bits set, so a structure that the runtime skips does not look like a valid
    // aim. Test the VALID bit before using aimPose.
    XrHandTrackingAimFlagsZQ status{};
    float indexPinchStrength{};
    float middlePinchStrength{};
    float ringPinchStrength{};
    float littlePinchStrength{};
    XrPosef aimPose{};
};

// Chained to XrHandJointLocationsEXT. With overrideHandScale the joints are located for a hand model scaled by
// overrideValueInput; sensorOutput receives the measured scale.
inline constexpr XrStructureType XR_TYPE_HAND_TRACKING_SCALE_ZQ = static_cast<XrStructureType>(1000110003);
// Mixes input and output: the application sets the first two values before each call and the
// runtime writes the third.
struct XrHandTrackingScaleZQ {
    XrStructureType type{XR_TYPE_HAND_TRACKING_SCALE_ZQ};
    void* next{};
    XrBool32 overrideHandScale{};
    // Starts at 0. Switching on overrideHandScale without setting it would ask for a hand of no
    // size; 1 stands for the unscaled model.
    float overrideValueInput{};
    float sensorOutput{};
};

// ---- Hand mesh and capsules ----

struct XrVector4sZQ {
    int16_t x{};
    int16_t y{};
    int16_t z{};
    int16_t w{};
};

// A skinned hand in its bind pose. Capacities of 0 ask for the counts only.
inline constexpr XrStructureType XR_TYPE_HAND_TRACKING_MESH_ZQ = static_cast<XrStructureType>(1000110001);
// Three groups of arrays, each with its own capacity and count: joints, vertices and indices. Each
// array in a group must hold that group's full capacity, as one number covers them all. A first
// call with the three capacities at 0 gives the counts, a second one fills the arrays.
struct XrHandTrackingMeshZQ {
    XrStructureType type{XR_TYPE_HAND_TRACKING_MESH_ZQ};
    void* next{};
    uint32_t jointCapacityInput{};
    uint32_t jointCountOutput{};
    XrPosef* jointBindPoses{};
    float* jointRadii{};
    // Test for the no-parent value before using an entry as an index, since
    // XR_HAND_JOINT_MAX_ENUM_EXT lies far outside the joint arrays.
    XrHandJointEXT* jointParents{};  // XR_HAND_JOINT_MAX_ENUM_EXT for none
    uint32_t vertexCapacityInput{};
    uint32_t vertexCountOutput{};
    XrVector3f* vertexPositions{};
    XrVector3f* vertexNormals{};
    XrVector2f* vertexUVs{};
    XrVector4sZQ* vertexBlendIndices{};  // joint numbers
    // Pairs with vertexBlendIndices component by component: the weight in x belongs to the joint
    // numbered in x, and so on. Reordering one of them without the other attaches the vertex to
    // the wrong joints.
    XrVector4f* vertexBlendWeights{};
    uint32_t indexCapacityInput{};
    uint32_t indexCountOutput{};
    // Signed 16-bit, so it can address vertices up to 32767. Convert before combining with the
    // 32-bit indices of XrTriangleMeshCreateInfoZQ.
    int16_t* indices{};
};

inline constexpr uint32_t XR_HAND_CAPSULE_COUNT_ZQ = 19;

// A collision shape that moves with a joint.
struct XrHandCapsuleZQ {
    // The two ends of the capsule's axis. The shape reaches radius beyond each, so its full length
    // is their distance plus twice the radius.
    XrVector3f points[2]{};
    float radius{};
    XrHandJointEXT joint{};
};

// Chained to XrHandTrackingMeshZQ.
inline constexpr XrStructureType XR_TYPE_HAND_TRACKING_CAPSULES_STATE_ZQ = static_cast<XrStructureType>(1000112000);
struct XrHandTrackingCapsulesStateZQ {
    XrStructureType type{XR_TYPE_HAND_TRACKING_CAPSULES_STATE_ZQ};
    void* next{};
    // A fixed array inside the structure, so there is no capacity to set and no second call. At 32
    // bytes per capsule the 19 take 608 bytes, and changing the count would change the layout.
    XrHandCapsuleZQ capsules[XR_HAND_CAPSULE_COUNT_ZQ]{};
};

using PFN_xrGetHandMeshZQ = XrResult(XRAPI_PTR*)(XrHandTrackerEXT handTracker, XrHandTrackingMeshZQ* mesh);

// ---- Face ----

XR_DEFINE_HANDLE(XrFaceTrackerZQ)

// An index into the expression weights.
using XrFaceExpressionZQ = uint32_t;
// The length to give the weights array; valid expression indices run from 0 to 62.
inline constexpr uint32_t XR_FACE_EXPRESSION_COUNT_ZQ = 63;
inline constexpr uint32_t XR_FACE_CONFIDENCE_COUNT_ZQ = 2;

using XrFaceExpressionSetZQ = uint32_t;
inline constexpr XrFaceExpressionSetZQ XR_FACE_EXPRESSION_SET_DEFAULT_ZQ = 0;

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_FACE_TRACKING_PROPERTIES_ZQ = static_cast<XrStructureType>(1000201004);
struct XrSystemFaceTrackingPropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_FACE_TRACKING_PROPERTIES_ZQ};
    void* next{};
    XrBool32 supportsFaceTracking{};
};

inline constexpr XrStructureType XR_TYPE_FACE_TRACKER_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000201005);
struct XrFaceTrackerCreateInfoZQ {
    XrStructureType type{XR_TYPE_FACE_TRACKER_CREATE_INFO_ZQ};
    const void* next{};
    XrFaceExpressionSetZQ expressionSet{};
};

inline constexpr XrStructureType XR_TYPE_FACE_EXPRESSION_INFO_ZQ = static_cast<XrStructureType>(1000201002);
// Has a time but no base space, unlike the requests for eyes and body, since weights are plain
// numbers and not poses.
struct XrFaceExpressionInfoZQ {
    XrStructureType type{XR_TYPE_FACE_EXPRESSION_INFO_ZQ};
    const void* next{};
    XrTime time{};
};

struct XrFaceExpressionStatusZQ {
    // Check this before reading the weights. The second flag is separate because the eye-following
    // expressions can be unusable while the rest are good.
    XrBool32 isValid{};
    XrBool32 isEyeFollowingBlendshapesValid{};
};

// The caller supplies both arrays and their counts.
inline constexpr XrStructureType XR_TYPE_FACE_EXPRESSION_WEIGHTS_ZQ = static_cast<XrStructureType>(1000201006);
// There is no call that only asks for the counts. Before calling, point weights at 63 floats and
// confidences at 2, and set both counts to match; they start at null and 0.
struct XrFaceExpressionWeightsZQ {
    XrStructureType type{XR_TYPE_FACE_EXPRESSION_WEIGHTS_ZQ};
    void* next{};
    uint32_t weightCount{};
    float* weights{};
    uint32_t confidenceCount{};
    float* confidences{};  // lower face, upper face
    XrFaceExpressionStatusZQ status{};
    // Written by the runtime, whereas the time in XrFaceExpressionInfoZQ is the one asked for. Use
    // this one when relating the weights to other data.
    XrTime time{};
};

using PFN_xrCreateFaceTrackerZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrFaceTrackerCreateInfoZQ* createInfo,
                                                       XrFaceTrackerZQ* tracker);
using PFN_xrDestroyFaceTrackerZQ = XrResult(XRAPI_PTR*)(XrFaceTrackerZQ tracker);
using PFN_xrGetFaceExpressionWeightsZQ = XrResult(XRAPI_PTR*)(XrFaceTrackerZQ tracker,
                                                              const XrFaceExpressionInfoZQ* info,
                                                              XrFaceExpressionWeightsZQ* weights);

// ---- Eyes ----

XR_DEFINE_HANDLE(XrEyeTrackerZQ)

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_EYE_TRACKING_PROPERTIES_ZQ = static_cast<XrStructureType>(1000202004);
struct XrSystemEyeTrackingPropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_EYE_TRACKING_PROPERTIES_ZQ};
    void* next{};
    XrBool32 supportsEyeTracking{};
};

inline constexpr XrStructureType XR_TYPE_EYE_TRACKER_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000202001);
// Has no options, but still has to be passed with its type set.
struct XrEyeTrackerCreateInfoZQ {
    XrStructureType type{XR_TYPE_EYE_TRACKER_CREATE_INFO_ZQ};
    const void* next{};
};

inline constexpr XrStructureType XR_TYPE_EYE_GAZES_INFO_ZQ = static_cast<XrStructureType>(1000202002);
// The gaze poses come back relative to baseSpace at the given time, so the caller chooses the
// coordinates here. The handle starts out null and must be set.
struct XrEyeGazesInfoZQ {
    XrStructureType type{XR_TYPE_EYE_GAZES_INFO_ZQ};
    const void* next{};
    XrSpace baseSpace{};
    XrTime time{};
};

struct XrEyeGazeZQ {
    XrPosef pose{};
    float confidence{};
    // Kept per eye, so one gaze can be usable while the other is not. Check it for each before
    // using its pose.
    XrBool32 isValid{};
};

inline constexpr XrStructureType XR_TYPE_EYE_GAZES_ZQ = static_cast<XrStructureType>(1000202003);
struct XrEyeGazesZQ {
    XrStructureType type{XR_TYPE_EYE_GAZES_ZQ};
    void* next{};
    XrEyeGazeZQ gazes[2]{};  // left, right
    XrTime time{};
};

using PFN_xrCreateEyeTrackerZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrEyeTrackerCreateInfoZQ* createInfo,
                                                      XrEyeTrackerZQ* tracker);
using PFN_xrDestroyEyeTrackerZQ = XrResult(XRAPI_PTR*)(XrEyeTrackerZQ tracker);
using PFN_xrGetEyeGazesZQ = XrResult(XRAPI_PTR*)(XrEyeTrackerZQ tracker, const XrEyeGazesInfoZQ* info,
                                                 XrEyeGazesZQ* gazes);

// ---- Body ----

XR_DEFINE_HANDLE(XrBodyTrackerZQ)

// An index into the joint arrays.
using XrBodyJointZQ = int32_t;
// The reason why joints are signed while the count is not. Compared with XR_BODY_JOINT_COUNT_ZQ,
// -1 converts to 4294967295 and fails a "less than" test, but used directly as an index it would
// read before the array.
inline constexpr XrBodyJointZQ XR_BODY_JOINT_NONE_ZQ = -1;
// The length for both the location and the skeleton arrays; valid joint indices run from 0 to 69.
inline constexpr uint32_t XR_BODY_JOINT_COUNT_ZQ = 70;

using XrBodyJointSetZQ = uint32_t;
inline constexpr XrBodyJointSetZQ XR_BODY_JOINT_SET_DEFAULT_ZQ = 0;

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_BODY_TRACKING_PROPERTIES_ZQ = static_cast<XrStructureType>(1000076004);
struct XrSystemBodyTrackingPropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_BODY_TRACKING_PROPERTIES_ZQ};
    void* next{};
    XrBool32 supportsBodyTracking{};
};

inline constexpr XrStructureType XR_TYPE_BODY_TRACKER_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000076001);
struct XrBodyTrackerCreateInfoZQ {
    XrStructureType type{XR_TYPE_BODY_TRACKER_CREATE_INFO_ZQ};
    const void* next{};
    XrBodyJointSetZQ jointSet{};
};

inline constexpr XrStructureType XR_TYPE_BODY_JOINTS_LOCATE_INFO_ZQ = static_cast<XrStructureType>(1000076002);
struct XrBodyJointsLocateInfoZQ {
    XrStructureType type{XR_TYPE_BODY_JOINTS_LOCATE_INFO_ZQ};
    const void* next{};
    XrSpace baseSpace{};
    XrTime time{};
};

struct XrBodyJointLocationZQ {
    // Tells which parts of the pose can be used. Test the position and orientation valid bits
    // separately, as one can be set without the other.
    XrSpaceLocationFlags locationFlags{};
    XrPosef pose{};
};
// The flags take 8 bytes and the pose 28, which makes 36; 8-byte alignment rounds that up to 40.
// The runtime writes an array of these, so 70 joints need 2800 bytes.
static_assert(sizeof(XrBodyJointLocationZQ) == 40);
static_assert(offsetof(XrBodyJointLocationZQ, pose) == 8);

// The caller supplies the array and its count.
inline constexpr XrStructureType XR_TYPE_BODY_JOINT_LOCATIONS_ZQ = static_cast<XrStructureType>(1000076005);
// Before calling, set jointCount and point jointLocations at that many elements. The remaining
// members are written by the runtime.
struct XrBodyJointLocationsZQ {
    XrStructureType type{XR_TYPE_BODY_JOINT_LOCATIONS_ZQ};
    void* next{};
    uint32_t jointCount{};
    XrBodyJointLocationZQ* jointLocations{};
    // Check this first: while it is false, the joint locations do not describe a tracked body.
    XrBool32 isActive{};
    float confidence{};
    // Remember the last value and compare for inequality; when it differs, call
    // xrGetBodySkeletonZQ again. Testing for "greater than" would miss a wrap back to 0.
    uint32_t skeletonChangedCount{};  // changes when the skeleton has to be read again
    XrTime time{};
};

struct XrBodySkeletonJointZQ {
    XrBodyJointZQ joint{};
    // Can be XR_BODY_JOINT_NONE_ZQ, so test for that before following it to a parent. Being 0
    // initially, an unfilled entry names joint 0 as its parent, not none.
    XrBodyJointZQ parentJoint{};
    XrPosef pose{};
};

// The body's bind pose. The caller supplies the array and its count.
inline constexpr XrStructureType XR_TYPE_BODY_SKELETON_ZQ = static_cast<XrStructureType>(1000076006);
// Fetched without a time or base space, because it gives the resting shape and not the current
// pose. It can be kept until skeletonChangedCount changes.
struct XrBodySkeletonZQ {
    XrStructureType type{XR_TYPE_BODY_SKELETON_ZQ};
    void* next{};
    uint32_t jointCount{};
    XrBodySkeletonJointZQ* joints{};
};

using PFN_xrCreateBodyTrackerZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrBodyTrackerCreateInfoZQ* createInfo,
                                                       XrBodyTrackerZQ* tracker);
using PFN_xrDestroyBodyTrackerZQ = XrResult(XRAPI_PTR*)(XrBodyTrackerZQ tracker);
using PFN_xrLocateBodyJointsZQ = XrResult(XRAPI_PTR*)(XrBodyTrackerZQ tracker, const XrBodyJointsLocateInfoZQ* info,
                                                      XrBodyJointLocationsZQ* locations);
using PFN_xrGetBodySkeletonZQ = XrResult(XRAPI_PTR*)(XrBodyTrackerZQ tracker, XrBodySkeletonZQ* skeleton);
