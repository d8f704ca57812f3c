// Controller input and haptics. The controllers' poses are those of the hand nodes (tracking.h).

#ifndef ZENDRIX_CONTROLLERS_H
#define ZENDRIX_CONTROLLERS_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

typedef uint32_t zdxButton;
enum {
    zdxButton_A = 0x1,
    zdxButton_B = 0x2,
    zdxButton_RThumbstick = 0x4,
    zdxButton_X = 0x100,
    zdxButton_Y = 0x200,
    zdxButton_LThumbstick = 0x400,
    zdxButton_Menu = 0x100000,
    zdxButton_System = 0x1000000,
};

typedef uint32_t zdxTouch;
enum {
    zdxTouch_A = 0x1,
    zdxTouch_B = 0x2,
    zdxTouch_RThumbstick = 0x4,
    zdxTouch_RThumbRest = 0x8,
    zdxTouch_RIndexTrigger = 0x10,
    zdxTouch_X = 0x100,
    zdxTouch_Y = 0x200,
    zdxTouch_LThumbstick = 0x400,
    zdxTouch_LThumbRest = 0x800,
    zdxTouch_LIndexTrigger = 0x1000,
};

// A finger is near the surface.
typedef uint32_t zdxProximity;
enum {
    zdxProximity_LTrigger = 0x1,
    zdxProximity_LThumb = 0x2,
    zdxProximity_RTrigger = 0x4,
    zdxProximity_RThumb = 0x8,
};

typedef int32_t zdxInteractionProfile;
enum {
    zdxInteractionProfile_None = 0,
    zdxInteractionProfile_VextalController = 1,
    zdxInteractionProfile_VextalControllerPro = 2,
};

// The input of both sides; arrays are indexed by zdxHand.
typedef struct zdxControllerState4 {
    zdxController ConnectedControllers;
    zdxButton Buttons;
    zdxTouch Touches;
    zdxProximity Proximity;  // Always 0 in this record.
    float Trigger[zdxHand_Count];
    float Squeeze[zdxHand_Count];
    zdxVector2f Thumbstick[zdxHand_Count];
    zdxVector2f Reserved2D[zdxHand_Count];
    uint8_t Reserved[32];
} zdxControllerState4;
ZDX_ASSERT_SIZE(zdxControllerState4, 96);
ZDX_ASSERT_OFFSET(zdxControllerState4, Buttons, 4);
ZDX_ASSERT_OFFSET(zdxControllerState4, Touches, 8);
ZDX_ASSERT_OFFSET(zdxControllerState4, Proximity, 12);
ZDX_ASSERT_OFFSET(zdxControllerState4, Trigger, 16);
ZDX_ASSERT_OFFSET(zdxControllerState4, Squeeze, 24);
ZDX_ASSERT_OFFSET(zdxControllerState4, Thumbstick, 32);
ZDX_ASSERT_OFFSET(zdxControllerState4, Reserved2D, 48);
ZDX_ASSERT_OFFSET(zdxControllerState4, Reserved, 64);

// As zdxControllerState4, with Proximity filled and the pro controller's inputs at the end.
typedef struct zdxControllerState5 {
    zdxController ConnectedControllers;
    zdxButton Buttons;
    zdxTouch Touches;
    zdxProximity Proximity;
    float Trigger[zdxHand_Count];
    float Squeeze[zdxHand_Count];
    zdxVector2f Thumbstick[zdxHand_Count];
    zdxVector2f Reserved2D[zdxHand_Count];
    uint32_t Reserved;
    float ThumbRestForce[zdxHand_Count];
    float StylusForce[zdxHand_Count];
    float TriggerCurl[zdxHand_Count];
    float TriggerSlide[zdxHand_Count];
} zdxControllerState5;
ZDX_ASSERT_SIZE(zdxControllerState5, 100);
ZDX_ASSERT_OFFSET(zdxControllerState5, Buttons, 4);
ZDX_ASSERT_OFFSET(zdxControllerState5, Touches, 8);
ZDX_ASSERT_OFFSET(zdxControllerState5, Proximity, 12);
ZDX_ASSERT_OFFSET(zdxControllerState5, Trigger, 16);
ZDX_ASSERT_OFFSET(zdxControllerState5, Squeeze, 24);
ZDX_ASSERT_OFFSET(zdxControllerState5, Thumbstick, 32);
ZDX_ASSERT_OFFSET(zdxControllerState5, Reserved2D, 48);
ZDX_ASSERT_OFFSET(zdxControllerState5, Reserved, 64);
ZDX_ASSERT_OFFSET(zdxControllerState5, ThumbRestForce, 68);
ZDX_ASSERT_OFFSET(zdxControllerState5, StylusForce, 76);
ZDX_ASSERT_OFFSET(zdxControllerState5, TriggerCurl, 84);
ZDX_ASSERT_OFFSET(zdxControllerState5, TriggerSlide, 92);

// The parts of a controller that can vibrate. Only the pro controller has the last two.
typedef uint32_t zdxHapticsLocation;
enum {
    zdxHapticsLocation_Hand = 0x1,
    zdxHapticsLocation_Thumb = 0x2,
    zdxHapticsLocation_Index = 0x4,
};

enum {
    zdxHaptics_MaxBufferSamples = 4000,
};

// What zdx_SetControllerHaptics2 expects.
typedef struct zdxHapticsDesc {
    uint32_t SampleRateHz;
    uint32_t BytesPerSample;
    uint32_t MinQueuedSamples;
    uint32_t MinBufferSamples;
    uint32_t PreferredBufferSamples;
    uint32_t MaxBufferSamples;
} zdxHapticsDesc;
ZDX_ASSERT_SIZE(zdxHapticsDesc, 24);

