/*
 * Runs a session of the library and submits the same set of layers each frame, for the benchmarks
 * to measure. The constructor starts tracking, builds the layers and warms up, so a finished scene
 * is already in its steady state. The submits and the pointers to them are shared by all frames,
 * and the frame index moves on with each submission.
 */
#include "scene.h"

#include <stdexcept>

namespace Bench {

Scene::Scene(int64_t layerCount) {
    StartSession();
    MUST_SUCCEED(zdx_StartFaceTracking());
    MUST_SUCCEED(zdx_StartEyeTracking());
    MUST_SUCCEED(zdx_StartBodyTracking());

    m_submits.push_back(Submit(m_eyeLayer));
    while (std::ssize(m_submits) < layerCount) {
        m_submits.push_back(Submit(SetupLayer(zdxShape_Quad)));
    }
    // Taken only once the vector is full, since a further push_back could move the submits and
    // leave these pointers dangling.
    for (const zdxLayerSubmit& submit : m_submits) {
        m_submitPointers.push_back(&submit);
    }
    for (int frame = 0; frame < Support::kWarmUpFrames; ++frame) {
        RunFullFrame();
    }
}

Scene::~Scene() {
    zdx_Shutdown2();
}

void Scene::RunFullFrame() {
    zdxControllerState5 controllers;
    BeginFrame();
    MUST_SUCCEED(zdx_GetControllerState5(zdxController_Left | zdxController_Right, &controllers));
    MUST_SUCCEED(SubmitLayers());
}

// The stage follows from the frame index before it is advanced: with three stages, frame 7 uses
// stage 1. The pointers see the change, as they refer to these same submits.
zdxResult Scene::SubmitLayers() {
    const int32_t stage = m_frameIndex % m_eyeLayer.stageCount;
    for (zdxLayerSubmit& submit : m_submits) {
        submit.TextureStage = stage;
    }
    return zdx_EndFrame4(m_frameIndex++, m_submitPointers.data(), static_cast<int32_t>(m_submits.size()), nullptr);
}

void Scene::CheckHealth() const {
    if (const auto errors = m_log.Errors(); !errors.empty()) {
        throw std::runtime_error("The library logged: " + errors.front());
    }
    if (const auto violations = Sim::TakeViolations(); !violations.empty()) {
        throw std::runtime_error("The headset was misused: " + violations.front().text);
    }
}

}  // namespace Bench
