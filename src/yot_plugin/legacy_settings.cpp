// The oldest functions that read and write settings and status: one by one, as bits of a word, or by key.
#include <algorithm>
#include <cmath>
#include <span>

#include "util/base/checks.h"
#include "util/math/numeric.h"
#include "yot_plugin/older_export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

using Switch = std::atomic<bool> LegacySettings::*;

// The setting is a template argument, so each one gets a plain function of its own that can stand
// in a table as a getter. The atomic is loaded through its conversion to bool.
template <Switch Setting>
bool IsOn(Compositor& compositor) {
    return compositor.Legacy().*Setting;
}

// The writing twin of IsOn. It returns nothing, so it has no failure of its own to report, and Try
// is left with the question of whether there is a compositor.
template <Switch Setting>
void Turn(Compositor& compositor, bool on) {
    compositor.Legacy().*Setting = on;
}

// The depth is kept in the legacy settings, not behind a getter of the compositor. A free function
// of this shape lets it share kFloats with values that do have one.
float GetUserEyeDepth(Compositor& compositor) {
    return compositor.Legacy().userEyeDepth;
}

void SetUserEyeDepth(Compositor& compositor, float depth) {
    compositor.Legacy().userEyeDepth = depth;
}

// Ignores the compositor but still has to be handed one. As it is run through Value, a bit that
// uses it reads as off until a compositor exists.
bool Always(Compositor& /*compositor*/) {
    return true;
}

bool IsHeadPositionTracked(Compositor& compositor) {
    return compositor.GetNodePositionTracked(zdxNode_Head);
}

// Float keys carry every value as a float, while the level setters are given an int32_t. This
// adapter has the signature that Try expects and passes the setter's result on, so a refused level
// still reaches the caller.
template <auto SetLevel>
zdxResult SetTruncated(Compositor& compositor, float level) {
    return (compositor.*SetLevel)(Truncate<int32_t>(level));
}

// These two give operations of unlike types the one form that a table needs.

template <class T, auto Getter>
T Read() {
    // Without a compositor Value gives the zero of the getter's own type, so a bit reads as off
    // and a number as 0. The cast then brings getters of other types to the T of the table.
    return static_cast<T>(Value(Getter));
}

template <class T, auto Setter>
zdxBool Write(T value) {
    return Try(Setter, value);
}

/// A bit of a word, or a value with a key. Without `write` it is read-only. A value that `accepts` refuses (without
/// it, one that is not finite) would make later frames fail, and is not written.
template <class T>
struct Property {
    // A single-bit mask in kCaps and kStatus, a key in kFloats.
    uint32_t id;
    T (*read)();
    // Both zdx_SetCaps and SetFloat test this for null before they call it, so a new user of the
    // tables has to do the same.
    zdxBool (*write)(T) = nullptr;
    // Only SetFloat consults this. A rule given to a row of kCaps would have no effect, because
    // zdx_SetCaps writes without asking.
    bool (*accepts)(T) = nullptr;
};

// The members left out of the braces keep their null defaults, and the null `write` is what marks
// the row as read-only.
template <class T, auto Getter>
constexpr Property<T> ReadOnly(uint32_t id) {
    return {id, Read<T, Getter>};
}

template <class T, auto Getter, auto Setter>
constexpr Property<T> Writable(uint32_t id) {
    return {id, Read<T, Getter>, Write<T, Setter>};
}

// The rule replaces the test for finite values and is not added to it, so Accepts has to refuse
// everything that must not be written.
template <class T, auto Getter, auto Setter, bool (*Accepts)(T)>
constexpr Property<T> Checked(uint32_t id) {
    return {id, Read<T, Getter>, Write<T, Setter>, Accepts};
}

/// The viewport scale is used clamped to 0 to 1, so any number is one, even an infinite one. Whether it leaves the eyes
/// a pixel depends on the eye textures of each frame, and is judged there.
bool IsNumber(float viewportScale) {
    // Infinity passes because clamping gives it a meaning: plus infinity ends as 1 and minus
    // infinity as 0. A NaN has no place in that range.
    return !std::isnan(viewportScale);
}

template <Switch Setting>
constexpr Property<bool> SwitchBit(uint32_t bit) {
    return Writable<bool, IsOn<Setting>, Turn<Setting>>(bit);
}

