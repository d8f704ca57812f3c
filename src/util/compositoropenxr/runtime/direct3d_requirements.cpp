#include "util/compositoropenxr/runtime/direct3d_requirements.h"

#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {

uint64_t QueryDirect3DRequirements(zdxApiType apiType, XrInstance instance, XrSystemId systemId, bool forProbe) {
    Direct3DRequirements requirements{};
    if (apiType == zdxApiType_D3D11) {
        const XrCallText text =
            forProbe
                ? XrCallText{"xrGetD3D11GraphicsRequirementsKHR(instance, systemId, &graphicsReq)", &LogXrCallError}
                : XrCallText{"xrGetD3D11GraphicsRequirementsKHR(m_xrInstance, m_xrSystemId, &graphicsReq)"};
        requirements.type = XR_TYPE_GRAPHICS_REQUIREMENTS_D3D11_KHR;
        auto* graphicsReq = reinterpret_cast<XrGraphicsRequirementsD3D11KHR*>(&requirements);
        CHECK_XR_WITH(text, xrGetD3D11GraphicsRequirementsKHR(instance, systemId, graphicsReq));
    } else {
        const XrCallText text =
            forProbe
                ? XrCallText{"xrGetD3D12GraphicsRequirementsKHR(instance, systemId, &graphicsReq)", &LogXrCallError}
                : XrCallText{"xrGetD3D12GraphicsRequirementsKHR(m_xrInstance, m_xrSystemId, &graphicsReq)"};
        requirements.type = XR_TYPE_GRAPHICS_REQUIREMENTS_D3D12_KHR;
        auto* graphicsReq = reinterpret_cast<XrGraphicsRequirementsD3D12KHR*>(&requirements);
        CHECK_XR_WITH(text, xrGetD3D12GraphicsRequirementsKHR(instance, systemId, graphicsReq));
    }
    return requirements.adapterLuid;
}

}  // namespace Yot::Util
