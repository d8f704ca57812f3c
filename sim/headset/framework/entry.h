// How a feature's file adds its OpenXR functions to the runtime.
#pragma once

#include <string_view>

#include "util/compositoropenxr/runtime/openxr.h"

// Opens a file's one block of registrations, which runs when the runtime library is loaded.
#define SIM_FEATURE                                                       \
    void RegisterFeature();                                               \
    [[maybe_unused]] const bool g_registered = (RegisterFeature(), true); \
    void RegisterFeature()

// Offers the function `Name` as xrName, while `extension` (or kCore) is enabled. It runs under the lock.
#define SIM_ENTRY(Name, extension) ::Sim::AddEntry<PFN_xr##Name, Name>("xr" #Name, extension)

namespace Sim {

inline constexpr const char* kCore = nullptr;

// Functions whose calls OpenXR requires the application to synchronize with each other: a call of one that comes
// while another of the same group is under way, from its entry to its return, is a violation.
enum class CallGroup { None, FrameWaits, FrameSubmissions };

// What a scripted failure leaves behind, for functions after which the application could otherwise not go on.
struct EntryOptions {
    bool runsDespiteFailure = false;                  // set for every xrDestroy function
    void (*afterFailure)(XrResult result) = nullptr;  // with the result that the call answered
    CallGroup group = CallGroup::None;
};

namespace Detail {

struct Function;
Function& AddFunction(const char* name, const char* extension, PFN_xrVoidFunction address);
EntryOptions& OptionsOf(Function& function);
XrResult Dispatch(Function& function, XrResult (*run)(const void*), const void* body);

template <auto Body>
struct Entry;

template <class... Args, XrResult (*Body)(Args...)>
struct Entry<Body> {
    static inline Function* function = nullptr;

    static XrResult XRAPI_CALL Call(Args... args) {
        const auto body = [&] { return Body(args...); };
        return Dispatch(
            *function, [](const void* erased) { return (*static_cast<decltype(&body)>(erased))(); }, &body);
    }
};

}  // namespace Detail

template <class Pfn, auto Body>
EntryOptions& AddEntry(const char* name, const char* extension) {
    using Entry = Detail::Entry<Body>;
    const Pfn address = &Entry::Call;
    Entry::function = &Detail::AddFunction(name, extension, reinterpret_cast<PFN_xrVoidFunction>(address));
    return Detail::OptionsOf(*Entry::function);
}

// For features: `notice` runs, under the lock, after each call that a test made fail, with the function's name and the
// result that it answered. A feature whose state a real runtime would change with such an answer changes it here.
void OnScriptedFailure(void (*notice)(std::string_view function, XrResult result));

// The entry point of that name, or null if there is none or its extension is not enabled.
PFN_xrVoidFunction FindEntry(const char* name);

}  // namespace Sim
