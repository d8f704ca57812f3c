// Every exported function, called with zeros and null pointers in every state of the library.

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <type_traits>

#include "interface_lists.h"
#include "support/features.h"
#include "support/fixture.h"
#include "support/zeros.h"

namespace {

using Support::Pointers;
using Support::Zeros;

// Whether the function reported success or answered yes. A plain value is neither.
template <class Result, class... Parameters>
bool Succeeds(Result (*function)(Parameters...), std::string_view resultType, Pointers pointers) {
    [[maybe_unused]] Zeros zeros(pointers);
    if constexpr (std::is_same_v<Result, int32_t>) {
        const Result result = function(zeros.Make<Parameters>()...);
        return resultType == "zdxResult" ? result >= zdxResult_Success : resultType == "zdxBool" && result != 0;
    } else {
        function(zeros.Make<Parameters>()...);
        return false;
    }
}

struct Export {
    std::string_view name;
    bool (*succeeds)(Pointers);
};

#define NO_PARAMETER(type, name)
#define EXPORT(result, name, parameters) {#name, [](Pointers pointers) { return Succeeds(name, #result, pointers); }},
constexpr Export kExports[] = {ZDX_FOR_EACH_FUNCTION(EXPORT, NO_PARAMETER)};

// All that may succeed with zeros while there is no compositor.
const std::set<std::string_view> kNeedNoCompositor = {
    "zdx_AddCustomMetadata", "zdx_GetDisplayAdapterId2",   "zdx_GetNativeXrApiType", "zdx_GetSystemHeadsetType2",
    "zdx_GetVersion2",       "zdx_InitializeMixedReality", "zdx_SendEvent",          "zdx_SendEvent2",
    "zdx_SetLogCallback2",   "zdx_ShutdownMixedReality",
};

constexpr int32_t kFramesKept = 64;

class ZerosAndNulls : public Support::EachApiTest {
protected:
    void TearDown() override {
        EachApiTest::TearDown();
        Support::StopFeatures();
    }

    static bool Call(const Export& exported, Pointers pointers) {
        // A crash leaves no other trace of where it happened.
        std::printf("\n%s\n", exported.name.data());
        std::fflush(stdout);
        const bool succeeded = exported.succeeds(pointers);
        for (const Sim::Violation& violation : Sim::TakeViolations()) {
            // Records of zeros go to the headset as they are, for it to refuse.
            EXPECT_TRUE(pointers == Pointers::ToZeros) << exported.name << " misused the headset: " << violation.text;
        }
        return succeeded;
    }

    static void CallWithoutCompositor(const Export& exported) {
        for (const Pointers pointers : {Pointers::Null, Pointers::ToZeros}) {
            EXPECT_TRUE(!Call(exported, pointers) || kNeedNoCompositor.contains(exported.name))
                << exported.name << " reported success";
            ASSERT_EQ(zdx_GetInitialized(), zdxBool_False) << exported.name;
            Support::StopFeatures();
        }
    }

    static bool IsFrameOpen() {
        const Sim::Lock lock;
        const Sim::Session* session = Sim::CurrentSession();
        return session != nullptr && (session->frameWaited || session->frameBegun);
    }

    // Makes good whatever the last call ended or left half done, and shows that frames still reach the headset.
    void KeepRunning() {
        if (IsFrameOpen()) {
            Shutdown();
        }
        int32_t eyeLayerId = 0;
        if (zdx_GetEyeFovLayerId(&eyeLayerId) != zdxResult_Success) {
            StartSession();
        }
        ASSERT_TRUE(Support::StartFeatures());
        const uint64_t framesBefore = Sim::LastFrame().number;
        if (m_frameIndex % kFramesKept == 0) {
            ++m_frameIndex;  // the calls under test would take it for their frame 0
        }
        RunFrame();
        ASSERT_EQ(Sim::LastFrame().number, framesBefore + 1);
        ASSERT_TRUE(Sim::TakeViolations().empty());
    }
};

TEST_P(ZerosAndNulls, BeforeInitialization) {
    // Pre-initialization cannot be undone, so whatever may do it has to wait for the second round.
    for (const Export& exported : kExports) {
        if (!exported.name.starts_with("zdx_PreInitialize") && !exported.name.starts_with("zdx_Initialize") &&
            !exported.name.starts_with("zdx_UnityOpenXR_Hook")) {
            CallWithoutCompositor(exported);
        }
    }
    void* adapter = nullptr;
    ASSERT_EQ(zdx_GetDisplayAdapterId2(&adapter), zdxResult_WrongState);

    ASSERT_EQ(zdx_PreInitialize5(nullptr, 0, 0), zdxResult_Success);
    for (const Export& exported : kExports) {
        CallWithoutCompositor(exported);
    }
    KeepRunning();
}

TEST_P(ZerosAndNulls, InARunningSession) {
    KeepRunning();
    for (const Export& exported : kExports) {
        SCOPED_TRACE(exported.name);
        for (const Pointers pointers : {Pointers::Null, Pointers::ToZeros}) {
            Call(exported, pointers);
            ASSERT_NO_FATAL_FAILURE(KeepRunning());
        }
    }
}

TEST_P(ZerosAndNulls, AfterShutdown) {
    KeepRunning();
    Shutdown();
    for (const Export& exported : kExports) {
        CallWithoutCompositor(exported);
    }
    KeepRunning();
}

INSTANTIATE_FOR_EACH_API(ZerosAndNulls);

}  // namespace
