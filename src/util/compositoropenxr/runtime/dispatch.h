#pragma once

#include <type_traits>

#include "util/compositoropenxr/runtime/dispatch_entries.h"
#include "util/compositoropenxr/runtime/openxr.h"

// As the Khronos header declares them, for the files that do not see Direct3D.
struct XrGraphicsRequirementsD3D11KHR;
struct XrGraphicsRequirementsD3D12KHR;
using PFN_xrGetD3D11GraphicsRequirementsKHR = XrResult(XRAPI_PTR*)(XrInstance, XrSystemId,
                                                                   XrGraphicsRequirementsD3D11KHR*);
using PFN_xrGetD3D12GraphicsRequirementsKHR = XrResult(XRAPI_PTR*)(XrInstance, XrSystemId,
                                                                   XrGraphicsRequirementsD3D12KHR*);

namespace Yot::Util {

template <class Function>
class XrEntry;

/// An OpenXR function that is always safe to call. It answers for the runtime when it is not bound, when the object
/// it works on, or a space among its arguments, was never created, and when a time among them could not be read.
template <class First, class... Rest>
class XrEntry<XrResult(XRAPI_PTR*)(First, Rest...)> {
public:
    XrResult operator()(First first, Rest... rest) const {
        if (m_function == nullptr) {
            return XR_ERROR_FUNCTION_UNSUPPORTED;
        }
        if (IsNull<kFirstIsHandle>(first) || (IsNull<std::is_same_v<Rest, XrSpace>>(rest) || ...)) {
            return XR_ERROR_HANDLE_INVALID;
        }
        if ((IsNoTime(rest) || ...)) {
            return XR_ERROR_TIME_INVALID;
        }
        return m_function(first, rest...);
    }

    bool IsBound() const { return m_function != nullptr; }

    /// A failure leaves the entry unbound.
    XrResult Bind(PFN_xrGetInstanceProcAddr resolver, XrInstance instance, const char* name) {
        PFN_xrVoidFunction function = nullptr;
        const XrResult result =
            resolver != nullptr ? resolver(instance, name, &function) : XR_ERROR_FUNCTION_UNSUPPORTED;
        m_function = XR_SUCCEEDED(result) ? reinterpret_cast<decltype(m_function)>(function) : nullptr;
        return result;
    }

private:
    static constexpr bool kFirstIsHandle = std::is_pointer_v<First> && !std::is_const_v<std::remove_pointer_t<First>>;

    template <bool IsHandle, class T>
    static bool IsNull([[maybe_unused]] T argument) {
        if constexpr (IsHandle) {
            return argument == XR_NULL_HANDLE;
        } else {
            return false;
        }
    }

    template <class T>
    static bool IsNoTime([[maybe_unused]] T argument) {
        if constexpr (std::is_same_v<T, XrTime>) {
            return argument <= 0;
        } else {
            return false;
        }
    }

    XrResult(XRAPI_PTR* m_function)(First, Rest...) = nullptr;
};

/// Written on the start-up and teardown paths of the library's own mode, which overlap no other call. In the
/// engine-OpenXR mode a report or a new resolver rewrites it mid-session: that holds the session lock alone, and every
/// hook and export that reads it holds a share.
struct OpenXRDispatchTable {
    PFN_xrGetInstanceProcAddr xrGetInstanceProcAddr = nullptr;

#define X(name, ...) XrEntry<PFN_##name> name;
    OPENXR_PRE_INSTANCE_ENTRIES(X)
    OPENXR_CORE_ENTRIES(X)
    OPENXR_EXTENSION_ENTRIES(X)
#undef X
};

extern OpenXRDispatchTable g_xr;

/// Makes `resolver` the source of all entries, and binds those that need no instance.
void SetOpenXRResolver(OpenXRDispatchTable& table, PFN_xrGetInstanceProcAddr resolver);

void BindOpenXRCoreEntries(OpenXRDispatchTable& table, XrInstance instance);
/// Binds the entries of the available extensions, and unbinds the others.
void BindOpenXRExtensionEntries(OpenXRDispatchTable& table, XrInstance instance);

// Neither changes the resolver or the entries that need no instance.
void UnbindOpenXRCoreEntries(OpenXRDispatchTable& table);
void UnbindOpenXRExtensionEntries(OpenXRDispatchTable& table);
/// Both of the above, if anything was ever bound.
void UnbindOpenXREntries(OpenXRDispatchTable& table);

}  // namespace Yot::Util
