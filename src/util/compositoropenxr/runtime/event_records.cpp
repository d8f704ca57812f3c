/*
 * Turns a raw OpenXR event into a heap-allocated record for the engine. MakeEventRecord handles
 * refresh-rate and virtual-keyboard events in its own switch and hands every other type to a table
 * of spatial events, whose rows name the event, the record and the extension they need. A null
 * result means that there is no record, and HandleOpenXREvents then goes on to its own switch. The
 * only outside state read here is the extension table, so that must be filled before spatial
 * events can get through.
 */
#include "util/compositoropenxr/runtime/event_records.h"

#include <zendrix/events.h>

#include "util/base/text.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

using SharedRecord = std::shared_ptr<const void>;

// The shared_ptr remembers how to destroy a Record, so the later conversion to a pointer to const
// void still frees the right type. make_shared value-initialises, so a plain struct starts zeroed
// and fields that no maker sets read as 0.
template <class Record>
std::shared_ptr<Record> NewRecord(zdxEventType type) {
    auto record = std::make_shared<Record>();
    record->EventType = type;
    return record;
}

/// The spatial events and their records are each made of some of the same few fields.
template <class Event, class Record, zdxEventType Type>
SharedRecord MakeSpatialRecord(const XrEventDataBuffer& buffer) {
    // Works on a typed copy; EventAs refuses at compile time an Event that is larger than the
    // buffer.
    const auto event = EventAs<Event>(buffer);
    const auto record = NewRecord<Record>(Type);
    // Not guarded like the fields below: a pair without requestId or AsyncId does not compile.
    record->AsyncId = event.requestId;
    // Each test looks at the record only. A record without the field skips the step, while a
    // record that has it needs an event with the matching member, or the build breaks.
    if constexpr (requires { record->Result; }) {
        // Only negative XrResult values count as failed, so 0 and positive codes become Success.
        // The exact error code is not passed on.
        record->Result = XR_FAILED(event.result) ? zdxResult_Failure : zdxResult_Success;
    }
    if constexpr (requires { record->Space; }) {
        // The same conversion gives the value that HandleOpenXREvents adds to m_engineSpaces for a
        // new anchor, so the two can be compared.
        record->Space = HandleValue(event.space);
    }
    if constexpr (requires { record->Uuid; }) {
        record->Uuid = bit_cast<zdxUuid>(event.uuid);
    }
    // ComponentType stands for the pair: a record that has it must have Enabled as well.
    if constexpr (requires { record->ComponentType; }) {
        record->ComponentType = event.componentType;
        record->Enabled = event.enabled;
    }
    if constexpr (requires { record->Location; }) {
        record->Location = event.location;
    }
    return record;
}

// One row of the table. The function pointer hides the Event and Record types, so rows for
// different pairs fit in one array.
struct SpatialEvent {
    XrStructureType type;
    Extension extension;
    const char* name;
    SharedRecord (*makeRecord)(const XrEventDataBuffer&);
};

