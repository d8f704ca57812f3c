// The refresh rate and the colour space.
#include "sim/headset/display.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "sim/headset/framework/structures.h"
#include "support/fixture.h"

namespace {

using testing::ElementsAre;

class RefreshRate : public Support::HeadsetTest {
protected:
    // The value starts at -1, which tells an untouched output from the 0 that the library writes
    // when it knows no rate. Success is expected in both cases.
    static float Frequency() {
        float frequency = -1;
        EXPECT_EQ(zdx_GetSystemDisplayFrequency2(&frequency), zdxResult_Success);
        return frequency;
    }
};

TEST_F(RefreshRate, RequestIsConfirmedByItsEvent) {
    StartSession();
    EXPECT_EQ(Frequency(), 90);
    EXPECT_EQ(zdx_SetSystemDisplayFrequency(120), zdxResult_Success);
    RunFrame();

    const auto events = PollEvents();
    ASSERT_EQ(events.size(), 1u);
    const auto change = events[0].As<zdxEventDisplayRefreshRateChange_>();
    EXPECT_EQ(change.EventType, zdxEventType_DisplayRefreshRateChange);
    EXPECT_EQ(change.FromRefreshRate, 90);
    EXPECT_EQ(change.ToRefreshRate, 120);
    EXPECT_EQ(Frequency(), 120);

    // 61 is not among the rates that the simulated headset lists, which are 72, 80, 90 and 120, so
    // the runtime refuses it.
    EXPECT_EQ(zdx_SetSystemDisplayFrequency(61), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "xrRequestDisplayRefreshRateZQ() failed: "), 1);
    Sim::FailOnce("xrGetDisplayRefreshRateZQ");
    // When the runtime's query fails, the getter still answers success and writes 0.
    EXPECT_EQ(Frequency(), 0);
}

// An engine drains the library's own buffer with `while (zdx_PollEvent2(&type, &data) == zdxResult_Success)`, so an
// empty queue must answer 1 and not 0.
TEST_F(RefreshRate, ItsEventComesOutOfTheLibrarysBufferAndThenThePollSaysThatNoneIsLeft) {
    StartSession();
    EXPECT_EQ(zdx_SetSystemDisplayFrequency(120), zdxResult_Success);
    RunFrame();

    std::vector<zdxEventType> types;
    std::vector<std::vector<uint8_t>> records;
    zdxEventType type = zdxEventType_None;
    uint8_t* data = nullptr;
    zdxResult result = zdxResult_Success;
    // The limit of 8 polls keeps the test from hanging if the library never answers 1.
    for (int poll = 0; poll < 8 && (result = zdx_PollEvent2(&type, &data)) == zdxResult_Success; ++poll) {
        types.push_back(type);
        // The bytes are copied at once because the pointer leads into the library's buffer, which
        // the next poll may use again. The event's data is two floats, the old rate and the new
        // one.
        records.emplace_back(data, data + 2 * sizeof(float));
    }
    EXPECT_EQ(result, 1) << "the loop ends only on 1";
    EXPECT_EQ(type, zdxEventType_None);
    ASSERT_NE(data, nullptr);
    ASSERT_THAT(types, ElementsAre(zdxEventType_DisplayRefreshRateChange));
    float rates[2]{};
    std::memcpy(rates, records[0].data(), sizeof(rates));
    EXPECT_THAT(rates, ElementsAre(90.0f, 120.0f));
    EXPECT_EQ(zdx_PollEvent2(&type, &data), 1) << "and it stays so";
}

TEST_F(RefreshRate, ListsTheRatesWithinTheCapacity) {
    StartSession();
    // Without an array the count is output alone, so the negative start does not matter. With an
    // array it is the capacity, and -1 is refused further down.
    int32_t count = -7;
    EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(nullptr, &count), zdxResult_Success);
    EXPECT_EQ(count, 4);

    float rates[5]{};
    // The simulated runtime reports a short array either with its error or with success. In both
    // cases a capacity of 3 for 4 rates must give BufferTooSmall and the count that is needed.
    for (const XrResult whenTooSmall : {XR_ERROR_SIZE_INSUFFICIENT, XR_SUCCESS}) {
        Sim::Script<Sim::Capacities>()->whenTooSmall = whenTooSmall;
        count = 3;
        EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(rates, &count), zdxResult_BufferTooSmall);
        EXPECT_EQ(count, 4);
    }
    count = -1;
    EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(rates, &count), zdxResult_InvalidArgument);
    count = 5;
    EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(rates, &count), zdxResult_Success);
    EXPECT_EQ(count, 4);
    // The fifth element stays 0, so nothing is written past the four rates even though the
    // capacity allows it.
    EXPECT_THAT(rates, ElementsAre(72, 80, 90, 120, 0));

    Sim::FailOnce("xrEnumerateDisplayRefreshRatesZQ");
    EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(rates, &count), zdxResult_OperationFailed);
    // The count was 4 before the call, so the failure itself sets it to 0.
    EXPECT_EQ(count, 0);
}

