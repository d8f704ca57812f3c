// Makes up the arguments of any exported function, from their types and their names in the public headers.
//
// They keep to the interface's contract and to nothing else: a pointer is null or leads to a heap block of just the
// promised size, and a graphics object is null or real. Numbers are mostly plausible, so that calls get somewhere, and
// otherwise anything at all.
#pragma once

#include <zendrix/zendrix.h>

#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <type_traits>
#include <vector>

#include "interface_lists.h"
#include "sim/engine_graphics/device.h"

namespace Fuzz {

// A parameter or a field. Its type is the bare name, without qualifiers or stars.
struct Member {
    std::string_view type;
    std::string_view name;
};

// The function or record that a member belongs to.
struct Owner {
    std::string_view name;
    bool sound = false;                          // its numbers are plausible already
    std::map<std::string_view, int64_t> counts;  // an array and the member that counts it must agree
};

class Arguments {
public:
    explicit Arguments(const Sim::DeviceHandles& device) : m_device(device) {}

    // Fixes all choices up to the next call, among them how often a value is not plausible.
    void Seed(uint32_t seed);
    uint32_t Below(size_t limit) { return static_cast<uint32_t>(m_random() % limit); }

    template <class T, size_t N>
    T OneOf(const T (&values)[N]) {
        return values[Below(N)];
    }

    template <class T>
    void Make(T& value, Member member, Owner& owner);

    // Changes a few numbers of a record that would be accepted, or none.
    template <class Record>
    void Spoil(Record& record) {
        MakeFields(record, true);
    }

    // Keeps the handles that the call wrote for later calls, and frees its memory.
    void FinishCall();

    // `name` is that of a parameter that takes such a value.
    void Offer(std::string_view name, uint64_t handle);
    // Whether the text names a handle that is among the present call's arguments.
    bool NamesPassedHandle(std::string_view text) const;

    int32_t m_frameIndex = 0;  // the plausible one

private:
    struct HandleSlot {
        std::string_view kind;
        const void* address;
        size_t size;
        uint64_t passed;
    };

    bool Wild() { return Below(kWildnessScale) < m_wildness; }

    uint64_t Integer(uint64_t current, Member member, Owner& owner, bool isSigned);
    uint64_t PlausibleInteger(Member member);
    uint64_t WildInteger();
    double Real(double current, const Owner& owner, bool isFloat);
    int64_t Count(std::string_view name, Owner& owner);
    size_t Length(Member member, Owner& owner);
    void* Allocate(size_t size);
    void* Untyped(Member member, Owner& owner);
    const char* Text();
    void Watch(Member member, const void* address, size_t size);
    static void ReadLogLine(int32_t level, const char* text, size_t length);

    template <class T>
    T* Pointer(Member member, Owner& owner);

    template <class T>
    void MakeElements(T* elements, size_t length, Member member, Owner& owner) {
        for (size_t index = 0; index < std::min(length, kElementsToMake); ++index) {
            Make(elements[index], member, owner);
        }
        if (length > kElementsToMake) {
            Watch(member, &elements[kElementsToMake], sizeof(T));  // its zeros are passed too
        }
    }

    // For the records that chance would hardly ever get right. False for the others.
    bool MakeSound(zdxQuaternionf& rotation);
    bool MakeSound(zdxLayerDesc& desc);
    bool MakeSound(zdxAspexPassthroughStyle& style);
    bool MakeSound(auto& /*record*/) { return false; }

#define MAKE_FIELD(type, name) Make(record.name, {#type, #name}, owner);
#define MAKE_FIELDS(Record, fields)               \
    void MakeFields(Record& record, bool sound) { \
        Owner owner{#Record, sound};              \
        fields                                    \
    }
    ZDX_FOR_EACH_RECORD(MAKE_FIELDS, MAKE_FIELD)
#undef MAKE_FIELDS
#undef MAKE_FIELD

    static constexpr uint32_t kWildnessScale = 64;
    static constexpr size_t kElementsToMake = 20;  // the rest of an array is zero

    Sim::DeviceHandles m_device;
    std::mt19937_64 m_random;
    uint32_t m_wildness = 0;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::vector<HandleSlot> m_handleSlots;                        // of the present call
    std::map<std::string_view, std::vector<uint64_t>> m_handles;  // by kind, dead ones included
    int32_t m_layerIdSlots[3] = {};                               // a queued set-up is known by the address of its id
};

template <class T>
void Arguments::Make(T& value, Member member, Owner& owner) {
    if constexpr (std::is_same_v<T, zdxLogCallback>) {
        value = Wild() ? nullptr : ReadLogLine;
    } else if constexpr (std::is_same_v<T, const char*>) {
        value = Text();
    } else if constexpr (std::is_pointer_v<T>) {
        value = Pointer<std::remove_const_t<std::remove_pointer_t<T>>>(member, owner);
    } else if constexpr (std::is_array_v<T>) {
        MakeElements(value, std::extent_v<T>, member, owner);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(Real(value, owner, std::is_same_v<T, float>));
    } else if constexpr (std::is_scalar_v<T>) {
        value = static_cast<T>(Integer(static_cast<uint64_t>(value), member, owner, std::is_signed_v<T>));
        Watch(member, &value, sizeof(value));
    } else {
        MakeFields(value, owner.sound || MakeSound(value));
    }
}

template <class T>
T* Arguments::Pointer(Member member, Owner& owner) {
    if constexpr (std::is_void_v<T>) {
        return Untyped(member, owner);
    } else if constexpr (std::is_same_v<T, ktxTexture2>) {
        return nullptr;  // textures have a fuzzer of their own
    } else {
        if (Wild()) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, int32_t>) {
            if (member.name == "layerId") {
                int32_t& slot = m_layerIdSlots[Below(std::size(m_layerIdSlots))];
                Watch(member, &slot, sizeof(slot));
                return &slot;
            }
        }
        const size_t length = Length(member, owner);
        auto* elements = static_cast<T*>(Allocate(length * sizeof(T)));
        // Where the elements are pointers in turn, each leads to one value.
        MakeElements(elements, length, std::is_pointer_v<T> ? Member{member.type} : member, owner);
        return elements;
    }
}

}  // namespace Fuzz
