#pragma once

#include <functional>

namespace Support {

// How often the library takes memory from the heap during the action, which must take none itself. What the headset and
// the graphics drivers take is left out.
int CountLibraryAllocations(const std::function<void()>& action);

}  // namespace Support
