// The oldest generation of the interface, for engines written against it. New code should use the other headers.
//
// Without a compositor these functions return false, 0, null, a zero record or the identity pose unless they say
// otherwise, and those with a zdxResult give NotInitialized. A boolean argument is true only when it is exactly 1.

#ifndef ZENDRIX_LEGACY_H
#define ZENDRIX_LEGACY_H

#include "hands.h"
#include "layers.h"
#include "system.h"
#include "types.h"
#include "unversioned.h"

ZDX_EXTERN_C_BEGIN

// Settings as one word.
typedef uint32_t zdxCaps;
enum {
    zdxCaps_SRGB = 0x1,
    zdxCaps_Reserved1 = 0x2,  // Always set.
    zdxCaps_FlippedY = 0x4,
    zdxCaps_OrientationTracking = 0x8,
    zdxCaps_Reserved4 = 0x10,  // Never set.
    zdxCaps_PositionTracking = 0x20,
    zdxCaps_Flag6 = 0x40,  // Never set.
    zdxCaps_Flag7 = 0x80,  // Never set.
    zdxCaps_Monoscopic = 0x100,
    zdxCaps_SharedTexture = 0x200,
    zdxCaps_OcclusionMesh = 0x400,
};

// Status as one word.
typedef uint32_t zdxStatus;
enum {
    zdxStatus_Flag0 = 0x1,      // Never set.
    zdxStatus_Reserved1 = 0x2,  // Never set.
    zdxStatus_PositionSupported = 0x4,
    zdxStatus_PositionTracked = 0x8,
    zdxStatus_PowerSaving = 0x10,
    zdxStatus_Reserved5 = 0x20,  // Always set.
    zdxStatus_HmdPresent = 0x40,
    zdxStatus_UserPresent = 0x80,
    zdxStatus_HasVrFocus = 0x100,
    zdxStatus_ShouldQuit = 0x200,
    zdxStatus_ShouldRecenter = 0x400,
    zdxStatus_ShouldRecreateDistortionWindow = 0x800,
};

// The numbered properties always read 0.
typedef int32_t zdxFloatKey;
enum {
    zdxFloatKey_UserEyeDepth = 3,  // Writable.
    zdxFloatKey_UserEyeHeight = 4,
    zdxFloatKey_Property5 = 5,
    zdxFloatKey_Property6 = 6,
    zdxFloatKey_SystemCpuLevel = 7,  // Writable; the fraction is dropped.
    zdxFloatKey_SystemGpuLevel = 8,  // Writable; the fraction is dropped.
    zdxFloatKey_Property9 = 9,
    zdxFloatKey_Property10 = 10,
    zdxFloatKey_UserIPD = 11,
    zdxFloatKey_EyeTextureScale = 12,   // Writable.
    zdxFloatKey_EyeViewportScale = 13,  // Writable.
    zdxFloatKey_SystemDisplayFrequency = 14,
};

typedef int32_t zdxStringKey;
enum {
    zdxStringKey_SystemProductName = 1,
    zdxStringKey_AppLatencyTimings = 2,  // Always null.
    zdxStringKey_NativeSDKVersion = 15,
};

typedef struct zdxFrustumLegacyf {
    float zNear;
    float zFar;
    zdxVector2f Fov;  // The full horizontal and vertical angles of the symmetric frustum that holds the view.
} zdxFrustumLegacyf;
ZDX_ASSERT_SIZE(zdxFrustumLegacyf, 16);
ZDX_ASSERT_OFFSET(zdxFrustumLegacyf, Fov, 8);

enum {
    zdxBoundaryGeometry_MaxPoints = 256,
};

typedef struct zdxBoundaryGeometry {
    uint32_t Reserved;
    zdxVector3f Points[zdxBoundaryGeometry_MaxPoints];
    int32_t PointsCount;
} zdxBoundaryGeometry;
ZDX_ASSERT_SIZE(zdxBoundaryGeometry, 3080);
ZDX_ASSERT_OFFSET(zdxBoundaryGeometry, Points, 4);
ZDX_ASSERT_OFFSET(zdxBoundaryGeometry, PointsCount, 3076);

// As zdxSkeleton2, with room for a hand only.
typedef struct zdxSkeleton {
    zdxSkeletonType Type;
    uint32_t NumBones;
    uint32_t NumBoneCapsules;
    zdxBone Bones[zdxHandBone_Count];
    zdxBoneCapsule BoneCapsules[zdxSkeleton_MaxBoneCapsules];
} zdxSkeleton;
ZDX_ASSERT_SIZE(zdxSkeleton, 1484);
ZDX_ASSERT_OFFSET(zdxSkeleton, Bones, 12);
ZDX_ASSERT_OFFSET(zdxSkeleton, BoneCapsules, 876);

