#pragma once

#include <zendrix/mixed_reality.h>

#include <array>
#include <optional>

#include "util/compositoropenxr/runtime/openxr.h"
#include "util/math/pose.h"

namespace Yot::Util {

inline constexpr double kUnknownChangeTime = -1;
inline constexpr zdxCameraIntrinsics kNoIntrinsics{.LastChangeTimeSeconds = kUnknownChangeTime};
inline constexpr zdxCameraExtrinsics kNoExtrinsics{
    .LastChangeTimeSeconds = kUnknownChangeTime, .AttachedNode = zdxNode_None, .RelativePose = kIdentityPose};

/// The external cameras of mixed reality capture: those that the runtime reported at the last update or, while there
/// are none, the engine's default camera. It needs no compositor, and has no lock: calls must not overlap.
class MxrManager {
public:
    using NodePoseQuery = zdxResult (*)(zdxStateSource source, int32_t frameIndex, zdxNode node, zdxPoseStatef* state);

    explicit MxrManager(NodePoseQuery queryNodePose) : m_queryNodePose(queryNodePose) {}

    /// Does nothing without a session or without the extension. A failure keeps the cameras as they were. Of more
    /// than zdxCamera_MaxCount cameras, the first in the runtime's order are taken, and the first such update says so.
    zdxResult Update(XrSession session);

    /// At most zdxCamera_NameSize characters of `name` are read.
    void SetDefaultCamera(const char* name, const zdxCameraIntrinsics& intrinsics,
                          const zdxCameraExtrinsics& extrinsics);
    void ResetDefaultCamera() { m_hasDefaultCamera = false; }

    int32_t GetCameraCount() const { return m_cameraCount == 0 && m_hasDefaultCamera ? 1 : m_cameraCount; }

    // These need an index below the count.

    /// Fills all zdxCamera_NameSize characters.
    void GetCameraName(int32_t index, char* name) const;
    zdxCameraIntrinsics GetIntrinsics(int32_t index) const;
    zdxCameraExtrinsics GetExtrinsics(int32_t index) const;
    zdxPosef GetCalibrationRawPose(int32_t /*index*/) const { return kIdentityPose; }
    zdxPosef GetCameraPose(int32_t index) const;
    zdxPosef ConvertPoseToCameraSpace(int32_t index, const zdxPosef& pose) const;

    /// The pointer is read only with `use`.
    void OverrideFov(int32_t index, bool use, const zdxFovf* fov);
    void OverrideStaticPose(int32_t index, bool use, const zdxPosef* pose);
    bool GetUseOverriddenFov(int32_t index) const { return At(index).overriddenFov.has_value(); }
    bool GetUseOverriddenStaticPose(int32_t index) const { return At(index).overriddenStaticPose.has_value(); }

private:
    /// The overrides belong to the slot, whichever camera an update puts there.
    struct Camera {
        char name[zdxCamera_NameSize]{};
        zdxCameraIntrinsics intrinsics = kNoIntrinsics;
        zdxCameraExtrinsics extrinsics = kNoExtrinsics;
        std::optional<zdxFovf> overriddenFov;
        std::optional<zdxPosef> overriddenStaticPose;
    };

    Camera& At(int32_t index) { return m_cameraCount > 0 ? m_cameras.at(index) : m_defaultCamera; }
    const Camera& At(int32_t index) const { return m_cameraCount > 0 ? m_cameras.at(index) : m_defaultCamera; }

    const NodePoseQuery m_queryNodePose;
    std::array<Camera, zdxCamera_MaxCount> m_cameras;
    int32_t m_cameraCount = 0;
    Camera m_defaultCamera;
    bool m_hasDefaultCamera = false;
    bool m_saidCamerasLeftOut = false;
};

}  // namespace Yot::Util
