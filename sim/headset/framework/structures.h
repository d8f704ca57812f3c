// Checked access to the arguments of an entry point.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>

#include "sim/headset/framework/state.h"
#include "sim/headset/framework/violations.h"

namespace Sim {

// What a required pointer points to.
template <class T>
T& Checked(T* pointer) {
    Require(pointer != nullptr, "a required pointer is null");
    return *pointer;
}

// A required structure, which must carry the given type.
template <class T>
T& Checked(T* structure, XrStructureType type) {
    if (Checked(structure).type != type) {
        Refuse(XR_ERROR_VALIDATION_FAILURE,
               "structure type " + std::to_string(structure->type) + " in place of " + std::to_string(type));
    }
    return *structure;
}

// A structure that may be left out.
template <class T>
void CheckOptional(const T* structure, XrStructureType type) {
    if (structure != nullptr) {
        Checked(structure, type);
    }
}

template <class T>
std::span<T> CheckedArray(T* items, size_t count) {
    Require(items != nullptr || count == 0, "an array is null but its count is not 0");
    return {items, count};
}

// The text in a fixed-size field, which must be terminated.
template <size_t Size>
std::string_view CheckedText(const char (&field)[Size]) {
    Require(std::find(field, field + Size, '\0') != field + Size, "a text is not terminated");
    return field;
}

// The first structure of a type in the chain that starts at `next`, or null. Other structures are ignored, as OpenXR
// demands. Name a const T for an input chain.
template <class T>
T* FindInChain(std::conditional_t<std::is_const_v<T>, const void*, void*> next, XrStructureType type) {
    for (auto* link = static_cast<const XrBaseInStructure*>(next); link != nullptr; link = link->next) {
        if (link->type == type) {
            return static_cast<T*>(const_cast<void*>(static_cast<const void*>(link)));
        }
    }
    return nullptr;
}

// Writes a text into a fixed-size field, cut to fit and terminated.
template <class Char, size_t Size>
void CopyText(Char (&field)[Size], std::type_identity_t<std::basic_string_view<Char>> text) {
    field[text.copy(field, Size - 1)] = Char();
}

// For tests: a careless runtime reports success, with the full count, when the capacity is too small.
struct Capacities {
    XrResult whenTooSmall = XR_ERROR_SIZE_INSUFFICIENT;
};

// The two-call idiom; `write(out[i], item)` stores one item.
template <class Out, class Items, class Write>
XrResult Enumerate(uint32_t capacity, uint32_t* count, Out* out, const Items& items, Write write) {
    CheckedArray(out, capacity);
    Checked(count) = static_cast<uint32_t>(std::size(items));
    if (capacity == 0) {
        return XR_SUCCESS;
    }
    if (capacity < std::size(items)) {
        return State<Capacities>().whenTooSmall;
    }
    for (const auto& item : items) {
        write(*out++, item);
    }
    return XR_SUCCESS;
}

template <class Out, class Items>
XrResult Enumerate(uint32_t capacity, uint32_t* count, Out* out, const Items& items) {
    return Enumerate(capacity, count, out, items, [](Out& slot, const auto& item) { slot = item; });
}

// The two-call idiom for a text, whose count includes the terminator.
inline XrResult EnumerateText(uint32_t capacity, uint32_t* count, char* out, const std::string& text) {
    return Enumerate(capacity, count, out, std::span(text.c_str(), text.size() + 1));
}

}  // namespace Sim
