/*
 * Builds a table of library calls, each with its names, its expected refusals and a function that
 * makes the call, so that one check can run over all of them. The arguments come from constants
 * and from variables shared by the whole table. Those variables hold a made-up value until
 * NameHandles or NameLiveHandles replaces them, and the calls read them anew each time. Make runs
 * one entry with a zeroed buffer for its answer.
 */
#include "support/feature_calls.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace Support {
namespace {

// The values stand in the order of the fields: without the extension, without a session, and when
// the runtime fails. A space user call thus expects Unsupported without its extension but
// WrongState without a session.
constexpr Refusals kSpace{zdxResult_WrongState, zdxResult_WrongState, zdxResult_OperationFailed};
constexpr Refusals kSpaceUser{zdxResult_Unsupported, zdxResult_WrongState, zdxResult_OperationFailed};
constexpr Refusals kVirtualKeyboard{zdxResult_WrongState, zdxResult_WrongState, zdxResult_Failure};
constexpr Refusals kTrackedKeyboard{zdxResult_Failure, zdxResult_Failure, zdxResult_Failure};
constexpr Refusals kModel{zdxResult_OperationFailed, zdxResult_OperationFailed, zdxResult_OperationFailed};

constexpr uint64_t kHandle = 0xBAD;
// Where the anchor's space lies in the data of its event.
constexpr size_t kAnchorSpaceOffset = 16;

// Not constant, because the table passes their addresses: a new value reaches entries that were
// built long before. A value stays until it is named again, even into a later test of the same
// process.
uint64_t g_space = kHandle;
uint64_t g_user = kHandle;
// The ids that the runtime gives, made up until a test names those that it gave.
uint64_t g_request = kHandle;
uint32_t g_sound = 0xBAD;
uint64_t g_texture = kHandle;
zdxVirtualKeyboardModelVisibility g_visibility{.ModelKey = kHandle};
constexpr zdxSpaceQueryInfo kQuery{};
constexpr zdxPosef kAhead{{0, 0, 0, 1}, {0, 0, -1}};
constexpr zdxVirtualKeyboardInputInfo kInput{.InputPose = kAhead};
constexpr zdxVirtualKeyboardSpaceCreateInfo kKeyboardSpace{.PoseInSpace = kAhead};
constexpr zdxVirtualKeyboardLocationInfo kKeyboardLocation{.PoseInSpace = kAhead, .Scale = 1};
constexpr zdxSpatialAnchorCreateInfo kAnchor{.PoseInSpace = kAhead, .Time = 1};

// A sound record where a call has a place for its answer, and none where it has none.
template <class Record>
Record* SoundIfGiven(void* out, const Record& sound) {
    // There is one static record for each type, so the returned address outlives this call, but
    // the next call with the same type overwrites what it points to. The null answer hands the
    // library a null argument where the caller gave no place.
    static Record record;
    record = sound;
    return out != nullptr ? &record : nullptr;
}

// Becomes whichever pointer a function takes.
struct AnyPointer {
    // The compiler deduces T from the parameter that the object is passed to, so one `out` fits
    // every pointer type in the table. A null address converts to a null pointer.
    template <class T>
    operator T*() const {
        return static_cast<T*>(address);
    }

    void* address;
};

}  // namespace

// The operation's name is used twice: as text for the entry and pasted after zdx_ as the function
// to call. The lambda captures nothing, so the arguments may name only its own `address` and `out`
// and what has static storage. Entries that use `address` directly leave `out` unused, hence the
// attribute.
#define CALL(operation, extension, xrFunction, refusals, ...)                   \
    FeatureCall {                                                               \
#operation, extension, xrFunction, refusals, [](void* address) -> zdxResult { \
            [[maybe_unused]] const AnyPointer out{address};                         \
            return zdx_##operation(__VA_ARGS__);                                    \
        } \
    }
