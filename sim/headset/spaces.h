// Spaces, and the head that moves through them. The headset keeps every place in the STAGE space.
#pragma once

#include <array>
#include <optional>

#include "sim/headset/framework/handles.h"
#include "sim/headset/framework/pose.h"

namespace Sim {

inline constexpr XrSpaceLocationFlags kPoseValid =
    XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT;
inline constexpr XrSpaceLocationFlags kPoseTracked =
    kPoseValid | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT | XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
inline constexpr XrSpaceVelocityFlags kVelocitiesValid =
    XR_SPACE_VELOCITY_LINEAR_VALID_BIT | XR_SPACE_VELOCITY_ANGULAR_VALID_BIT;

// Where something is and how it moves.
struct Location {
    XrPosef pose = kIdentity;
    XrVector3f linearVelocity{};
    XrVector3f angularVelocity{};
    XrSpaceLocationFlags flags = kPoseTracked;
    XrSpaceVelocityFlags velocityFlags = kVelocitiesValid;
};

inline constexpr Location kUntracked{kIdentity, {}, {}, 0, 0};

// A feature adds a kind of space by deriving from this; xrLocateSpace and xrDestroySpace then work on it.
struct Space : Object {
    using Handle = XrSpace;
    static constexpr const char* kKind = "XrSpace";

    // The space's own origin in the STAGE space, before `offset`.
    virtual Location Origin(XrTime time) const = 0;

    XrPosef offset = kIdentity;
};

struct ReferenceSpace : Space {
    explicit ReferenceSpace(XrReferenceSpaceType spaceType) : type(spaceType) {}
    Location Origin(XrTime time) const override;

    XrReferenceSpaceType type;
};

// For features, under the lock: where a space is in the STAGE space, a place there as seen from `base`, and one fixed
// to another.
Location OnStage(const Space& space, XrTime time);
Location LocateIn(const Space& base, const Location& onStage, XrTime time);
Location Attached(const Location& carrier, const XrPosef& offset);

inline constexpr float kEyeHeight = 1.6f;

struct Head {
    std::optional<Location> scripted;  // in the STAGE space; without it the head sways and looks about
    float ipd = 0.063f;
    // Left, right, up and down, all different so that a mix-up shows.
    std::array<XrFovf, 2> fov{{{-0.90f, 0.75f, 0.80f, -0.85f}, {-0.75f, 0.90f, 0.80f, -0.85f}}};
    XrTime lastLocatedAt = 0;  // the time of the latest xrLocateViews
};

struct Stage {
    XrPosef localOrigin{kNoRotation, {0, kEyeHeight, 0}};
    std::optional<XrExtent2Df> bounds = XrExtent2Df{3.0f, 2.5f};
    XrTime lastLocatedAt = 0;  // the time of the latest xrLocateSpace
};

// The head in the STAGE space.
Location LocateHead(XrTime time);

// For tests: a pose of the LOCAL space, which is the library's default origin, in the STAGE space.
XrPosef FromLocal(const XrPosef& pose);
// Holds the head still at a pose of the LOCAL space.
void HoldHead(const XrPosef& inLocal = kIdentity);
// Moves the LOCAL space to the head's position and heading, and announces that.
void Recenter();

}  // namespace Sim
