// Vendor extensions for the tracked keyboard, the runtime's virtual keyboard and the models that depict devices.
#pragma once

#include <openxr/openxr.h>

#include <cstddef>
#include <cstdint>

// ---- Tracked keyboard ----

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_KEYBOARD_TRACKING_PROPERTIES_ZQ =
    static_cast<XrStructureType>(1000116002);
// Default initialisation leaves the answer at XR_FALSE, so a record that is never filled in reads
// as no keyboard tracking. The record has to be linked into XrSystemProperties::next before
// xrGetSystemProperties is called, because the runtime writes through that chain.
struct XrSystemKeyboardTrackingPropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_KEYBOARD_TRACKING_PROPERTIES_ZQ};
    void* next{};
    XrBool32 supportsKeyboardTracking{};
};

// A query names where to look for keyboards: at least one of the two.
using XrKeyboardTrackingQueryFlagsZQ = XrFlags64;
// These are mask bits and may be combined: a query for both places carries 0x2 | 0x4 = 0x6.
inline constexpr XrKeyboardTrackingQueryFlagsZQ XR_KEYBOARD_TRACKING_QUERY_LOCAL_BIT_ZQ = 0x2;
inline constexpr XrKeyboardTrackingQueryFlagsZQ XR_KEYBOARD_TRACKING_QUERY_REMOTE_BIT_ZQ = 0x4;

inline constexpr XrStructureType XR_TYPE_KEYBOARD_TRACKING_QUERY_ZQ = static_cast<XrStructureType>(1000116004);
struct XrKeyboardTrackingQueryZQ {
    XrStructureType type{XR_TYPE_KEYBOARD_TRACKING_QUERY_ZQ};
    const void* next{};
    // Zero by default, which names no place to look, so the caller has to set at least one bit
    // before passing the query on.
    XrKeyboardTrackingQueryFlagsZQ flags{};
};

using XrKeyboardTrackingFlagsZQ = XrFlags64;
// Test this with a bitwise AND, not by comparing the whole mask, so that another bit set in the
// same field does not hide it.
inline constexpr XrKeyboardTrackingFlagsZQ XR_KEYBOARD_TRACKING_EXISTS_BIT_ZQ = 0x1;

// Part of the binary layout of XrKeyboardDescriptionZQ, which the runtime fills in, so it cannot
// be changed on this side alone.
inline constexpr uint32_t XR_KEYBOARD_NAME_SIZE_ZQ = 128;

// The physical keyboard that the system knows, if the flags say that one exists.
struct XrKeyboardDescriptionZQ {
    // Passed back in XrKeyboardSpaceCreateInfoZQ::trackedKeyboardId to choose the keyboard to
    // track. Check the EXISTS bit in flags first. This record has no type or next member, so
    // unlike most of the others it cannot be identified by type or extended through a chain.
    uint64_t trackedKeyboardId{};
    XrVector3f size{};  // metres
    XrKeyboardTrackingFlagsZQ flags{};
    char name[XR_KEYBOARD_NAME_SIZE_ZQ]{};
};

// The keyboard is tracked for as long as its space exists.
inline constexpr XrStructureType XR_TYPE_KEYBOARD_SPACE_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000116009);
// The result of the creating call is an ordinary XrSpace, so the keyboard's pose is read with
// xrLocateSpace, and xrDestroySpace ends the tracking.
struct XrKeyboardSpaceCreateInfoZQ {
    XrStructureType type{XR_TYPE_KEYBOARD_SPACE_CREATE_INFO_ZQ};
    const void* next{};
    uint64_t trackedKeyboardId{};
};

using PFN_xrQuerySystemTrackedKeyboardZQ = XrResult(XRAPI_PTR*)(XrSession session,
                                                                const XrKeyboardTrackingQueryZQ* query,
                                                                XrKeyboardDescriptionZQ* description);
using PFN_xrCreateKeyboardSpaceZQ = XrResult(XRAPI_PTR*)(XrSession session,
                                                         const XrKeyboardSpaceCreateInfoZQ* createInfo, XrSpace* space);

// ---- Render models ----

inline constexpr XrResult XR_ERROR_RENDER_MODEL_KEY_INVALID_ZQ = static_cast<XrResult>(-1000119000);
// Positive, so XR_SUCCEEDED accepts it although there is no model to use. Code that needs a model
// must compare with XR_SUCCESS, or test XR_UNQUALIFIED_SUCCESS, instead of only ruling out
// failures.
inline constexpr XrResult XR_RENDER_MODEL_UNAVAILABLE_ZQ = static_cast<XrResult>(1000119020);

