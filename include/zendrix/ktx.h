// Reading KTX 2 textures from memory. None of these functions needs the library to be initialized.

#ifndef ZENDRIX_KTX_H
#define ZENDRIX_KTX_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// Opaque here. Only the tag is declared, so libktx's own header can be included before or after this one.
struct ktxTexture2;

// Reads the `size` bytes at `*data`, which are not needed afterwards. The caller releases the texture with
// zdx_KtxDestroy. OperationFailed, with `*texture` null: not a sound KTX 2 file.
ZDX_API zdxResult zdx_KtxLoadFromMemory(const void* const* data, uint32_t size, struct ktxTexture2** texture);

ZDX_API zdxResult zdx_KtxDestroy(struct ktxTexture2* texture);

// Writes 1 for Basis Universal content, which must be transcoded before a GPU can use it, and otherwise 0.
ZDX_API zdxResult zdx_KtxNeedsTranscoding(struct ktxTexture2* texture, uint8_t* needsTranscoding);

// Transcodes the texture in place; `format` is one of libktx's transcode targets (ktx_transcode_fmt_e).
// OperationFailed: the texture needs no transcoding or is corrupt, or the format is not available.
ZDX_API zdxResult zdx_KtxTranscode(struct ktxTexture2* texture, uint32_t format);

// The size of the largest mip level, in pixels.
ZDX_API zdxResult zdx_KtxTextureWidth(struct ktxTexture2* texture, uint32_t* width);
ZDX_API zdxResult zdx_KtxTextureHeight(struct ktxTexture2* texture, uint32_t* height);

// The size of all image data, in bytes. Transcoding changes it.
ZDX_API zdxResult zdx_KtxTextureSize(struct ktxTexture2* texture, uint32_t* size);

// Copies the first layer and face of every mip level, largest first and without padding. BufferTooSmall: `bufferSize`
// is below zdx_KtxTextureSize. OperationFailed: the images cannot be addressed, as in BasisLZ data before transcoding.
ZDX_API zdxResult zdx_KtxGetTextureData(struct ktxTexture2* texture, void* buffer, uint32_t bufferSize);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_KTX_H
