#include "support/feature_calls.h"

namespace Support {
namespace {

constexpr Refusals kSpace{zdxResult_WrongState, zdxResult_WrongState, zdxResult_OperationFailed};
constexpr Refusals kSpaceUser{zdxResult_Unsupported, zdxResult_WrongState, zdxResult_OperationFailed};
constexpr Refusals kVirtualKeyboard{zdxResult_WrongState, zdxResult_WrongState, zdxResult_Failure};
constexpr Refusals kTrackedKeyboard{zdxResult_Failure, zdxResult_Failure, zdxResult_Failure};
constexpr Refusals kModel{zdxResult_OperationFailed, zdxResult_OperationFailed, zdxResult_OperationFailed};

constexpr uint64_t kHandle = 0xBAD;
constexpr zdxSpatialAnchorCreateInfo kAnchor{};
constexpr zdxSpaceQueryInfo kQuery{};
constexpr zdxVirtualKeyboardInputInfo kInput{};
constexpr zdxVirtualKeyboardSpaceCreateInfo kKeyboardSpace{};

// Becomes whichever pointer a function takes.
struct AnyPointer {
    template <class T>
    operator T*() const {
        return static_cast<T*>(address);
    }

    void* address;
};

}  // namespace

#define CALL(operation, extension, xrFunction, refusals, ...)                   \
    FeatureCall {                                                               \
#operation, extension, xrFunction, refusals, [](void* address) -> zdxResult { \
            const AnyPointer out{address};                                          \
            return zdx_##operation(__VA_ARGS__);                                    \
        } \
    }
#define SPACE_CALL(operation, extension, ...) \
    CALL(operation, "XR_ZQ_" extension, "xr" #operation "ZQ", kSpace, __VA_ARGS__)
#define USER_CALL(operation, ...) \
    CALL(operation, "XR_ZQ_spatial_entity_user", "xr" #operation "ZQ", kSpaceUser, __VA_ARGS__)
#define KEYBOARD_CALL(operation, ...) \
    CALL(operation, "XR_CORVANE_virtual_keyboard", "xr" #operation "CORVANE", kVirtualKeyboard, __VA_ARGS__)

const std::vector<FeatureCall>& FeatureCalls() {
    static const std::vector<FeatureCall> calls{
        SPACE_CALL(CreateSpatialAnchor, "spatial_entity", &kAnchor, out),
        SPACE_CALL(SetSpaceComponentStatus, "spatial_entity", &kHandle, 0, zdxBool_True, 1, out),
        SPACE_CALL(GetSpaceComponentStatus, "spatial_entity", &kHandle, 0, out, out),
        SPACE_CALL(EnumerateSpaceSupportedComponents, "spatial_entity", &kHandle, 0, out, nullptr),
        SPACE_CALL(QuerySpaces, "spatial_entity_query", &kQuery, out),
        SPACE_CALL(RetrieveSpaceQueryResults, "spatial_entity_query", &kHandle, 0, out, nullptr),
        SPACE_CALL(SaveSpace, "spatial_entity_storage", &kHandle, 0, 0, out),
        SPACE_CALL(EraseSpace, "spatial_entity_storage", &kHandle, 0, out),
        SPACE_CALL(SaveSpaceList, "spatial_entity_storage_batch", &kHandle, 1, 0, out),
        SPACE_CALL(ShareSpaces, "spatial_entity_sharing", &kHandle, 1, &kHandle, 1, out),
        SPACE_CALL(GetSpaceContainer, "spatial_entity_container", &kHandle, out),
        SPACE_CALL(GetSpaceBoundingBox2D, "scene", &kHandle, out),
        SPACE_CALL(GetSpaceBoundingBox3D, "scene", &kHandle, out),
        SPACE_CALL(GetSpaceSemanticLabels, "scene", &kHandle, out),
        SPACE_CALL(GetSpaceRoomLayout, "scene", &kHandle, out),
        SPACE_CALL(GetSpaceBoundary2D, "scene", &kHandle, out),
        USER_CALL(CreateSpaceUser, &kHandle, out),
        USER_CALL(GetSpaceUserId, &kHandle, out),
        KEYBOARD_CALL(SendVirtualKeyboardInput, &kInput, out),
        KEYBOARD_CALL(ChangeVirtualKeyboardTextContext, out),
        KEYBOARD_CALL(CreateVirtualKeyboardSpace, &kKeyboardSpace, out),
        KEYBOARD_CALL(SuggestVirtualKeyboardLocation, out),
        KEYBOARD_CALL(GetVirtualKeyboardScale, out),
        KEYBOARD_CALL(GetVirtualKeyboardSound, out),
        KEYBOARD_CALL(GetVirtualKeyboardSwipeTrailState, out),
        KEYBOARD_CALL(GetVirtualKeyboardModelAnimationStates, out),
        KEYBOARD_CALL(GetVirtualKeyboardDirtyTextures, out),
        KEYBOARD_CALL(GetVirtualKeyboardTextureData, 1, out),
        KEYBOARD_CALL(SetVirtualKeyboardModelVisibility, out),
        CALL(GetSystemKeyboardDescription, "", "xrQuerySystemTrackedKeyboardZQ", kTrackedKeyboard, 0, out),
        CALL(GetRenderModelProperties, "", "xrGetRenderModelPropertiesZQ", kModel, "/model_zq/controller/left", out),
        CALL(LoadRenderModel, "", "xrLoadRenderModelZQ", kModel, 1, 0, out, nullptr),
    };
    return calls;
}

zdxResult Make(const FeatureCall& call) {
    uint64_t answer[32]{};
    return call.call(answer);
}

}  // namespace Support
