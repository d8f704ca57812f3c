/*
 * Simulates a keyboard that an application places, shows and types on. Its pose, scale, visibility
 * and contents live in the shared VirtualKeyboard state, while the handle's object keeps only
 * which inputs are pressing. An input's pose is brought to the STAGE space and then into the
 * keyboard's own frame, where KeyAt matches it with a key; a new press queues events for the key
 * and its click. The sound, trail, animation and texture calls hand out what the state holds.
 */
#include "sim/headset/virtual_keyboard.h"

#include <optional>
#include <set>

#include "sim/headset/clock.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/render_models.h"
#include "sim/headset/session.h"
#include "sim/headset/spaces.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kVirtualKeyboard = "XR_CORVANEX1_virtual_keyboard";
// The place in this text is the place on the keyboard, read in rows of kKeysPerRow: "qwertyuiop",
// then "asdfghjkl" and backspace, then "zxcvbnm", blank, full stop and enter. Adding or removing a
// key shifts all that follow.
constexpr std::string_view kKeys = "qwertyuiopasdfghjkl\bzxcvbnm .\n";
constexpr size_t kKeysPerRow = 10;
// Between the middles of neighbouring keys, in metres before scaling.
constexpr float kKeyPitch = 0.04f;

struct Keyboard : Object {
    using Handle = XrVirtualKeyboardCORVANE;
    static constexpr const char* kKind = "XrVirtualKeyboardCORVANE";

    // The inputs that hold a key down, so that a press sent again on every frame types once.
    std::set<XrVirtualKeyboardInputSourceCORVANE> pressing;
};

struct VirtualKeyboardSpace : Space {
    // Follows the shared pose, so each keyboard space moves when a new location is suggested.
    Location Origin(XrTime /*time*/) const override { return {State<VirtualKeyboard>().pose}; }
};

// The lookup is there to refuse a bad handle; its result is not needed, as the state does not
// belong to the handle.
VirtualKeyboard& StateOf(XrVirtualKeyboardCORVANE handle) {
    Get<Keyboard>(handle);
    return State<VirtualKeyboard>();
}

// Places the space as it is at this moment. The result is fixed to the stage and does not follow
// the space later.
XrPosef PoseOnStage(XrSpace space, const XrPosef& pose) {
    return Multiply(OnStage(Get<Space>(space), Now()).pose, CheckedPose(pose));
}

// Undoes the keyboard's pose and scale and looks for a key whose middle is less than half a pitch
// away, in depth as well. At scale 2, a point 0.03 from a key's middle on the stage is 0.015 away
// here, within the limit of 0.02. Middles are at least 0.04 apart, so no point hits two keys, but
// a point between four keys hits none.
std::optional<char> KeyAt(const VirtualKeyboard& state, const XrVector3f& onStage) {
    const XrVector3f point = Scale(Transform(Inverse(state.pose), onStage), 1 / state.scale);
    const auto key = std::ranges::find_if(
        kKeys, [&](char candidate) { return Length(Subtract(KeyPosition(candidate), point)) < kKeyPitch / 2; });
    return key != kKeys.end() ? std::optional(*key) : std::nullopt;
}

void TypeKey(XrVirtualKeyboardCORVANE keyboard, char key) {
    if (key == '\b') {
        PushEvent(XrEventDataVirtualKeyboardBackspaceCORVANE{.keyboard = keyboard});
    } else if (key == '\n') {
        PushEvent(XrEventDataVirtualKeyboardEnterCORVANE{.keyboard = keyboard});
    } else {
        PushEvent(XrEventDataVirtualKeyboardCommitTextCORVANE{.keyboard = keyboard, .text = {key}});
    }
    PushEvent(XrEventDataVirtualKeyboardPlaySoundCORVANE{.keyboard = keyboard, .sound = kKeyClick});
}

