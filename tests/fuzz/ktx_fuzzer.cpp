// Takes arbitrary bytes through everything that an engine does with a KTX file.

#include <ktx.h>
#include <zendrix/ktx.h>

#include <cstdlib>
#include <vector>

namespace {

// A tiny ETC1S file can rightly be a huge picture. Transcoding one only costs the fuzzer its time.
constexpr double kMaxTranscodedPixels = 1 << 18;

void ReadImages(ktxTexture2* texture) {
    uint32_t size = 0;
    zdx_KtxTextureSize(texture, &size);
    std::vector<uint8_t> buffer(size);
    const zdxResult result = zdx_KtxGetTextureData(texture, buffer.data(), size);
    // Whatever has been loaded or transcoded without complaint must have all its images.
    if (result != zdxResult_Success && texture->supercompressionScheme != KTX_SS_BASIS_LZ) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const void* data = bytes;
    ktxTexture2* texture = nullptr;
    if (zdx_KtxLoadFromMemory(&data, static_cast<uint32_t>(size), &texture) != zdxResult_Success) {
        return 0;
    }
    ReadImages(texture);

    // Bytes may follow a file's end, so the fuzzer can steer the target format through the length.
    const auto format = static_cast<uint32_t>(size % (KTX_TTF_BC1_OR_3 + 1));
    const double pixels = 1.0 * texture->baseWidth * texture->baseHeight * texture->baseDepth * texture->numLayers;
    if (pixels <= kMaxTranscodedPixels && zdx_KtxTranscode(texture, format) == zdxResult_Success) {
        ReadImages(texture);
    }
    zdx_KtxDestroy(texture);
    return 0;
}
