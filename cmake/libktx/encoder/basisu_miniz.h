// libktx inflates ZLIB textures with a copy of miniz that belongs to the Basis encoder, which is not built here.
// miniz has zlib's interface under other names, so zlib serves in its place.
#pragma once

#include <zlib.h>

namespace buminiz {

using mz_ulong = uLong;

enum { MZ_OK = Z_OK, MZ_MEM_ERROR = Z_MEM_ERROR, MZ_BUF_ERROR = Z_BUF_ERROR, MZ_PARAM_ERROR = Z_STREAM_ERROR };

constexpr auto mz_compressBound = compressBound;
constexpr auto mz_compress2 = compress2;
constexpr auto mz_uncompress = uncompress;

}  // namespace buminiz
