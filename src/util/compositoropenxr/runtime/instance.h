// What the probe and the compositor both do with an OpenXR instance, and what the process remembers of the runtime.
#pragma once

#include <atomic>
#include <span>
#include <string>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

inline constexpr XrVersion kOpenXrVersion = XR_MAKE_VERSION(1, 0, 26);

/// Kept across shutdowns. The library's own mode writes it on its start-up paths only. The engine's resolver, instance
/// and session are written by the engine-OpenXR mode's reports, which hold the session lock alone, and read under a
/// share. The resolver alone may also be handed over while a compositor of the library's own mode runs, whose frames
/// do not let a report take the lock alone: it is kept then without the lock, and so it is atomic.
struct RuntimeInfo {
    bool allowOtherMakers = false;
    std::string systemName = "Velmora Tandra";
    uint64_t adapterLuid = 0;

    // The engine's, in the engine-OpenXR mode.
    std::atomic<PFN_xrGetInstanceProcAddr> externalResolver = nullptr;
    XrInstance externalInstance = XR_NULL_HANDLE;
    XrSession externalSession = XR_NULL_HANDLE;
};

extern RuntimeInfo g_runtime;

/// An instance that the library made. The dispatch table is unbound when it goes, as the loader then unloads the
/// runtime.
class OwnedInstance {
public:
    OwnedInstance() = default;
    ~OwnedInstance() { Destroy(); }

    OwnedInstance(const OwnedInstance&) = delete;
    OwnedInstance& operator=(const OwnedInstance&) = delete;

    bool Create(std::span<const char* const> extensions);
    /// True when there was an instance and the runtime destroyed it. A failure is logged in one line, and in two at the
    /// compositor's teardown.
    bool Destroy(bool atTeardown = false);

    XrInstance Get() const { return m_xrInstance; }

private:
    XrInstance m_xrInstance = XR_NULL_HANDLE;
};

/// Whether the name carries the headset maker's, in any letter case.
bool IsVendorRuntimeName(std::string_view runtimeName);

/// Tests the runtime's name and finds its headset; XR_NULL_SYSTEM_ID when either fails, which also destroys `owner`.
/// `owner` is empty when `instance` is the engine's.
XrSystemId FindSystem(XrInstance instance, OwnedInstance& owner);

}  // namespace Yot::Util
