// Takes an engine's layer records, in the layout of every version, through the conversions and through all the
// arithmetic that is done with them. Each record is a heap block of just its size, so one byte too many is noticed.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "fuzz/verdict.h"
#include "support/fixture.h"
#include "util/compositor/compositor.h"
#include "util/compositor/layer_records.h"
#include "util/compositoropenxr/frame/layer_geometry.h"
#include "yot_plugin/globals.h"

namespace Fuzz {
namespace {

using namespace Yot::Util;
using Record = std::vector<uint8_t>;

// The sizes of the records that engines have been shipped with, stated apart from the library's own arithmetic.
struct Client {
    zdxVersion version;

    bool Since(int32_t minor) const { return std::pair(version.Major, version.Minor) >= std::pair(1, minor); }

    size_t DescSize(zdxShape shape) const {
        return shape != zdxShape_EyeFov ? 32 : Since(49) ? 124 : Since(17) ? 108 : 104;
    }

    size_t SubmitSize(zdxShape shape) const {
        const size_t shapePart = Since(60) ? 188 : Since(31) ? 176 : 72;
        switch (shape) {
            case zdxShape_Quad: return shapePart + 8;
            case zdxShape_Cylinder: return shapePart + 12;
            case zdxShape_EyeFov: return Since(61) ? 360 : shapePart + (Since(44) ? 104 : Since(18) ? 72 : 0);
            default: return Since(72) ? 188 : Since(34) ? 172 : Since(31) ? 104 : 72;
        }
    }
};

// The description arithmetic asks a compositor for the headset's sizes and fields of view.
class Session : Support::HeadsetTest {
public:
    static const Compositor& GetCompositor() {
        Sim::Forever<Session>().m_log.Clear();
        return *Yot::Plugin::SharedCompositor().Base();  // one thread, and nothing takes the lock alone
    }

    Session() {
        StartSession();
        RunFrame();
    }

private:
    void TestBody() override {}
};

// Any bits at all, which for a float include NaN and the infinities.
template <class T>
T Any(FuzzedDataProvider& input) {
    T value{};
    input.ConsumeData(&value, sizeof(value));
    return value;
}

int32_t MostlyBetween(FuzzedDataProvider& input, int32_t low, int32_t high) {
    const auto value = input.ConsumeIntegralInRange(low, high + 1);
    return value <= high ? value : Any<int32_t>(input);
}

Record AnyRecord(FuzzedDataProvider& input, size_t size) {
    Record record(size);
    input.ConsumeData(record.data(), size);
    return record;
}

bool StartsWith(const void* whole, const Record& start, size_t size) {
    return std::memcmp(whole, start.data(), size) == 0;
}

bool Contains(zdxSizei texture, const zdxRecti& rect) {
    return rect.Pos.x >= 0 && rect.Pos.y >= 0 && rect.Size.w >= 0 && rect.Size.h >= 0 &&
           rect.Pos.x + rect.Size.w <= texture.w && rect.Pos.y + rect.Size.h <= texture.h;
}

void DescribeEyeBuffers(FuzzedDataProvider& input, const Client& client, const Compositor& compositor) {
    auto request = Any<EyeLayerRequest>(input);
    request.layout = MostlyBetween(input, zdxLayout_Stereo, zdxLayout_Array);
    const zdxLayerDesc calculated = compositor.CalculateEyeLayerDesc(request);

    Record record(client.DescSize(zdxShape_EyeFov));
    WriteLayerDesc(client.version, calculated, record.data());
    Require(StartsWith(&calculated, record, record.size()), "a description changed on its way to the engine");

    const auto scale = Any<float>(input);
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        Require(Contains(calculated.TextureSize, compositor.CalculateEyeViewportRect(calculated, eye, 1, scale)),
                "an eye's viewport lies outside the texture that was described for it");
    }
}

void MeasureViewports(FuzzedDataProvider& input, const zdxLayerDesc& desc, const Compositor& compositor) {
    const zdxEye eye = MostlyBetween(input, zdxEye_Both, zdxEye_Right);
    const auto scales = Any<zdxVector2f>(input);
    compositor.CalculateEyeViewportRect(desc, eye, scales.x, scales.y);
    Compositor::CalculateEyePreviewRect(desc, eye, Any<zdxRecti>(input));
    Compositor::CalculateLayerDesc(desc.Shape, desc.Layout, desc.TextureSize, desc.MipLevels, desc.SampleCount,
                                   desc.Format, desc.LayerFlags);
}

void Compose(FuzzedDataProvider& input, zdxShape shape, const zdxLayerSubmit& submit) {
    const size_t layerIndex = input.ConsumeIntegralInRange(0, 1);
    const XrCompositionLayerFlags flags = CalculateLayerFlags(shape, submit, layerIndex, input.ConsumeBool());
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        const EyeLayerTarget target{
            .eye = eye, .flags = flags, .subImage = {.imageRect = CalculateImageRect(submit, eye)}};
        switch (shape) {
            case zdxShape_Quad: CalculateQuadLayer(submit, target); break;
            case zdxShape_Cylinder: CalculateCylinderLayer(submit, target); break;
            case zdxShape_Cubemap: CalculateCubeLayer(submit, target); break;
            case zdxShape_Equirect: CalculateEquirectLayer(submit, target); break;
            case zdxShape_EyeFov:
                CalculateProjectionView(submit, target, Any<XrPosef>(input));
                CalculateDepthInfo(submit, target.subImage);
                break;
            default: break;
        }
    }
}

