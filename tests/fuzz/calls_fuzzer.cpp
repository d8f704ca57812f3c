// Plays an engine that calls the exported functions in any order, against the real loader and the simulated headset.
//
// An input is a list of steps. A step's bytes choose what is done and seed its arguments, so that adding or dropping a
// step leaves the others as they were. Run a saved input by hand to see its calls among the library's log.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <tuple>

#include "fuzz/arguments.h"
#include "fuzz/verdict.h"
#include "sim/headset/swapchain.h"
#include "support/features.h"
#include "support/fixture.h"
#include "support/passthrough.h"
#include "yot_plugin/globals.h"

namespace Fuzz {
namespace {

struct Step {
    uint16_t action;
    uint16_t seed;
};

struct Export {
    std::string_view name;
    std::vector<Member> parameters;
    void (*call)(const Export&, Arguments&);
};

// The headset rightly refuses the values, the handles and the order of frames that this engine made up. The library
// answers for its own handles and the order in which they end, for its swapchains, and for calling only what is
// enabled.
bool IsLibrarysFault(const Sim::Violation& violation, const Arguments& arguments) {
    switch (violation.result) {
        case XR_SUCCESS:  // a leak
        case XR_ERROR_FUNCTION_UNSUPPORTED: return true;
        case XR_ERROR_HANDLE_INVALID: return !arguments.NamesPassedHandle(violation.text);
        case XR_ERROR_CALL_ORDER_INVALID: return violation.text.find("Frame:") == std::string::npos;
        default: return violation.text.starts_with("xrDestroy");
    }
}

void JudgeViolations(const Arguments& arguments) {
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        Require(!IsLibrarysFault(violation, arguments), violation.text);
    }
}

template <class Result, class... Parameters>
void Call(Result (*function)(Parameters...), const Export& exported, Arguments& arguments) {
    std::tuple<Parameters...> values;
    Owner owner{exported.name};
    auto parameter = exported.parameters.begin();
    std::apply([&](auto&... value) { (arguments.Make(value, *parameter++, owner), ...); }, values);
    std::printf("\n>>> %s\n", exported.name.data());
    std::fflush(stdout);
    std::apply(function, values);
    JudgeViolations(arguments);
    arguments.FinishCall();
}

#define PARAMETER(type, name) {#type, #name},
#define EXPORT(result, name, parameters) \
    {#name, {parameters}, [](const Export& exported, Arguments& arguments) { Call(name, exported, arguments); }},
const Export kExports[] = {ZDX_FOR_EACH_FUNCTION(EXPORT, PARAMETER)};

class Engine : Support::HeadsetTest {
public:
    Engine() {
        // Pre-initialization lasts for the life of the process; every input is to find it done.
        Initialize();
        Run({});
    }

    void Run(const std::vector<Step>& steps) {
        m_arguments.emplace(Device().Handles());
        for (const Step& step : steps) {
            m_arguments->Seed(step.action << 16 | step.seed);
            Take(step);
            JudgeViolations(*m_arguments);
        }
        Finish();
    }

private:
    void TestBody() override {}

    void Take(const Step& step) {
        constexpr void (Engine::*kRoutines[])() = {&Engine::AddLayer,   &Engine::PlayFrames, &Engine::PlayFrames,
                                                   &Engine::AddSurface, &Engine::LoadRoom,   &Engine::CollectEvents,
                                                   &Engine::MoveWearer};
        constexpr size_t kActions = std::size(kExports) * 4 / 3;
        const size_t action = step.action % kActions;
        // Some steps are left to meet a library that is not initialized.
        if (zdx_GetInitialized() == zdxBool_False && m_arguments->Below(2) == 0) {
            Start();
        }
        if (action < std::size(kExports)) {
            CallAround(action);
        } else {
            (this->*kRoutines[action % std::size(kRoutines)])();
        }
    }

    // Functions that are declared together work on the same things.
    void CallAround(size_t index) {
        constexpr size_t kReach = 6;
        for (uint32_t calls = 1 + m_arguments->Below(12); calls > 0; --calls) {
            const size_t near = index + std::size(kExports) - kReach + m_arguments->Below(2 * kReach + 1);
            const Export& exported = kExports[near % std::size(kExports)];
            // The engine-OpenXR mode needs Direct3D, and an engine that really owns the instance and the session.
            if (!exported.name.starts_with("zdx_UnityOpenXR_")) {
                m_arguments->m_frameIndex = m_frameIndex;
                exported.call(exported, *m_arguments);
            }
        }
    }

    void Start() {
        m_version.Minor = m_arguments->OneOf({83, 83, 83, 83, 83, 60, 59, 16});
        m_layers.clear();
        Sim::PutOn();
        if (TryInitialize() == zdxResult_Success) {
            Support::StartFeatures();
            AddLayer();
        }
    }

    void AddLayer() {
        zdxLayerDesc desc{};
        Owner owner;
        m_arguments->Make(desc, {}, owner);
        TrySetupLayer(desc);
    }

    int32_t TrySetupLayer(const zdxLayerDesc& desc) {
        Support::TestLayer layer{.desc = desc};
        // The fixture works out the viewports from this, and would overflow with some of the sizes.
        layer.desc.MaxViewportSize = {desc.TextureSize.w / 2, desc.TextureSize.h};
        if (zdx_SetupLayer(LayerDevice(), &desc, &layer.id) == zdxResult_Success) {
            zdx_GetLayerTextureStageCount(layer.id, &layer.stageCount);
            m_layers.push_back(layer);
            m_arguments->Offer("layerId", layer.id);
        }
        return layer.id;
    }

    void AddSurface() {
        const int32_t layerId = TrySetupLayer({.Shape = zdxShape_SurfaceProjectedPassthrough});
        uint64_t mesh = 0;
        uint64_t instance = 0;
        zdx_CreateAspexTriangleMesh(0, Support::kSquareVertices, 4, Support::kSquareIndices, 2, &mesh);
        zdx_AddAspexPassthroughSurfaceGeometry(layerId, mesh, Support::MatrixOf(Sim::kIdentity).data(), &instance);
        m_arguments->Offer("mesh", mesh);
        m_arguments->Offer("instance", instance);
    }

    void LoadRoom() {
        static constexpr zdxSpaceQueryInfo kEverything{.MaxQuerySpaces = 16};
        zdxSpaceQueryResult results[kEverything.MaxQuerySpaces];
        uint64_t requestId = 0;
        uint32_t count = 0;
        if (zdx_QuerySpaces(&kEverything, &requestId) == zdxResult_Success &&
            zdx_RetrieveSpaceQueryResults(&requestId, std::size(results), &count, results) == zdxResult_Success) {
            for (const zdxSpaceQueryResult& result : std::span(results, count)) {
                m_arguments->Offer("space", result.Space);
            }
        }
    }

    void PlayFrames() {
        for (uint32_t frames = 1 + m_arguments->Below(3); frames > 0 && !m_layers.empty(); --frames) {
            std::vector<zdxLayerSubmit> submits(m_arguments->OneOf({1, 1, 2, 3, 20}));
            for (zdxLayerSubmit& submit : submits) {
                submit = Submit(m_layers[m_arguments->Below(m_layers.size())]);
                submit.LayerSubmitFlags = m_arguments->Below(2) * zdxLayerSubmitFlag_MergeQueuedLayers;
                m_arguments->Spoil(submit);
            }
            m_arguments->FinishCall();
            std::printf("\n>>> frame %d\n", m_frameIndex);
            zdx_WaitToBeginFrame(m_frameIndex);
            zdx_Update3(zdxStateSource_Frame, m_frameIndex, 0);
            zdx_BeginFrame4(m_frameIndex, nullptr);
            if (m_arguments->Below(4) == 0) {
                zdx_EndFrame(m_frameIndex++);
            } else if (EndFrame(submits) == zdxResult_OperationFailed) {
                m_layers.erase(m_layers.begin());  // one of them has been destroyed
            }
        }
    }

    // Anchors reach the engine only through events.
    void CollectEvents() {
        zdxEventDataBuffer event;
        while (zdx_PollEvent(&event) == zdxResult_Success) {
            if (event.EventType == zdxEventType_SpatialAnchorCreateComplete) {
                zdxEventDataSpatialAnchorCreateComplete_ created;
                std::memcpy(&created.AsyncId, event.EventData,
                            sizeof(created) - offsetof(zdxEventDataSpatialAnchorCreateComplete_, AsyncId));
                m_arguments->Offer("space", created.Space);
            }
        }
    }

    void MoveWearer() {
        switch (m_arguments->Below(8)) {
            case 0: Sim::SetFocused(false); break;
            case 1: Sim::Recenter(); break;
            case 2:
                // Not for longer, as every set-up of a layer would sleep while the session is not running.
                Sim::TakeOff();
                PlayFrames();
                Sim::PutOn();
                break;
            default: Sim::SetFocused(true); break;
        }
    }

    // Leaves the library and the headset as the next input expects them.
    void Finish() {
        zdx_Shutdown2();
        Support::StopFeatures();
        JudgeViolations(*m_arguments);
        for (const std::string& handle : Sim::LiveHandles()) {
            Require(false, "still alive after the shutdown: " + handle);
        }
        zdx_SetLogCallback2(nullptr);
        Yot::Plugin::g_distortionWindow = false;
        m_layers.clear();
        m_frameIndex = 1;

        Sim::Reset();
        Sim::Script<Sim::Clock>()->frozenAt = 1'000'000'000'000;
        Sim::Script<Sim::Display>()->patience = {};
        Sim::Script<Sim::System>()->recommendedSize = {16, 16};
        Sim::Script<Sim::SwapchainOptions>()->pixelsInMemory = 128 * 128;
    }

    std::optional<Arguments> m_arguments;
    std::vector<Support::TestLayer> m_layers;
};

std::vector<Step> ReadSteps(const uint8_t* bytes, size_t size) {
    std::vector<Step> steps(size / sizeof(Step));
    std::copy_n(bytes, steps.size() * sizeof(Step), reinterpret_cast<uint8_t*>(steps.data()));
    return steps;
}

}  // namespace
}  // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    Sim::Forever<Fuzz::Engine>().Run(Fuzz::ReadSteps(bytes, size));
    return 0;
}