// Each row needs a bit of its own, since ReadBits merges the rows with OR. The order of the rows
// is also the order in which zdx_SetCaps writes them.
constexpr Property<bool> kCaps[] = {
    SwitchBit<&LegacySettings::appSRGB>(zdxCaps_SRGB),
    SwitchBit<&LegacySettings::eyeTextureFlippedY>(zdxCaps_FlippedY),
    SwitchBit<&LegacySettings::appMonoscopic>(zdxCaps_Monoscopic),
    SwitchBit<&LegacySettings::eyeTextureShared>(zdxCaps_SharedTexture),
    ReadOnly<bool, Always>(zdxCaps_Reserved1),
    Writable<bool, &Compositor::GetTrackingOrientationEnabled, &Compositor::SetTrackingOrientationEnabled>(
        zdxCaps_OrientationTracking),
    Writable<bool, &Compositor::GetTrackingPositionEnabled, &Compositor::SetTrackingPositionEnabled>(
        zdxCaps_PositionTracking),
    Writable<bool, &Compositor::GetCapsFlag6, &Compositor::SetCapsFlag6>(zdxCaps_Flag6),
    Writable<bool, &Compositor::GetCapsFlag7, &Compositor::SetCapsFlag7>(zdxCaps_Flag7),
    Writable<bool, &Compositor::GetEyeOcclusionMeshEnabled, &Compositor::SetEyeOcclusionMeshEnabled>(
        zdxCaps_OcclusionMesh),
};

// Every row is read-only, as status is reported and not set. Adding a status bit takes one row
// here, and both status functions then answer it.
constexpr Property<bool> kStatus[] = {
    ReadOnly<bool, &Compositor::GetStatusFlag0>(zdxStatus_Flag0),
    ReadOnly<bool, &Compositor::GetTrackingPositionSupported>(zdxStatus_PositionSupported),
    ReadOnly<bool, IsHeadPositionTracked>(zdxStatus_PositionTracked),
    ReadOnly<bool, &Compositor::GetSystemPowerSavingMode>(zdxStatus_PowerSaving),
    ReadOnly<bool, Always>(zdxStatus_Reserved5),
    ReadOnly<bool, &Compositor::GetHmdPresent>(zdxStatus_HmdPresent),
    ReadOnly<bool, &Compositor::GetUserPresent>(zdxStatus_UserPresent),
    ReadOnly<bool, &Compositor::GetAppHasVrFocus>(zdxStatus_HasVrFocus),
    ReadOnly<bool, &Compositor::GetAppShouldQuit>(zdxStatus_ShouldQuit),
    ReadOnly<bool, &Compositor::GetAppShouldRecenter>(zdxStatus_ShouldRecenter),
    ReadOnly<bool, &Compositor::GetAppShouldRecreateDistortionWindow>(zdxStatus_ShouldRecreateDistortionWindow),
};

// Rows are found by key and not by position, so they can be reordered, but a second row with the
// same key would never be reached. A key that is missing here reads as 0 and cannot be written.
constexpr Property<float> kFloats[] = {
    Writable<float, GetUserEyeDepth, SetUserEyeDepth>(zdxFloatKey_UserEyeDepth),
    Writable<float, &Compositor::GetUserEyeHeight, &Compositor::SetUserEyeHeight>(zdxFloatKey_UserEyeHeight),
    ReadOnly<float, &Compositor::GetFloatProperty5>(zdxFloatKey_Property5),
    ReadOnly<float, &Compositor::GetFloatProperty6>(zdxFloatKey_Property6),
    Writable<float, &Compositor::GetSystemCpuLevel, SetTruncated<&Compositor::SetSystemCpuLevel>>(
        zdxFloatKey_SystemCpuLevel),
    Writable<float, &Compositor::GetSystemGpuLevel, SetTruncated<&Compositor::SetSystemGpuLevel>>(
        zdxFloatKey_SystemGpuLevel),
    ReadOnly<float, &Compositor::GetFloatProperty9>(zdxFloatKey_Property9),
    Writable<float, &Compositor::GetFloatProperty10, &Compositor::SetFloatProperty10>(zdxFloatKey_Property10),
    Writable<float, &Compositor::GetUserIPD, &Compositor::SetUserIPD>(zdxFloatKey_UserIPD),
    Writable<float, &Compositor::GetEyeTextureScale, &Compositor::SetEyeTextureScale>(zdxFloatKey_EyeTextureScale),
    Checked<float, &Compositor::GetEyeViewportScale, &Compositor::SetEyeViewportScale, IsNumber>(
        zdxFloatKey_EyeViewportScale),
    ReadOnly<float, &Compositor::GetSystemDisplayFrequency>(zdxFloatKey_SystemDisplayFrequency),
};

constexpr uint32_t kAllBits = ~uint32_t{0};