using XrRenderModelKeyZQ = uint64_t;
inline constexpr uint32_t XR_RENDER_MODEL_NAME_SIZE_ZQ = 64;

using XrRenderModelFlagsZQ = XrFlags64;
inline constexpr XrRenderModelFlagsZQ XR_RENDER_MODEL_SUPPORTS_GLTF20_SUBSET1_BIT_ZQ = 0x1;
// The same bits serve in two places: the application states what it can read in
// XrRenderModelCapabilitiesRequestZQ::flags, and XrRenderModelPropertiesZQ::flags describes the
// model. An application that reads both subsets asks with 0x1 | 0x2 = 0x3.
inline constexpr XrRenderModelFlagsZQ XR_RENDER_MODEL_SUPPORTS_GLTF20_SUBSET2_BIT_ZQ = 0x2;

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_RENDER_MODEL_PROPERTIES_ZQ = static_cast<XrStructureType>(1000119004);
struct XrSystemRenderModelPropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_RENDER_MODEL_PROPERTIES_ZQ};
    void* next{};
    XrBool32 supportsRenderModelLoading{};
};

// An element of the array that xrEnumerateRenderModelPathsZQ fills. Each element needs its type
// before the call, which value-initialising the array provides. The path then goes to
// xrGetRenderModelPropertiesZQ.
inline constexpr XrStructureType XR_TYPE_RENDER_MODEL_PATH_INFO_ZQ = static_cast<XrStructureType>(1000119000);
struct XrRenderModelPathInfoZQ {
    XrStructureType type{XR_TYPE_RENDER_MODEL_PATH_INFO_ZQ};
    void* next{};
    XrPath path{};
};

// The middle step of loading a model: a path leads to these properties, and modelKey from here
// leads to the data through XrRenderModelLoadInfoZQ. A capabilities request has to be on the next
// chain before the call that fills this in.
inline constexpr XrStructureType XR_TYPE_RENDER_MODEL_PROPERTIES_ZQ = static_cast<XrStructureType>(1000119001);
struct XrRenderModelPropertiesZQ {
    XrStructureType type{XR_TYPE_RENDER_MODEL_PROPERTIES_ZQ};
    void* next{};
    uint32_t vendorId{};
    char modelName[XR_RENDER_MODEL_NAME_SIZE_ZQ]{};
    // The 64 bytes of modelName end at offset 84, so on a 64-bit target four bytes of padding put
    // the key at 88. Resizing the name would move the key and the members after it.
    XrRenderModelKeyZQ modelKey{};
    uint32_t modelVersion{};
    XrRenderModelFlagsZQ flags{};
};

// Chained to XrRenderModelPropertiesZQ: the model formats that the application can use.
inline constexpr XrStructureType XR_TYPE_RENDER_MODEL_CAPABILITIES_REQUEST_ZQ =
    static_cast<XrStructureType>(1000119005);
// Although it hangs on a record that the runtime fills in, flags here is input from the
// application. Left at zero, it claims support for neither format.
struct XrRenderModelCapabilitiesRequestZQ {
    XrStructureType type{XR_TYPE_RENDER_MODEL_CAPABILITIES_REQUEST_ZQ};
    void* next{};
    XrRenderModelFlagsZQ flags{};
};

// Selects the model by the key from XrRenderModelPropertiesZQ, not by its path.
inline constexpr XrStructureType XR_TYPE_RENDER_MODEL_LOAD_INFO_ZQ = static_cast<XrStructureType>(1000119003);
struct XrRenderModelLoadInfoZQ {
    XrStructureType type{XR_TYPE_RENDER_MODEL_LOAD_INFO_ZQ};
    const void* next{};
    XrRenderModelKeyZQ modelKey{};
};

// Follows the usual OpenXR sizing pattern: a call with bufferCapacityInput at 0 reports the needed
// size in bufferCountOutput, and a second call with a buffer of that many bytes receives the
// model. The caller owns the buffer and must keep it alive during the call.
inline constexpr XrStructureType XR_TYPE_RENDER_MODEL_BUFFER_ZQ = static_cast<XrStructureType>(1000119002);
struct XrRenderModelBufferZQ {
    XrStructureType type{XR_TYPE_RENDER_MODEL_BUFFER_ZQ};
    void* next{};
    uint32_t bufferCapacityInput{};
    uint32_t bufferCountOutput{};
    uint8_t* buffer{};
};

