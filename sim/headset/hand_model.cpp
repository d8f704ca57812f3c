/*
 * Poses a hand from a few angles and wraps a simple skin around it. The finger table describes a
 * left hand; PoseHand chains each finger outwards from the wrist and mirrors the result for the
 * right. BuildHandMesh places the flat pose at a given wrist and lets AddTube cover each bone, so
 * that skin and poses agree on the joints. All of it relies on the joints of a finger having
 * consecutive numbers from metacarpal to tip.
 */
#include "sim/headset/hand_model.h"

#include "sim/headset/controllers.h"

namespace Sim {
namespace {

// Of the left hand, whose thumb is at +X. The right one is its mirror image.
struct Finger {
    size_t metacarpal;
    size_t tip;
    XrVector3f base;
    // A turn about Y in radians, where a negative one leans towards the thumb's side.
    float heading;
    // Bones from the metacarpal outwards, in metres. The thumb has only three, so its fourth entry
    // stays 0 and is not read.
    std::array<float, 4> lengths;
};

constexpr Finger kFingers[] = {
    {XR_HAND_JOINT_THUMB_METACARPAL_EXT,
     XR_HAND_JOINT_THUMB_TIP_EXT,
     {0.028029f, -0.019158f, -0.035958f},
     -0.6f,
     {0.033f, 0.034f, 0.025f}},
    {XR_HAND_JOINT_INDEX_METACARPAL_EXT,
     XR_HAND_JOINT_INDEX_TIP_EXT,
     {0.015f, -0.007f, -0.035f},
     -0.14f,
     {0.062f, 0.038f, 0.024f, 0.022f}},
    {XR_HAND_JOINT_MIDDLE_METACARPAL_EXT,
     XR_HAND_JOINT_MIDDLE_TIP_EXT,
     {0.002f, -0.004f, -0.034f},
     0,
     {0.062f, 0.043f, 0.028f, 0.025f}},
    {XR_HAND_JOINT_RING_METACARPAL_EXT,
     XR_HAND_JOINT_RING_TIP_EXT,
     {-0.011f, -0.006f, -0.034f},
     0.12f,
     {0.055f, 0.039f, 0.027f, 0.024f}},
    {XR_HAND_JOINT_LITTLE_METACARPAL_EXT,
     XR_HAND_JOINT_LITTLE_TIP_EXT,
     {-0.023f, -0.009f, -0.034f},
     0.26f,
     {0.046f, 0.031f, 0.020f, 0.022f}},
};
// These are positions in kFingers, whose order HandShape::curls shares.
constexpr size_t kThumb = 0;
constexpr size_t kMiddle = 2;
constexpr size_t kLittle = 4;

// The thumb's metacarpal swings about this point of the wrist.
constexpr XrVector3f kThumbPivot{0.010497f, -0.011554f, -0.020069f};

XrPosef Metacarpal(size_t finger, float opposition) {
    constexpr float kThumbRoll = -1;
    constexpr float kCupping = 0.3f;
    XrPosef pose{Turn(kAxisY, kFingers[finger].heading), kFingers[finger].base};
    if (finger == kThumb) {
        // The position is taken relative to the pivot, which the next line adds back after the
        // swing. With no opposition the two cancel out and the thumb rests at its base.
        pose = {Multiply(pose.orientation, Turn(kAxisZ, kThumbRoll)), Subtract(pose.position, kThumbPivot)};
        return Multiply({Turn(kAxisZ, -opposition), kThumbPivot}, pose);
    }
    if (finger == kLittle) {
        // The little finger follows only in part: an opposition of 1 tilts it by 0.3 radians.
        pose.orientation = Multiply(pose.orientation, Turn(kAxisX, -opposition * kCupping));
    }
    return pose;
}

// Reflects across the plane x = 0. Turns about X keep their direction, so fingers still curl
// towards the palm, while those about Y and Z are reversed.
XrPosef Mirrored(const XrPosef& pose) {
    const XrQuaternionf& q = pose.orientation;
    return {{q.x, -q.y, -q.z, q.w}, {-pose.position.x, pose.position.y, pose.position.z}};
}

// The skin around the bone from `joint` to the next. It moves with `carrier`, and at its start half with `before`.
void AddTube(HandMesh& mesh, size_t joint, size_t carrier, size_t before) {
    // A bone takes 16 vertices and 48 indices. The 19 bones of a hand make 304 vertices, well
    // within the 16-bit indices.
    constexpr int kCorners = 8;
    const int first = static_cast<int>(mesh.positions.size());
    for (int corner = 0; corner < kCorners; ++corner) {
        const float around = static_cast<float>(corner) / kCorners;
        const XrVector3f normal =
            Rotate(Multiply(mesh.bindPoses[joint].orientation, Turn(kAxisZ, 2 * kPi * around)), kAxisX);
        for (const size_t end : {joint, joint + 1}) {
            const float shared = end == joint ? 0.5f : 0;
            mesh.positions.push_back(Add(mesh.bindPoses[end].position, Scale(normal, mesh.radii[end])));
            mesh.normals.push_back(normal);
            mesh.uvs.push_back({around, static_cast<float>(end) / XR_HAND_JOINT_COUNT_EXT});
            mesh.blendJoints.push_back({static_cast<int16_t>(carrier), static_cast<int16_t>(before)});
            mesh.blendWeights.push_back({1 - shared, shared, 0, 0});
        }
        // Vertices come in pairs, the start of the bone at even offsets and its end at odd ones.
        // The remainder joins corner 7 to corner 0 and closes the tube.
        const int here = first + 2 * corner;
        const int next = first + 2 * ((corner + 1) % kCorners);
        for (const int index : {here, here + 1, next, next, here + 1, next + 1}) {
            mesh.indices.push_back(static_cast<int16_t>(index));
        }
    }
    mesh.capsules.push_back({{mesh.bindPoses[joint].position, mesh.bindPoses[joint + 1].position},
                             mesh.radii[joint],
                             static_cast<XrHandJointEXT>(carrier)});
}

}  // namespace

HandPoses PoseHand(size_t side, const HandShape& shape) {
    HandPoses joints;
    joints[XR_HAND_JOINT_WRIST_EXT] = kIdentity;
    joints[XR_HAND_JOINT_PALM_EXT] = {kNoRotation, {0.002f, -0.004f, -0.065f}};
    for (size_t i = 0; i < std::size(kFingers); ++i) {
        const Finger& finger = kFingers[i];
        const XrQuaternionf curl = Turn(kAxisX, -shape.curls[i]);
        // Counted from the middle finger, which stays put: the index gets -1 and the little finger
        // +2. The cast comes before the subtraction, as an unsigned one would wrap for the thumb
        // and the index.
        const XrQuaternionf spread = Turn(kAxisY, shape.spread * (static_cast<float>(i) - kMiddle));
        joints[finger.metacarpal] = Metacarpal(i, shape.opposition);
        for (size_t joint = finger.metacarpal; joint < finger.tip; ++joint) {
            const size_t bone = joint - finger.metacarpal;
            // Spread applies only at the first knuckle, and the tip does not bend. A curl of 0.5
            // therefore turns an index tip by 1.5 in total, but a thumb tip by 1, as it has one
            // knuckle fewer.
            const XrQuaternionf bend = bone == 0 ? Multiply(spread, curl) : joint + 1 < finger.tip ? curl : kNoRotation;
            joints[joint + 1] = Multiply(joints[joint], {bend, {0, 0, -finger.lengths[bone]}});
        }
    }
    if (side == kRight) {
        for (XrPosef& joint : joints) {
            joint = Mirrored(joint);
        }
    }
    return joints;
}

float JointRadius(size_t joint) {
    for (const Finger& finger : kFingers) {
        if (joint >= finger.metacarpal && joint <= finger.tip) {
            // The tip has 7 mm and each joint before it 1.5 mm more, so an index metacarpal, four
            // joints back, has 13 mm.
            return 0.007f + 0.0015f * static_cast<float>(finger.tip - joint);
        }
    }
    return 0.02f;
}

HandMesh BuildHandMesh(size_t side) {
    // The left hand points along +X with its back down, the right one along -X with its back up.
    const XrQuaternionf left = Multiply(Turn(kAxisX, kPi), Turn(kAxisY, -kPi / 2));
    return BuildHandMesh(side, {side == kLeft ? left : Turn(kAxisY, kPi / 2), {}});
}

HandMesh BuildHandMesh(size_t side, const XrPosef& wrist) {
    HandMesh mesh;
    for (const XrPosef& joint : PoseHand(side, {})) {
        // The number of poses so far is the index of this joint, so the radius has to be added
        // before the pose.
        mesh.radii.push_back(JointRadius(mesh.bindPoses.size()));
        mesh.bindPoses.push_back(Multiply(wrist, joint));
    }
    mesh.parents.assign(XR_HAND_JOINT_COUNT_EXT, XR_HAND_JOINT_WRIST_EXT);
    mesh.parents[XR_HAND_JOINT_WRIST_EXT] = XR_HAND_JOINT_MAX_ENUM_EXT;
    for (size_t i = 0; i < std::size(kFingers); ++i) {
        size_t before = XR_HAND_JOINT_WRIST_EXT;
        for (size_t joint = kFingers[i].metacarpal; joint < kFingers[i].tip; ++joint) {
            // Metacarpal never moves these three bones against the wrist, so their skin follows
            // the wrist. The next tube then blends with the wrist too, as `before` takes over the
            // carrier.
            const bool rigid = joint == kFingers[i].metacarpal && i != kThumb && i != kLittle;
            const size_t carrier = rigid ? before : joint;
            mesh.parents[joint + 1] = static_cast<XrHandJointEXT>(joint);
            AddTube(mesh, joint, carrier, before);
            before = carrier;
        }
    }
    return mesh;
}

}  // namespace Sim