// Adjacent literals are joined, so the extension must be a literal too. SaveSpace with
// "spatial_entity_storage" becomes "XR_ZQ_spatial_entity_storage" and "xrSaveSpaceZQ".
#define SPACE_CALL(operation, extension, ...) \
    CALL(operation, "XR_ZQ_" extension, "xr" #operation "ZQ", kSpace, __VA_ARGS__)
#define USER_CALL(operation, ...) \
    CALL(operation, "XR_ZQ_spatial_entity_user", "xr" #operation "ZQ", kSpaceUser, __VA_ARGS__)
// The extension is the same for each of these, and only the function's name varies:
// GetVirtualKeyboardScale gives "xrGetVirtualKeyboardScaleCORVANE".
#define KEYBOARD_CALL(operation, ...) \
    CALL(operation, "XR_CORVANE_virtual_keyboard", "xr" #operation "CORVANE", kVirtualKeyboard, __VA_ARGS__)

const std::vector<FeatureCall>& FeatureCalls() {
    // Built at the first use and kept, so references to entries stay valid. The arguments are
    // evaluated inside the lambdas at each call, not while the table is built. The last entries
    // use CALL directly because their OpenXR names or refusals do not follow the patterns above.
    static const std::vector<FeatureCall> calls{
        SPACE_CALL(CreateSpatialAnchor, "spatial_entity", &kAnchor, out),
        SPACE_CALL(SetSpaceComponentStatus, "spatial_entity", &g_space, 0, zdxBool_True, 1, out),
        SPACE_CALL(GetSpaceComponentStatus, "spatial_entity", &g_space, 0, out, out),
        SPACE_CALL(EnumerateSpaceSupportedComponents, "spatial_entity", &g_space, 0, out, nullptr),
        SPACE_CALL(QuerySpaces, "spatial_entity_query", &kQuery, out),
        SPACE_CALL(RetrieveSpaceQueryResults, "spatial_entity_query", &g_request, 0, out, nullptr),
        SPACE_CALL(SaveSpace, "spatial_entity_storage", &g_space, 0, 0, out),
        SPACE_CALL(EraseSpace, "spatial_entity_storage", &g_space, 0, out),
        SPACE_CALL(SaveSpaceList, "spatial_entity_storage_batch", &g_space, 1, 0, out),
        SPACE_CALL(ShareSpaces, "spatial_entity_sharing", &g_space, 1, &g_user, 1, out),
        SPACE_CALL(GetSpaceContainer, "spatial_entity_container", &g_space, out),
        SPACE_CALL(GetSpaceBoundingBox2D, "scene", &g_space, out),
        SPACE_CALL(GetSpaceBoundingBox3D, "scene", &g_space, out),
        SPACE_CALL(GetSpaceSemanticLabels, "scene", &g_space, out),
        SPACE_CALL(GetSpaceRoomLayout, "scene", &g_space, out),
        SPACE_CALL(GetSpaceBoundary2D, "scene", &g_space, out),
        USER_CALL(CreateSpaceUser, &kHandle, out),
        USER_CALL(GetSpaceUserId, &g_user, out),
        KEYBOARD_CALL(SendVirtualKeyboardInput, &kInput, SoundIfGiven<zdxPosef>(address, kAhead)),
        KEYBOARD_CALL(ChangeVirtualKeyboardTextContext, out),
        KEYBOARD_CALL(CreateVirtualKeyboardSpace, &kKeyboardSpace, out),
        KEYBOARD_CALL(SuggestVirtualKeyboardLocation, SoundIfGiven(address, kKeyboardLocation)),
        KEYBOARD_CALL(GetVirtualKeyboardScale, out),
        KEYBOARD_CALL(GetVirtualKeyboardSound, SoundIfGiven(address, zdxVirtualKeyboardSound{.SoundType = g_sound})),
        KEYBOARD_CALL(GetVirtualKeyboardSwipeTrailState, out),
        KEYBOARD_CALL(GetVirtualKeyboardModelAnimationStates, out),
        KEYBOARD_CALL(GetVirtualKeyboardDirtyTextures, out),
        KEYBOARD_CALL(GetVirtualKeyboardTextureData, g_texture, out),
        KEYBOARD_CALL(SetVirtualKeyboardModelVisibility, SoundIfGiven(address, g_visibility)),
        CALL(GetSystemKeyboardDescription, "", "xrQuerySystemTrackedKeyboardZQ", kTrackedKeyboard,
             zdxKeyboardQueryFlag_Local, out),
        CALL(GetRenderModelProperties, "", "xrGetRenderModelPropertiesZQ", kModel, "/model_zq/controller/left", out),
        CALL(LoadRenderModel, "", "xrLoadRenderModelZQ", kModel, 1, 0, out, nullptr),
    };
    return calls;
}

void NameHandles(uint64_t space, uint64_t user) {
    g_space = space;
    g_user = user;
}

LiveHandles NameLiveHandles(const std::function<void()>& runFrame) {
    uint64_t request = 0;
    uint64_t user = 0;
    // Throws before any shared variable has changed, so a failure here leaves the earlier names in
    // place.
    if (zdx_CreateSpatialAnchor(&kAnchor, &request) < 0 || zdx_CreateSpaceUser(&kHandle, &user) < 0) {
        throw std::runtime_error("no anchor or space user");
    }
    // What the runtime gives where it may: a query's request, the keyboard's model and dirty textures.
    zdx_QuerySpaces(&kQuery, &g_request);
    zdxRenderModelProperties model{};
    // Without the model the visibility call keeps the key it had, which is the made-up one at
    // first.
    if (zdx_GetRenderModelProperties("/model_zq/keyboard/virtual", &model) == zdxResult_Success) {
        g_visibility.ModelKey = model.ModelKey;
    }
    // Room for eight ids, though only the first is kept. If none is dirty, g_texture stays as it
    // was.
    uint64_t textures[8]{};
    zdxVirtualKeyboardTextureIds dirty{.TextureIdCapacityInput = 8, .TextureIds = textures};
    if (zdx_GetVirtualKeyboardDirtyTextures(&dirty) == zdxResult_Success && dirty.TextureIdCountOutput > 0) {
        g_texture = textures[0];
    }
    // Has to come after the anchor's request and before the polling, since the anchor's event is
    // awaited from this frame.
    runFrame();
    zdxEventType type = zdxEventType_None;
    uint8_t* data = nullptr;
    std::optional<LiveHandles> live;
    // Goes on after the anchor is found, so that a sound event behind it is read too and none of
    // these events is left for the test. Only the first anchor counts; `live` being set makes the
    // loop pass over later ones.
    while (zdx_PollEvent2(&type, &data) == zdxResult_Success) {
        if (type == zdxEventType_SpatialAnchorCreateComplete && !live) {
            uint64_t space = 0;
            // Copied byte by byte, because nothing says that the event's data is aligned for a
            // 64-bit value.
            std::memcpy(&space, data + kAnchorSpaceOffset, sizeof(space));
            NameHandles(space, user);
            live = {space, user};
        } else if (type == zdxEventType_VirtualKeyboardPlaySound) {
            // The data follows the event's type.
            std::memcpy(&g_sound, data + offsetof(zdxEventVirtualKeyboardPlaySound_, Sound) - sizeof(zdxEventType),
                        sizeof(g_sound));
        }
    }
    if (!live) {
        throw std::runtime_error("the anchor was not made");
    }
    return *live;
}

zdxResult Make(const FeatureCall& call) {
    // 32 values of 8 bytes make the 256 bytes that an entry needs. They are zeroed because some
    // answers are structures whose fields the library may read as input, such as a capacity.
    uint64_t answer[32]{};
    return call.call(answer);
}

}  // namespace Support