XrResult CreateVirtualKeyboardCORVANE(XrSession session, const XrVirtualKeyboardCreateInfoCORVANE* createInfo,
                                      XrVirtualKeyboardCORVANE* handle) {
    Session& parent = Get<Session>(session);
    Checked(createInfo, XR_TYPE_VIRTUAL_KEYBOARD_CREATE_INFO_CORVANE);
    Checked(handle);
    // A second keyboard would share the state of the first.
    Require(All<Keyboard>().empty(), XR_ERROR_LIMIT_REACHED, "there is a virtual keyboard already");
    // A new keyboard starts hidden even if the last one was destroyed while shown, so that showing
    // it queues the event. The pose, scale and text context stay as they were.
    State<VirtualKeyboard>().visible = false;
    *handle = HandleOf(Create<Keyboard>(&parent));
    return XR_SUCCESS;
}

constexpr auto DestroyVirtualKeyboardCORVANE = DestroyHandle<Keyboard>;

XrResult SendVirtualKeyboardInputCORVANE(XrVirtualKeyboardCORVANE handle, const XrVirtualKeyboardInputInfoCORVANE* info,
                                         XrPosef* interactorRootPose) {
    VirtualKeyboard& state = StateOf(handle);
    state.lastInputSource = Checked(info, XR_TYPE_VIRTUAL_KEYBOARD_INPUT_INFO_CORVANE).inputSource;
    XrPosef& root = Checked(interactorRootPose);
    // Needed even when nothing is pressed, since leaving a key also ends a press.
    const std::optional<char> key = KeyAt(state, PoseOnStage(info->inputSpace, info->inputPoseInSpace).position);
    auto& pressing = Get<Keyboard>(handle).pressing;
    // Letting go or moving off the keys forgets the press, so the next one types again. An input
    // that goes from 'q' to 'w' while pressed, with no call in between that misses both, stays in
    // `pressing` and does not type 'w'.
    if (!key || (info->inputState & kKeyPressed) == 0) {
        pressing.erase(info->inputSource);
        return XR_SUCCESS;
    }
    // Done on every call during the press and not just the first, as the application passes in a
    // fresh root each time. The orientation stays as it was.
    root.position = Transform(CheckedPose(root), Scale(kAxisZ, kKeyResistance));
    // `second` is true only if the source was not in the set yet, which is when a press begins.
    if (pressing.insert(info->inputSource).second) {
        TypeKey(handle, *key);
    }
    return XR_SUCCESS;
}

XrResult ChangeVirtualKeyboardTextContextCORVANE(XrVirtualKeyboardCORVANE handle,
                                                 const XrVirtualKeyboardTextContextChangeInfoCORVANE* info) {
    // Assigning to the std::string copies the text, so the application's buffer need not outlive
    // the call.
    StateOf(handle).textContext =
        &Checked(Checked(info, XR_TYPE_VIRTUAL_KEYBOARD_TEXT_CONTEXT_CHANGE_INFO_CORVANE).textContext);
    return XR_SUCCESS;
}

// The pose, which comes without a space, is in the LOCAL space.
XrResult CreateVirtualKeyboardSpaceCORVANE(XrVirtualKeyboardCORVANE handle,
                                           const XrVirtualKeyboardSpaceCreateInfoCORVANE* createInfo, XrSpace* out) {
    VirtualKeyboard& state = StateOf(handle);
    // The space keeps no offset of its own: its pose becomes the keyboard's, which also moves the
    // keys and the earlier keyboard spaces.
    state.pose =
        FromLocal(CheckedPose(Checked(createInfo, XR_TYPE_VIRTUAL_KEYBOARD_SPACE_CREATE_INFO_CORVANE).poseInSpace));
    state.lastLocationType = createInfo->locationType;
    // Checked before Create, so that a refused pointer leaves no space behind.
    Checked(out);
    auto& space = Create<VirtualKeyboardSpace>(CurrentSession());
    space.leftToParent = true;
    *out = HandleOf(space);
    return XR_SUCCESS;
}

XrResult SuggestVirtualKeyboardLocationCORVANE(XrVirtualKeyboardCORVANE handle,
                                               const XrVirtualKeyboardLocationInfoCORVANE* info) {
    VirtualKeyboard& state = StateOf(handle);
    // KeyAt divides by the scale. The comparison is false for NaN too, which is therefore refused.
    Require(Checked(info, XR_TYPE_VIRTUAL_KEYBOARD_LOCATION_INFO_CORVANE).scale > 0, "the scale is not positive");
    // Comes before the other fields are stored, so a refused space or pose leaves the old location
    // whole.
    state.pose = PoseOnStage(info->space, info->poseInSpace);
    state.scale = info->scale;
    state.lastLocationType = info->locationType;
    return XR_SUCCESS;
}

