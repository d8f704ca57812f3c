// The library's door: the negotiation with the OpenXR loader, and xrGetInstanceProcAddr.

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"

namespace Sim {
namespace {

// The two records of the loader's interface to runtimes, which the installed OpenXR headers leave out.
struct LoaderInfo {
    // The negotiation reads this through a cast from void*, so the order and the types of the
    // fields must stay those that the loader uses.
    uint32_t structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t minInterfaceVersion;
    uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
};

struct RuntimeRequest {
    uint32_t structType;
    uint32_t structVersion;
    size_t structSize;
    // The negotiation fills the fields from here on and leaves those above alone.
    uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

constexpr uint32_t kInterfaceVersion = 1;

// The loader asks for every function that it knows, so a refusal is no violation.
XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function) {
    if (name == nullptr || function == nullptr) {
        return XR_ERROR_VALIDATION_FAILURE;
    }
    const Lock lock;
    const std::string_view wanted = name;
    *function = nullptr;
    // Answered before the instance is looked at, so it resolves with any handle, also a null one.
    if (wanted == "xrGetInstanceProcAddr") {
        *function = reinterpret_cast<PFN_xrVoidFunction>(GetInstanceProcAddr);
        return XR_SUCCESS;
    }
    // An application needs these two before it can have an instance.
    const bool needsInstance = wanted != "xrCreateInstance" && wanted != "xrEnumerateInstanceExtensionProperties";
    if (needsInstance && Find<Instance>(instance) == nullptr) {
        // A null handle is refused quietly; one that isn't null but finds no instance is reported
        // too. In both cases the caller's pointer has been set to null already.
        if (instance != XR_NULL_HANDLE) {
            ReportViolation(XR_ERROR_HANDLE_INVALID, "xrGetInstanceProcAddr: the instance is dead or foreign");
        }
        return XR_ERROR_HANDLE_INVALID;
    }
    *function = FindEntry(name);
    return *function != nullptr ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

// Gives the same function as the negotiation below, so names resolve alike by either route.
PFN_xrGetInstanceProcAddr RuntimeResolver() {
    return &GetInstanceProcAddr;
}

}  // namespace Sim

extern "C" XrResult XRAPI_CALL xrNegotiateLoaderRuntimeInterface(const void* loaderInfo, void* runtimeRequest) {
    const auto* loader = static_cast<const Sim::LoaderInfo*>(loaderInfo);
    auto* request = static_cast<Sim::RuntimeRequest*>(runtimeRequest);
    // The loader's range must contain our version: 1 to 3 is accepted, 2 to 3 is refused. On
    // refusal the request is left untouched.
    if (loader == nullptr || request == nullptr || loader->minInterfaceVersion > Sim::kInterfaceVersion ||
        loader->maxInterfaceVersion < Sim::kInterfaceVersion) {
        return XR_ERROR_INITIALIZATION_FAILED;
    }
    request->runtimeInterfaceVersion = Sim::kInterfaceVersion;
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = Sim::GetInstanceProcAddr;
    return XR_SUCCESS;
}
