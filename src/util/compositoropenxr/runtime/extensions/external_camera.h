// The vendor extension that lists the external cameras used for mixed reality capture.
#pragma once

#include <openxr/openxr.h>

#include <cstdint>

inline constexpr uint32_t XR_EXTERNAL_CAMERA_NAME_SIZE_VELMORA = 32;

using XrExternalCameraStatusFlagsVELMORA = XrFlags64;
inline constexpr XrExternalCameraStatusFlagsVELMORA XR_EXTERNAL_CAMERA_STATUS_CONNECTED_BIT_VELMORA = 0x1;
inline constexpr XrExternalCameraStatusFlagsVELMORA XR_EXTERNAL_CAMERA_STATUS_CALIBRATING_BIT_VELMORA = 0x2;
inline constexpr XrExternalCameraStatusFlagsVELMORA XR_EXTERNAL_CAMERA_STATUS_CALIBRATION_FAILED_BIT_VELMORA = 0x4;
inline constexpr XrExternalCameraStatusFlagsVELMORA XR_EXTERNAL_CAMERA_STATUS_CALIBRATED_BIT_VELMORA = 0x8;
inline constexpr XrExternalCameraStatusFlagsVELMORA XR_EXTERNAL_CAMERA_STATUS_CAPTURING_BIT_VELMORA = 0x10;

// What a camera is mounted on.
using XrExternalCameraAttachedDeviceVELMORA = uint32_t;
inline constexpr XrExternalCameraAttachedDeviceVELMORA XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_NONE_VELMORA = 0;
inline constexpr XrExternalCameraAttachedDeviceVELMORA XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_HEADSET_VELMORA = 1;
inline constexpr XrExternalCameraAttachedDeviceVELMORA XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_LEFT_CONTROLLER_VELMORA = 2;
inline constexpr XrExternalCameraAttachedDeviceVELMORA XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_RIGHT_CONTROLLER_VELMORA = 3;

// A camera's lens and sensor.
struct XrExternalCameraIntrinsicsVELMORA {
    XrTime lastChangeTime{};
    XrFovf fov{};
    float virtualNearPlaneDistance{};
    float virtualFarPlaneDistance{};
    XrExtent2Di imageSensorPixelResolution{};
};

// Where a camera sits: relative to the device it is attached to, or else in the tracking space.
struct XrExternalCameraExtrinsicsVELMORA {
    XrTime lastChangeTime{};
    XrExternalCameraStatusFlagsVELMORA cameraStatusFlags{};
    XrExternalCameraAttachedDeviceVELMORA attachedDevice{};
    XrPosef relativePose{};
};

inline constexpr XrStructureType XR_TYPE_EXTERNAL_CAMERA_VELMORA = static_cast<XrStructureType>(1000226000);
struct XrExternalCameraVELMORA {
    XrStructureType type{XR_TYPE_EXTERNAL_CAMERA_VELMORA};
    void* next{};
    char name[XR_EXTERNAL_CAMERA_NAME_SIZE_VELMORA]{};  // may fill the array without a terminator
    XrExternalCameraIntrinsicsVELMORA intrinsics{};
    XrExternalCameraExtrinsicsVELMORA extrinsics{};
};
static_assert(sizeof(XrExternalCameraVELMORA) == 136);

using PFN_xrEnumerateExternalCamerasVELMORA = XrResult(XRAPI_PTR*)(XrSession session, uint32_t capacityInput,
                                                                   uint32_t* countOutput,
                                                                   XrExternalCameraVELMORA* cameras);
