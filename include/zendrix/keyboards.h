// The tracked physical keyboard, and the runtime's virtual keyboard. Both end with their session.

#ifndef ZENDRIX_KEYBOARDS_H
#define ZENDRIX_KEYBOARDS_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

typedef struct zdxKeyboardState {
    zdxBool IsActive;  // Orientation and position are both valid.
    zdxBool OrientationValid;
    zdxBool PositionValid;
    zdxBool OrientationTracked;
    zdxBool PositionTracked;
    uint32_t Padding0;
    zdxPoseStatef PoseState;  // Without velocities or accelerations.
    zdxVector4f Parameters;   // Always (0, 1, 0, 1).
} zdxKeyboardState;
ZDX_ASSERT_SIZE(zdxKeyboardState, 128);
ZDX_ASSERT_OFFSET(zdxKeyboardState, OrientationValid, 4);
ZDX_ASSERT_OFFSET(zdxKeyboardState, PositionValid, 8);
ZDX_ASSERT_OFFSET(zdxKeyboardState, OrientationTracked, 12);
ZDX_ASSERT_OFFSET(zdxKeyboardState, PositionTracked, 16);
ZDX_ASSERT_OFFSET(zdxKeyboardState, PoseState, 24);
ZDX_ASSERT_OFFSET(zdxKeyboardState, Parameters, 112);

// The runtime's keyboard flags; it may set others too.
typedef uint32_t zdxKeyboardFlags;
enum {
    zdxKeyboardFlag_Exists = 0x1,
};

typedef uint32_t zdxKeyboardPresentationFlags;
enum {
    zdxKeyboardPresentationFlag_All = 0x3,  // What every keyboard reports.
};

enum {
    zdxKeyboard_NameSize = 128,
};

typedef struct zdxKeyboardDescription {
    char Name[zdxKeyboard_NameSize];  // A name that fills the array has no terminator.
    uint64_t TrackedKeyboardId;       // For zdx_StartKeyboardTracking.
    zdxVector3f Dimensions;
    zdxKeyboardFlags KeyboardFlags;
    zdxKeyboardPresentationFlags PresentationFlags;
    uint32_t Padding0;
} zdxKeyboardDescription;
ZDX_ASSERT_SIZE(zdxKeyboardDescription, 160);
ZDX_ASSERT_OFFSET(zdxKeyboardDescription, TrackedKeyboardId, 128);
ZDX_ASSERT_OFFSET(zdxKeyboardDescription, Dimensions, 136);
ZDX_ASSERT_OFFSET(zdxKeyboardDescription, KeyboardFlags, 148);
ZDX_ASSERT_OFFSET(zdxKeyboardDescription, PresentationFlags, 152);
ZDX_ASSERT_OFFSET(zdxKeyboardDescription, Padding0, 156);

// Virtual-keyboard poses are relative to zdxTrackingOrigin_Local, whatever the tracking origin. Input sources, input
// states, location types and sound types are the runtime's own values, passed on unchanged.

typedef struct zdxVirtualKeyboardInputInfo {
    uint32_t InputSource;
    zdxPosef InputPose;
    uint64_t InputState;
} zdxVirtualKeyboardInputInfo;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardInputInfo, 40);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardInputInfo, InputPose, 4);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardInputInfo, InputState, 32);

typedef struct zdxVirtualKeyboardSpaceCreateInfo {
    uint32_t LocationType;
    zdxPosef PoseInSpace;
} zdxVirtualKeyboardSpaceCreateInfo;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardSpaceCreateInfo, 32);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSpaceCreateInfo, PoseInSpace, 4);

typedef struct zdxVirtualKeyboardLocationInfo {
    uint32_t LocationType;
    zdxPosef PoseInSpace;
    float Scale;
} zdxVirtualKeyboardLocationInfo;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardLocationInfo, 36);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardLocationInfo, PoseInSpace, 4);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardLocationInfo, Scale, 32);

