// Events: refresh-rate changes, the outcomes of asynchronous space requests, and virtual-keyboard input.
//
// The frame calls collect events into a queue of 64; poll it empty every frame. When it is full, the oldest event that
// hands over nothing makes room, which may be the new one. A SpatialAnchorCreateComplete with its new space and a
// SpaceQueryResults, through which alone the engine learns of those spaces, are kept while any other kind is queued.
// Only when all 64 are such events does a new one push out the oldest: the engine is not told of that anchor or of
// that query's results, and their spaces stay with the runtime until the session ends. The first drop is logged, and
// how many were dropped when the queue is next polled empty: a queue that stays full is logged once, not every frame.
// In the engine-OpenXR mode the events arrive through the engine's own poll of OpenXR; those still queued when the
// engine destroys its session, or makes the next one, are dropped with it, as are the spaces and requests they name.
//
// How a record lies in zdxEventDataBuffer
//   - Records without a Padding0 field start at the buffer's first byte, exactly as declared.
//   - Records with a Padding0 field (those that carry an AsyncId) are delivered without it: EventData starts with
//     AsyncId, and every field lies 4 bytes earlier in the buffer than in the record. The 64-bit fields are then
//     misaligned, so copy instead of casting:
//
//         zdxEventSpaceQueryComplete_ event = {buffer.EventType};
//         memcpy(&event.AsyncId, buffer.EventData, sizeof event - offsetof(zdxEventSpaceQueryComplete_, AsyncId));
//
// In all records AsyncId is the request id that the requesting function wrote, and Result is Success or Failure.

#ifndef ZENDRIX_EVENTS_H
#define ZENDRIX_EVENTS_H

#include "spaces.h"
#include "types.h"

ZDX_EXTERN_C_BEGIN

typedef uint32_t zdxEventType;
enum {
    zdxEventType_None = 0,
    zdxEventType_DisplayRefreshRateChange = 1,
    zdxEventType_SpatialAnchorCreateComplete = 49,
    zdxEventType_SpaceSetStatusComplete = 50,
    zdxEventType_SpaceQueryResults = 51,
    zdxEventType_SpaceQueryComplete = 52,
    zdxEventType_SpaceStorageSaveResult = 53,
    zdxEventType_SpaceStorageEraseResult = 54,
    zdxEventType_SpaceShareResult = 56,
    zdxEventType_SpaceListSaveResult = 57,
    zdxEventType_VirtualKeyboardCommitText = 201,
    zdxEventType_VirtualKeyboardBackspace = 202,
    zdxEventType_VirtualKeyboardEnter = 203,
    zdxEventType_VirtualKeyboardShown = 204,
    zdxEventType_VirtualKeyboardHidden = 205,
    zdxEventType_VirtualKeyboardPlaySound = 206,
};

enum {
    zdxEvent_DataSize = 3996,
    zdxEvent_TextSize = 3992,
};

// Room for any event.
typedef struct zdxEventDataBuffer {
    zdxEventType EventType;
    uint8_t EventData[zdxEvent_DataSize];
} zdxEventDataBuffer;
ZDX_ASSERT_SIZE(zdxEventDataBuffer, 4000);
ZDX_ASSERT_OFFSET(zdxEventDataBuffer, EventData, 4);

// The display changed its refresh rate; both rates are in Hz.
typedef struct zdxEventDisplayRefreshRateChange_ {
    zdxEventType EventType;
    float FromRefreshRate;
    float ToRefreshRate;
} zdxEventDisplayRefreshRateChange_;
ZDX_ASSERT_SIZE(zdxEventDisplayRefreshRateChange_, 12);
ZDX_ASSERT_OFFSET(zdxEventDisplayRefreshRateChange_, FromRefreshRate, 4);
ZDX_ASSERT_OFFSET(zdxEventDisplayRefreshRateChange_, ToRefreshRate, 8);

// Completes zdx_CreateSpatialAnchor. The caller owns the new space.
typedef struct zdxEventDataSpatialAnchorCreateComplete_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    zdxResult Result;
    uint32_t Padding1;
    uint64_t Space;
    zdxUuid Uuid;
} zdxEventDataSpatialAnchorCreateComplete_;
ZDX_ASSERT_SIZE(zdxEventDataSpatialAnchorCreateComplete_, 48);
ZDX_ASSERT_OFFSET(zdxEventDataSpatialAnchorCreateComplete_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventDataSpatialAnchorCreateComplete_, Result, 16);
ZDX_ASSERT_OFFSET(zdxEventDataSpatialAnchorCreateComplete_, Space, 24);
ZDX_ASSERT_OFFSET(zdxEventDataSpatialAnchorCreateComplete_, Uuid, 32);

// Completes zdx_SetSpaceComponentStatus.
typedef struct zdxEventDataSpaceSetStatusComplete_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    zdxResult Result;
    uint32_t Padding1;
    uint64_t Space;
    zdxUuid Uuid;
    zdxSpaceComponentType ComponentType;
    uint32_t Enabled;
} zdxEventDataSpaceSetStatusComplete_;
ZDX_ASSERT_SIZE(zdxEventDataSpaceSetStatusComplete_, 56);
ZDX_ASSERT_OFFSET(zdxEventDataSpaceSetStatusComplete_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventDataSpaceSetStatusComplete_, Result, 16);
ZDX_ASSERT_OFFSET(zdxEventDataSpaceSetStatusComplete_, Space, 24);
ZDX_ASSERT_OFFSET(zdxEventDataSpaceSetStatusComplete_, Uuid, 32);
ZDX_ASSERT_OFFSET(zdxEventDataSpaceSetStatusComplete_, ComponentType, 48);
ZDX_ASSERT_OFFSET(zdxEventDataSpaceSetStatusComplete_, Enabled, 52);