// Takes the type from the event struct's own default initialiser, so a row cannot pair a struct
// with another struct's type value.
#define SPATIAL_EVENT(extension, Event, Record, recordType) \
    { Event().type, Extension::extension, #Event, &MakeSpatialRecord<Event, Record, zdxEventType_##recordType> }

// A new spatial event needs only a row here. The first match wins, so a second row with the same
// type would never be reached.
constexpr SpatialEvent kSpatialEvents[] = {
    SPATIAL_EVENT(ZQ_spatial_entity, XrEventDataSpaceSetStatusCompleteZQ, zdxEventDataSpaceSetStatusComplete_,
                  SpaceSetStatusComplete),
    SPATIAL_EVENT(ZQ_spatial_entity, XrEventDataSpatialAnchorCreateCompleteZQ, zdxEventDataSpatialAnchorCreateComplete_,
                  SpatialAnchorCreateComplete),
    SPATIAL_EVENT(ZQ_spatial_entity_query, XrEventDataSpaceQueryResultsAvailableZQ, zdxEventSpaceQueryResults_,
                  SpaceQueryResults),
    SPATIAL_EVENT(ZQ_spatial_entity_query, XrEventDataSpaceQueryCompleteZQ, zdxEventSpaceQueryComplete_,
                  SpaceQueryComplete),
    SPATIAL_EVENT(ZQ_spatial_entity_storage, XrEventDataSpaceSaveCompleteZQ, zdxEventSpaceStorageSaveResult_,
                  SpaceStorageSaveResult),
    SPATIAL_EVENT(ZQ_spatial_entity_storage, XrEventDataSpaceEraseCompleteZQ, zdxEventSpaceStorageEraseResult_,
                  SpaceStorageEraseResult),
    SPATIAL_EVENT(ZQ_spatial_entity_sharing, XrEventDataSpaceShareCompleteZQ, zdxEventSpaceShareResult_,
                  SpaceShareResult),
    SPATIAL_EVENT(ZQ_spatial_entity_storage_batch, XrEventDataSpaceListSaveCompleteZQ, zdxEventSpaceListSaveResult_,
                  SpaceListSaveResult),
};

SharedRecord HandleSpatialEntityEvents(const XrEventDataBuffer& buffer) {
    const auto* event = std::ranges::find(kSpatialEvents, buffer.type, &SpatialEvent::type);
    // The end test must come first, since the end pointer has no extension to read. An event whose
    // extension is unavailable is treated like an unknown one.
    if (event == std::end(kSpatialEvents) || !IsAvailable(event->extension)) {
        return nullptr;
    }
    LOG_DEBUG("HandleSpatialEntityEvents(): %s", event->name);
    return event->makeRecord(buffer);
}

SharedRecord MakeRefreshRateRecord(const XrEventDataDisplayRefreshRateChangedZQ& event) {
    LOG_DEBUG("HandleOpenXREvents(): XrEventDataDisplayRefreshRateChangedZQ from %f to %f",
              event.fromDisplayRefreshRate, event.toDisplayRefreshRate);
    const auto record = NewRecord<zdxEventDisplayRefreshRateChange_>(zdxEventType_DisplayRefreshRateChange);
    record->FromRefreshRate = event.fromDisplayRefreshRate;
    record->ToRefreshRate = event.toDisplayRefreshRate;
    return record;
}

SharedRecord MakeCommitTextRecord(const XrEventDataVirtualKeyboardCommitTextCORVANE& event) {
    const auto record = NewRecord<zdxEventVirtualKeyboardCommitText_>(zdxEventType_VirtualKeyboardCommitText);
    CopyText(record->Text, FieldText(event.text));
    return record;
}

SharedRecord MakePlaySoundRecord(const XrEventDataVirtualKeyboardPlaySoundCORVANE& event) {
    const auto record = NewRecord<zdxEventVirtualKeyboardPlaySound_>(zdxEventType_VirtualKeyboardPlaySound);
    record->Sound = event.sound;
    return record;
}

}  // namespace

std::shared_ptr<const void> MakeEventRecord(const XrEventDataBuffer& event) {
    // Switches on an integer because vendor types such as the refresh rate's 1000101000 are
    // constants cast to XrStructureType, not enumerators of it.
    switch (static_cast<int32_t>(event.type)) {
        case XR_TYPE_EVENT_DATA_DISPLAY_REFRESH_RATE_CHANGED_ZQ:
            return MakeRefreshRateRecord(EventAs<XrEventDataDisplayRefreshRateChangedZQ>(event));
        case XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_COMMIT_TEXT_CORVANE:
            return MakeCommitTextRecord(EventAs<XrEventDataVirtualKeyboardCommitTextCORVANE>(event));
        case XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_BACKSPACE_CORVANE:
            // This event and the three like it (enter, shown, hidden) pass on nothing but their
            // type, so the buffer is not decoded.
            return NewRecord<zdxEventVirtualKeyboardBackspace_>(zdxEventType_VirtualKeyboardBackspace);
        case XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_ENTER_CORVANE:
            return NewRecord<zdxEventVirtualKeyboardEnter_>(zdxEventType_VirtualKeyboardEnter);
        case XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_SHOWN_CORVANE:
            return NewRecord<zdxEventVirtualKeyboardShown_>(zdxEventType_VirtualKeyboardShown);
        case XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_HIDDEN_CORVANE:
            return NewRecord<zdxEventVirtualKeyboardHidden_>(zdxEventType_VirtualKeyboardHidden);
        case XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_PLAY_SOUND_CORVANE:
            return MakePlaySoundRecord(EventAs<XrEventDataVirtualKeyboardPlaySoundCORVANE>(event));
        // Session state changes and other core events land here too, match no row and come back as
        // null.
        default: return HandleSpatialEntityEvents(event);
    }
}

}  // namespace Yot::Util