using PFN_xrEnumerateRenderModelPathsZQ = XrResult(XRAPI_PTR*)(XrSession session, uint32_t capacityInput,
                                                               uint32_t* countOutput, XrRenderModelPathInfoZQ* paths);
using PFN_xrGetRenderModelPropertiesZQ = XrResult(XRAPI_PTR*)(XrSession session, XrPath path,
                                                              XrRenderModelPropertiesZQ* properties);
using PFN_xrLoadRenderModelZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrRenderModelLoadInfoZQ* info,
                                                     XrRenderModelBufferZQ* buffer);

// ---- Virtual keyboard ----

XR_DEFINE_HANDLE(XrVirtualKeyboardCORVANE)

// These values pass between the engine and the runtime uninterpreted.
using XrVirtualKeyboardLocationTypeCORVANE = uint32_t;
using XrVirtualKeyboardInputSourceCORVANE = uint32_t;
using XrVirtualKeyboardInputStateFlagsCORVANE = XrFlags64;
using XrVirtualKeyboardSoundTypeCORVANE = uint32_t;

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_VIRTUAL_KEYBOARD_PROPERTIES_CORVANE =
    static_cast<XrStructureType>(1000219001);
struct XrSystemVirtualKeyboardPropertiesCORVANE {
    XrStructureType type{XR_TYPE_SYSTEM_VIRTUAL_KEYBOARD_PROPERTIES_CORVANE};
    void* next{};
    XrBool32 supportsVirtualKeyboard{};
};

// Carries nothing beyond the common header; it exists to give the creating call a typed record
// that can be extended through next.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_CREATE_INFO_CORVANE =
    static_cast<XrStructureType>(1000219002);
struct XrVirtualKeyboardCreateInfoCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_CREATE_INFO_CORVANE};
    const void* next{};
};

inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_SPACE_CREATE_INFO_CORVANE =
    static_cast<XrStructureType>(1000219003);
struct XrVirtualKeyboardSpaceCreateInfoCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_SPACE_CREATE_INFO_CORVANE};
    const void* next{};
    // The pose follows directly after this 4-byte value, since XrPosef consists of floats and
    // needs only 4-byte alignment.
    XrVirtualKeyboardLocationTypeCORVANE locationType{};
    XrPosef poseInSpace{};
};
// The header takes 16 bytes, locationType 4 and the pose 28, which makes 48 with no padding. The
// 16-byte header assumes 8-byte pointers, so these checks also stop a build for a 32-bit target.
static_assert(sizeof(XrVirtualKeyboardSpaceCreateInfoCORVANE) == 48);
static_assert(offsetof(XrVirtualKeyboardSpaceCreateInfoCORVANE, poseInSpace) == 20);

// Where the application would like the keyboard to be.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_LOCATION_INFO_CORVANE =
    static_cast<XrStructureType>(1000219004);
struct XrVirtualKeyboardLocationInfoCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_LOCATION_INFO_CORVANE};
    const void* next{};
    XrVirtualKeyboardLocationTypeCORVANE locationType{};
    XrSpace space{};
    XrPosef poseInSpace{};
    // Zero by default, so the caller has to set it along with the pose; an identity size is 1, not
    // the default.
    float scale{};
};
// Here a handle comes after locationType, and it needs 8-byte alignment: locationType ends at 20,
// space starts at 24, the pose runs from 32 to 60, and scale fills the last 4 bytes up to 64.
static_assert(sizeof(XrVirtualKeyboardLocationInfoCORVANE) == 64);
static_assert(offsetof(XrVirtualKeyboardLocationInfoCORVANE, space) == 24);
static_assert(offsetof(XrVirtualKeyboardLocationInfoCORVANE, poseInSpace) == 32);
static_assert(offsetof(XrVirtualKeyboardLocationInfoCORVANE, scale) == 60);

// Names the model by its render model key, the same kind of key that loading uses, so visibility
// is set per model.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_MODEL_VISIBILITY_CORVANE =
    static_cast<XrStructureType>(1000219005);
struct XrVirtualKeyboardModelVisibilityCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_MODEL_VISIBILITY_CORVANE};
    const void* next{};
    XrRenderModelKeyZQ modelKey{};
    XrBool32 visible{};
};
// The 8-byte key occupies 16 to 24, with visible right behind it.
static_assert(offsetof(XrVirtualKeyboardModelVisibilityCORVANE, visible) == 24);