// Results of zdx_QuerySpaces are ready for zdx_RetrieveSpaceQueryResults.
typedef struct zdxEventSpaceQueryResults_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
} zdxEventSpaceQueryResults_;
ZDX_ASSERT_SIZE(zdxEventSpaceQueryResults_, 16);
ZDX_ASSERT_OFFSET(zdxEventSpaceQueryResults_, AsyncId, 8);

// Completes zdx_QuerySpaces; no more results follow.
typedef struct zdxEventSpaceQueryComplete_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    zdxResult Result;
    uint32_t Padding1;
} zdxEventSpaceQueryComplete_;
ZDX_ASSERT_SIZE(zdxEventSpaceQueryComplete_, 24);
ZDX_ASSERT_OFFSET(zdxEventSpaceQueryComplete_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventSpaceQueryComplete_, Result, 16);

// Completes zdx_SaveSpace.
typedef struct zdxEventSpaceStorageSaveResult_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    uint64_t Space;
    zdxResult Result;
    zdxUuid Uuid;
    uint32_t Padding1;
} zdxEventSpaceStorageSaveResult_;
ZDX_ASSERT_SIZE(zdxEventSpaceStorageSaveResult_, 48);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageSaveResult_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageSaveResult_, Space, 16);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageSaveResult_, Result, 24);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageSaveResult_, Uuid, 28);

// Completes zdx_EraseSpace.
typedef struct zdxEventSpaceStorageEraseResult_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    zdxResult Result;
    zdxUuid Uuid;
    zdxSpaceStorageLocation Location;
} zdxEventSpaceStorageEraseResult_;
ZDX_ASSERT_SIZE(zdxEventSpaceStorageEraseResult_, 40);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageEraseResult_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageEraseResult_, Result, 16);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageEraseResult_, Uuid, 20);
ZDX_ASSERT_OFFSET(zdxEventSpaceStorageEraseResult_, Location, 36);

// Completes zdx_ShareSpaces.
typedef struct zdxEventSpaceShareResult_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    zdxResult Result;
    uint32_t Padding1;
} zdxEventSpaceShareResult_;
ZDX_ASSERT_SIZE(zdxEventSpaceShareResult_, 24);
ZDX_ASSERT_OFFSET(zdxEventSpaceShareResult_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventSpaceShareResult_, Result, 16);

// Completes zdx_SaveSpaceList.
typedef struct zdxEventSpaceListSaveResult_ {
    zdxEventType EventType;
    uint32_t Padding0;
    uint64_t AsyncId;
    zdxResult Result;
    uint32_t Padding1;
} zdxEventSpaceListSaveResult_;
ZDX_ASSERT_SIZE(zdxEventSpaceListSaveResult_, 24);
ZDX_ASSERT_OFFSET(zdxEventSpaceListSaveResult_, AsyncId, 8);
ZDX_ASSERT_OFFSET(zdxEventSpaceListSaveResult_, Result, 16);

// The user typed text. It is always terminated; a longer text is cut.
typedef struct zdxEventVirtualKeyboardCommitText_ {
    zdxEventType EventType;
    char Text[zdxEvent_TextSize];
} zdxEventVirtualKeyboardCommitText_;
ZDX_ASSERT_SIZE(zdxEventVirtualKeyboardCommitText_, 3996);
ZDX_ASSERT_OFFSET(zdxEventVirtualKeyboardCommitText_, Text, 4);

typedef struct zdxEventVirtualKeyboardBackspace_ {
    zdxEventType EventType;
} zdxEventVirtualKeyboardBackspace_;
ZDX_ASSERT_SIZE(zdxEventVirtualKeyboardBackspace_, 4);

typedef struct zdxEventVirtualKeyboardEnter_ {
    zdxEventType EventType;
} zdxEventVirtualKeyboardEnter_;
ZDX_ASSERT_SIZE(zdxEventVirtualKeyboardEnter_, 4);

typedef struct zdxEventVirtualKeyboardShown_ {
    zdxEventType EventType;
} zdxEventVirtualKeyboardShown_;
ZDX_ASSERT_SIZE(zdxEventVirtualKeyboardShown_, 4);

typedef struct zdxEventVirtualKeyboardHidden_ {
    zdxEventType EventType;
} zdxEventVirtualKeyboardHidden_;
ZDX_ASSERT_SIZE(zdxEventVirtualKeyboardHidden_, 4);

// The engine should play a sound; pass it as SoundType to zdx_GetVirtualKeyboardSound.
typedef struct zdxEventVirtualKeyboardPlaySound_ {
    zdxEventType EventType;
    uint32_t Sound;
} zdxEventVirtualKeyboardPlaySound_;
ZDX_ASSERT_SIZE(zdxEventVirtualKeyboardPlaySound_, 8);
ZDX_ASSERT_OFFSET(zdxEventVirtualKeyboardPlaySound_, Sound, 4);

// Moves the oldest event into `buffer`; the bytes after the event are left as they were. NoEvent, with the type
// zdxEventType_None: the queue is empty. DataUnavailable: the oldest event is of an unknown type.
ZDX_API zdxResult zdx_PollEvent(zdxEventDataBuffer* buffer);

// As zdx_PollEvent, into a buffer of the library's: `*eventData` points at its EventData, which the next call
// overwrites. An event of an unknown type gives OperationFailed.
ZDX_API zdxResult zdx_PollEvent2(zdxEventType* eventType, uint8_t** eventData);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_EVENTS_H