// ---- Frames
//
// A frame is zdx_WaitToBeginFrame, zdx_Update, zdx_BeginFrame (frame.h), drawing and zdx_EndFrame, all with one index
// that counts up from any start. The wait blocks until the frame is due; without it the frame is not shown.

// Whether zdx_SetupDistortionWindow3 succeeded, without flags. zdx_BeginFrame needs it.
ZDX_API zdxBool zdx_SetupDistortionWindow(void);

// Whether zdx_Update3 succeeded, with zdxStateSource_Frame.
ZDX_API zdxBool zdx_Update(int32_t frameIndex);

// Ends a frame with the eye textures of stage `frameIndex` modulo the stage count, and the queued layers around them
// (queued_layers.h). False when ending it failed; a frame that was not begun is skipped, with true.
ZDX_API zdxBool zdx_EndFrame(int32_t frameIndex);

// ---- Eye textures

// Writes the texture of one eye and stage, which the library owns. The first call makes all the eye textures, from its
// arguments and the settings below; the height comes before the width. A shared texture's width is that of both eyes:
// each gets the half at its own edge, rounded down to a multiple of 16, or its recommended width if the texture has
// the size of zdx_CalculateEyeLayerDesc. False: they could not be made, there is no such stage, or `texture` is null.
ZDX_API zdxBool zdx_SetupEyeTexture2(zdxEye eye, int32_t stage, void* device, int32_t height, int32_t width,
                                     int32_t sampleCount, zdxTextureFormat format, void** texture);

// zdx_SetupEyeTexture2 with zdxTextureFormat_R8G8B8A8 when `srgb` is 0, and otherwise zdxTextureFormat_R8G8B8A8_sRGB.
ZDX_API zdxBool zdx_SetupEyeTexture(zdxEye eye, int32_t stage, void* device, int32_t height, int32_t width,
                                    int32_t sampleCount, uint32_t srgb, void** texture);
ZDX_API zdxBool zdx_RecreateEyeTexture(zdxEye eye, int32_t stage, void* device, int32_t height, int32_t width,
                                       int32_t sampleCount, uint32_t srgb, void** texture);

// Both destroy all the eye textures, whatever the arguments. False: there are none.
ZDX_API zdxBool zdx_DestroyEyeTexture(zdxEye eye, int32_t stage);
ZDX_API zdxBool zdx_ReleaseEyeTexture(zdxEye eye, int32_t stage);

// The recommended size of an eye's texture under the settings below.
ZDX_API zdxSizei zdx_GetEyeTextureSize(zdxEye eye);

// The visible pixels of an eye's viewport. Accepts zdxEye_Both. False: an unknown eye, or `rect` is null.
ZDX_API zdxBool zdx_GetEyePreviewRect(zdxEye eye, zdxRecti* rect);

// As zdx_GetLayerOcclusionMesh for the eye textures; nothing is written unless all three pointers are given. False:
// there are no eye textures, the mesh is switched off, or the application is monoscopic.
ZDX_API zdxBool zdx_GetEyeOcclusionMesh(zdxEye eye, const zdxVector2f** vertices, const int32_t** indices,
                                        int32_t* indexCount);

// Both return 3.
ZDX_API int32_t zdx_GetEyeTextureStageCount(void);
ZDX_API int32_t zdx_GetBufferCount(void);

// Returns 1, with or without a compositor.
ZDX_API float zdx_GetEyeRecommendedResolutionScale(void);

// zdx_CalculateEyeLayerDesc2 without depth.
ZDX_API zdxResult zdx_CalculateEyeLayerDesc(zdxLayout layout, float textureScale, int32_t mipLevels,
                                            int32_t sampleCount, zdxTextureFormat format, zdxLayerFlags layerFlags,
                                            zdxLayerDesc* desc);

// The colour texture of zdx_GetLayerTexture2. Failure: it cannot be had, for whatever reason.
ZDX_API zdxResult zdx_GetLayerTexture(int32_t layerId, int32_t stage, zdxEye eye, void** texture);

// ---- Settings
//
// The setters that return a zdxBool return true, unless they refuse a value that would make later frames fail: those of
// the floats refuse a value that is not finite, the eye viewport scale only one that is not a number. A refused value
// leaves the setting as it was.