// How far one animation of the model has run. The runtime takes these zero-filled, without a structure type.
struct XrVirtualKeyboardAnimationStateCORVANE {
    XrStructureType type{XR_TYPE_UNKNOWN};
    void* next{};
    int32_t animationIndex{};
    float fraction{};
};
// The runtime fills an array of these, so the size is also the stride: element 2 begins at byte
// 48. A wrong size would misplace each element after the first.
static_assert(sizeof(XrVirtualKeyboardAnimationStateCORVANE) == 24);
static_assert(offsetof(XrVirtualKeyboardAnimationStateCORVANE, animationIndex) == 16);
static_assert(offsetof(XrVirtualKeyboardAnimationStateCORVANE, fraction) == 20);

// The states array belongs to the caller. stateCapacityInput counts elements, not bytes, so room
// for 10 states means a capacity of 10 and 240 bytes of storage.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_MODEL_ANIMATION_STATES_CORVANE =
    static_cast<XrStructureType>(1000219007);
struct XrVirtualKeyboardModelAnimationStatesCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_MODEL_ANIMATION_STATES_CORVANE};
    void* next{};
    XrRenderModelKeyZQ modelKey{};
    uint32_t stateCapacityInput{};
    uint32_t stateCountOutput{};
    XrVirtualKeyboardAnimationStateCORVANE* states{};
};
// After the key at 16, the two counters take 24 to 32, so the pointer lands on 32 without padding.
static_assert(offsetof(XrVirtualKeyboardModelAnimationStatesCORVANE, stateCapacityInput) == 24);
static_assert(offsetof(XrVirtualKeyboardModelAnimationStatesCORVANE, states) == 32);

// The model's textures whose pixels have changed.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_TEXTURE_IDS_CORVANE =
    static_cast<XrStructureType>(1000219008);
struct XrVirtualKeyboardTextureIdsCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_TEXTURE_IDS_CORVANE};
    void* next{};
    uint32_t textureIdCapacityInput{};
    uint32_t textureIdCountOutput{};
    // Each id received here can be passed as textureId to xrGetVirtualKeyboardTextureDataCORVANE
    // to fetch the new pixels.
    uint64_t* textureIds{};
};
static_assert(offsetof(XrVirtualKeyboardTextureIdsCORVANE, textureIds) == 24);

// Holds the pixels of one texture. The texture is chosen by the call's separate textureId
// argument, not by a member of this record. The capacity counts uint8_t elements, that is, bytes.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_TEXTURE_DATA_CORVANE =
    static_cast<XrStructureType>(1000219009);
struct XrVirtualKeyboardTextureDataCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_TEXTURE_DATA_CORVANE};
    void* next{};
    uint32_t bufferCapacityInput{};
    uint32_t bufferCountOutput{};
    uint32_t textureWidth{};
    uint32_t textureHeight{};
    uint8_t* buffer{};
};
// Width and height sit between the counters and the pointer, at 24 and 28. In
// XrVirtualKeyboardTextureIdsCORVANE the pointer is at 24, so the two records are not
// interchangeable despite their similar start.
static_assert(offsetof(XrVirtualKeyboardTextureDataCORVANE, textureWidth) == 24);
static_assert(offsetof(XrVirtualKeyboardTextureDataCORVANE, buffer) == 32);

// A hand or controller that operates the keyboard.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_INPUT_INFO_CORVANE = static_cast<XrStructureType>(1000219010);
struct XrVirtualKeyboardInputInfoCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_INPUT_INFO_CORVANE};
    const void* next{};
    XrVirtualKeyboardInputSourceCORVANE inputSource{};
    XrSpace inputSpace{};
    XrPosef inputPoseInSpace{};
    XrVirtualKeyboardInputStateFlagsCORVANE inputState{};
};
// There is padding in two places: 4 bytes after inputSource, which ends at 20, to align the handle
// at 24, and 4 bytes after the pose, which ends at 60, to align the 64-bit flags at 64.
static_assert(offsetof(XrVirtualKeyboardInputInfoCORVANE, inputSpace) == 24);
static_assert(offsetof(XrVirtualKeyboardInputInfoCORVANE, inputPoseInSpace) == 32);
static_assert(offsetof(XrVirtualKeyboardInputInfoCORVANE, inputState) == 64);

