/*
 * Sends vibrations, amplitude envelopes and sample buffers through the API and checks what reaches
 * each output of the simulated headset. A test calls Start() first, because the outputs are bound
 * by the first frame, then plays something and collects it with TakePlayed(). Collecting also
 * empties the record, so each check sees just what was played since the one before. The later
 * tests cover refused input, a failure on one side and the extensions that each kind of haptics
 * depends on.
 */
#include "sim/headset/haptics.h"

#include <gmock/gmock.h>

#include "sim/headset/controllers.h"
#include "support/fixture.h"
#include "support/input.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Key;

constexpr const char* kLeftMain = "/user/hand/left/output/haptic";
constexpr const char* kRightMain = "/user/hand/right/output/haptic";
// These values are exact in binary, so they can be compared without a tolerance.
constexpr float kSamples[] = {0.25f, 1, 0.5f};
// One longer than the limit, so that even the call with too many samples points at memory that
// exists. Bytes after the third are zero.
constexpr uint8_t kBytes[zdxHaptics_MaxBufferSamples + 1] = {255, 0, 128};

class Haptics : public Support::HeadsetTest {
protected:
    // The outputs are bound by the first frame's sync.
    void Start() {
        StartSession();
        RunFrame();
    }

    // What was played since the last call, by output.
    static std::map<std::string, Sim::Vibration> TakePlayed() {
        // Takes the map and leaves an empty one behind in one statement, under the script's lock.
        return std::exchange(Sim::Script<Sim::Haptics>()->playing, {});
    }

    static zdxResult PlayEnvelope(zdxController mask) {
        // A quarter of a second for three samples; it arrives at the runtime as 250'000'000 ns.
        return zdx_SetControllerHapticsAmplitudeEnvelope(mask, {0.25f, 3, kSamples});
    }

    zdxResult PlayWaveform(zdxController mask, zdxBool append = zdxBool_False) {
        // Offers three samples at a rate of 1500. The number the runtime took is written to
        // m_consumed, which may be fewer.
        return zdx_SetControllerHapticsPcm(mask, {3, 0, kSamples, 1500, append, &m_consumed});
    }

    uint32_t m_consumed = 0;
};

