#pragma once

#include <cstring>
#include <memory>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// A copy of the event as the record that its type names.
template <class Event>
Event EventAs(const XrEventDataBuffer& buffer) {
    static_assert(sizeof(Event) <= sizeof(buffer));
    Event event;
    std::memcpy(static_cast<void*>(&event), &buffer, sizeof(event));
    return event;
}

/// The zdxEvent*_ record that tells the engine of an OpenXR event; null for the events that it is not told of.
std::shared_ptr<const void> MakeEventRecord(const XrEventDataBuffer& event);

}  // namespace Yot::Util