typedef struct zdxHapticsState {
    uint32_t FreeSamples;
    uint32_t QueuedSamples;
} zdxHapticsState;
ZDX_ASSERT_SIZE(zdxHapticsState, 8);

typedef struct zdxHapticsBuffer {
    const uint8_t* Samples;  // SamplesCount amplitudes, from 0 (silent) to 255.
    int32_t SamplesCount;
    uint32_t Padding0;
} zdxHapticsBuffer;
ZDX_ASSERT_SIZE(zdxHapticsBuffer, 16);
ZDX_ASSERT_OFFSET(zdxHapticsBuffer, SamplesCount, 8);

typedef struct zdxHapticsAmplitudeEnvelopeVibration {
    float Duration;
    uint32_t AmplitudeCount;
    const float* Amplitudes;  // AmplitudeCount values from 0 to 1, spread over Duration.
} zdxHapticsAmplitudeEnvelopeVibration;
ZDX_ASSERT_SIZE(zdxHapticsAmplitudeEnvelopeVibration, 16);
ZDX_ASSERT_OFFSET(zdxHapticsAmplitudeEnvelopeVibration, AmplitudeCount, 4);
ZDX_ASSERT_OFFSET(zdxHapticsAmplitudeEnvelopeVibration, Amplitudes, 8);

typedef struct zdxHapticsPcmVibration {
    uint32_t BufferSize;  // In samples.
    uint32_t Padding0;
    const float* Buffer;
    float SampleRateHz;
    zdxBool Append;             // Exactly 1 (2 is false): play after what is already playing instead of replacing it.
    uint32_t* SamplesConsumed;  // Receives how many samples the runtime took.
} zdxHapticsPcmVibration;
ZDX_ASSERT_SIZE(zdxHapticsPcmVibration, 32);
ZDX_ASSERT_OFFSET(zdxHapticsPcmVibration, Buffer, 8);
ZDX_ASSERT_OFFSET(zdxHapticsPcmVibration, SampleRateHz, 16);
ZDX_ASSERT_OFFSET(zdxHapticsPcmVibration, Append, 20);
ZDX_ASSERT_OFFSET(zdxHapticsPcmVibration, SamplesConsumed, 24);

// ---- Input

// The input of the current frame for both sides, whatever `controllerMask`. While hands are tracked, the index pinches
// press X and A, and the left hand's menu gesture presses Menu. All zero, nothing connected and nothing pressed,
// without a session and while the application lacks input focus (zdx_GetAppHasInputFocus), and when focus returns,
// until zdx_Update3 has read the input again: nothing held from before is kept.
ZDX_API zdxResult zdx_GetControllerState5(zdxController controllerMask, zdxControllerState5* controllerState);
ZDX_API zdxResult zdx_GetControllerState4(zdxController controllerMask, zdxControllerState4* controllerState);

// The controllers or hands that were present at the last zdx_GetControllerState call, and those among them that the
// user has used. None while the application lacks input focus; once it returns, only what the user has used since.
ZDX_API zdxResult zdx_GetConnectedControllers2(zdxController* controllerMask);
ZDX_API zdxResult zdx_GetActiveController2(zdxController* controllerMask);

// The kind of controller in a hand. WrongState: no session. InvalidArgument: an unknown hand. Failure: the runtime
// failed or named a kind that the library does not know.
ZDX_API zdxResult zdx_GetCurrentInteractionProfile(zdxHand hand, zdxInteractionProfile* interactionProfile);

// ---- Haptics
//
// `controllerMask` selects sides, by their controller bit or their hand bit alike. WrongState: no session. Failure:
// the runtime lacks that kind of haptics, or failed. InvalidArgument: an amplitude outside 0 to 1, a duration that is
// negative or not finite, a sample that is not finite, or a sample rate that is not positive and finite.

// Vibrates for two seconds, or until the next call, at `amplitude` from 0 (stop) to 1. `frequency` is not used.
ZDX_API zdxResult zdx_SetControllerVibration2(zdxController controllerMask, float frequency, float amplitude);

// The same on chosen parts of the controller. The parts that exist vibrate even when another gives Failure.
ZDX_API zdxResult zdx_SetControllerLocalizedVibration(zdxController controllerMask,
                                                      zdxHapticsLocation hapticsLocationMask, float frequency,
                                                      float amplitude);

// Plays an amplitude envelope.
ZDX_API zdxResult zdx_SetControllerHapticsAmplitudeEnvelope(zdxController controllerMask,
                                                            zdxHapticsAmplitudeEnvelopeVibration hapticsVibration);

// Plays a waveform. Both of its pointers are required.
ZDX_API zdxResult zdx_SetControllerHapticsPcm(zdxController controllerMask, zdxHapticsPcmVibration hapticsVibration);

// The controller's own sample rate. Failure unless `controllerMask` has exactly one bit.
ZDX_API zdxResult zdx_GetControllerSampleRateHz(zdxController controllerMask, float* sampleRateHz);

// The sample rate and buffer sizes for zdx_SetControllerHaptics2. Failure unless `controllerMask` has exactly one bit.
ZDX_API zdxResult zdx_GetControllerHapticsDesc2(zdxController controllerMask, zdxHapticsDesc* hapticsDesc);

// Always reports an empty queue with room for zdxHaptics_MaxBufferSamples.
ZDX_API zdxResult zdx_GetControllerHapticsState2(zdxController controllerMask, zdxHapticsState* hapticsState);

// Plays byte samples at the controller's sample rate. WrongState: more than zdxHaptics_MaxBufferSamples. Failure unless
// `controllerMask` has exactly one bit.
ZDX_API zdxResult zdx_SetControllerHaptics2(zdxController controllerMask, zdxHapticsBuffer hapticsBuffer);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_CONTROLLERS_H