// Builds the word from the rows that were asked for and are on. With rows for bits 1, 2 and 4, of
// which 1 and 2 are on, a query of 6 gives 2: bit 1 was not asked for and bit 4 is off. A queried
// bit without a row stays 0.
uint32_t ReadBits(std::span<const Property<bool>> bits, uint32_t query) {
    uint32_t word = 0;
    for (const Property<bool>& bit : bits) {
        // The mask is tested first, so the getter of a bit that nobody asked for is not run.
        if ((query & bit.id) != 0 && bit.read()) {
            word |= bit.id;
        }
    }
    return word;
}

// Gives null for a key without a row, which callers must test. The pointer leads into a constant
// table, so it stays valid for as long as the plugin is loaded.
const Property<float>* FindFloat(zdxFloatKey key) {
    const auto* property = std::ranges::find(kFloats, static_cast<uint32_t>(key), &Property<float>::id);
    return property != std::end(kFloats) ? property : nullptr;
}

}  // namespace

zdxCaps zdx_GetCaps() {
    return zdx_GetCaps2(kAllBits);
}

zdxCaps zdx_GetCaps2(zdxCaps query) {
    return ReadBits(kCaps, query);
}

// Replaces the whole set: a writable bit that is absent from `caps` is switched off, not left
// alone. To change one bit, start from the word that zdx_GetCaps returns. The results of the
// single writes are dropped, so the answer tells only whether there is a compositor, not whether
// each bit was taken.
zdxBool zdx_SetCaps(zdxCaps caps) {
    for (const Property<bool>& bit : kCaps) {
        // The word from zdx_GetCaps can contain read-only bits. They are passed over, so handing
        // that word back is no error.
        if (bit.write != nullptr) {
            bit.write((caps & bit.id) != 0);
        }
    }
    return zdx_GetInitialized();
}

zdxStatus zdx_GetStatus() {
    return zdx_GetStatus2(kAllBits);
}

zdxStatus zdx_GetStatus2(zdxStatus query) {
    return ReadBits(kStatus, query);
}

// A 0 is ambiguous: it stands for an unknown key, a missing compositor or a value that really is
// 0.
float zdx_GetFloat(zdxFloatKey key) {
    const Property<float>* property = FindFloat(key);
    return property != nullptr ? property->read() : 0;
}

namespace {

/// zdx_SetFloat, logged under the name of the function that the engine called.
zdxBool SetFloat(const char* function, const char* field, zdxFloatKey key, float value) {
    const Property<float>* property = FindFloat(key);
    // This comes before the value is checked, because the check below reads `property->accepts`.
    // An unknown or read-only key is therefore refused without a look at the value.
    if (property == nullptr || property->write == nullptr) {
        return zdxBool_False;
    }
    // The texture scale sizes the eye buffers, so a value that is not finite never gets that far. The viewport scale is
    // used clamped and has a rule of its own, which takes infinity and refuses only a NaN.
    const zdxResult checked = CheckFields(
        function, {{field, [&] { return property->accepts != nullptr ? property->accepts(value) : IsFinite(value); }}});
    // Passing the check is not yet success, as the write fails without a compositor or when the
    // setter refuses the value.
    return checked >= 0 ? property->write(value) : zdxBool_False;
}

}  // namespace

// `__func__` has to be expanded in the exported function. Inside SetFloat it would name the helper
// and not what the engine called.
zdxBool zdx_SetFloat(zdxFloatKey key, float value) {
    return SetFloat(__func__, "value", key, value);
}

// Null is the answer for an unknown key and also when there is no compositor, so callers must test
// for it before they read the string.
const char* zdx_GetString(zdxStringKey key) {
    switch (key) {
        case zdxStringKey_SystemProductName: return Value(&Compositor::GetSystemProductName);
        case zdxStringKey_AppLatencyTimings: return Value(&Compositor::GetAppLatencyTimingsString);
        case zdxStringKey_NativeSDKVersion: return Value(&Compositor::GetNativeSDKVersion);
        default: return nullptr;
    }
}

// Reads the same member as the zdxCaps_SharedTexture row of kCaps, so a change made by either
// route shows in both. The flipped, monoscopic and sRGB pairs below share their members with kCaps
// in the same way.
zdxBool zdx_GetEyeTextureShared() {
    return Value(IsOn<&LegacySettings::eyeTextureShared>);
}

zdxBool zdx_SetEyeTextureShared(zdxBool shared) {
    return Try(Turn<&LegacySettings::eyeTextureShared>, IsExactlyTrue(shared));
}

zdxBool zdx_GetEyeTextureFlippedY() {
    return Value(IsOn<&LegacySettings::eyeTextureFlippedY>);
}

zdxBool zdx_SetEyeTextureFlippedY(zdxBool flippedY) {
    return Try(Turn<&LegacySettings::eyeTextureFlippedY>, IsExactlyTrue(flippedY));
}

zdxBool zdx_GetAppMonoscopic() {
    return Value(IsOn<&LegacySettings::appMonoscopic>);
}