// The layout of the eye textures, off by default. The first that is on decides: shared (zdxLayout_DoubleWide), array
// (zdxLayout_Array), monoscopic (zdxLayout_Mono). Monoscopic also gives both eyes the centre eye's pose and frustum.
ZDX_API zdxBool zdx_GetEyeTextureShared(void);
ZDX_API zdxBool zdx_SetEyeTextureShared(zdxBool shared);
ZDX_API zdxBool zdx_GetEyeTextureArrayEnabled(void);
ZDX_API zdxBool zdx_SetEyeTextureArrayEnabled(zdxBool enabled);
ZDX_API zdxBool zdx_GetAppMonoscopic(void);
ZDX_API zdxBool zdx_SetAppMonoscopic(zdxBool monoscopic);

// Off by default, which gives the eye textures zdxLayerFlag_SymmetricFov.
ZDX_API zdxResult zdx_GetAppAsymmetricFov(uint32_t* asymmetricFov);
ZDX_API zdxResult zdx_SetAppAsymmetricFov(zdxBool asymmetricFov);

// Off by default. Gives the eye textures zdxLayerFlag_TextureFlippedY.
ZDX_API zdxBool zdx_GetEyeTextureFlippedY(void);
ZDX_API zdxBool zdx_SetEyeTextureFlippedY(zdxBool flippedY);

// On by default; see zdx_GetEyeOcclusionMesh.
ZDX_API zdxBool zdx_GetEyeOcclusionMeshEnabled(void);
ZDX_API zdxBool zdx_SetEyeOcclusionMeshEnabled(zdxBool enabled);

// The size of the eye textures relative to the recommended one, and the part of them that is used. Both 1 by default.
// The viewport scale is stored as it was given, infinity too (only a NaN is refused), and used clamped to 0 to 1: 1.5
// and infinity as 1, and 0 or below hides the eye layer. A scale above 0 that leaves an eye of the frame's eye textures
// less than a pixel of width or height leaves the eye layer out of that frame too, with an error that is logged once
// while it lasts.
ZDX_API float zdx_GetEyeTextureScale(void);
ZDX_API zdxBool zdx_SetEyeTextureScale(float scale);
ZDX_API float zdx_GetEyeViewportScale(void);
ZDX_API zdxBool zdx_SetEyeViewportScale(float scale);

// The clip distances that zdx_EndFrame submits with later frames, both 0 by default. As OpenXR takes them, either may
// be the larger and either may be infinite; a far distance of 0 stands for infinity, and one other than 0 also sets
// zdxLayerSubmitFlag_ReverseZ. `enabled` is recorded only. InvalidArgument: a distance that is negative or not a
// number, or two that are equal, as an infinite near distance with a far one of 0. A near distance of 0 is kept, but
// OpenXR takes none: while it lasts, an eye layer with depth textures is shown without its depth.
ZDX_API zdxResult zdx_SetDepthProjInfo(float depthNear, float depthFar, zdxBool enabled);

// The record that zdx_EndFrame submits with later frames, unless its eighth value is 0.
ZDX_API zdxResult zdx_SetOctilinearInfo(const zdxOctilinearInfo* info);

// Recorded only; all 0 by default.
ZDX_API zdxBool zdx_GetAppSRGB(void);
ZDX_API zdxBool zdx_SetAppSRGB(zdxBool srgb);
ZDX_API float zdx_GetUserEyeDepth(void);
ZDX_API zdxBool zdx_SetUserEyeDepth(float depth);
ZDX_API zdxTextureFormat zdx_GetDesiredEyeTextureFormat(void);
ZDX_API zdxBool zdx_SetDesiredEyeTextureFormat(zdxTextureFormat format);

// ---- Settings and status by bit or key

// All the bits, or only those in `query`.
ZDX_API zdxCaps zdx_GetCaps(void);
ZDX_API zdxCaps zdx_GetCaps2(zdxCaps query);
ZDX_API zdxStatus zdx_GetStatus(void);
ZDX_API zdxStatus zdx_GetStatus2(zdxStatus query);

// Switches every setting of zdxCaps on or off at once.
ZDX_API zdxBool zdx_SetCaps(zdxCaps caps);

// An unknown key reads as 0 or null. Writing returns false for a key that is not writable, for a value that is not
// finite (for the eye viewport scale, only one that is not a number), and for one that its own setter refuses. Texts
// are the library's.
ZDX_API float zdx_GetFloat(zdxFloatKey key);
ZDX_API zdxBool zdx_SetFloat(zdxFloatKey key, float value);
ZDX_API const char* zdx_GetString(zdxStringKey key);

// ---- Tracking and input, for the current frame

