// The rest shapes that an engine asks for once: the skeletons of hands and body, and the hand mesh.
#include <array>
#include <cstring>

#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/tracking/hand_bones.h"

namespace Yot::Util {
namespace {

// Parallel arrays, indexed by joint number and equally long. BuildHandSkeleton relies on that when
// it looks up a joint's parent.
struct MeshJoints {
    std::vector<XrPosef> bindPoses;
    std::vector<float> radii;
    std::vector<XrHandJointEXT> parents;
};

/// In place, as a mesh is too large for a temporary on the caller's stack.
template <class Record>
void Clear(Record& record) {
    // The reference keeps the record's real type, so sizeof covers all of it, where a pointer's
    // would cover a few bytes. Record must be a plain struct for which all-zero bytes are a valid
    // value.
    std::memset(&record, 0, sizeof(record));
}

bool QueryHandMesh(const Tracker<XrHandTrackerEXT>& tracker, XrHandTrackingMeshZQ& xrMesh) {
    // Held in a variable until the function returns, so that the tracker stays in use while the
    // runtime works with its handle.
    const auto inUse = tracker.Use();
    XrHandTrackerEXT handTracker = *inUse;
    return XR_SUCCEEDED(CHECK_XR(xrGetHandMeshZQ(handTracker, &xrMesh)));
}

/// Fills `joints`, all of `mesh` but its type, and the records in `chain`. The blend indices are joint numbers.
bool ReadHandMesh(const Tracker<XrHandTrackerEXT>& tracker, uint32_t maxJoints, void* chain, MeshJoints& joints,
                  zdxMesh& mesh) {
    // The first of two calls: with no buffers offered, the runtime reports just the sizes. They
    // are checked before anything is written, because zdxMesh holds fixed arrays. `chain` is left
    // for the second call.
    XrHandTrackingMeshZQ counts;
    if (!QueryHandMesh(tracker, counts) || counts.jointCountOutput > maxJoints ||
        counts.vertexCountOutput > zdxMesh_MaxVertices || counts.indexCountOutput > zdxMesh_MaxIndices) {
        return false;
    }
    joints.bindPoses.resize(counts.jointCountOutput);
    joints.radii.resize(counts.jointCountOutput);
    joints.parents.resize(counts.jointCountOutput);
    mesh.NumVertices = counts.vertexCountOutput;
    mesh.NumIndices = counts.indexCountOutput;

    // The runtime writes straight into the mesh, and the casts rest on both sides' vectors having
    // the same layout. If this second call fails, NumVertices and NumIndices are already set,
    // which is why GetMesh clears the mesh again.
    XrHandTrackingMeshZQ xrMesh{.next = chain,
                                .jointCapacityInput = counts.jointCountOutput,
                                .jointBindPoses = joints.bindPoses.data(),
                                .jointRadii = joints.radii.data(),
                                .jointParents = joints.parents.data(),
                                .vertexCapacityInput = mesh.NumVertices,
                                .vertexPositions = reinterpret_cast<XrVector3f*>(mesh.VertexPositions),
                                .vertexNormals = reinterpret_cast<XrVector3f*>(mesh.VertexNormals),
                                .vertexUVs = reinterpret_cast<XrVector2f*>(mesh.VertexUV0),
                                .vertexBlendIndices = reinterpret_cast<XrVector4sZQ*>(mesh.BlendIndices),
                                .vertexBlendWeights = reinterpret_cast<XrVector4f*>(mesh.BlendWeights),
                                .indexCapacityInput = mesh.NumIndices,
                                .indices = mesh.Indices};
    return QueryHandMesh(tracker, xrMesh);
}

zdxResult ReadHandSkeleton(const Tracker<XrHandTrackerEXT>& tracker, zdxHand hand, zdxSkeleton2& skeleton) {
    if (!IsAvailable(Extension::ZQ_hand_tracking_mesh)) {
        return zdxResult_WrongState;
    }
    MeshJoints joints;
    XrHandTrackingCapsulesStateZQ capsules;
    // The runtime gives the joints only together with the vertices.
    const auto unusedMesh = std::make_unique<zdxMesh>();
    // ReadHandMesh fills the capsules through the chain, so it must come first, and if it fails
    // the skeleton is not built from partial data.
    const bool built = ReadHandMesh(tracker, zdxSkeleton_MaxBones, &capsules, joints, *unusedMesh) &&
                       BuildHandSkeleton(hand, joints.bindPoses, joints.parents, capsules, skeleton);
    return built ? zdxResult_Success : zdxResult_Failure;
}

zdxResult ReadBodySkeleton(XrBodyTrackerZQ bodyTracker, zdxSkeleton2& skeleton) {
    static_assert(XR_BODY_JOINT_COUNT_ZQ <= zdxSkeleton_MaxBones);
    if (bodyTracker == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    std::array<XrBodySkeletonJointZQ, XR_BODY_JOINT_COUNT_ZQ> joints;
    XrBodySkeletonZQ bodySkeleton{.jointCount = XR_BODY_JOINT_COUNT_ZQ, .joints = joints.data()};
    if (XR_FAILED(CHECK_XR_AS("xrGetBodySkeletonZQ(m_xrBodyTracker, &bodySkeleton)",
                              xrGetBodySkeletonZQ(bodyTracker, &bodySkeleton)))) {
        return zdxResult_Failure;
    }
    // Unlike the hands, the body keeps the runtime's joint numbers as bone numbers. The capsule
    // count is not set here and stays at the 0 from GetSkeleton2.
    skeleton.Type = zdxSkeletonType_Body;
    skeleton.NumBones = XR_BODY_JOINT_COUNT_ZQ;
    std::transform(joints.begin(), joints.end(), skeleton.Bones, [](const XrBodySkeletonJointZQ& joint) -> zdxBone {
        return {static_cast<uint32_t>(joint.joint), static_cast<int16_t>(joint.parentJoint), 0, FromXr(joint.pose)};
    });
    return zdxResult_Success;
}

}  // namespace

zdxResult CompositorOpenXR::GetSkeleton2(zdxSkeletonType skeletonType, zdxSkeleton2* skeleton) {
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    // A failure after this point leaves a zeroed skeleton, and the readers below count on zeros in
    // the fields they do not fill. Without a session the caller's record is not touched.
    Clear(*skeleton);
    switch (skeletonType) {
        case zdxSkeletonType_HandLeft: return ReadHandSkeleton(m_xrHandTrackers[zdxHand_Left], zdxHand_Left, *skeleton);
        case zdxSkeletonType_HandRight:
            return ReadHandSkeleton(m_xrHandTrackers[zdxHand_Right], zdxHand_Right, *skeleton);
        case zdxSkeletonType_Body:
            if (!m_bodyTracking.supported) {
                return zdxResult_Unsupported;
            }
            return GetBodyTrackingEnabled() ? ReadBodySkeleton(*m_xrBodyTracker.Use(), *skeleton)
                                            : zdxResult_WrongState;
        default: return zdxResult_NotImplemented;
    }
}

zdxResult CompositorOpenXR::GetMesh(zdxMeshType meshType, zdxMesh* mesh) {
    if (m_xrSession == XR_NULL_HANDLE || !IsAvailable(Extension::ZQ_hand_tracking_mesh)) {
        return zdxResult_WrongState;
    }
    Clear(*mesh);
    if (meshType != zdxMeshType_HandLeft && meshType != zdxMeshType_HandRight) {
        return zdxResult_NotImplemented;
    }
    const zdxHand hand = meshType == zdxMeshType_HandLeft ? zdxHand_Left : zdxHand_Right;
    MeshJoints unusedJoints;
    // UINT32_MAX lifts the limit on joints, since they go into vectors that are thrown away and
    // not into a skeleton.
    if (!ReadHandMesh(m_xrHandTrackers[hand], UINT32_MAX, nullptr, unusedJoints, *mesh)) {
        Clear(*mesh);
        return zdxResult_Failure;
    }
    mesh->Type = meshType;
    // The weights must refer to bones as GetSkeleton2 numbers them. OpenXR's wrist, joint 1,
    // becomes bone 0, the index tip, joint 10, becomes bone 20, and the palm, joint 0, becomes
    // zdxHandBone_None. A negative index turns into a huge unsigned number and ends as
    // zdxHandBone_None too.
    for (zdxVector4s& blend : std::span(mesh->BlendIndices, mesh->NumVertices)) {
        for (int16_t* index : {&blend.x, &blend.y, &blend.z, &blend.w}) {
            *index = static_cast<int16_t>(HandJointToBone(static_cast<uint32_t>(*index)));
        }
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
