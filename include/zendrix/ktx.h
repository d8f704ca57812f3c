// Reading KTX 2 textures from memory. None of these functions needs the library to be initialized.

#ifndef ZENDRIX_KTX_H
#define ZENDRIX_KTX_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// Opaque here. Only the tag is declared, so libktx's own header can be included before or after this one.
struct ktxTexture2;

ZDX_EXTERN_C_END

#endif  // ZENDRIX_KTX_H