XrResult GetVirtualKeyboardScaleCORVANE(XrVirtualKeyboardCORVANE handle, float* scale) {
    Checked(scale) = StateOf(handle).scale;
    return XR_SUCCESS;
}

XrResult SetVirtualKeyboardModelVisibilityCORVANE(XrVirtualKeyboardCORVANE handle,
                                                  const XrVirtualKeyboardModelVisibilityCORVANE* visibility) {
    VirtualKeyboard& state = StateOf(handle);
    // XrBool32 is an integer, so values above 1 can arrive.
    Require(Checked(visibility, XR_TYPE_VIRTUAL_KEYBOARD_MODEL_VISIBILITY_CORVANE).visible <= XR_TRUE,
            "the visibility is no XrBool32");
    if (visibility->modelKey != kVirtualKeyboardModelKey) {
        return XR_ERROR_RENDER_MODEL_KEY_INVALID_ZQ;
    }
    // Takes the old value while storing the new one, so that an event is queued only on a change:
    // showing twice queues one.
    const bool wasVisible = std::exchange(state.visible, visibility->visible == XR_TRUE);
    if (state.visible && !wasVisible) {
        PushEvent(XrEventDataVirtualKeyboardShownCORVANE{.keyboard = handle});
    } else if (!state.visible && wasVisible) {
        PushEvent(XrEventDataVirtualKeyboardHiddenCORVANE{.keyboard = handle});
    }
    return XR_SUCCESS;
}

XrResult GetVirtualKeyboardSoundCORVANE(XrVirtualKeyboardCORVANE handle, XrVirtualKeyboardSoundCORVANE* sound) {
    const VirtualKeyboard& state = StateOf(handle);
    Require(Checked(sound, XR_TYPE_VIRTUAL_KEYBOARD_SOUND_CORVANE).soundType == kKeyClick, "the sound is unknown");
    // Set on every call, also on one that only asks for the number of samples.
    sound->info0 = state.clickInfo[0];
    sound->info1 = state.clickInfo[1];
    return Enumerate(sound->sampleCapacityInput, &sound->sampleCountOutput, sound->samples, state.clickSamples);
}

XrResult GetVirtualKeyboardSwipeTrailStateCORVANE(XrVirtualKeyboardCORVANE handle,
                                                  XrVirtualKeyboardSwipeTrailStateCORVANE* trail) {
    const VirtualKeyboard& state = StateOf(handle);
    // These have a fixed number and are copied each time; only the points below depend on the
    // capacity.
    std::ranges::copy(state.trailValues,
                      Checked(trail, XR_TYPE_VIRTUAL_KEYBOARD_SWIPE_TRAIL_STATE_CORVANE).trailValues);
    return Enumerate(trail->trailCapacityInput, &trail->trailCountOutput, static_cast<XrVector2f*>(trail->trail),
                     state.trail);
}

XrResult GetVirtualKeyboardModelAnimationStatesCORVANE(XrVirtualKeyboardCORVANE handle,
                                                       XrVirtualKeyboardModelAnimationStatesCORVANE* states) {
    const VirtualKeyboard& state = StateOf(handle);
    Checked(states, XR_TYPE_VIRTUAL_KEYBOARD_MODEL_ANIMATION_STATES_CORVANE).modelKey = kVirtualKeyboardModelKey;
    return Enumerate(states->stateCapacityInput, &states->stateCountOutput, states->states, state.animations,
                     [](XrVirtualKeyboardAnimationStateCORVANE& slot, const VirtualKeyboard::Animation& animation) {
                         slot.animationIndex = animation.index;
                         slot.fraction = animation.fraction;
                     });
}

