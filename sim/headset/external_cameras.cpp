/*
 * Answers the enumeration of external cameras from the list in the ExternalCameras state, after
 * resolving the session handle.
 */
#include "sim/headset/external_cameras.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

constexpr const char* kExternalCamera = "XR_VELMORA_external_camera";

XrResult EnumerateExternalCamerasVELMORA(XrSession session, uint32_t capacity, uint32_t* count,
                                         XrExternalCameraVELMORA* cameras) {
    Get<Session>(session);
    return Enumerate(capacity, count, cameras, State<ExternalCameras>().cameras,
                     [](XrExternalCameraVELMORA& slot, XrExternalCameraVELMORA camera) {
                         // The caller's next goes into the local copy first, because the
                         // assignment below overwrites the whole slot and would lose the caller's
                         // chain.
                         camera.next = Checked(&slot, XR_TYPE_EXTERNAL_CAMERA_VELMORA).next;
                         slot = camera;
                     });
}

SIM_FEATURE {
    AddExtension(kExternalCamera);
    SIM_ENTRY(EnumerateExternalCamerasVELMORA, kExternalCamera);
}

}  // namespace
}  // namespace Sim
