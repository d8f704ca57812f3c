#include <gtest/gtest.h>
#include <zendrix/zendrix.h>

TEST(CameraDevices, AreNotSupported) {
    EXPECT_EQ(zdx_OpenCameraDevice(), zdxResult_Unsupported);
    EXPECT_EQ(zdx_IsCameraDeviceAvailable2(), zdxResult_Unsupported);
    // These three answer a boolean, where a result code would read as true.
    EXPECT_EQ(zdx_IsCameraDeviceAvailable(), zdxBool_False);
    EXPECT_EQ(zdx_HasCameraDeviceOpened(), zdxBool_False);
    EXPECT_EQ(zdx_IsCameraDeviceColorFrameAvailable(), zdxBool_False);
}