// Packed, because the record ends with its last field and has no padding after it.
#pragma pack(push, 4)
typedef struct zdxVirtualKeyboardModelVisibility {
    uint64_t ModelKey;
    zdxBool Visible;  // Any value but 0 is true.
} zdxVirtualKeyboardModelVisibility;
#pragma pack(pop)
ZDX_ASSERT_SIZE(zdxVirtualKeyboardModelVisibility, 12);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardModelVisibility, Visible, 8);

typedef struct zdxVirtualKeyboardModelAnimationState {
    int32_t AnimationIndex;
    float Fraction;
} zdxVirtualKeyboardModelAnimationState;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardModelAnimationState, 8);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardModelAnimationState, Fraction, 4);

// In the records below the caller sets the capacity and points the array at that many elements; the library writes the
// count. A capacity of 0 asks for the count alone, and the array may then be null. The other outputs are written only
// when the capacity suffices.

typedef struct zdxVirtualKeyboardSound {
    uint32_t SoundType;  // In: as the play-sound event reported it.
    uint32_t Info0;      // Out, like Info1: the runtime's description of the samples.
    uint32_t Info1;
    uint32_t SampleCapacityInput;
    uint32_t SampleCountOutput;
    uint32_t Padding0;
    uint32_t* Samples;  // 32 bits each, as the runtime gives them.
} zdxVirtualKeyboardSound;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardSound, 32);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSound, Info0, 4);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSound, Info1, 8);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSound, SampleCapacityInput, 12);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSound, SampleCountOutput, 16);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSound, Samples, 24);

typedef struct zdxVirtualKeyboardSwipeTrailState {
    float TrailValues[6];  // Out: the runtime's description of the trail.
    uint32_t TrailCapacityInput;
    uint32_t TrailCountOutput;
    void* Trail;  // Elements of the runtime's own type, which it writes directly.
} zdxVirtualKeyboardSwipeTrailState;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardSwipeTrailState, 40);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSwipeTrailState, TrailCapacityInput, 24);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSwipeTrailState, TrailCountOutput, 28);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardSwipeTrailState, Trail, 32);

typedef struct zdxVirtualKeyboardModelAnimationStates {
    uint64_t ModelKey;  // In and out.
    uint32_t StateCapacityInput;
    uint32_t StateCountOutput;
    zdxVirtualKeyboardModelAnimationState* States;
} zdxVirtualKeyboardModelAnimationStates;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardModelAnimationStates, 24);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardModelAnimationStates, StateCapacityInput, 8);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardModelAnimationStates, StateCountOutput, 12);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardModelAnimationStates, States, 16);

typedef struct zdxVirtualKeyboardTextureIds {
    uint32_t TextureIdCapacityInput;
    uint32_t TextureIdCountOutput;
    uint64_t* TextureIds;
} zdxVirtualKeyboardTextureIds;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardTextureIds, 16);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardTextureIds, TextureIdCountOutput, 4);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardTextureIds, TextureIds, 8);

typedef struct zdxVirtualKeyboardTextureData {
    uint32_t BufferCapacityInput;
    uint32_t BufferCountOutput;
    uint32_t TextureWidth;  // Out, like TextureHeight.
    uint32_t TextureHeight;
    uint8_t* Buffer;
} zdxVirtualKeyboardTextureData;
ZDX_ASSERT_SIZE(zdxVirtualKeyboardTextureData, 24);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardTextureData, BufferCountOutput, 4);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardTextureData, TextureWidth, 8);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardTextureData, TextureHeight, 12);
ZDX_ASSERT_OFFSET(zdxVirtualKeyboardTextureData, Buffer, 16);

// ---- Tracked keyboard

// Where a description looks for keyboards; the runtime may know other bits.
typedef uint32_t zdxKeyboardQueryFlags;
enum {
    zdxKeyboardQueryFlag_Local = 0x2,   // the keyboards of this system
    zdxKeyboardQueryFlag_Remote = 0x4,  // remote ones
};

// The keyboard that the system knows, or an all-zero record if there is none. `queryFlags` are the runtime's own, and
// must hold zdxKeyboardQueryFlag_Local, zdxKeyboardQueryFlag_Remote or both. InvalidArgument: flags with neither.
// Failure: no session, the headset does not track keyboards, or the runtime failed.
ZDX_API zdxResult zdx_GetSystemKeyboardDescription(uint32_t queryFlags, zdxKeyboardDescription* description);

