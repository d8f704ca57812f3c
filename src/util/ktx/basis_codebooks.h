#pragma once

#include <cstdint>
#include <span>

namespace Yot::Util {

/// The parts of a BasisLZ texture that all its images share.
struct BasisCodebooks {
    uint32_t endpointCount;
    uint32_t selectorCount;
    std::span<const uint8_t> endpoints;
    std::span<const uint8_t> selectors;
    std::span<const uint8_t> tables;
};

/// libktx overlooks a failure to decode the codebooks and then crashes on the missing tables, so they are tried
/// beforehand. An installed libktx keeps its transcoder to itself; with one of those the answer is always true.
bool CanDecode(const BasisCodebooks& codebooks);

}  // namespace Yot::Util