// The text travels as a bare pointer with no length beside it, so its end can be known only from a
// terminator. The characters must stay valid for the duration of the call.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_TEXT_CONTEXT_CHANGE_INFO_CORVANE =
    static_cast<XrStructureType>(1000219011);
struct XrVirtualKeyboardTextContextChangeInfoCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_TEXT_CONTEXT_CHANGE_INFO_CORVANE};
    const void* next{};
    const char* textContext{};
};

// Fixes the layout of the record below: 6 floats take 24 bytes, from 16 to 40.
inline constexpr uint32_t XR_VIRTUAL_KEYBOARD_TRAIL_VALUE_COUNT_CORVANE = 6;

// The runtime writes the trail's elements into the engine's buffer; only those two know their layout.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_SWIPE_TRAIL_STATE_CORVANE =
    static_cast<XrStructureType>(1000219012);
struct XrVirtualKeyboardSwipeTrailStateCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_SWIPE_TRAIL_STATE_CORVANE};
    void* next{};
    float trailValues[XR_VIRTUAL_KEYBOARD_TRAIL_VALUE_COUNT_CORVANE]{};
    uint32_t trailCapacityInput{};
    uint32_t trailCountOutput{};
    void* trail{};
};
// The check on trailCapacityInput is the one that guards the number of values. With 5 floats the
// counters would start at 36, yet padding would still put trail at 48 and keep the size at 56, so
// the other two checks would pass.
static_assert(sizeof(XrVirtualKeyboardSwipeTrailStateCORVANE) == 56);
static_assert(offsetof(XrVirtualKeyboardSwipeTrailStateCORVANE, trailCapacityInput) == 40);
static_assert(offsetof(XrVirtualKeyboardSwipeTrailStateCORVANE, trail) == 48);

// The samples of the sound that soundType names, and two values that describe them.
inline constexpr XrStructureType XR_TYPE_VIRTUAL_KEYBOARD_SOUND_CORVANE = static_cast<XrStructureType>(1000219013);
struct XrVirtualKeyboardSoundCORVANE {
    XrStructureType type{XR_TYPE_VIRTUAL_KEYBOARD_SOUND_CORVANE};
    void* next{};
    // Input: the call that fills the record takes just the keyboard and this record, so the wanted
    // sound has to be set here beforehand.
    XrVirtualKeyboardSoundTypeCORVANE soundType{};
    uint32_t info0{};
    uint32_t info1{};
    uint32_t sampleCapacityInput{};
    uint32_t sampleCountOutput{};
    uint32_t* samples{};
};
// Five 32-bit members follow the header, from 16 to 36, so 4 bytes of padding come before the
// pointer at 40. Dropping info0 or info1 would shift the capacity away from 28.
static_assert(sizeof(XrVirtualKeyboardSoundCORVANE) == 48);
static_assert(offsetof(XrVirtualKeyboardSoundCORVANE, sampleCapacityInput) == 28);
static_assert(offsetof(XrVirtualKeyboardSoundCORVANE, samples) == 40);

// The largest text that still fits an event: 16 bytes of header, 8 of handle and 3992 of text make
// 4016, exactly the size of XrEventDataBuffer.
inline constexpr uint32_t XR_VIRTUAL_KEYBOARD_COMMIT_TEXT_SIZE_CORVANE = 3992;

// What the user typed. A text that fills the array has no terminator.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_COMMIT_TEXT_CORVANE =
    static_cast<XrStructureType>(1000219014);
struct XrEventDataVirtualKeyboardCommitTextCORVANE {
    XrStructureType type{XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_COMMIT_TEXT_CORVANE};
    const void* next{};
    XrVirtualKeyboardCORVANE keyboard{};
    // Read this with a bound of XR_VIRTUAL_KEYBOARD_COMMIT_TEXT_SIZE_CORVANE, for example with
    // strnlen; a plain strlen could run past the array.
    char text[XR_VIRTUAL_KEYBOARD_COMMIT_TEXT_SIZE_CORVANE]{};
};
// Events arrive from xrPollEvent in an XrEventDataBuffer that is then reinterpreted by its type,
// so a larger record would be read beyond the end of that buffer.
static_assert(sizeof(XrEventDataVirtualKeyboardCommitTextCORVANE) <= sizeof(XrEventDataBuffer));

