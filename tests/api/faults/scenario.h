// A short game that uses every feature of the library. Like a careful engine it goes on after any failure, and uses
// only what it was really given.
#pragma once

#include <zendrix/zendrix.h>

#include <array>
#include <string>
#include <vector>

// In a scenario: whether the call succeeded. A failure is noted in the outcome.
#define TRY(call) Succeeded(call, #call)

namespace Support {

struct Outcome {
    std::vector<std::string> failedCalls;
    std::vector<size_t> layersShown;  // for each frame that reached the headset
};

// Is played once. A derived class adds the start, the frames and the end, which differ between the two modes.
class Scenario {
public:
    virtual ~Scenario() = default;

    // Leaves the library shut down.
    Outcome Play();

protected:
    virtual bool Start() = 0;
    // Must merge the queued layers.
    virtual void SubmitFrame() = 0;
    virtual void ChangeTrackingOrigin() = 0;
    virtual void Stop() = 0;

    bool Succeeded(zdxResult result, const char* call);

private:
    // Its id is 0 while it does not exist.
    struct QueuedLayer {
        zdxShape shape;
        zdxLayerFlags flags = 0;
        int32_t id = 0;
    };

    void RunFrame();
    void HandleEvent(const zdxEventDataBuffer& event);

    // scenario.cpp: what lasts from frame to frame
    void StartFeatures();
    void SetUpLayers();
    void AddSurface();
    void MoveSurface();
    void StopFeatures();

    // scenario_features.cpp
    void UseSystem();
    void UseFoveation();
    void UseTracking();
    void UseControllers();
    void UseHandsAndBody();
    void UseCameras();
    void UseRenderModels();
    void UseVirtualKeyboard();
    void UseKeyboardSound(uint32_t soundType);
    void RequestSpaces();
    void UseAnchor(uint64_t anchor);
    void UseQueryResults(uint64_t requestId);
    void UseSceneEntity(uint64_t space, zdxSpaceComponentType component);

    Outcome m_outcome;
    int32_t m_framesRun = 0;
    std::array<QueuedLayer, 6> m_layers{{{zdxShape_SurfaceProjectedPassthrough},
                                         {zdxShape_ReconstructionPassthrough},
                                         {zdxShape_Quad},
                                         {zdxShape_Cylinder},
                                         {zdxShape_Cubemap},
                                         {zdxShape_Equirect, zdxLayerFlag_Static}}};
    uint64_t m_mesh = 0;
    uint64_t m_surface = 0;
};

}  // namespace Support
