// Camera devices are not supported. The functions exist so that engines which bind them by name still load.

#include <zendrix/mixed_reality.h>

// Answers without looking for a compositor, so the result is the same before and after
// initialization and is never zdxResult_NotInitialized.
zdxResult zdx_EnumerateAllCameraDevices() {
    return zdxResult_Unsupported;
}

zdxResult zdx_EnumerateAvailableCameraDevices() {
    return zdxResult_Unsupported;
}

zdxResult zdx_UpdateCameraDevices() {
    return zdxResult_Unsupported;
}

zdxResult zdx_IsCameraDeviceAvailable2() {
    return zdxResult_Unsupported;
}

// Nothing is stored, so a preference set here has no effect on any later call.
zdxResult zdx_SetCameraDevicePreferredColorFrameSize() {
    return zdxResult_Unsupported;
}

zdxResult zdx_OpenCameraDevice() {
    return zdxResult_Unsupported;
}

// Closing is refused like opening, rather than counted as a success with nothing to do.
zdxResult zdx_CloseCameraDevice() {
    return zdxResult_Unsupported;
}

zdxResult zdx_HasCameraDeviceOpened2() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDeviceIntrinsicsParameters() {
    return zdxResult_Unsupported;
}

zdxResult zdx_IsCameraDeviceColorFrameAvailable2() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDeviceColorFrameSize() {
    return zdxResult_Unsupported;
}

// No pixels are written anywhere. A caller has to go by the result, not by the contents of its own
// buffer.
zdxResult zdx_GetCameraDeviceColorFrameBgraPixels() {
    return zdxResult_Unsupported;
}

zdxResult zdx_DoesCameraDeviceSupportDepth() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDeviceDepthSensingMode() {
    return zdxResult_Unsupported;
}

zdxResult zdx_SetCameraDeviceDepthSensingMode() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDevicePreferredDepthQuality() {
    return zdxResult_Unsupported;
}

zdxResult zdx_SetCameraDevicePreferredDepthQuality() {
    return zdxResult_Unsupported;
}

zdxResult zdx_IsCameraDeviceDepthFrameAvailable() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDeviceDepthFrameSize() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDeviceDepthFramePixels() {
    return zdxResult_Unsupported;
}

zdxResult zdx_GetCameraDeviceDepthConfidencePixels() {
    return zdxResult_Unsupported;
}

// This form returns a zdxBool, which has no room for an error code. It has to be zdxBool_False: a
// zdxResult error returned here could be read as true, and the engine would take the device to be
// there.
zdxBool zdx_IsCameraDeviceAvailable() {
    return zdxBool_False;
}

zdxBool zdx_HasCameraDeviceOpened() {
    return zdxBool_False;
}

zdxBool zdx_IsCameraDeviceColorFrameAvailable() {
    return zdxBool_False;
}
