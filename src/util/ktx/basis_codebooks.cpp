/*
 * Decodes the endpoint and selector palettes, and then the tables, with a transcoder that lives
 * only for the call, so that nothing but the success or failure of the attempt is kept.
 */
#include "util/ktx/basis_codebooks.h"

#if ZDX_BASIS_TRANSCODER
#include <transcoder/basisu_transcoder.h>
#endif

namespace Yot::Util {

bool CanDecode([[maybe_unused]] const BasisCodebooks& codebooks) {
#if ZDX_BASIS_TRANSCODER
    basist::basisu_lowlevel_etc1s_transcoder transcoder;
    return transcoder.decode_palettes(codebooks.endpointCount, codebooks.endpoints.data(), codebooks.endpoints.size(),
                                      codebooks.selectorCount, codebooks.selectors.data(),
                                      codebooks.selectors.size()) &&
           transcoder.decode_tables(codebooks.tables.data(), codebooks.tables.size());
#else
    return true;
#endif
}

}  // namespace Yot::Util