// zdx_GetNodePoseState3 for the current frame.
ZDX_API zdxResult zdx_GetNodePoseState2(zdxStateSource stateSource, zdxNode node, zdxPoseStatef* poseState);

// Parts of that pose state. A linear velocity or acceleration is the Position of a pose with the identity orientation.
ZDX_API zdxPosef zdx_GetNodePose2(zdxStateSource stateSource, zdxNode node);
ZDX_API zdxPosef zdx_GetNodeVelocity2(zdxStateSource stateSource, zdxNode node);
ZDX_API zdxPosef zdx_GetNodeAcceleration2(zdxStateSource stateSource, zdxNode node);

// The same with zdxStateSource_Frame.
ZDX_API zdxPosef zdx_GetNodePose(zdxNode node);
ZDX_API zdxPosef zdx_GetNodeVelocity(zdxNode node);
ZDX_API zdxPosef zdx_GetNodeAcceleration(zdxNode node);

// The same for an eye. Any eye other than left or right stands for the point between them.
ZDX_API zdxPosef zdx_GetEyePose(zdxEye eye);
ZDX_API zdxPosef zdx_GetEyeVelocity(zdxEye eye);
ZDX_API zdxPosef zdx_GetEyeAcceleration(zdxEye eye);

// zdx_GetNodeFrustum2 as angles. zdxEye_Both is the centre eye; an unknown eye gives a zero record.
ZDX_API zdxFrustumLegacyf zdx_GetNodeFrustum(zdxNode node);
ZDX_API zdxFrustumLegacyf zdx_GetEyeFrustum(zdxEye eye);

// Trackers 0 to 3. As none is ever present, these give the identity pose and a zero record.
ZDX_API zdxPosef zdx_GetTrackerPose(int32_t tracker);
ZDX_API zdxFrustumLegacyf zdx_GetTrackerFrustum(int32_t tracker);

// As zdx_GetControllerState.
ZDX_API zdxControllerState zdx_GetInputState(zdxController controllerMask);

// zdx_GetSkeleton2 for a hand; a failure leaves `skeleton` as it was. InvalidArgument: any other type.
ZDX_API zdxResult zdx_GetSkeleton(zdxSkeletonType skeletonType, zdxSkeleton* skeleton);

// The points of zdx_GetBoundaryGeometry3; none when that fails.
ZDX_API zdxBoundaryGeometry zdx_GetBoundaryGeometry(zdxBoundaryType boundaryType);

// ---- Native objects

// As zdx_GetNativeSDKPointer.
ZDX_API void* zdx_GetNativePointer(void);

// The pointer of zdx_GetDisplayAdapterId2, or null. Works at any time.
ZDX_API void* zdx_GetAdapterId(void);

// ---- Without effect

// These return true or give Success. The last one writes 1.
ZDX_API zdxBool zdx_EndEye(zdxEye eye);
ZDX_API zdxResult zdx_EndEye2(zdxEye eye, int32_t stage);
ZDX_API zdxBool zdx_ShowUI(int32_t ui);
ZDX_API zdxBool zdx_GetAppChromaticCorrection(void);
ZDX_API zdxBool zdx_SetAppChromaticCorrection(zdxBool enabled);
ZDX_API zdxBool zdx_SetAppIgnoreVrFocus(zdxBool ignore);
ZDX_API zdxResult zdx_SetReorientHMDOnControllerRecenter(zdxBool reorient);
ZDX_API zdxResult zdx_GetReorientHMDOnControllerRecenter(uint32_t* reorient);

// Always false.
ZDX_API zdxBool zdx_RecenterPose(void);
ZDX_API zdxBool zdx_GetHeadphonesPresent(void);
ZDX_API zdxBool zdx_SetEyeTexture(zdxEye eye, void* reserved0, void* reserved1);
ZDX_API zdxBool zdx_SetOverlayQuad(void);
ZDX_API zdxBool zdx_SetOverlayQuad2(void);
ZDX_API zdxBool zdx_SetOverlayQuad3(void);
ZDX_API zdxBool zdx_DismissHSW(void);

// Always zdxBatteryStatus_Unknown, with or without a compositor.
ZDX_API zdxBatteryStatus zdx_GetBatteryStatus(void);

// Always Failure; use zdx_SetDepthProjInfo.
ZDX_API zdxResult zdx_SetDepthCompositingInfo(float depthNear, float depthFar, zdxBool enabled);

// Always FeatureUnavailable, with or without a compositor.
ZDX_API zdxResult zdx_SetKSFEnable(void);
ZDX_API zdxResult zdx_GetKSFEnable(void);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_LEGACY_H