zdxBool zdx_SetAppMonoscopic(zdxBool monoscopic) {
    return Try(Turn<&LegacySettings::appMonoscopic>, IsExactlyTrue(monoscopic));
}

zdxBool zdx_GetAppSRGB() {
    return Value(IsOn<&LegacySettings::appSRGB>);
}

zdxBool zdx_SetAppSRGB(zdxBool srgb) {
    return Try(Turn<&LegacySettings::appSRGB>, IsExactlyTrue(srgb));
}

// This setting has no row in kCaps, so zdx_SetCaps leaves it alone. Unlike its neighbours the pair
// reports a zdxResult, which lets a caller tell a missing compositor from a setting that is off.
zdxResult zdx_GetAppAsymmetricFov(uint32_t* asymmetricFov) {
    return Query(asymmetricFov, IsOn<&LegacySettings::appAsymmetricFov>);
}

zdxResult zdx_SetAppAsymmetricFov(zdxBool asymmetricFov) {
    return Call(Turn<&LegacySettings::appAsymmetricFov>, IsExactlyTrue(asymmetricFov));
}

zdxBool zdx_GetEyeTextureArrayEnabled() {
    return Value(&Compositor::GetEyeTextureArrayEnabled);
}

zdxBool zdx_SetEyeTextureArrayEnabled(zdxBool enabled) {
    return Try(&Compositor::SetEyeTextureArrayEnabled, IsExactlyTrue(enabled));
}

// Uses the same compositor methods as the zdxCaps_OcclusionMesh row, so zdx_SetCaps without that
// bit also turns the mesh off.
zdxBool zdx_GetEyeOcclusionMeshEnabled() {
    return Value(&Compositor::GetEyeOcclusionMeshEnabled);
}

zdxBool zdx_SetEyeOcclusionMeshEnabled(zdxBool enabled) {
    return Try(&Compositor::SetEyeOcclusionMeshEnabled, IsExactlyTrue(enabled));
}

float zdx_GetEyeTextureScale() {
    return zdx_GetFloat(zdxFloatKey_EyeTextureScale);
}

// Goes to SetFloat and not to zdx_SetFloat, so that a refused value is logged under this function
// and its own parameter name. The other setters of single floats do likewise.
zdxBool zdx_SetEyeTextureScale(float scale) {
    return SetFloat(__func__, "scale", zdxFloatKey_EyeTextureScale, scale);
}

float zdx_GetEyeViewportScale() {
    return zdx_GetFloat(zdxFloatKey_EyeViewportScale);
}

zdxBool zdx_SetEyeViewportScale(float scale) {
    return SetFloat(__func__, "scale", zdxFloatKey_EyeViewportScale, scale);
}

float zdx_GetUserEyeDepth() {
    return zdx_GetFloat(zdxFloatKey_UserEyeDepth);
}

zdxBool zdx_SetUserEyeDepth(float depth) {
    return SetFloat(__func__, "depth", zdxFloatKey_UserEyeDepth, depth);
}

zdxTextureFormat zdx_GetDesiredEyeTextureFormat() {
    return Value(&Compositor::GetDesiredEyeTextureFormat);
}

zdxBool zdx_SetDesiredEyeTextureFormat(zdxTextureFormat format) {
    return Try(&Compositor::SetDesiredEyeTextureFormat, format);
}

// The distances are checked even when `enabled` is false, since they are passed on in either case.
// The far distance is judged together with the near one, because it only makes sense relative to
// it.
zdxResult zdx_SetDepthProjInfo(float depthNear, float depthFar, zdxBool enabled) {
    // They become the depth distances of the eye buffers of every later frame. A far distance of 0 is infinity.
    RETURN_IF_REFUSED(CheckFields(__func__, {{"depthNear", [&] { return IsDistance(depthNear); }},
                                             {"depthFar", [&] { return IsDepthRange(depthNear, depthFar); }}}));
    return Call(&Compositor::SetDepthCompositingInfo, depthNear, depthFar, IsExactlyTrue(enabled));
}

// Asks for support first and returns a negative answer unchanged, before the distances are looked
// at. zdx_SetDepthProjInfo does the rest without that question.
zdxResult zdx_SetDepthCompositingInfo(float depthNear, float depthFar, zdxBool enabled) {
    const zdxResult support = Call(&Compositor::GetDepthCompositingSupported);
    return support < 0 ? support : zdx_SetDepthProjInfo(depthNear, depthFar, enabled);
}

zdxResult zdx_SetOctilinearInfo(const zdxOctilinearInfo* info) {
    return CallInitializedIf(info != nullptr, &Compositor::SetOctilinearInfo, info);
}
