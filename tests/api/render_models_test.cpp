/*
 * Exercises listing, describing and loading of controller and keyboard models against a simulated
 * headset. A path obtained by index leads to the properties, and the key in those properties leads
 * to the model's data, which is fetched by asking for the size first and then for the bytes. Tests
 * that need other models or a failing runtime script the simulation before the session starts. The
 * rest check what happens at the limits: full text fields, small buffers, unknown format flags and
 * an index past the end.
 */
#include "sim/headset/render_models.h"

#include <gmock/gmock.h>

#include <memory>

#include "sim/headset/framework/structures.h"
#include "support/fixture.h"

namespace {

class RenderModels : public Support::HeadsetTest {
protected:
    zdxRenderModelProperties m_properties{};
};

TEST_F(RenderModels, EachListedModelLoads) {
    StartSession();
    uint32_t index = 0;
    // One char more than the library fills, so even the longest path ends in a zero and compares
    // as a string.
    char path[zdxRenderModel_PathSize + 1]{};
    for (const Sim::RenderModel& model : Sim::Read<Sim::RenderModels>().models) {
        EXPECT_EQ(zdx_GetRenderModelPaths(index++, path), zdxResult_Success);
        EXPECT_EQ(path, model.path);
        EXPECT_EQ(zdx_GetRenderModelProperties(path, &m_properties), zdxResult_Success);
        EXPECT_EQ(m_properties.ModelName, model.name);
        EXPECT_EQ(m_properties.VendorId, Sim::kModelVendorId);
        EXPECT_EQ(m_properties.ModelVersion, model.version);

        uint32_t size = 0;
        // Capacity 0 without a buffer asks for the size alone; the second call then passes exactly
        // that capacity.
        EXPECT_EQ(zdx_LoadRenderModel(m_properties.ModelKey, 0, &size, nullptr), zdxResult_Success);
        std::vector<uint8_t> data(size);
        EXPECT_EQ(zdx_LoadRenderModel(m_properties.ModelKey, size, &size, data.data()), zdxResult_Success);
        EXPECT_EQ(std::string(data.begin(), data.end()), Sim::ModelData(model));
    }
    // After the loop index is 4, one past the last model, which is a wrong state, while an
    // unlisted path is a failed operation. Neither logs an error.
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(zdx_GetRenderModelPaths(index, path), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetRenderModelProperties("/model_zq/unlisted", &m_properties), zdxResult_OperationFailed);
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

TEST_F(RenderModels, OnlyTheKnownFormatsAreRequested) {
    StartSession();
    const char* path = "/model_zq/controller/left";
    EXPECT_EQ(zdx_GetRenderModelProperties(path, &m_properties), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::RenderModels>().lastRequestedFormats, 1u);
    // The plain call above requests format 1. With explicit flags the two low bits pass through,
    // so 3 stays 3, and the unknown bit 4 is dropped, leaving 0.
    for (const auto& [flags, requested] : {std::pair{2u, 2u}, {3u, 3u}, {4u, 0u}}) {
        EXPECT_EQ(zdx_GetRenderModelProperties2(path, flags, &m_properties), zdxResult_Success);
        EXPECT_EQ(Sim::Read<Sim::RenderModels>().lastRequestedFormats, requested);
    }
}

TEST_F(RenderModels, TextsFillExactlyTheirBuffers) {
    // One slash and 254 letters make 255 characters, which fill the path field and leave no room
    // for a terminating zero.
    const std::string longPath = "/" + std::string(254, 'p');
    const std::string longName(64, 'n');
    Sim::Script<Sim::RenderModels>()->models = {{longPath, longName, 0x6161616161}, {"/p", "n", 2}};
    StartSession();
    std::string path(256, '#');
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path.data()), zdxResult_Success);
    EXPECT_EQ(path, longPath + '#');
    EXPECT_EQ(zdx_GetRenderModelPaths(1, path.data()), zdxResult_Success);
    // The rest of the field is zeroed: 2 characters and 253 zeros are 255 bytes, so nothing of the
    // longer path remains, and the 256th byte keeps its mark.
    EXPECT_EQ(path, "/p" + std::string(253, '\0') + '#');

    EXPECT_EQ(zdx_GetRenderModelProperties(longPath.c_str(), &m_properties), zdxResult_Success);
    // A name of 64 characters has no terminating zero either, so it is read by length.
    EXPECT_EQ(std::string(m_properties.ModelName, 64), longName);
    EXPECT_EQ(zdx_GetRenderModelProperties("/p", &m_properties), zdxResult_Success);
    EXPECT_EQ(std::string(m_properties.ModelName, 64), "n" + std::string(63, '\0'));
}

TEST_F(RenderModels, PathThatFillsItsFieldIsReadBackWithinIt) {
    const std::string longPath = "/" + std::string(zdxRenderModel_PathSize - 1, 'q');
    Sim::Script<Sim::RenderModels>()->models = {{longPath, "Long", 0x6262626262}};
    StartSession();
    // Exactly the field, on the heap, so that a read past its end is caught.
    const auto field = std::make_unique<char[]>(zdxRenderModel_PathSize);
    ASSERT_EQ(zdx_GetRenderModelPaths(0, field.get()), zdxResult_Success);
    EXPECT_EQ(zdx_GetRenderModelProperties2(field.get(), zdxRenderModelFlag_SupportsGltf20Subset1, &m_properties),
              zdxResult_Success);
    // The scripted key comes back, so the unterminated path was matched to its model.
    EXPECT_EQ(m_properties.ModelKey, 0x6262626262u);
    EXPECT_EQ(zdx_GetRenderModelProperties(field.get(), &m_properties), zdxResult_Success);
}

TEST_F(RenderModels, CapacityThatIsTooSmallIsNoSuccess) {
    StartSession();
    uint8_t buffer[8]{};
    uint32_t size = 0;
    EXPECT_EQ(zdx_LoadRenderModel(Sim::kVirtualKeyboardModelKey, 8, &size, buffer), zdxResult_OperationFailed);
    EXPECT_EQ(size, 0u);
    // Now the runtime reports success for a buffer that is too small, so the library has to notice
    // by itself, and gives a different result.
    Sim::Script<Sim::Capacities>()->whenTooSmall = XR_SUCCESS;
    EXPECT_EQ(zdx_LoadRenderModel(Sim::kVirtualKeyboardModelKey, 8, &size, buffer), zdxResult_BufferTooSmall);
}

TEST_F(RenderModels, FailedListingLeavesNone) {
    // Enumeration in OpenXR takes one call for the count and another for the items. Failing the
    // second leaves a count without paths, and index 0 must then be refused.
    Sim::FailNth("xrEnumerateRenderModelPathsZQ", 2);
    StartSession();
    char path[zdxRenderModel_PathSize];
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path), zdxResult_WrongState);
}

}  // namespace
