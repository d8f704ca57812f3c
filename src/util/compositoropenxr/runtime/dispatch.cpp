#include "util/compositoropenxr/runtime/dispatch.h"

#include "util/compositoropenxr/runtime/extension_table.h"
#include "util/log/log.h"

namespace Yot::Util {
namespace {

bool HasResolver(const OpenXRDispatchTable& table) {
    if (table.xrGetInstanceProcAddr == nullptr) {
        LOG_ERROR("xrGetInstanceProcAddr is nullptr");
    }
    return table.xrGetInstanceProcAddr != nullptr;
}

template <class Entry>
void BindEntry(const OpenXRDispatchTable& table, XrInstance instance, const char* name, Entry& entry,
               bool wanted = true) {
    entry = {};
    if (wanted && XR_FAILED(entry.Bind(table.xrGetInstanceProcAddr, instance, name))) {
        LOG_INFO("Warning: unable to bind OpenXR entry %s", name);
    }
}

}  // namespace

OpenXRDispatchTable g_xr;

#define BIND(name) BindEntry(table, instance, #name, table.name);
#define BIND_IF_AVAILABLE(name, extension) \
    BindEntry(table, instance, #name, table.name, IsAvailable(Extension::extension));
#define UNBIND(name, ...) table.name = {};

void SetOpenXRResolver(OpenXRDispatchTable& table, PFN_xrGetInstanceProcAddr resolver) {
    if (table.xrGetInstanceProcAddr != nullptr) {
        LOG_INFO("Warning: xrGetInstanceProcAddr has already been set");
    }
    table.xrGetInstanceProcAddr = resolver;
    XrInstance instance = XR_NULL_HANDLE;
    OPENXR_PRE_INSTANCE_ENTRIES(BIND)
}

void BindOpenXRCoreEntries(OpenXRDispatchTable& table, XrInstance instance) {
    if (HasResolver(table)) {
        OPENXR_CORE_ENTRIES(BIND)
    }
}

void BindOpenXRExtensionEntries(OpenXRDispatchTable& table, XrInstance instance) {
    OPENXR_EXTENSION_ENTRIES(BIND_IF_AVAILABLE)
}

void UnbindOpenXRCoreEntries(OpenXRDispatchTable& table) {
    if (HasResolver(table)) {
        OPENXR_CORE_ENTRIES(UNBIND)
    }
}

void UnbindOpenXRExtensionEntries(OpenXRDispatchTable& table) {
    OPENXR_EXTENSION_ENTRIES(UNBIND)
}

void UnbindOpenXREntries(OpenXRDispatchTable& table) {
    if (table.xrGetInstanceProcAddr != nullptr) {
        UnbindOpenXRExtensionEntries(table);
        UnbindOpenXRCoreEntries(table);
    }
}

}  // namespace Yot::Util
