/*
 * Judges a KTX 2 file by its own numbers, without decoding pixels. IsKtxLayoutSound works on the
 * bytes alone and has to come first: HasAllKtxImages cuts spans out of the file with offsets and
 * lengths that only the layout check has bounded. HasAllKtxImages then compares the loaded texture
 * with the level index, or with the image records for BasisLZ. IsTranscodedSizeSound needs no
 * file, just the texture's dimensions and the target format. Nothing is stored between the calls.
 */
#include "util/ktx/ktx_checks.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "util/ktx/basis_codebooks.h"

namespace Yot::Util {
namespace {

using Bytes = std::span<const uint8_t>;

// The records of the KTX 2 format, which is little-endian like every processor that the library runs on.

struct Header {
    uint8_t identifier[12];
    uint32_t vkFormat;
    uint32_t typeSize;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t layerCount;
    uint32_t faceCount;
    uint32_t levelCount;
    uint32_t supercompression;
    uint32_t descriptorOffset;
    uint32_t descriptorLength;
    uint32_t keyValueOffset;
    uint32_t keyValueLength;
    uint64_t globalDataOffset;
    uint64_t globalDataLength;
};
// Read copies file bytes straight over the record, so padding would shift the fields. The
// identifier and thirteen 32-bit fields end at byte 64, where the 64-bit fields are already
// aligned.
static_assert(sizeof(Header) == 80);

struct Level {
    uint64_t offset;
    uint64_t length;
    uint64_t inflatedLength;
};

struct DescriptorBlockHeader {
    uint32_t vendorAndType;
    uint16_t version;
    uint16_t size;
};

struct BasisLzHeader {
    uint16_t endpointCount;
    uint16_t selectorCount;
    uint32_t endpointsLength;
    uint32_t selectorsLength;
    uint32_t tablesLength;
    uint32_t extendedLength;
};

struct BasisLzImage {
    uint32_t flags;
    uint32_t colorOffset;
    uint32_t colorLength;
    uint32_t alphaOffset;
    uint32_t alphaLength;
};

// Keeps level indices at 31 or below, since BlockCount shifts a 32-bit extent by the level and a
// shift by 32 is undefined.
constexpr uint32_t kMaxLevelCount = 32;
constexpr uint64_t kMaxDataSize = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kBasisBlockExtent = 4;
constexpr size_t kOneSampleBlockSize = (KHR_DF_WORD_SAMPLESTART + KHR_DF_WORD_SAMPLEWORDS) * sizeof(uint32_t);

// Zstandard at its best turns four bytes into 128 KiB; zlib stays far below that.
constexpr uint64_t kMaxInflationRatio = 32768;

// Subtracts instead of adding offset and length, whose sum could wrap around. The first comparison
// keeps the subtraction from going below zero. With 100 bytes and offset 96, a length of 4 fits
// and 8 does not.
bool Contains(Bytes bytes, uint64_t offset, uint64_t length) {
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// A record that is not wholly inside the bytes reads as zeros, which none of the checks accepts.
template <class Record>
Record Read(Bytes bytes, uint64_t offset = 0) {
    Record record{};
    if (Contains(bytes, offset, sizeof(Record))) {
        // Copied rather than cast, because an offset from the file need not be aligned for the
        // record.
        std::memcpy(&record, bytes.data() + offset, sizeof(Record));
    }
    return record;
}

// A file may state 0 levels, yet it still has one entry in its level index.
uint32_t LevelCount(const Header& header) {
    return std::max(header.levelCount, 1U);
}

Level ReadLevel(Bytes file, uint32_t level) {
    return Read<Level>(file, sizeof(Header) + level * sizeof(Level));
}

// Counts are doubles, which cannot overflow and are exact for every size that is accepted.
double BlockCount(uint32_t baseExtent, uint32_t level, uint32_t blockExtent) {
    // Rounds up without adding to the extent, which could overflow. A base of 10 at level 1 is 5
    // texels wide; with blocks of 4 that gives (5 - 1) / 4 = 1 block before the last, so 2 in all.
    const uint32_t blocksBeforeLast = (std::max(baseExtent >> level, 1U) - 1) / blockExtent;
    return blocksBeforeLast + 1.0;
}

double ImageCount(const ktxTexture2& texture, uint32_t level, uint32_t blockDepth) {
    return BlockCount(texture.baseDepth, level, blockDepth) * texture.numLayers * texture.numFaces;
}

// The format descriptor is its total size, a basic block with at least one sample, and any further blocks.
bool IsDescriptorSound(Bytes descriptor) {
    size_t offset = sizeof(uint32_t);
    size_t minimumSize = kOneSampleBlockSize;
    do {
        // A block header that is cut off reads as size 0 and fails the test below. Every accepted
        // size is above zero, so the loop always advances.
        const size_t size = Read<DescriptorBlockHeader>(descriptor, offset).size;
        if (size < minimumSize || size % sizeof(uint32_t) != 0) {
            return false;
        }
        offset += size;
        minimumSize = sizeof(DescriptorBlockHeader);
    } while (offset < descriptor.size());
    // A last block that claims more than is left pushes the offset past the end, which is why
    // equality is required here.
    return offset == descriptor.size();
}

// The levels follow one another, smallest first.
bool AreLevelsSound(Bytes file, const Header& header) {
    uint64_t previousEnd = 0;
    uint64_t inflatedSize = 0;
    // Goes from the highest index, the smallest level, down to 0. Gaps between levels are allowed,
    // overlaps are not.
    for (uint32_t index = LevelCount(header); index-- > 0;) {
        const Level level = ReadLevel(file, index);
        // Dividing the inflated length avoids the overflow that multiplying the stored length
        // could cause. The division rounds down: one stored byte may claim up to 65535 bytes, but
        // 65536 gives 2 > 1 and is refused.
        if (level.length == 0 || level.offset < previousEnd || !Contains(file, level.offset, level.length) ||
            level.inflatedLength / kMaxInflationRatio > level.length) {
            return false;
        }
        previousEnd = level.offset + level.length;
        inflatedSize += level.inflatedLength;
    }
    return inflatedSize <= kMaxDataSize;
}

bool AreCodebooksSound(const BasisLzHeader& header, Bytes bytes) {
    // Widened before adding, as the sum of two 32-bit lengths may not fit in 32 bits.
    const uint64_t tablesOffset = uint64_t{header.endpointsLength} + header.selectorsLength;
    // The tables come last, so once they fit, the endpoints and selectors before them fit too. The
    // spans below are cut only after this test has passed.
    return Contains(bytes, tablesOffset, header.tablesLength) &&
           CanDecode({.endpointCount = header.endpointCount,
                      .selectorCount = header.selectorCount,
                      .endpoints = bytes.first(header.endpointsLength),
                      .selectors = bytes.subspan(header.endpointsLength, header.selectorsLength),
                      .tables = bytes.subspan(tablesOffset, header.tablesLength)});
}

// The global data of BasisLZ lists where in its level each image lies, and ends with the codebooks.
bool IsBasisLzSound(Bytes file, const ktxTexture2& texture) {
    const auto header = Read<Header>(file);
    const Bytes globalData = file.subspan(header.globalDataOffset, header.globalDataLength);
    // The first word of the descriptor is its total size, so the basic block starts one word in. A
    // second sample means that each image has an alpha slice as well.
    const bool hasAlpha = KHR_DFDSAMPLECOUNT(texture.pDfd + 1) > 1;
    // Runs on across all levels, from level 0 upward. With two images the records lie at 20 and
    // 40, and the codebooks start at 60.
    uint64_t offset = sizeof(BasisLzHeader);
    for (uint32_t index = 0; index < texture.numLevels; ++index) {
        const Level level = ReadLevel(file, index);
        const Bytes levelData = file.subspan(level.offset, level.length);
        const auto imageCount = static_cast<uint64_t>(ImageCount(texture, index, 1));
        for (uint64_t i = 0; i < imageCount; ++i, offset += sizeof(BasisLzImage)) {
            const auto image = Read<BasisLzImage>(globalData, offset);
            // A record beyond the global data reads as zeros and fails on its colour length, so a
            // huge image count ends the loop early. Without alpha, zero offset and length pass the
            // second test.
            if (image.colorLength == 0 || !Contains(levelData, image.colorOffset, image.colorLength) ||
                !Contains(levelData, image.alphaOffset, image.alphaLength) ||
                (hasAlpha && (image.alphaOffset == 0 || image.alphaLength == 0))) {
                return false;
            }
        }
    }
    return AreCodebooksSound(Read<BasisLzHeader>(globalData), globalData.subspan(offset));
}

// Bytes for a block of 4 by 4 texels: 64 at four bytes a texel, 32 at two. The default is an upper
// bound, so formats with 8-byte blocks are counted double.
uint32_t TranscodedBlockSizeAtMost(ktx_transcode_fmt_e format) {
    switch (format) {
        case KTX_TTF_RGBA32: return 64;
        case KTX_TTF_RGB565:
        case KTX_TTF_BGR565:
        case KTX_TTF_RGBA4444: return 32;
        default: return 16;
    }
}

}  // namespace

// The order of the tests matters: the level count is bounded before it is multiplied, and each
// range is checked before a span is cut from it. Three levels put the descriptor at 80 + 3 * 24 =
// 152. A file shorter than the header reads as zeros and fails on the descriptor offset.
bool IsKtxLayoutSound(Bytes file) {
    const auto header = Read<Header>(file);
    // libktx reads the descriptor from behind the level index, whatever the header says.
    return header.levelCount <= kMaxLevelCount &&
           header.descriptorOffset == sizeof(Header) + LevelCount(header) * sizeof(Level) &&
           Contains(file, header.descriptorOffset, header.descriptorLength) &&
           Contains(file, header.keyValueOffset, header.keyValueLength) &&
           Contains(file, header.globalDataOffset, header.globalDataLength) &&
           IsDescriptorSound(file.subspan(header.descriptorOffset, header.descriptorLength)) &&
           AreLevelsSound(file, header);
}

bool HasAllKtxImages(Bytes file, ktxTexture2& texture) {
    if (texture.supercompressionScheme == KTX_SS_BASIS_LZ) {
        return IsBasisLzSound(file, texture);
    }
    const uint32_t* format = texture.pDfd + 1;
    for (uint32_t level = 0; level < texture.numLevels; ++level) {
        // What libktx will copy wraps around at 32 bits, so the true size is worked out as well.
        const auto copiedSize = static_cast<double>(ktxTexture_GetImageSize(ktxTexture(&texture), level));
        // The descriptor stores block dimensions minus one, hence the + 1. An 8 by 8 texture with
        // 4-byte texels needs 4 * 4 * 4 = 64 bytes at level 1.
        const double trueSize = BlockCount(texture.baseWidth, level, KHR_DFDVAL(format, TEXELBLOCKDIMENSION0) + 1) *
                                BlockCount(texture.baseHeight, level, KHR_DFDVAL(format, TEXELBLOCKDIMENSION1) + 1) *
                                KHR_DFDVAL(format, BYTESPLANE0);
        const double imageCount = ImageCount(texture, level, KHR_DFDVAL(format, TEXELBLOCKDIMENSION2) + 1);
        const auto available = static_cast<double>(ReadLevel(file, level).inflatedLength);
        // Taking the larger size catches a wrapped one. A level may hold more than its images
        // need, but not less.
        if (copiedSize == 0 || std::max(copiedSize, trueSize) * imageCount > available) {
            return false;
        }
    }
    return true;
}

// Sums the blocks of all levels in doubles, so the total cannot wrap before it is compared. One
// level of 8 by 8 has 4 blocks, or 256 bytes as RGBA32.
bool IsTranscodedSizeSound(const ktxTexture2& texture, ktx_transcode_fmt_e format) {
    double blockCount = 0;
    for (uint32_t level = 0; level < texture.numLevels; ++level) {
        blockCount += BlockCount(texture.baseWidth, level, kBasisBlockExtent) *
                      BlockCount(texture.baseHeight, level, kBasisBlockExtent) * ImageCount(texture, level, 1);
    }
    return blockCount * TranscodedBlockSizeAtMost(format) <= kMaxDataSize;
}

}  // namespace Yot::Util