// Makes zdx_Update3 locate that keyboard; does nothing while any is being tracked. Failure: as above. InvalidArgument:
// an id that no description of this session gave (the library describes the keyboard once itself before it says so).
ZDX_API zdxResult zdx_StartKeyboardTracking(uint64_t trackedKeyboardId);

// Stops tracking, if it was started.
ZDX_API zdxResult zdx_StopKeyboardTracking(void);

// The keyboard as zdx_Update3 found it. WrongState: tracking has not been started.
ZDX_API zdxResult zdx_GetKeyboardState(zdxStateSource stateSource, int32_t frameIndex, zdxKeyboardState* state);

// Always Unsupported.
ZDX_API zdxResult zdx_SetKeyboardOverlayUV(zdxVector2f uv);
ZDX_API zdxResult zdx_SetKeyboardOverlayPose(const zdxPosef* pose);

// ---- Virtual keyboard
//
// The engine places and draws it and feeds it input; what the user types arrives as events (events.h). WrongState: the
// runtime has no virtual keyboard, or none has been created. Failure: the runtime failed. A capacity that is too small
// gives BufferTooSmall, or Failure from a runtime that refuses it itself.

// Creates the one keyboard, unless it exists. `createInfo` is not read and may be null. Failure: also without a
// session.
ZDX_API zdxResult zdx_CreateVirtualKeyboard(const void* createInfo);

// Destroys the keyboard, if it exists.
ZDX_API zdxResult zdx_DestroyVirtualKeyboard(void);

// Makes a space that follows the keyboard. The caller releases it with zdx_DestroySpace.
ZDX_API zdxResult zdx_CreateVirtualKeyboardSpace(const zdxVirtualKeyboardSpaceCreateInfo* info, uint64_t* space);

// Proposes a place and a scale. The runtime decides; read the outcome from the space and the scale. InvalidArgument:
// a scale that is not positive and finite.
ZDX_API zdxResult zdx_SuggestVirtualKeyboardLocation(const zdxVirtualKeyboardLocationInfo* info);
ZDX_API zdxResult zdx_GetVirtualKeyboardScale(float* scale);

// Reports one hand's or controller's input. The runtime reads `interactorRootPose` and may change it. Here, in
// zdx_CreateVirtualKeyboardSpace and in zdx_SuggestVirtualKeyboardLocation, a pose that is not finite or whose
// orientation is not of unit length gives InvalidArgument.
ZDX_API zdxResult zdx_SendVirtualKeyboardInput(const zdxVirtualKeyboardInputInfo* info, zdxPosef* interactorRootPose);

// Tells the runtime the text that is being edited.
ZDX_API zdxResult zdx_ChangeVirtualKeyboardTextContext(const char* textContext);

// Shows or hides the keyboard's model. InvalidArgument: a key that the runtime gave no model of this session.
ZDX_API zdxResult zdx_SetVirtualKeyboardModelVisibility(const zdxVirtualKeyboardModelVisibility* visibility);

// How far each of the model's animations has run.
ZDX_API zdxResult zdx_GetVirtualKeyboardModelAnimationStates(zdxVirtualKeyboardModelAnimationStates* states);

// The model's textures that have changed, and the pixels of one of them. InvalidArgument: a texture id that no list of
// dirty textures of this keyboard named.
ZDX_API zdxResult zdx_GetVirtualKeyboardDirtyTextures(zdxVirtualKeyboardTextureIds* ids);
ZDX_API zdxResult zdx_GetVirtualKeyboardTextureData(uint64_t textureId, zdxVirtualKeyboardTextureData* data);

// The trail to draw while the user swipes.
ZDX_API zdxResult zdx_GetVirtualKeyboardSwipeTrailState(zdxVirtualKeyboardSwipeTrailState* state);

// The samples of a sound; the rest of the caller's array is zeroed. InvalidArgument: a sound type that no play-sound
// event of this session named.
ZDX_API zdxResult zdx_GetVirtualKeyboardSound(zdxVirtualKeyboardSound* sound);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_KEYBOARDS_H