// Replaces a run of steps with new ones. Starting the library costs as much as many steps, so one changed byte would be
// a poor use of a run.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* bytes, size_t size, size_t maxSize, unsigned seed) {
    constexpr size_t kMaxSteps = 200;
    std::mt19937 random(seed);
    std::vector<Fuzz::Step> steps = Fuzz::ReadSteps(bytes, size);
    const size_t first = random() % (steps.size() + 1);
    const size_t dropped = std::min<size_t>(random() % 16, steps.size() - first);
    auto place = steps.erase(steps.begin() + first, steps.begin() + first + dropped);
    for (size_t added = 1 + random() % 32; added > 0; --added) {
        place = steps.insert(place, {static_cast<uint16_t>(random()), static_cast<uint16_t>(random())});
    }
    size = std::min({steps.size(), kMaxSteps, maxSize / sizeof(Fuzz::Step)}) * sizeof(Fuzz::Step);
    std::memcpy(bytes, steps.data(), size);
    return size;
}

// Defaults that do not suit inputs that reach this much code.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::string options[] = {
        // The OpenXR loader loses a little memory with every instance, which would have the heap searched after every
        // input. It is still searched at the end.
        "-detect_leaks=0",
        // Either of these takes longer than the calls themselves.
        "-entropic=0",
        "-print_funcs=0",
    };
    static std::vector<char*> arguments(*argv, *argv + *argc);
    for (std::string& option : options) {
        arguments.insert(arguments.begin() + 1, option.data());
    }
    *argc = static_cast<int>(arguments.size());
    *argv = arguments.data();
    return 0;
}