void UseRecords(std::span<const uint8_t> bytes, const Client& client) {
    FuzzedDataProvider input(bytes.data(), bytes.size());
    const Compositor& compositor = Session::GetCompositor();
    DescribeEyeBuffers(input, client, compositor);

    const zdxShape shape = MostlyBetween(input, zdxShape_Quad, zdxShape_KeyboardMaskedHandsPassthrough);
    Record clientDesc = AnyRecord(input, client.DescSize(shape));
    std::memcpy(clientDesc.data(), &shape, sizeof(shape));
    zdxLayerDesc desc;
    if (ReadLayerDesc(client.version, clientDesc.data(), desc) != zdxResult_Success) {
        return;
    }
    Require(StartsWith(&desc, clientDesc, clientDesc.size()), "a description changed on its way from the engine");
    MeasureViewports(input, desc, compositor);

    const Record clientSubmit = AnyRecord(input, client.SubmitSize(shape));
    const zdxLayerSubmit submit = ReadLayerSubmit(client.version, desc, clientSubmit.data());
    Require(StartsWith(&submit, clientSubmit, offsetof(zdxLayerSubmit, ColorScale)),
            "a submit changed on its way from the engine");
    Compose(input, shape, submit);
}

}  // namespace
}  // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    constexpr int32_t kNewestMinor = 83;
    FuzzedDataProvider input(bytes, size);
    // No coverage would lead the fuzzer to a layout that is off by one version, so each input meets them all.
    const auto anyVersion = Fuzz::Any<zdxVersion>(input);
    const auto rest = std::span(bytes, size).last(input.remaining_bytes());
    Fuzz::UseRecords(rest, {anyVersion});
    for (int32_t minor = 0; minor <= kNewestMinor; ++minor) {
        Fuzz::UseRecords(rest, {{1, minor, 0}});
    }
    return 0;
}

// Fills each input up with random bytes: the fuzzer would take long to try inputs that are as large as the records.
extern "C" size_t LLVMFuzzerMutate(uint8_t* bytes, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* bytes, size_t size, size_t maxSize, unsigned seed) {
    const size_t fullSize = std::min<size_t>(maxSize, 640);
    std::generate(bytes + std::min(size, fullSize), bytes + fullSize, std::minstd_rand(seed));
    return LLVMFuzzerMutate(bytes, fullSize, fullSize);
}
