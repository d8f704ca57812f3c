// The frame loop under Khronos' core validation layer.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/fixture.h"

namespace {

// An empty value removes the variable.
void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
#endif
}

// The loader reads these variables when an instance is created, so the constructor sets them
// before a test body starts its session. The destructor removes the one that enables the layer, or
// later tests in this process would load it too.
class ValidationLayer : public Support::EachApiTest {
protected:
    ValidationLayer() {
        SetVariable("XR_ENABLE_API_LAYERS", "XR_APILAYER_LUNARG_core_validation");
        SetVariable("XR_CORE_VALIDATION_EXPORT_TYPE", "text");
        SetVariable("XR_CORE_VALIDATION_FILE_NAME", m_file.string());
        Sim::OfferOnlyKhrExtensions();
    }

    ~ValidationLayer() override {
        SetVariable("XR_ENABLE_API_LAYERS", "");
        std::filesystem::remove(m_file);
    }

    std::string Messages() const {
        std::ostringstream text;
        text << std::ifstream(m_file).rdbuf();
        return text.str();
    }

private:
    // As a member, the path is ready before the constructor's body uses it; the random number
    // keeps test processes that run at once from sharing a file.
    std::filesystem::path m_file =
        std::filesystem::temp_directory_path() / ("zendrix_validation_" + std::to_string(std::random_device()()));
};

INSTANTIATE_FOR_EACH_API(ValidationLayer);

TEST_P(ValidationLayer, HasNothingToSayAboutTheFrameLoop) {
    StartSession();
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D24_S8, m_eyeLayer.id), zdxResult_Success);
    const Support::TestLayer layers[] = {SetupLayer(zdxShape_Quad, zdxLayout_Stereo), SetupLayer(zdxShape_Cylinder),
                                         SetupLayer(zdxShape_Cubemap), SetupLayer(zdxShape_Equirect)};
    for (int frame = 0; frame < 10; ++frame) {
        // Off before frame 3 and on again before frame 6, so the session ends and begins anew: two
        // begins below, the first from StartSession.
        if (frame == 3) {
            Sim::TakeOff();
        } else if (frame == 6) {
            Sim::PutOn();
        }
        RunFrame({Submit(layers[0]), Submit(layers[1]), Submit(layers[2]), Submit(layers[3])});
    }
    EXPECT_EQ(Sim::CallCount("xrBeginSession"), 2u);
    // Each of the four layers gives one record per eye, and the eye buffers add one projection: 4
    // x 2 + 1 = 9.
    EXPECT_EQ(Sim::LastFrame().layers.size(), 9u);
    // Shutting down first lets the messages cover the teardown as well.
    Shutdown();
    EXPECT_EQ(Messages(), "");
}

// OpenXR forbids a colour or depth record whose extension is not enabled, and so does the headset.
TEST_P(ValidationLayer, ChainsNoRecordWhoseExtensionIsNotEnabled) {
    // Extensions are enabled when the instance is made, so they must be withheld before the
    // session starts.
    Sim::Withhold(
        {XR_KHR_COMPOSITION_LAYER_COLOR_SCALE_BIAS_EXTENSION_NAME, XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME});
    StartSession();
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D24_S8, m_eyeLayer.id), zdxResult_Success);
    BeginFrame();
    zdxLayerSubmit dimmed = Submit(m_eyeLayer);
    // A scale other than 1 would need the colour record; the layer must still be shown without it.
    dimmed.ColorScale.x = 0.5f;
    EXPECT_EQ(EndFrame({dimmed}), zdxResult_Success);

    const Sim::Frame shown = Sim::LastFrame();
    ASSERT_EQ(shown.layers.size(), 1u);
    EXPECT_FALSE(shown.layers[0].colorScaleBias.has_value());
    for (const auto& view : shown.layers[0].views) {
        EXPECT_FALSE(view.depth.has_value());
    }
    Shutdown();
    EXPECT_EQ(Messages(), "");
}

}  // namespace
