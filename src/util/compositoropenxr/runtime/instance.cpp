/*
 * Creates and destroys the library's own OpenXR instances and decides whether a runtime and its
 * headset can be used. OwnedInstance holds the handle, while FindSystem() checks the runtime's
 * name, asks for a head-mounted display and empties the owner if either fails. Callers that keep a
 * copy of the handle must drop it after such a failure.
 */
#include "util/compositoropenxr/runtime/instance.h"

#include <utility>

#include "util/base/text.h"
#include "util/compositor/engine_info.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

/// A runtime that cannot tell its name gets the benefit of the doubt.
bool IsRuntimeAccepted(XrInstance instance) {
    XrInstanceProperties instanceProperties{XR_TYPE_INSTANCE_PROPERTIES};
    if (XR_FAILED(CHECK_XR(xrGetInstanceProperties(instance, &instanceProperties)))) {
        return true;
    }
    const std::string name(FieldText(instanceProperties.runtimeName));
    LOG_INFO("OpenXR runtime name: %s, version %s", name.c_str(),
             ToXrVersionString(instanceProperties.runtimeVersion).c_str());
    // The name has been logged by now even if other makers are allowed and it no longer matters.
    return g_runtime.allowOtherMakers || IsVendorRuntimeName(name);
}

}  // namespace

RuntimeInfo g_runtime;

// Expects an empty owner, since a new handle replaces the old one without destroying it. On
// failure the member is left untouched.
bool OwnedInstance::Create(std::span<const char* const> extensions) {
    XrInstanceCreateInfo createInfo{XR_TYPE_INSTANCE_CREATE_INFO};
    const std::string name = GetEngineName();
    CopyText(createInfo.applicationInfo.applicationName, name);
    CopyText(createInfo.applicationInfo.engineName, name);
    createInfo.applicationInfo.applicationVersion = 1;
    createInfo.applicationInfo.engineVersion = 1;
    createInfo.applicationInfo.apiVersion = kOpenXrVersion;
    createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    createInfo.enabledExtensionNames = extensions.data();

    XrInstance instance = XR_NULL_HANDLE;
    if (XR_FAILED(CHECK_XR(xrCreateInstance(&createInfo, &instance)))) {
        return false;
    }
    m_xrInstance = instance;
    return true;
}

bool OwnedInstance::Destroy(bool atTeardown) {
    if (m_xrInstance == XR_NULL_HANDLE) {
        return false;
    }
    const XrResult result = atTeardown
                                ? CHECK_XR_ERROR_AS("xrDestroyInstance(m_xrInstance)", xrDestroyInstance(m_xrInstance))
                                : CHECK_XR_AS("xrDestroyInstance(instance)", xrDestroyInstance(m_xrInstance));
    // Cleared even if the runtime reports an error, so a later call, such as the destructor's,
    // returns false without destroying twice.
    m_xrInstance = XR_NULL_HANDLE;
    UnbindOpenXREntries(g_xr);
    return XR_SUCCEEDED(result);
}

// Lowers ASCII letters by hand, independent of the locale, and then looks for either name anywhere
// in the text: "My CORVANE Runtime" matches.
bool IsVendorRuntimeName(std::string_view runtimeName) {
    std::string name(runtimeName.substr(0, XR_MAX_RUNTIME_NAME_SIZE));
    for (char& letter : name) {
        letter = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return name.find("velmora") != std::string::npos || name.find("corvane") != std::string::npos;
}

XrSystemId FindSystem(XrInstance instance, OwnedInstance& owner) {
    // Read before anything is destroyed, because Destroy() empties the owner and would change the
    // answer.
    const bool isOwned = owner.Get() != XR_NULL_HANDLE;
    if (!IsRuntimeAccepted(instance)) {
        LOG_ERROR("Non-Velmora OpenXR runtime is not supported.");
        if (isOwned) {
            owner.Destroy();
            LOG_INFO("OpenXR instance destroyed.");
        }
        return XR_NULL_SYSTEM_ID;
    }

    const XrSystemGetInfo systemGetInfo{XR_TYPE_SYSTEM_GET_INFO, nullptr, XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    XrSystemId systemId = XR_NULL_SYSTEM_ID;
    if (XR_FAILED(CHECK_XR(xrGetSystem(instance, &systemGetInfo, &systemId)))) {
        LOG_INFO("xrGetSystem() failed, which might be caused by a temporarly HMD connectivity issue. %s",
                 isOwned ? "xrInstance to be destroyed" : "Skip the deletion of external xrInstance");
        // Needs no test of isOwned: for the engine's instance the owner is empty and Destroy()
        // does nothing.
        owner.Destroy();
        return XR_NULL_SYSTEM_ID;
    }
    return systemId;
}

}  // namespace Yot::Util