// This and the enter, shown and hidden events share one layout, a header and a handle, so type
// alone tells them apart. Check it before casting the event buffer.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_BACKSPACE_CORVANE =
    static_cast<XrStructureType>(1000219015);
struct XrEventDataVirtualKeyboardBackspaceCORVANE {
    XrStructureType type{XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_BACKSPACE_CORVANE};
    const void* next{};
    XrVirtualKeyboardCORVANE keyboard{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_ENTER_CORVANE =
    static_cast<XrStructureType>(1000219016);
struct XrEventDataVirtualKeyboardEnterCORVANE {
    XrStructureType type{XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_ENTER_CORVANE};
    const void* next{};
    XrVirtualKeyboardCORVANE keyboard{};
};

// The handle says which keyboard the event concerns; compare it with the one held, since an event
// may still be queued for a keyboard destroyed in the meantime.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_SHOWN_CORVANE =
    static_cast<XrStructureType>(1000219017);
struct XrEventDataVirtualKeyboardShownCORVANE {
    XrStructureType type{XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_SHOWN_CORVANE};
    const void* next{};
    XrVirtualKeyboardCORVANE keyboard{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_HIDDEN_CORVANE =
    static_cast<XrStructureType>(1000219018);
struct XrEventDataVirtualKeyboardHiddenCORVANE {
    XrStructureType type{XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_HIDDEN_CORVANE};
    const void* next{};
    XrVirtualKeyboardCORVANE keyboard{};
};

// Asks the application to play a sound, whose samples xrGetVirtualKeyboardSoundCORVANE gives.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_PLAY_SOUND_CORVANE =
    static_cast<XrStructureType>(1000219019);
struct XrEventDataVirtualKeyboardPlaySoundCORVANE {
    XrStructureType type{XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_PLAY_SOUND_CORVANE};
    const void* next{};
    XrVirtualKeyboardCORVANE keyboard{};
    // Copy this value to XrVirtualKeyboardSoundCORVANE::soundType to fetch the samples; both
    // members have the same type.
    XrVirtualKeyboardSoundTypeCORVANE sound{};
};

using PFN_xrCreateVirtualKeyboardCORVANE = XrResult(XRAPI_PTR*)(XrSession session,
                                                                const XrVirtualKeyboardCreateInfoCORVANE* createInfo,
                                                                XrVirtualKeyboardCORVANE* keyboard);
using PFN_xrDestroyVirtualKeyboardCORVANE = XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard);
using PFN_xrSendVirtualKeyboardInputCORVANE = XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard,
                                                                   const XrVirtualKeyboardInputInfoCORVANE* info,
                                                                   XrPosef* interactorRootPose);
using PFN_xrChangeVirtualKeyboardTextContextCORVANE =
    XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, const XrVirtualKeyboardTextContextChangeInfoCORVANE* info);
using PFN_xrCreateVirtualKeyboardSpaceCORVANE = XrResult(XRAPI_PTR*)(
    XrVirtualKeyboardCORVANE keyboard, const XrVirtualKeyboardSpaceCreateInfoCORVANE* createInfo, XrSpace* space);
using PFN_xrSuggestVirtualKeyboardLocationCORVANE =
    XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, const XrVirtualKeyboardLocationInfoCORVANE* info);
using PFN_xrGetVirtualKeyboardScaleCORVANE = XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, float* scale);
using PFN_xrGetVirtualKeyboardSoundCORVANE = XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard,
                                                                  XrVirtualKeyboardSoundCORVANE* sound);
using PFN_xrGetVirtualKeyboardSwipeTrailStateCORVANE =
    XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, XrVirtualKeyboardSwipeTrailStateCORVANE* state);
using PFN_xrGetVirtualKeyboardModelAnimationStatesCORVANE =
    XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, XrVirtualKeyboardModelAnimationStatesCORVANE* states);
using PFN_xrGetVirtualKeyboardDirtyTexturesCORVANE =
    XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, XrVirtualKeyboardTextureIdsCORVANE* textureIds);
using PFN_xrGetVirtualKeyboardTextureDataCORVANE = XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard,
                                                                        uint64_t textureId,
                                                                        XrVirtualKeyboardTextureDataCORVANE* data);
using PFN_xrSetVirtualKeyboardModelVisibilityCORVANE =
    XrResult(XRAPI_PTR*)(XrVirtualKeyboardCORVANE keyboard, const XrVirtualKeyboardModelVisibilityCORVANE* visibility);