TEST_F(Haptics, AVibrationLastsTwoSecondsAtNoParticularFrequency) {
    Start();
    // One side is named as a controller and the other as a hand, and both reach the main output.
    // The 320 is dropped: the runtime sees 0, which in OpenXR leaves the frequency to it.
    EXPECT_EQ(zdx_SetControllerVibration2(zdxController_Left | zdxController_RightHand, 320, 0.5f), zdxResult_Success);
    const auto played = TakePlayed();
    ASSERT_THAT(played, ElementsAre(Key(kLeftMain), Key(kRightMain)));
    EXPECT_EQ(played.at(kRightMain).duration, 2'000'000'000);
    EXPECT_EQ(played.at(kRightMain).frequency, 0);
    EXPECT_EQ(played.at(kRightMain).amplitude, 0.5f);
}

TEST_F(Haptics, MaskAndLocationSelectTheOutputs) {
    Start();
    EXPECT_EQ(zdx_SetControllerLocalizedVibration(zdxController_LeftHand, zdxHapticsLocation_Thumb, 0, 1),
              zdxResult_Success);
    EXPECT_EQ(zdx_SetControllerLocalizedVibration(zdxController_Right, zdxHapticsLocation_Index, 0, 1),
              zdxResult_Success);
    // A location or a controller bit that matches no output is no error. This call and the next
    // succeed and play nothing, so two outputs remain below.
    EXPECT_EQ(zdx_SetControllerLocalizedVibration(zdxController_BothControllers, 0x8, 0, 1), zdxResult_Success);
    EXPECT_EQ(zdx_SetControllerVibration2(0x4, 0, 1), zdxResult_Success);
    EXPECT_THAT(TakePlayed(), ElementsAre(Key("/user/hand/left/output/thumb_haptic_zq"),
                                          Key("/user/hand/right/output/trigger_haptic_zq")));
}

TEST_F(Haptics, EnvelopesAndWaveformsReachBothSides) {
    Start();
    EXPECT_EQ(PlayEnvelope(zdxController_BothControllers), zdxResult_Success);
    auto played = TakePlayed();
    ASSERT_THAT(played, ElementsAre(Key(kLeftMain), Key(kRightMain)));
    EXPECT_EQ(played[kLeftMain].duration, 250'000'000);
    EXPECT_THAT(played[kLeftMain].samples, ElementsAre(0.25f, 1, 0.5f));

    // Room for two of the three samples, so the last one is cut off and the caller learns of it
    // through the count.
    Sim::Script<Sim::Haptics>()->bufferCapacity = 2;
    for (const zdxBool append : {0, 1, 2}) {
        EXPECT_EQ(PlayWaveform(zdxController_BothHands, append), zdxResult_Success);
        played = TakePlayed();
        ASSERT_THAT(played, ElementsAre(Key(kLeftMain), Key(kRightMain)));
        EXPECT_EQ(played[kRightMain].append, append == zdxBool_True) << "only exactly 1 appends";
        EXPECT_EQ(played[kRightMain].frequency, 1500);
        EXPECT_THAT(played[kRightMain].samples, ElementsAre(0.25f, 1));
        // Both sides were played, yet the count is 2 and not 4: it is per output, not a sum.
        EXPECT_EQ(m_consumed, 2u);
    }
}

TEST_F(Haptics, ByteSamplesPlayAtTheirControllersRate) {
    Start();
    // The fraction is cut off and not rounded: 12.75 is described as 12.
    Sim::Script<Sim::Haptics>()->sampleRates[Sim::kRight] = 12.75f;
    EXPECT_EQ(Support::Ask<float>(zdx_GetControllerSampleRateHz, zdxController_LeftHand), 2000);
    const auto desc = Support::Ask<zdxHapticsDesc>(zdx_GetControllerHapticsDesc2, zdxController_Right);
    EXPECT_THAT(desc, testing::FieldsAre(12, 1, 0, 1, 4000, 4000));

    Sim::Script<Sim::Haptics>()->sampleRates[Sim::kRight] = 12;
    // The duration follows from the controller's rate: 3 samples at 12 Hz last 0.25 s, and 4000 at
    // 2000 Hz last 2 s. Bytes are scaled by 255, so 128 becomes about 0.502.
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Right, {kBytes, 3}), zdxResult_Success);
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {kBytes, 4000}), zdxResult_Success);
    auto played = TakePlayed();
    EXPECT_THAT(played[kRightMain].samples, ElementsAre(1, 0, FloatNear(0.502f, 1e-3f)));
    EXPECT_EQ(played[kRightMain].duration, 250'000'000);
    EXPECT_EQ(played[kLeftMain].samples.size(), 4000u);
    EXPECT_EQ(played[kLeftMain].duration, 2'000'000'000);

    // An empty buffer may be null. It still reaches the output, with a duration of 0.
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {nullptr, 0}), zdxResult_Success);
    EXPECT_EQ(TakePlayed().at(kLeftMain).duration, 0);
}

TEST_F(Haptics, ByteSamplesThatCannotBePlayedAreRefused) {
    Start();
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {kBytes, 4001}), zdxResult_WrongState);
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {kBytes, -1}), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {nullptr, 1}), zdxResult_InvalidArgument);
    // Bytes go to one controller at a time, since the rate belongs to the controller; envelopes do
    // accept this mask.
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_BothControllers, {kBytes, 3}), zdxResult_Failure);
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_LeftSide, {kBytes, 3}), zdxResult_Failure);
    // A rate of 0 gives no usable duration, so nothing may be played.
    Sim::Script<Sim::Haptics>()->sampleRates[Sim::kLeft] = 0;
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {kBytes, 3}), zdxResult_Failure);
    EXPECT_THAT(TakePlayed(), IsEmpty());

    float rate = -1;
    Sim::FailOnce("xrGetDeviceSampleRateZQ");
    EXPECT_EQ(zdx_GetControllerSampleRateHz(zdxController_Right, &rate), zdxResult_Failure);
    // On failure the caller's value stays as it was, unlike the description and the state, which
    // are cleared.
    EXPECT_EQ(rate, -1);
}

