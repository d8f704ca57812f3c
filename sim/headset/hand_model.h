// A hand of ordinary proportions. As OpenXR has it, a joint's -Z runs towards the fingertip and its +Y out of the back
// of the hand.
#pragma once

#include <array>
#include <vector>

#include "sim/headset/framework/pose.h"

namespace Sim {

// In radians; all zero is the flat hand of the bind pose.
struct HandShape {
    std::array<float, 5> curls{};  // at each knuckle of a finger, thumb first
    float spread = 0;              // between neighbouring fingers
    float opposition = 0;          // the thumb's base and the little finger's swing towards the palm
};

using HandPoses = std::array<XrPosef, XR_HAND_JOINT_COUNT_EXT>;

// The joints as seen from the wrist.
HandPoses PoseHand(size_t side, const HandShape& shape);
float JointRadius(size_t joint);

// All in the space of the bind pose.
struct HandMesh {
    std::vector<XrPosef> bindPoses;
    std::vector<float> radii;
    std::vector<XrHandJointEXT> parents;
    std::vector<XrVector3f> positions;
    std::vector<XrVector3f> normals;
    std::vector<XrVector2f> uvs;
    std::vector<XrVector4sZQ> blendJoints;
    std::vector<XrVector4f> blendWeights;
    std::vector<int16_t> indices;
    std::vector<XrHandCapsuleZQ> capsules;
};

// A tube and a capsule around each bone. Unless a pose is given for it, the wrist lies as the maker's runtime has it:
// at the origin, with the hand along the X axis.
HandMesh BuildHandMesh(size_t side);
HandMesh BuildHandMesh(size_t side, const XrPosef& wrist);

}  // namespace Sim