TEST_F(RefreshRate, FollowsTheFramePeriodWithoutTheExtension) {
    Sim::Withhold({"XR_ZQ_display_refresh_rate"});
    // The division drops the fraction and gives 13,888,888 ns. Turned back into a rate that is
    // about 72.000005, hence the comparison with a float's tolerance below.
    Sim::Script<Sim::Display>()->period = 1'000'000'000 / 72;
    StartSession();
    // No frame has run yet, so there is no period to derive a rate from.
    EXPECT_EQ(Frequency(), 0);
    RunFrame();
    EXPECT_FLOAT_EQ(Frequency(), 72);

    int32_t count = 0;
    EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(nullptr, &count), zdxResult_Unsupported);
    EXPECT_EQ(zdx_SetSystemDisplayFrequency(72), zdxResult_Unsupported);
}

class ColorSpace : public Support::HeadsetTest {
protected:
    // This is what the runtime was last told for the session, and it is empty until a colour space
    // has been set.
    static std::optional<XrColorSpaceZQ> Declared() { return Sim::Read<Sim::Colors>().ofSession; }
};

TEST_F(ColorSpace, DefaultIsAppliedByTheFirstFrameAndAChangeAtOnce) {
    StartSession();
    // Unknown is accepted while the default is still waiting for the first frame, and nothing is
    // sent to the runtime yet.
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_Unknown), zdxResult_Success);
    EXPECT_EQ(Declared(), std::nullopt);
    RunFrame();
    // The library's numbers are one above the runtime's: its default 4 arrives as 3, and Adobe
    // RGB, 8, arrives as 7.
    EXPECT_EQ(Declared(), 3u);

    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_Adobe_RGB), zdxResult_Success);
    EXPECT_EQ(Declared(), 7u);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Info, "[CompositorOpenXR::SetClientColorDesc] Change colorspace from 4 to 8"), 1);
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_Adobe_RGB), zdxResult_Success);
    RunFrame();
    // The default and the first Adobe request make two calls. Repeating the current value makes
    // none, and neither does the later frame.
    EXPECT_EQ(Sim::CallCount("xrSetColorSpaceZQ"), 2u);
}

TEST_F(ColorSpace, RefusalsAreReportedAndNotRepeatedEveryFrame) {
    StartSession();
    EXPECT_EQ(zdx_SetClientColorDesc(9), zdxResult_InvalidArgument);
    RunFrame();
    EXPECT_EQ(Declared(), 3u) << "the pending default must survive a bad value";
    // Once the default has been applied, Unknown counts as a bad value.
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_Unknown), zdxResult_InvalidArgument);

    Sim::FailOnce("xrSetColorSpaceZQ");
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_P3), zdxResult_OperationFailed);
    EXPECT_EQ(
        m_log.Count(zdxLogLevel_Error,
                    "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: xrSetColorSpaceZQ(m_xrSession, xrColorSpace), "),
        1);
    RunFrame();
    // The frame does not try the refused P3 again, so the default is still in force.
    EXPECT_EQ(Declared(), 3u);
    // The two lines belong to 9 and to Unknown. The runtime's refusal of P3 is logged under its
    // own text instead.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "SetClientColorDesc: Unsupported color space value."), 2);

    // The refused P3 must not be remembered as current, or this request would be skipped as
    // unchanged.
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_P3), zdxResult_Success);
    EXPECT_EQ(Declared(), 6u);
}

TEST_F(ColorSpace, RefusedDefaultIsTriedOnce) {
    Sim::FailAlways("xrSetColorSpaceZQ");
    StartSession();
    RunFrame();
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrSetColorSpaceZQ"), 1u);
}

TEST_F(ColorSpace, OfTheDisplayIsWrittenOnlyWhenKnown) {
    Sim::Script<Sim::Colors>()->native = 3;
    Initialize();
    zdxColorSpace colorSpace = 0;
    EXPECT_EQ(zdx_GetHmdColorDesc(&colorSpace), zdxResult_Success);
    EXPECT_EQ(colorSpace, 4u);

    Sim::FailOnce("xrGetSystemProperties");
    EXPECT_EQ(zdx_GetHmdColorDesc(&colorSpace), zdxResult_OperationFailed);
    // The runtime's highest value with a counterpart is 7, so 8 is the first unknown one.
    // UINT32_MAX tests the edge of the conversion, since adding one to it would wrap to 0.
    for (const XrColorSpaceZQ unknown : {8u, UINT32_MAX}) {
        Sim::Script<Sim::Colors>()->native = unknown;
        EXPECT_EQ(zdx_GetHmdColorDesc(&colorSpace), zdxResult_OperationFailed);
    }
    // None of the three failed calls has touched the earlier answer.
    EXPECT_EQ(colorSpace, 4u);
}

TEST_F(ColorSpace, CannotBeSetWithoutTheExtension) {
    Sim::Withhold({"XR_ZQ_color_space"});
    StartSession();
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_P3), zdxResult_Unsupported);
    RunFrame();
    // The pending default must not be tried either, or the first frame would log an error for a
    // call that the runtime does not offer.
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

}  // namespace