TEST_F(Haptics, AFailureOnOneSideIsReportedAndSparesTheOther) {
    // The text and the call belong to the expected log lines. They differ from case to case, so
    // the counts of 1 hold without clearing the log in between.
    const std::tuple<const char*, const char*, std::function<zdxResult()>> cases[] = {
        {"XR_ERROR_RUNTIME_FAILURE. actionName HandHapticVibrationAction",
         "xrApplyHapticFeedback(m_xrSession, &hapticActionInfo, (XrHapticBaseHeader*)&vibration)",
         [] { return zdx_SetControllerVibration2(zdxController_BothControllers, 0, 1); }},
        {"XR_ERROR_RUNTIME_FAILURE HAE.",
         "xrApplyHapticFeedback( m_xrSession, &hapticActionInfo, "
         "(XrHapticBaseHeader*)&hapticAmplitudeEnvelopeVibration)",
         [] { return PlayEnvelope(zdxController_BothControllers); }},
        {"XR_ERROR_RUNTIME_FAILURE PCM.",
         "xrApplyHapticFeedback(m_xrSession, &hapticActionInfo, (XrHapticBaseHeader*)&hapticPcmVibration)",
         [this] { return PlayWaveform(zdxController_BothControllers); }}};
    Start();
    for (const auto& [text, call, play] : cases) {
        // The left side is played first and takes the failure. The right must still play, and the
        // result must still report the failure.
        Sim::FailOnce("xrApplyHapticFeedback");
        EXPECT_EQ(play(), zdxResult_Failure) << text;
        EXPECT_THAT(TakePlayed(), ElementsAre(Key(kRightMain))) << text;
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, std::string("xrApplyHapticFeedback() failed: ") + text), 1) << text;
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, std::string("[XR_ERROR_RUNTIME_FAILURE]: ") + call + ", "), 1) << text;
    }
}

TEST_F(Haptics, EachKindNeedsItsOwnExtensions) {
    const auto resultIf = [](bool offered) { return offered ? zdxResult_Success : zdxResult_Failure; };
    // Each bit offers one extension, so all 16 mixtures are run: 6, for example, offers envelopes
    // and PCM alone. The proximity extension appears in no expected result, so its absence must
    // change nothing.
    for (int combination = 0; combination < 16; ++combination) {
        SCOPED_TRACE(combination);
        const bool pro = (combination & 1) != 0;
        const bool envelope = (combination & 2) != 0;
        const bool pcm = (combination & 4) != 0;
        const bool proximity = (combination & 8) != 0;
        Sim::Withhold({pro ? "" : Sim::kProExtension, envelope ? "" : Sim::kEnvelopeExtension,
                       pcm ? "" : Sim::kPcmExtension, proximity ? "" : Sim::kProximityExtension});
        Start();

        EXPECT_EQ(zdx_SetControllerLocalizedVibration(zdxController_Left, 0x7, 0, 1), resultIf(pro));
        // Without the pro extension the main output still plays although the call reports a
        // failure.
        EXPECT_EQ(TakePlayed().size(), pro ? 3u : 1u);
        EXPECT_EQ(PlayEnvelope(zdxController_Left), resultIf(envelope));
        EXPECT_EQ(PlayWaveform(zdxController_Right), resultIf(pcm));
        EXPECT_EQ(TakePlayed().size(), static_cast<size_t>(envelope + pcm));
        // Byte samples need both: either extension alone is not enough.
        EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {kBytes, 3}), resultIf(envelope && pcm));

        float rate = 0;
        // Starts with values other than zero, so that clearing on failure can be seen.
        zdxHapticsState state{1, 1};
        zdxHapticsDesc desc{1, 1, 1, 1, 1, 1};
        EXPECT_EQ(zdx_GetControllerSampleRateHz(zdxController_Left, &rate), resultIf(pcm));
        EXPECT_EQ(zdx_GetControllerHapticsState2(zdxController_Left, &state), resultIf(envelope));
        EXPECT_THAT(state, testing::FieldsAre(envelope ? 4000 : 0, 0));
        EXPECT_EQ(zdx_GetControllerHapticsDesc2(zdxController_Left, &desc), resultIf(envelope && pcm));
        EXPECT_EQ(Support::IsAllZero(desc), !(envelope && pcm));
        EXPECT_THAT(m_log.Errors(), IsEmpty());

        Shutdown();
        // Looked at after the shutdown and ahead of the reset, which prepares the headset for the
        // next mixture.
        Support::ExpectHeadsetLeftClean();
        Sim::Reset();
    }
}

}  // namespace
