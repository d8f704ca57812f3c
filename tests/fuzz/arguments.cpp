/*
 * Draws all arguments of a call from one seeded generator and keeps them consistent with each
 * other. The tables turn names from the headers into meaning: which count belongs to which array,
 * which integers are handles, which values an enumeration has. Make, in the header, picks a
 * function here by C++ type, and that function chooses between a wild value, a plausible one and
 * the one already in a sound record. Handles go round in a circle: Watch notes where they are
 * passed, FinishCall collects what the call wrote there, and PlausibleInteger passes it to later
 * calls.
 */
#include "fuzz/arguments.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/verdict.h"
#include "sim/headset/virtual_keyboard.h"
#include "util/log/log.h"

namespace Fuzz {
namespace {

// What the headers promise in words: `array` holds `count` times `factor` elements. Any other pointer leads to one
// element, so a new array shows up as an overflow until it is listed here.
struct ArrayRule {
    std::string_view owner;  // or the beginning of its name
    std::string_view array;
    std::string_view count;  // empty for a fixed length
    size_t factor = 1;
};

// Taken from the container itself, so that the rule for Trail follows its element type.
constexpr size_t kTrailElementSize = sizeof(decltype(Sim::VirtualKeyboard::trail)::value_type);

constexpr ArrayRule kArrays[] = {
    {"zdx_AddAspexPassthroughSurfaceGeometry", "matrix", "", zdxAspexPassthrough_MatrixElements},
    {"zdx_CreateAspexTriangleMesh", "indices", "triangleCount", 3},
    {"zdx_CreateAspexTriangleMesh", "vertices", "vertexCount"},
    {"zdx_EndFrame", "layerSubmits", "count"},
    {"zdx_EnqueueSubmitLayer2", "rects", "", 4},
    {"zdx_EnumerateSpaceSupportedComponents", "components", "capacity"},
    {"zdx_GetBoundaryGeometry", "points", "pointsCount"},
    {"zdx_GetDeviceExtensionsVk", "names", "count"},
    {"zdx_GetExternalCameraName", "name", "", zdxCamera_NameSize},
    {"zdx_GetFoveationEyeTrackedCenter", "center", "", 4},
    {"zdx_GetInstanceExtensionsVk", "names", "count"},
    {"zdx_GetRenderModelPaths", "path", "", zdxRenderModel_PathSize},
    {"zdx_GetSystemDisplayAvailableFrequencies", "frequencies", "count"},
    {"zdx_GetViewportStencil", "indices", "indexCount"},
    {"zdx_GetViewportStencil", "vertices", "vertexCount", 2},
    {"zdx_LoadRenderModel", "buffer", "capacity"},
    {"zdx_RetrieveSpaceQueryResults", "results", "capacity"},
    {"zdx_SaveSpaceList", "spaces", "count"},
    {"zdx_ShareSpaces", "spaces", "spaceCount"},
    {"zdx_ShareSpaces", "users", "userCount"},
    {"zdx_UpdateAspexPassthroughGeometryTransform", "matrix", "", zdxAspexPassthrough_MatrixElements},
    {"zdxAspexPassthroughStyle", "ColorMapData", "ColorMapDataSize"},
    {"zdxBoundary2D", "Vertices", "VertexCapacityInput"},
    {"zdxHapticsAmplitudeEnvelopeVibration", "Amplitudes", "AmplitudeCount"},
    {"zdxHapticsBuffer", "Samples", "SamplesCount"},
    {"zdxHapticsPcmVibration", "Buffer", "BufferSize"},
    {"zdxRoomLayout", "WallUuids", "WallUuidCapacityInput"},
    {"zdxSemanticLabels", "Labels", "ByteCapacityInput"},
    {"zdxSpaceContainer", "Uuids", "UuidCapacityInput"},
    {"zdxVirtualKeyboardModelAnimationStates", "States", "StateCapacityInput"},
    {"zdxVirtualKeyboardSound", "Samples", "SampleCapacityInput"},
    {"zdxVirtualKeyboardSwipeTrailState", "Trail", "TrailCapacityInput", kTrailElementSize},
    {"zdxVirtualKeyboardTextureData", "Buffer", "BufferCapacityInput"},
    {"zdxVirtualKeyboardTextureIds", "TextureIds", "TextureIdCapacityInput"},
};

// The values that the library hands out and takes back, by the names under which they travel.
const std::map<std::string_view, std::string_view> kHandleKinds = {
    {"layerId", "layer"},
    {"LayerId", "layer"},
    {"mesh", "mesh"},
    {"instance", "geometry"},
    {"space", "space"},
    {"spaces", "space"},
    {"Space", "space"},
    {"spaceUser", "user"},
    {"users", "user"},
    {"requestId", "request"},
    {"modelKey", "model"},
    {"ModelKey", "model"},
    {"textureId", "texture"},
    {"TextureIds", "texture"},
    {"trackedKeyboardId", "keyboard"},
    {"TrackedKeyboardId", "keyboard"},
};

// Turns the name of an enumeration into the key, which is how Member::type spells it.
#define LIST_VALUES(name, ...) {#name, {__VA_ARGS__}},
const std::map<std::string_view, std::vector<int64_t>> kEnumerations = {ZDX_FOR_EACH_ENUMERATION(LIST_VALUES)};

// `role` selects the column to search, so the same table answers both "how long is this array?"
// and "does this number count an array?". The empty name has to be excluded: members made from a
// type alone have one, and it would match the empty count of the fixed-length rules.
const ArrayRule* FindRule(const Owner& owner, std::string_view ArrayRule::*role, std::string_view name) {
    const auto* rule = std::find_if(std::begin(kArrays), std::end(kArrays), [&](const ArrayRule& candidate) {
        return candidate.*role == name && owner.name.starts_with(candidate.owner);
    });
    return !name.empty() && rule != std::end(kArrays) ? rule : nullptr;
}

// Reads a handle of up to eight bytes without knowing its type. The unread upper bytes stay zero,
// so an int32_t of -1 becomes 0xffffffff; values are therefore comparable only if both were read
// this way.
uint64_t ValueAt(const void* address, size_t size) {
    uint64_t value = 0;
    std::memcpy(&value, address, size);
    return value;
}

// Depends on T because the greatest double does not fit into a float.
template <class T>
constexpr double kExtremes[] = {std::numeric_limits<T>::quiet_NaN(),
                                std::numeric_limits<T>::infinity(),
                                std::numeric_limits<T>::max(),
                                std::numeric_limits<T>::denorm_min(),
                                0x1p31,
                                0x1p63,
                                0x1p63 / 1e9,  // the seconds at which nanoseconds overflow
                                0};

}  // namespace

// The handles collected so far are kept, so a seed repeats the same arguments only after the same
// earlier calls. Wildness counts in 64ths: two of the five choices give no wild values at all, and
// 16 makes one in four wild.
void Arguments::Seed(uint32_t seed) {
    m_random.seed(seed);
    m_wildness = OneOf({0, 0, 1, 4, 16});
}

// Has to run while the arguments still exist, because the slots point into the blocks and at the
// caller's own variables. A value that is unchanged was known before, and zero is no handle.
void Arguments::FinishCall() {
    for (const HandleSlot& slot : m_handleSlots) {
        if (const uint64_t value = ValueAt(slot.address, slot.size); value != slot.passed && value != 0) {
            m_handles[slot.kind].push_back(value);
        }
    }
    m_handleSlots.clear();
    m_blocks.clear();
}

// The name must be in kHandleKinds, or at() throws.
void Arguments::Offer(std::string_view name, uint64_t handle) {
    m_handles[kHandleKinds.at(name)].push_back(handle);
}

// Works only until FinishCall clears the slots. The spaces around the number keep 0x1 from being
// found in 0x12.
bool Arguments::NamesPassedHandle(std::string_view text) const {
    return std::any_of(m_handleSlots.begin(), m_handleSlots.end(), [&](const HandleSlot& slot) {
        const auto handle = static_cast<unsigned long long>(slot.passed);
        return text.find(Yot::Util::FormattedString(" 0x%llx ", handle)) != text.npos;
    });
}

// Notes the value before the call, for FinishCall to tell whether the call replaced it.
void Arguments::Watch(Member member, const void* address, size_t size) {
    if (const auto kind = kHandleKinds.find(member.name); kind != kHandleKinds.end()) {
        m_handleSlots.push_back({kind->second, address, size, ValueAt(address, size)});
    }
}

// Also serves counts behind a pointer, since Pointer hands on the member's name. Even a wild count
// is at worst negative, and only where the type is signed: a large one would promise more elements
// than the block holds.
uint64_t Arguments::Integer(uint64_t current, Member member, Owner& owner, bool isSigned) {
    if (FindRule(owner, &ArrayRule::count, member.name) != nullptr) {
        const int64_t count = Count(member.name, owner);
        return isSigned && Wild() ? OneOf({-1, INT32_MIN}) : count;
    }
    return Wild() ? WildInteger() : owner.sound ? current : PlausibleInteger(member);
}

uint64_t Arguments::PlausibleInteger(Member member) {
    if (const auto kind = kHandleKinds.find(member.name); kind != kHandleKinds.end()) {
        // With two handles, the greater of two draws picks the newer one three times out of four.
        const std::vector<uint64_t>& handles = m_handles[kind->second];
        // The newer ones are more likely to be alive.
        return handles.empty() ? 0 : handles[std::max(Below(handles.size()), Below(handles.size()))];
    }
    if (const auto enumeration = kEnumerations.find(member.type); enumeration != kEnumerations.end()) {
        const std::vector<int64_t>& values = enumeration->second;
        const auto pick = [&] { return values[Below(values.size())]; };
        // Flags may be combined: none, one, or two that may coincide.
        return member.type.ends_with("Flags") ? OneOf({int64_t{0}, pick(), pick() | pick()}) : pick();
    }
    if (member.name == "frameIndex") {
        // A negative index survives the way through uint64_t, because Make casts it back to the
        // narrower type.
        return OneOf({m_frameIndex, m_frameIndex, m_frameIndex - 1, int32_t{zdxFrameIndex_Current}});
    }
    return OneOf({0, 0, 1, 1, 1, 2, 3});
}

// Covers all 64 bits, and Make cuts the result to the size of the member. `0 - small` wraps
// around, so a small of 3 arrives as -3 in a signed type.
uint64_t Arguments::WildInteger() {
    const uint64_t small = Below(80);
    const uint64_t bit = uint64_t{1} << Below(64);
    return OneOf<uint64_t>(
        {small, 0 - small, bit, bit - 1, INT32_MAX, INT32_MAX - small, 0x8000'0000, UINT64_MAX, m_random()});
}

double Arguments::Real(double current, const Owner& owner, bool isFloat) {
    if (Wild()) {
        return OneOf({1, -1}) * (isFloat ? OneOf(kExtremes<float>) : OneOf(kExtremes<double>));
    }
    return owner.sound ? current : OneOf({0.0, 0.01, 0.25, 0.5, 1.0, 1.0, 2.0, 90.0, -1.0});
}

// Whichever comes first, the array or its count, draws the number, and the other finds it in the
// owner. Half of the draws are 0 to 5.
int64_t Arguments::Count(std::string_view name, Owner& owner) {
    constexpr int64_t kNearLimits[] = {12, 64, 256, 4000, 4001, 4096, 70'000};
    if (!owner.counts.contains(name)) {
        owner.counts[name] = Below(2) == 0 ? Below(6) : OneOf(kNearLimits);
    }
    return owner.counts[name];
}

// With a triangleCount of 5, "indices" gets 3 * 5 = 15 elements; "rects", which has no count, gets
// its factor of 4.
size_t Arguments::Length(Member member, Owner& owner) {
    const ArrayRule* rule = FindRule(owner, &ArrayRule::array, member.name);
    return rule == nullptr ? 1 : rule->factor * (rule->count.empty() ? 1 : Count(rule->count, owner));
}

// make_unique clears the block, which MakeElements relies on for the elements it does not fill.
// Each array has a block of its own until FinishCall.
void* Arguments::Allocate(size_t size) {
    return m_blocks.emplace_back(std::make_unique<std::byte[]>(size)).get();
}

// A listed array gets a block of zeros, with its length taken in bytes. A name found in neither
// table yields null.
void* Arguments::Untyped(Member member, Owner& owner) {
    if (Wild()) {
        return nullptr;
    }
    if (FindRule(owner, &ArrayRule::array, member.name) != nullptr) {
        return Allocate(Length(member, owner));
    }
    const std::map<std::string_view, void*> objects = {{"device", m_device.LayerDevice()},
                                                       {"vkInstance", m_device.vkInstance},
                                                       {"vkPhysicalDevice", m_device.vkPhysicalDevice},
                                                       {"vkDevice", m_device.vkDevice},
                                                       {"vkQueue", m_device.vkQueue}};
    const auto object = objects.find(member.name);
    return object != objects.end() ? object->second : nullptr;
}

const char* Arguments::Text() {
    if (Wild()) {
        return nullptr;
    }
    // The additional byte keeps the path terminated even if the call fills all of
    // zdxRenderModel_PathSize, and the text stays empty if it writes nothing.
    char modelPath[zdxRenderModel_PathSize + 1] = "";
    zdx_GetRenderModelPaths(Below(4), modelPath);
    const auto text =
        OneOf<std::string>({modelPath, modelPath, "", "%s%n\xff", std::string(OneOf({255, 256, 5000}), 'x')});
    // The block ends right after the terminator, so reading any further leaves it.
    return std::strcpy(static_cast<char*>(Allocate(text.size() + 1)), text.c_str());
}

void Arguments::ReadLogLine(int32_t /*level*/, const char* text, size_t length) {
    Require(std::strlen(text) == length, "a log line is not as long as it is said to be");
}

// All three have length 1, as in 4 * 0.5² = 1, which separately drawn numbers would rarely
// achieve. Returning true makes MakeFields keep these values, apart from a wild one here and
// there.
bool Arguments::MakeSound(zdxQuaternionf& rotation) {
    rotation = OneOf<zdxQuaternionf>({{0, 0, 0, 1}, {0, 1, 0, 0}, {0.5f, -0.5f, 0.5f, 0.5f}});
    return true;
}

bool Arguments::MakeSound(zdxLayerDesc& desc) {
    constexpr zdxSizei kSize{16, 16};
    // A member with a type but no name skips the handles and goes straight to the enumeration's
    // values.
    desc = {.Shape = static_cast<zdxShape>(PlausibleInteger({"zdxShape"})),
            .Layout = static_cast<zdxLayout>(PlausibleInteger({"zdxLayout"})),
            .TextureSize = kSize,
            .MipLevels = OneOf({1, 2}),
            .SampleCount = 1,
            .LayerFlags = static_cast<zdxLayerFlags>(PlausibleInteger({"zdxLayerFlags"})),
            .Fov = {{1, 1, 1, 1}, {1, 1, 1, 1}},
            .MaxViewportSize = {kSize.w / 2, kSize.h},
            .DepthFormat = OneOf<zdxTextureFormat>({zdxTextureFormat_None, zdxTextureFormat_D16})};
    return true;
}

bool Arguments::MakeSound(zdxAspexPassthroughStyle& style) {
    style = {.Flags = zdxAspexPassthroughStyleFlag_All,
             .TextureOpacityFactor = 1,
             .ColorMapType = static_cast<uint32_t>(PlausibleInteger({"zdxAspexPassthroughColorMapType"}))};
    return true;
}

}  // namespace Fuzz
