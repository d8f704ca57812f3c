// AddressSanitizer reports each allocation of the process, also those that the C++ runtime makes for the library.
#include <sanitizer/common_interface_defs.h>

#include "allocation/counter.h"
#include "sim/headset/framework/calls.h"

// GCC has the function but no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace Support {
namespace {

// The drivers have threads of their own, and the library has none.
thread_local bool g_inLibrary = false;
int g_count = 0;

void OnMalloc(const volatile void* /*memory*/, size_t /*size*/) {
    if (g_inLibrary && ++g_count == 1) {
        __sanitizer_print_stack_trace();  // tells a failing test where to look
    }
}

}  // namespace

int CountLibraryAllocations(const std::function<void()>& action) {
    [[maybe_unused]] static const int hooked =
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, [](const volatile void*) {});
    for (const std::string& function : Sim::CalledFunctions()) {
        Sim::BeforeCall(function, [] { g_inLibrary = false; });
        Sim::AfterCall(function, [] { g_inLibrary = true; });
    }
    g_count = 0;
    g_inLibrary = true;
    action();
    g_inLibrary = false;
    Sim::RemoveCallActions();
    return g_count;
}

}  // namespace Support