XrResult GetVirtualKeyboardDirtyTexturesCORVANE(XrVirtualKeyboardCORVANE handle,
                                                XrVirtualKeyboardTextureIdsCORVANE* ids) {
    Checked(ids, XR_TYPE_VIRTUAL_KEYBOARD_TEXTURE_IDS_CORVANE);
    std::vector<uint64_t> dirty;
    // Asking does not clear the flag; reading the pixels does. The map is ordered, so the ids come
    // in ascending order.
    for (const auto& [id, texture] : StateOf(handle).textures) {
        if (texture.dirty) {
            dirty.push_back(id);
        }
    }
    return Enumerate(ids->textureIdCapacityInput, &ids->textureIdCountOutput, ids->textureIds, dirty);
}

XrResult GetVirtualKeyboardTextureDataCORVANE(XrVirtualKeyboardCORVANE handle, uint64_t textureId,
                                              XrVirtualKeyboardTextureDataCORVANE* data) {
    auto& textures = StateOf(handle).textures;
    // Must come before the subscript below, which would add an empty texture for an unknown id.
    Require(textures.contains(textureId), "the texture is unknown");
    VirtualKeyboard::Texture& texture = textures[textureId];
    Checked(data, XR_TYPE_VIRTUAL_KEYBOARD_TEXTURE_DATA_CORVANE).textureWidth = texture.width;
    data->textureHeight = texture.height;
    // Stays dirty until a buffer can take all the pixels. For 8 bytes, a call with capacity 0 asks
    // for the size and leaves the flag set, and one with capacity 8 clears it.
    texture.dirty = texture.dirty && data->bufferCapacityInput < texture.pixels.size();
    return Enumerate(data->bufferCapacityInput, &data->bufferCountOutput, data->buffer, texture.pixels);
}

SIM_FEATURE {
    AddExtension(kVirtualKeyboard);
    AddSystemProperties(XR_TYPE_SYSTEM_VIRTUAL_KEYBOARD_PROPERTIES_CORVANE, kVirtualKeyboard, [](void* structure) {
        static_cast<XrSystemVirtualKeyboardPropertiesCORVANE*>(structure)->supportsVirtualKeyboard = XR_TRUE;
    });
    SIM_ENTRY(CreateVirtualKeyboardCORVANE, kVirtualKeyboard);
    SIM_ENTRY(DestroyVirtualKeyboardCORVANE, kVirtualKeyboard);
    SIM_ENTRY(SendVirtualKeyboardInputCORVANE, kVirtualKeyboard);
    SIM_ENTRY(ChangeVirtualKeyboardTextContextCORVANE, kVirtualKeyboard);
    SIM_ENTRY(CreateVirtualKeyboardSpaceCORVANE, kVirtualKeyboard);
    SIM_ENTRY(SuggestVirtualKeyboardLocationCORVANE, kVirtualKeyboard);
    SIM_ENTRY(GetVirtualKeyboardScaleCORVANE, kVirtualKeyboard);
    SIM_ENTRY(SetVirtualKeyboardModelVisibilityCORVANE, kVirtualKeyboard);
    SIM_ENTRY(GetVirtualKeyboardSoundCORVANE, kVirtualKeyboard);
    SIM_ENTRY(GetVirtualKeyboardSwipeTrailStateCORVANE, kVirtualKeyboard);
    SIM_ENTRY(GetVirtualKeyboardModelAnimationStatesCORVANE, kVirtualKeyboard);
    SIM_ENTRY(GetVirtualKeyboardDirtyTexturesCORVANE, kVirtualKeyboard);
    SIM_ENTRY(GetVirtualKeyboardTextureDataCORVANE, kVirtualKeyboard);
}

}  // namespace

// The key must be in kKeys. Ten columns are centred by 4.5 and the middle row lies at y = 0: 'q'
// has index 0 and is at (-0.18, 0.04), 'h' has index 15 and is at (0.02, 0), and '\n' has index 29
// and is at (0.18, -0.04).
XrVector3f KeyPosition(char key) {
    const size_t index = kKeys.find(key);
    const size_t row = index / kKeysPerRow;
    return {(static_cast<float>(index % kKeysPerRow) - 4.5f) * kKeyPitch, (1 - static_cast<float>(row)) * kKeyPitch, 0};
}

}  // namespace Sim
