// libktx trusts the sizes and offsets in a file: with corrupt ones it allocates gigabytes, runs outside its buffers or
// never returns. These checks keep such files away from it, and leave all else to libktx.
#pragma once

#include <ktx.h>

#include <cstdint>
#include <span>

namespace Yot::Util {

/// True when every section of a KTX 2 file lies where libktx can safely read it.
bool IsKtxLayoutSound(std::span<const uint8_t> file);

/// True when the file holds every image that the texture's size and format promise. `texture` was loaded from `file`,
/// whose layout is sound.
bool HasAllKtxImages(std::span<const uint8_t> file, ktxTexture2& texture);

/// True when the transcoded texture stays within libktx's 32-bit arithmetic.
bool IsTranscodedSizeSound(const ktxTexture2& texture, ktx_transcode_fmt_e format);

}  // namespace Yot::Util
