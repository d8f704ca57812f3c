// Each record lies on the heap with exactly the size that its version gives it, so ASan sees any access beyond.
#include "util/compositor/layer_records.h"

#include <gmock/gmock.h>

#include <cstring>
#include <numeric>
#include <vector>

using namespace Yot::Util;

namespace {

using Words = std::vector<uint32_t>;

/// Each word holds its own byte offset, which tells where a converted field came from.
Words NumberedRecord(size_t size) {
    Words words(size / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<uint32_t>(4 * i);
    }
    return words;
}

template <class Record>
Words WordsOf(const Record& record) {
    Words words(sizeof(record) / 4);
    std::memcpy(words.data(), &record, sizeof(record));
    return words;
}

TEST(LayerRecords, DescriptionsHaveTheSizeOfTheClientsVersion) {
    const std::pair<zdxVersion, size_t> cases[] = {{{0, 99, 0}, 104}, {{1, 16, 9}, 104}, {{1, 17, 0}, 108},
                                                   {{1, 48, 0}, 108}, {{1, 49, 0}, 124}, {{2, 0, 0}, 124}};
    for (const auto& [version, size] : cases) {
        SCOPED_TRACE(version.Minor);
        Words eye = NumberedRecord(size);
        eye[0] = zdxShape_EyeFov;
        Words expected = eye;
        expected.resize(std::max<size_t>(size, 116) / 4, zdxTextureFormat_None);
        expected.resize(124 / 4, 0);
        zdxLayerDesc desc;
        ASSERT_EQ(ReadLayerDesc(version, eye.data(), desc), zdxResult_Success);
        EXPECT_EQ(WordsOf(desc), expected);

        Words written(size / 4);
        WriteLayerDesc(version, desc, written.data());
        EXPECT_EQ(written, eye);

        const Words quad = NumberedRecord(32);
        expected = quad;
        expected.resize(124 / 4, 0);
        ASSERT_EQ(ReadLayerDesc(version, quad.data(), desc), zdxResult_Success);
        EXPECT_EQ(WordsOf(desc), expected);
    }
}

TEST(LayerRecords, UnknownShapesAreRefused) {
    for (const uint32_t shape : {4u, 6u, 9u, 11u, 12u, 0xFFFFFFFFu}) {
        Words record(8, shape);
        zdxLayerDesc desc;
        EXPECT_EQ(ReadLayerDesc({1, 83, 0}, record.data(), desc), shape == 6 || shape > 11 ? -1001 : 0) << shape;
    }
}

TEST(LayerRecords, SubmitsAreReadInTheLayoutOfTheClientsVersion) {
    struct Case {
        int32_t minor;
        uint32_t shapePart;
        size_t eyeSubmitSize;
    };
    const Case cases[] = {{17, 72, 72},   {18, 72, 144},  {30, 72, 144},  {31, 176, 248}, {33, 176, 248},
                          {34, 176, 248}, {43, 176, 248}, {44, 176, 280}, {59, 176, 280}, {60, 188, 292},
                          {61, 188, 360}, {71, 188, 360}, {72, 188, 360}};
    for (const Case& c : cases) {
        const std::pair<zdxShape, size_t> shapes[] = {{zdxShape_Quad, c.shapePart + 8},
                                                      {zdxShape_Cylinder, c.shapePart + 12},
                                                      {zdxShape_Equirect, c.shapePart},
                                                      {zdxShape_EyeFov, c.eyeSubmitSize}};
        for (const auto& [shape, size] : shapes) {
            SCOPED_TRACE(testing::Message() << "version 1." << c.minor << ", shape " << shape);
            zdxLayerDesc desc{shape};
            desc.Fov[0] = desc.Fov[1] = {1, 2, 3, 4};

            zdxLayerSubmit defaults{};
            defaults.ColorScale = {1, 1, 1, 1};
            defaults.NormalizedRect[0] = defaults.NormalizedRect[1] = {{0, 0}, {1, 1}};
            defaults.TextureScaleOffset[0] = defaults.TextureScaleOffset[1] = {1, 1, 0, 0};
            defaults.SrcBlendFactor = 2;
            defaults.DstBlendFactor = 3;
            if (shape == zdxShape_EyeFov) {
                defaults.Fov[0] = defaults.Fov[1] = {1, 2, 3, 4};
            }
            Words expected = WordsOf(defaults);
            const auto taken = [&](bool present, uint32_t to, uint32_t from, size_t bytes) {
                for (uint32_t i = 0; present && i < bytes; i += 4) {
                    expected[(to + i) / 4] = from + i;
                }
            };
            taken(true, 0, 0, 72);
            taken(c.minor >= 31, 72, 72, 32);
            taken(c.minor >= 34, 104, 104, 68);
            taken(c.minor >= 72, 176, 176, 12);
            taken(true, 188, c.shapePart, size - c.shapePart);

            EXPECT_EQ(WordsOf(ReadLayerSubmit({1, c.minor, 0}, desc, NumberedRecord(size).data())), expected);
        }
    }
}

}  // namespace
