// KTX 2 textures: thin wrappers over libktx.

#include <ktx.h>
#include <zendrix/ktx.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>

#include "util/ktx/ktx_checks.h"
#include "yot_plugin/no_throw.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

using Texture = std::unique_ptr<ktxTexture2, decltype(&zdx_KtxDestroy)>;

// Held for a whole transcoding, not just for a setup step, because the tables are filled inside
// the libktx call itself.
std::mutex g_transcoderSetupMutex;
// Goes from false to true once and is not reset here. The store follows the finished transcoding,
// so a thread that reads true also sees the tables complete.
std::atomic<bool> g_transcoderReady;

// Empty when the bytes are not a sound KTX 2 file.
Texture Load(std::span<const uint8_t> file) {
    ktxTexture2* created = nullptr;
    // The order matters: the layout check sees the bytes before libktx parses them, and a failure
    // there skips libktx. The flag has the image data loaded into the texture, which then no
    // longer depends on the caller's bytes.
    const bool loaded = IsKtxLayoutSound(file) &&
                        ktxTexture2_CreateFromMemory(file.data(), file.size(), KTX_TEXTURE_CREATE_LOAD_IMAGE_DATA_BIT,
                                                     &created) == KTX_SUCCESS;
    // A unique_ptr does not call its deleter on null, so an empty Texture never reaches
    // zdx_KtxDestroy.
    Texture texture(loaded ? created : nullptr, zdx_KtxDestroy);
    // This check needs the parsed texture and so can only follow its creation. Resetting frees the
    // texture, and the caller sees the same empty result as for a failed load.
    if (texture && !HasAllKtxImages(file, *texture)) {
        texture.reset();
    }
    return texture;
}

// libktx fills the transcoder's tables during its first transcoding, without a lock. Until one has succeeded, they
// therefore run one at a time.
bool Transcode(ktxTexture2& texture, ktx_transcode_fmt_e format) {
    // Deferred, so that the destructor unlocks on either return only if the lock was taken. A
    // thread that read false and then waited still transcodes under the lock, even if the flag was
    // set meanwhile; that costs time, not correctness.
    std::unique_lock lock(g_transcoderSetupMutex, std::defer_lock);
    if (!g_transcoderReady) {
        lock.lock();
    }
    if (ktxTexture2_TranscodeBasis(&texture, format, 0) != KTX_SUCCESS) {
        return false;
    }
    g_transcoderReady = true;
    return true;
}

// The first layer and face of a mip level; empty when it cannot be addressed.
std::span<const uint8_t> FirstImage(ktxTexture* texture, uint32_t level) {
    ktx_size_t offset = 0;
    if (ktxTexture_GetImageOffset(texture, level, 0, 0, &offset) != KTX_SUCCESS) {
        return {};
    }
    const ktx_size_t size = ktxTexture_GetImageSize(texture, level);
    const ktx_size_t dataSize = ktxTexture_GetDataSize(texture);
    // Written as a subtraction because offset + size could wrap around; the first test keeps the
    // subtraction itself from wrapping. With 100 bytes of data, an offset of 90 and a size of 20,
    // 20 > 10 and the image is refused.
    if (offset > dataSize || size > dataSize - offset) {
        return {};
    }
    return {ktxTexture_GetData(texture) + offset, size};
}

// Takes a libktx function or a lambda as getter. The cast fits its answer to the exported type, as
// from bool to the uint8_t of zdx_KtxNeedsTranscoding, which gets 0 or 1.
template <class Value, class Getter>
zdxResult GetProperty(ktxTexture2* texture, Value* value, Getter getter) {
    if (texture == nullptr || value == nullptr) {
        return zdxResult_InvalidArgument;
    }
    *value = static_cast<Value>(getter(texture));
    return zdxResult_Success;
}

}  // namespace

// `data` points to the pointer to the bytes. The output is cleared before the other checks, so the
// caller finds null after every later failure. On success the caller owns the texture and gives it
// back through zdx_KtxDestroy.
zdxResult zdx_KtxLoadFromMemory(const void* const* data, uint32_t size, ktxTexture2** texture) {
    if (texture == nullptr) {
        return zdxResult_InvalidArgument;
    }
    *texture = nullptr;
    // A null byte pointer with size 0 passes as an empty span, which Load then judges.
    if (data == nullptr || (*data == nullptr && size != 0)) {
        return zdxResult_InvalidArgument;
    }
    return NoThrow([&]() -> zdxResult {
        *texture = Load({static_cast<const uint8_t*>(*data), size}).release();
        return *texture != nullptr ? zdxResult_Success : zdxResult_OperationFailed;
    });
}

zdxResult zdx_KtxDestroy(ktxTexture2* texture) {
    if (texture == nullptr) {
        return zdxResult_InvalidArgument;
    }
    ktxTexture_Destroy(ktxTexture(texture));
    return zdxResult_Success;
}

zdxResult zdx_KtxNeedsTranscoding(ktxTexture2* texture, uint8_t* needsTranscoding) {
    return GetProperty(texture, needsTranscoding, ktxTexture2_NeedsTranscoding);
}

zdxResult zdx_KtxTranscode(ktxTexture2* texture, uint32_t format) {
    if (texture == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // The enumeration cannot hold anything above its last value.
    if (format > KTX_TTF_NOSELECTION) {
        return zdxResult_OperationFailed;
    }
    return NoThrow([&]() -> zdxResult {
        const auto target = static_cast<ktx_transcode_fmt_e>(format);
        // The size is judged first because Transcode changes the texture in place. After a success
        // the data size may differ, so a buffer for zdx_KtxGetTextureData has to be sized
        // afterwards.
        const bool transcoded = IsTranscodedSizeSound(*texture, target) && Transcode(*texture, target);
        return transcoded ? zdxResult_Success : zdxResult_OperationFailed;
    });
}

zdxResult zdx_KtxTextureWidth(ktxTexture2* texture, uint32_t* width) {
    return GetProperty(texture, width, [](ktxTexture2* self) { return self->baseWidth; });
}

zdxResult zdx_KtxTextureHeight(ktxTexture2* texture, uint32_t* height) {
    return GetProperty(texture, height, [](ktxTexture2* self) { return self->baseHeight; });
}

zdxResult zdx_KtxTextureSize(ktxTexture2* texture, uint32_t* size) {
    return GetProperty(texture, size, [](ktxTexture2* self) { return ktxTexture_GetDataSize(ktxTexture(self)); });
}

// Packs the levels one after another from level 0 up, whatever their order in the texture's own
// data. Of each level only the first layer and face are copied. A failure part of the way leaves
// the earlier levels in the buffer.
zdxResult zdx_KtxGetTextureData(ktxTexture2* texture, void* buffer, uint32_t bufferSize) {
    if (texture == nullptr || buffer == nullptr) {
        return zdxResult_InvalidArgument;
    }
    if (bufferSize < ktxTexture_GetDataSize(ktxTexture(texture))) {
        return zdxResult_BufferTooSmall;
    }
    size_t written = 0;
    for (uint32_t level = 0; level < texture->numLevels; ++level) {
        const std::span image = FirstImage(ktxTexture(texture), level);
        // `written` never exceeds bufferSize, so the subtraction cannot wrap. With a buffer of 80
        // bytes and 64 written, an image of 16 still fits and one of 17 fails.
        if (image.empty() || image.size() > bufferSize - written) {
            return zdxResult_OperationFailed;
        }
        std::memcpy(static_cast<uint8_t*>(buffer) + written, image.data(), image.size());
        written += image.size();
    }
    return zdxResult_Success;
}
