/*
 * Runs KTX 2 fixtures through the library's KTX functions, which FIND looks up, and checks result
 * codes, sizes and pixels. Load turns a file's bytes into a Texture that destroys its handle by
 * itself, and GetData reads the images back into a buffer sized by the library. Buffers start out
 * as 0xEE, so bytes that the library left alone can be told from bytes it wrote. Corrupt files are
 * made by Patched from good ones, and ExpectRefused checks that loading them fails.
 */
#include <gmock/gmock.h>
#include <zendrix/zendrix.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loading/loaded_library.h"

namespace {

using Ktx = LoadedLibrary;
using KtxThreads = LoadedLibrary;
using Bytes = std::vector<uint8_t>;
using Texture = std::unique_ptr<ktxTexture2, decltype(&zdx_KtxDestroy)>;

// libktx's transcode targets.
constexpr uint32_t kBc7 = 6;
constexpr uint32_t kRgba32 = 13;

// Where things are in a KTX 2 file with two levels.
constexpr size_t kWidth = 20;
constexpr size_t kHeight = 24;
constexpr size_t kLayerCount = 32;
constexpr size_t kLevelCount = 40;
constexpr size_t kKeyValueLength = 60;
constexpr size_t kGlobalDataOffset = 64;
constexpr size_t kGlobalDataLength = 72;
constexpr size_t kLevel0Offset = 80;
constexpr size_t kLevel0InflatedLength = 96;
constexpr size_t kLevel1Length = 112;
// This offset holds only for two levels: the index starts at 80 and has 24 bytes per level, so the
// descriptor starts at 80 + 2 * 24 = 128.
constexpr size_t kDescriptorVersionAndSize = 136;

// Within the global data of BasisLZ.
constexpr size_t kTablesLength = 12;
// The header takes 20 bytes, and the first image's flags come before its offset.
constexpr size_t kFirstImageOffset = 24;

// The files are described in tests/data/make_ktx_fixtures.py.
Bytes ReadFixture(const std::string& name) {
    std::ifstream stream(ZDX_KTX_FIXTURES "/" + name + ".ktx2", std::ios::binary);
    EXPECT_TRUE(stream) << name;
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Takes the file by value, so the caller's copy stays whole for further cases. Four bytes are
// overwritten, so the offset may be at most the size less 4.
Bytes Patched(Bytes file, size_t offset, uint32_t value) {
    std::memcpy(&file.at(offset), &value, sizeof(value));
    return file;
}

// Callers pass temporaries that are gone once this returns, so the tests also rely on a texture
// not needing the file's bytes any more.
Texture Load(const Bytes& file) {
    const void* data = file.data();
    ktxTexture2* texture = nullptr;
    EXPECT_EQ(FIND(zdx_KtxLoadFromMemory)(&data, file.size(), &texture), zdxResult_Success);
    return {texture, FIND(zdx_KtxDestroy)};
}

void ExpectRefused(const Bytes& file) {
    const void* data = file.data();
    // Any pointer but null will do. It is never followed, and only shows that a refusal resets the
    // output.
    auto* texture = reinterpret_cast<ktxTexture2*>(&data);
    EXPECT_EQ(FIND(zdx_KtxLoadFromMemory)(&data, file.size(), &texture), zdxResult_OperationFailed);
    EXPECT_EQ(texture, nullptr);
}

template <class Value>
Value Get(zdxResult (*getter)(ktxTexture2*, Value*), const Texture& texture) {
    // A getter that reports success without writing is caught by this value; a zero could pass for
    // a real answer.
    Value value = 77;
    EXPECT_EQ(getter(texture.get(), &value), zdxResult_Success);
    return value;
}

Bytes GetData(const Texture& texture) {
    Bytes data(Get(FIND(zdx_KtxTextureSize), texture), 0xEE);
    EXPECT_EQ(FIND(zdx_KtxGetTextureData)(texture.get(), data.data(), data.size()), zdxResult_Success);
    return data;
}

Bytes QuadrantPixels() {
    constexpr std::array<uint8_t, 4> kColors[] = {
        {255, 0, 0, 255}, {0, 255, 0, 192}, {0, 0, 255, 128}, {255, 255, 255, 64}};
    Bytes pixels;
    for (int level = 0; level < 2; ++level) {
        const int width = 32 >> level;
        const int height = 16 >> level;
        for (int i = 0; i < width * height; ++i) {
            // In level 0, pixel 272 lies in the lower half (272 >= 256) and the right half (272 %
            // 32 = 16), which makes quadrant 3. The colors move on by one per level, so quadrant 3
            // is white in level 0 and red in level 1, and swapped levels would show.
            const int quadrant = (i >= width * height / 2 ? 2 : 0) + (i % width >= width / 2 ? 1 : 0);
            const auto& color = kColors[(quadrant + level) % 4];
            pixels.insert(pixels.end(), color.begin(), color.end());
        }
    }
    return pixels;
}

// Pointwise hands over pairs of actual and expected bytes. They are promoted to int before the
// subtraction, so a negative difference does not wrap.
MATCHER_P(Within, tolerance, "") {
    return std::abs(std::get<0>(arg) - std::get<1>(arg)) <= tolerance;
}

// ETC1S keeps five bits per channel, and adds one brightness step to all three.
constexpr int kEtc1sTolerance = 8;

TEST_F(Ktx, EveryEncodingGivesTheOriginalPixels) {
    const struct {
        const char* name;
        bool isBasis;
        int tolerance;
    } cases[] = {{"etc1s", true, kEtc1sTolerance},
                 {"uastc", true, 0},
                 {"uastc_zstd", true, 0},
                 {"rgba_zstd", false, 0},
                 {"rgba_zlib", false, 0}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const Texture texture = Load(ReadFixture(item.name));
        EXPECT_EQ(Get(FIND(zdx_KtxTextureWidth), texture), 32U);
        EXPECT_EQ(Get(FIND(zdx_KtxTextureHeight), texture), 16U);
        EXPECT_EQ(Get(FIND(zdx_KtxNeedsTranscoding), texture), item.isBasis ? 1 : 0);
        // Files that are not Basis must refuse this, and the comparison below then shows that the
        // refusal left their pixels intact.
        EXPECT_EQ(FIND(zdx_KtxTranscode)(texture.get(), kRgba32),
                  item.isBasis ? zdxResult_Success : zdxResult_OperationFailed);
        EXPECT_EQ(Get(FIND(zdx_KtxNeedsTranscoding), texture), 0);
        EXPECT_THAT(GetData(texture), testing::Pointwise(Within(item.tolerance), QuadrantPixels()));
    }
}

TEST_F(Ktx, BasisLzHasNoImagesUntilATranscodingSucceeds) {
    const Texture texture = Load(ReadFixture("etc1s"));
    for (const uint32_t unknownFormat : {99U, 0xFFFFFFFFU}) {
        EXPECT_EQ(FIND(zdx_KtxTranscode)(texture.get(), unknownFormat), zdxResult_OperationFailed);
    }
    // Larger than the transcoded images, so that the refusal cannot be put down to a lack of room.
    Bytes buffer(4096, 0xEE);
    EXPECT_EQ(FIND(zdx_KtxGetTextureData)(texture.get(), buffer.data(), buffer.size()), zdxResult_OperationFailed);
    EXPECT_THAT(buffer, testing::Each(0xEE));

    ASSERT_EQ(FIND(zdx_KtxTranscode)(texture.get(), kBc7), zdxResult_Success);
    // BC7 takes 16 bytes per block of 4x4 pixels: 8 * 4 blocks for 32x16 and 4 * 2 for 16x8, 640
    // bytes in all.
    EXPECT_EQ(GetData(texture).size(), (8U * 4 + 4 * 2) * 16);
}

TEST_F(Ktx, CopiesTheFirstLayerOfEachLevelButAsksForRoomForAll) {
    const Texture texture = Load(ReadFixture("r8_array"));
    Bytes expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 50, 51};
    // The first layer's 17 bytes are packed at the front, level after level. The size covers two
    // layers, so the other 17 bytes must stay untouched.
    expected.resize(2 * expected.size(), 0xEE);
    EXPECT_EQ(GetData(texture), expected);

    // 33 bytes would hold the 17 that get copied, but the full 34 are demanded, and nothing is
    // written on refusal.
    Bytes tooSmall(expected.size() - 1, 0xEE);
    EXPECT_EQ(FIND(zdx_KtxGetTextureData)(texture.get(), tooSmall.data(), tooSmall.size()), zdxResult_BufferTooSmall);
    EXPECT_THAT(tooSmall, testing::Each(0xEE));
}

TEST_F(Ktx, RefusesEveryTruncatedFile) {
    for (const char* name : {"etc1s", "uastc_zstd", "r8_array"}) {
        const Bytes file = ReadFixture(name);
        for (auto end = file.begin(); end != file.end(); ++end) {
            SCOPED_TRACE(testing::Message() << name << " cut to " << end - file.begin());
            ExpectRefused({file.begin(), end});
        }
    }
}

TEST_F(Ktx, RefusesCorruptFiles) {
    const Bytes plain = ReadFixture("r8_array");
    const Bytes zstd = ReadFixture("rgba_zstd");
    const Bytes etc1s = ReadFixture("etc1s");
    // Reads just the two low bytes of the offset, which is enough while the global data starts
    // below 65536.
    const size_t globalData = etc1s[kGlobalDataOffset] + 256 * etc1s[kGlobalDataOffset + 1];
    // Some values are chosen for their arithmetic. A width of 32 + 2^29 gives 2048 + 2^35 bytes at
    // 16 rows and 4 bytes per pixel, and the low 32 bits of that are the true 2048. The inflated
    // length has 64 bits, so 1000 in its upper half means about 4.3 terabytes. The descriptor's 2
    // keeps a version in the low half and leaves a size of 0 in the high half.
    const std::pair<const char*, Bytes> cases[] = {
        {"not KTX 2", Patched(plain, 0, 0)},
        {"wider than its data", Patched(plain, kWidth, 6)},
        {"more layers than data", Patched(plain, kLayerCount, 3)},
        {"image size wraps to the true one", Patched(zstd, kWidth, 32 + (1U << 29))},
        {"absurd level count", Patched(plain, kLevelCount, 0x10000001)},
        {"absurd key-value data", Patched(plain, kKeyValueLength, 0xFFFFFFF0)},
        {"descriptor block of no size", Patched(plain, kDescriptorVersionAndSize, 2)},
        {"levels out of order", Patched(plain, kLevel0Offset, 0)},
        {"level beyond the file", Patched(zstd, kLevel1Length, 100000)},
        {"inflates to terabytes", Patched(zstd, kLevel0InflatedLength + 4, 1000)},
        {"damaged zstd stream", Patched(zstd, zstd.size() - 4, 0)},
        {"global data shorter than its header", Patched(etc1s, kGlobalDataLength, 4)},
        {"image outside its level", Patched(etc1s, globalData + kFirstImageOffset, 0xFFFFFFFF)},
        {"Huffman tables cut short", Patched(etc1s, globalData + kTablesLength, 1)},
    };
    for (const auto& [fault, file] : cases) {
        SCOPED_TRACE(fault);
        ExpectRefused(file);
    }
}

TEST_F(Ktx, RefusesToTranscodeToMoreThanASizeCanHold) {
    // Loading still succeeds, as the length of BasisLZ data does not follow from the picture's
    // size. As RGBA, the first level alone would need 2^34 bytes, which 32 bits cannot hold.
    const Texture texture = Load(Patched(Patched(ReadFixture("etc1s"), kWidth, 65536), kHeight, 65536));
    EXPECT_EQ(FIND(zdx_KtxTranscode)(texture.get(), kRgba32), zdxResult_OperationFailed);
}

TEST_F(Ktx, RefusesNullPointers) {
    const Texture texture = Load(ReadFixture("uastc"));
    const void* noData = nullptr;
    const void* data = "data";
    ktxTexture2* loaded = nullptr;
    uint32_t number = 0;
    uint8_t byte = 0;
    // Each call has one null among otherwise usable arguments. The last one shows that a null
    // buffer is reported as such even with a size of 0.
    const zdxResult results[] = {
        FIND(zdx_KtxLoadFromMemory)(nullptr, 4, &loaded),
        FIND(zdx_KtxLoadFromMemory)(&noData, 4, &loaded),
        FIND(zdx_KtxLoadFromMemory)(&data, 4, nullptr),
        FIND(zdx_KtxDestroy)(nullptr),
        FIND(zdx_KtxTranscode)(nullptr, kRgba32),
        FIND(zdx_KtxNeedsTranscoding)(nullptr, &byte),
        FIND(zdx_KtxTextureWidth)(nullptr, &number),
        FIND(zdx_KtxTextureHeight)(texture.get(), nullptr),
        FIND(zdx_KtxTextureSize)(texture.get(), nullptr),
        FIND(zdx_KtxGetTextureData)(nullptr, &byte, 1),
        FIND(zdx_KtxGetTextureData)(texture.get(), nullptr, 0),
    };
    EXPECT_THAT(results, testing::Each(zdxResult_InvalidArgument));
}

TEST_F(KtxThreads, TheFirstTranscodingsOfAProcessMayRunSideBySide) {
    // The threads are joined when this vector is destroyed, so their checks are done before the
    // test ends.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        // The capture is evaluated on the main thread, so loading happens one by one and only the
        // transcoding and reading overlap. Each thread owns its texture.
        threads.emplace_back([texture = Load(ReadFixture("etc1s"))] {
            EXPECT_EQ(FIND(zdx_KtxTranscode)(texture.get(), kRgba32), zdxResult_Success);
            EXPECT_THAT(GetData(texture), testing::Pointwise(Within(kEtc1sTolerance), QuadrantPixels()));
        });
    }
}

}  // namespace
