// The tracked keyboard and the virtual keyboard. The fixture's teardown shows that both end with their session.
#include <array>
#include <future>

#include "sim/headset/framework/structures.h"
#include "sim/headset/render_models.h"
#include "sim/headset/tracked_keyboard.h"
#include "sim/headset/virtual_keyboard.h"
#include "support/fixture.h"
#include "support/geometry.h"

namespace {

using Support::IsNear;
using Support::ToZdx;
using testing::ElementsAre;

class TrackedKeyboard : public Support::HeadsetTest {
protected:
    // Takes the id from the simulated description, so that tracking is asked for the keyboard that
    // the simulation has.
    static zdxResult Start() {
        return zdx_StartKeyboardTracking(Sim::Read<Sim::TrackedKeyboard>().description.trackedKeyboardId);
    }

    zdxResult ReadState(int32_t frameIndex = zdxFrameIndex_Current) {
        return zdx_GetKeyboardState(zdxStateSource_Frame, frameIndex, &m_state);
    }

    // Describes the last ReadState. The tables of the tests rely on this order: active,
    // orientation and position valid, orientation and position tracked.
    std::array<zdxBool, 5> Flags() const {
        return {m_state.IsActive, m_state.OrientationValid, m_state.PositionValid, m_state.OrientationTracked,
                m_state.PositionTracked};
    }

    zdxKeyboardState m_state{};
};

TEST_F(TrackedKeyboard, IsDescribedOnlyIfItExists) {
    // The flags of OpenXR have 64 bits. This value sets bit 32 besides 0x5, and only the 5 reaches
    // the engine.
    Sim::Script<Sim::TrackedKeyboard>()->description.flags = 0x100000005;
    StartSession();
    zdxKeyboardDescription description;
    EXPECT_EQ(zdx_GetSystemKeyboardDescription(6, &description), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::TrackedKeyboard>().lastQueryFlags, 6u);
    EXPECT_STREQ(description.Name, "Simulated keyboard");
    EXPECT_EQ(description.TrackedKeyboardId, 0x4B00000001u);
    EXPECT_THAT(description.Dimensions, IsNear(XrVector3f{0.43f, 0.02f, 0.13f}));
    EXPECT_EQ(description.KeyboardFlags, 5u);
    EXPECT_EQ(description.PresentationFlags, 3u);

    // Without bit 0x1, which the 5 above had, there is no keyboard. That is no failure: the call
    // succeeds, and the description that the first query filled is zero throughout.
    Sim::Script<Sim::TrackedKeyboard>()->description.flags = 0x4;
    EXPECT_EQ(zdx_GetSystemKeyboardDescription(zdxKeyboardQueryFlag_Remote, &description), zdxResult_Success);
    // std::bit_cast compiles only between types of equal size, so this line also pins the
    // description to 160 bytes.
    EXPECT_THAT((std::bit_cast<std::array<char, 160>>(description)), testing::Each(0));
}

TEST_F(TrackedKeyboard, IsLocatedForEachFrameBetweenStartAndStop) {
    StartSession();
    EXPECT_EQ(ReadState(), zdxResult_WrongState);
    zdxKeyboardDescription refused;
    EXPECT_EQ(zdx_GetSystemKeyboardDescription(0x1, &refused), zdxResult_InvalidArgument);
    EXPECT_EQ(Start(), zdxResult_Success);
    // The engine described no keyboard (its query was refused for naming neither where to look), so the library asked
    // for those of this system to know the id.
    EXPECT_EQ(Sim::Read<Sim::TrackedKeyboard>().lastQueryFlags, XR_KEYBOARD_TRACKING_QUERY_LOCAL_BIT_ZQ);
    // A second start succeeds and changes nothing: 1 is not the id being tracked, yet no second
    // space is made.
    EXPECT_EQ(zdx_StartKeyboardTracking(1), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount("xrCreateKeyboardSpaceZQ"), 1u);
    RunFrame();
    const double firstDisplayTime = Sim::ToSeconds(Sim::LastFrame().displayTime);

    // In OpenXR 0x1 and 0x2 mean a valid orientation and position, 0x4 and 0x8 tracked ones. So
    // 0x3 is both valid and neither tracked, 0x5 is the orientation alone and 0xA the position
    // alone. The keyboard is active if both are valid; they need not be tracked.
    const std::pair<XrSpaceLocationFlags, std::array<zdxBool, 5>> cases[] = {
        {0x3, {1, 1, 1, 0, 0}}, {0x5, {0, 1, 0, 1, 0}}, {0xA, {0, 0, 1, 0, 1}}};
    for (const auto& [locationFlags, flags] : cases) {
        Sim::Script<Sim::TrackedKeyboard>()->location.flags = locationFlags;
        RunFrame();
        EXPECT_EQ(ReadState(), zdxResult_Success);
        EXPECT_EQ(Flags(), flags);
    }
    // A locate that fails does not make the read fail: the state of that frame has its flags at 0.
    // The log is emptied first, so that the counts below are those of one frame.
    Sim::FailAlways("xrLocateSpace");
    m_log.Clear();
    RunFrame();
    EXPECT_EQ(ReadState(), zdxResult_Success);
    EXPECT_THAT(Flags(), testing::Each(0));
    // Each locate of the frame is logged under the text of its own call: the head's, both hands' and the keyboard's.
    const std::pair<std::string, int> locates[] = {
        {"xrLocateSpace(m_xrViewSpace, m_xrAppSpace, displayTime, &viewSpaceLocation)", 1},
        {"xrLocateSpace( m_xrHandSpace[handIndex], m_xrAppSpace, outState.m_xrFrameState.predictedDisplayTime, "
         "&spaceLocation)",
         2},
        {"xrLocateSpace(m_xrKeyboardSpace, m_xrAppSpace, ToXrTime(outState.m_predictedDisplayTime), &location)", 1},
    };
    for (const auto& [text, count] : locates) {
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + text + ", "), count)
            << text;
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd " + locates[0].first), 1);

    // Index 1 asks for an earlier frame, located before the flags were changed and the calls made
    // to fail. Four later frames have left its state alone: the flags are all 1 and the time is
    // the one noted above.
    EXPECT_EQ(ReadState(1), zdxResult_Success);
    EXPECT_THAT(Flags(), testing::Each(1));
    EXPECT_THAT(m_state.PoseState.Pose, IsNear(XrPosef{Sim::kNoRotation, {0, 0.76f - 1.6f, -0.9f}}));
    EXPECT_DOUBLE_EQ(m_state.PoseState.Time, firstDisplayTime);
    EXPECT_THAT(m_state.Parameters, IsNear(XrVector4f{0, 1, 0, 1}));

    // A second stop succeeds as well. No state can be read afterwards, and tracking can be started
    // anew.
    EXPECT_EQ(zdx_StopKeyboardTracking(), zdxResult_Success);
    EXPECT_EQ(zdx_StopKeyboardTracking(), zdxResult_Success);
    EXPECT_EQ(ReadState(), zdxResult_WrongState);
    EXPECT_EQ(Start(), zdxResult_Success);
}

// The latest state is a slot of its own, filled by an update that asks for it; the frame's state stays as it was.
TEST_F(TrackedKeyboard, TheLatestStateIsReadFromItsOwnSlot) {
    StartSession();
    ASSERT_EQ(Start(), zdxResult_Success);
    RunFrame();
    // Changed between the frame and the update for the latest state, so that the two slots differ:
    // valid but untracked in the latest, all set in the frame's.
    Sim::Script<Sim::TrackedKeyboard>()->location.flags = 0x3;
    ASSERT_EQ(zdx_Update3(zdxStateSource_Latest, 0, 0), zdxResult_Success);

    EXPECT_EQ(zdx_GetKeyboardState(zdxStateSource_Latest, 0, &m_state), zdxResult_Success);
    EXPECT_EQ(Flags(), (std::array<zdxBool, 5>{1, 1, 1, 0, 0}));
    EXPECT_EQ(ReadState(), zdxResult_Success);
    EXPECT_THAT(Flags(), testing::Each(1));
}

TEST_F(TrackedKeyboard, NeedsASystemThatTracksKeyboards) {
    Sim::Script<Sim::TrackedKeyboard>()->supported = false;
    StartSession();
    // The 7 is a mark: a query that fails leaves the description as the engine had it.
    zdxKeyboardDescription description{.TrackedKeyboardId = 7};
    EXPECT_EQ(zdx_GetSystemKeyboardDescription(0, &description), zdxResult_Failure);
    EXPECT_EQ(description.TrackedKeyboardId, 7u);
    EXPECT_EQ(Start(), zdxResult_Failure);
}

using TrackedKeyboardThreads = TrackedKeyboard;

TEST_F(TrackedKeyboardThreads, StopDoesNotTakeTheSpaceFromAnUpdate) {
    StartSession();
    RunFrame();
    // An update locates the keyboard after everything else.
    Sim::ResetCallCounts();
    RunFrame();
    // The locates of a frame without the keyboard. If they are 3, the head's and both hands', they
    // are calls 0 to 2 of the frame below and the keyboard's is call 3.
    const uint64_t otherLocations = Sim::CallCount("xrLocateSpace");
    ASSERT_EQ(Start(), zdxResult_Success);

    uint64_t calls = 0;
    std::future<zdxResult> stop;
    // The hook holds the update just before it locates the keyboard. The read on another thread
    // has to finish meanwhile: get() would never return if reading had to wait for the update.
    Sim::BeforeCall("xrLocateSpace", [&] {
        if (calls++ == otherLocations) {
            EXPECT_EQ(std::async(std::launch::async, [&] { return ReadState(); }).get(), zdxResult_Success);
            // The stop gets a tenth of a second to reach the space but is not awaited here: it may
            // itself be waiting for the update, which stands still until this hook returns.
            stop = std::async(std::launch::async, zdx_StopKeyboardTracking);
            stop.wait_for(std::chrono::milliseconds(100));
        }
    });
    RunFrame();
    // An invalid future would mean that the hook never saw the keyboard's locate, and so that
    // nothing was tested.
    ASSERT_TRUE(stop.valid());
    EXPECT_EQ(stop.get(), zdxResult_Success);
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

class VirtualKeyboard : public Support::HeadsetTest {
protected:
    void SetUp() override {
        StartSession();
        ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    }

    // As an engine learns the ids that it hands back: the sound type from a play-sound event, the texture ids from
    // the dirty textures.
    void LearnIds() {
        // The event reaches the engine only when Transcript polls for it. The sound noted there is
        // dropped again, so that a test finds just its own.
        Sim::PushEvent(XrEventDataVirtualKeyboardPlaySoundCORVANE{.sound = Sim::kKeyClick});
        Transcript();
        m_sounds.clear();
        std::array<uint64_t, 8> ids{};
        zdxVirtualKeyboardTextureIds dirty{.TextureIdCapacityInput = ids.size(), .TextureIds = ids.data()};
        ASSERT_EQ(zdx_GetVirtualKeyboardDirtyTextures(&dirty), zdxResult_Success);
    }

    // What has happened since the last call, with typed text as it is and everything else by its event type.
    std::string Transcript() {
        RunFrame();
        std::string transcript;
        for (const Support::Event& event : PollEvents()) {
            if (event.EventType == zdxEventType_VirtualKeyboardCommitText) {
                transcript += event.As<zdxEventVirtualKeyboardCommitText_>().Text;
            } else if (event.EventType == zdxEventType_VirtualKeyboardPlaySound) {
                // Sounds stay out of the text and gather over several calls, until a test clears
                // them.
                m_sounds.push_back(event.As<zdxEventVirtualKeyboardPlaySound_>().Sound);
            } else {
                transcript += "<" + std::to_string(event.EventType) + ">";
            }
        }
        return transcript;
    }

    std::vector<uint32_t> m_sounds;
};

TEST_F(VirtualKeyboard, TypedTextArrivesWithPosesInTheLocalSpace) {
    ASSERT_EQ(zdx_SetTrackingOriginType2(zdxTrackingOrigin_Stage), zdxResult_Success);
    const zdxVirtualKeyboardSpaceCreateInfo spaceInfo{4, {{0, 0, 0, 1}, {0, -0.5f, -1}}};
    uint64_t space = 0;
    zdxPosef located{};
    EXPECT_EQ(zdx_CreateVirtualKeyboardSpace(&spaceInfo, &space), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::VirtualKeyboard>().lastLocationType, 4u);
    EXPECT_EQ(zdx_LocateSpace(&located, &space, zdxTrackingOrigin_Local), zdxResult_Success);
    EXPECT_THAT(located, IsNear(spaceInfo.PoseInSpace));

    const XrPosef place{Sim::Turn(Sim::kAxisX, -0.6f), {0.1f, -0.4f, -0.5f}};
    const zdxVirtualKeyboardLocationInfo location{2, ToZdx(place), 1.5f};
    float scale = 0;
    EXPECT_EQ(zdx_SuggestVirtualKeyboardLocation(&location), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::VirtualKeyboard>().lastLocationType, 2u);
    // The space was made before the suggestion and has moved with the keyboard: it is located at
    // the suggested place and no longer at its first pose.
    EXPECT_EQ(zdx_LocateSpace(&located, &space, zdxTrackingOrigin_Local), zdxResult_Success);
    EXPECT_THAT(located, IsNear(place));
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(&scale), zdxResult_Success);
    EXPECT_EQ(scale, 1.5f);

    // Six keys, with backspace and enter among them. A key's position is that on the unscaled
    // keyboard, so it is multiplied by 1.5 first and then carried to the place; the other order
    // would scale the place as well.
    for (const char key : std::string("hii\b.\n")) {
        const zdxPosef tip =
            ToZdx(XrPosef{Sim::kNoRotation, Sim::Transform(place, Sim::Scale(Sim::KeyPosition(key), scale))});
        for (const uint64_t inputState : {uint64_t{0}, Sim::kKeyPressed}) {
            const zdxVirtualKeyboardInputInfo input{5, tip, inputState};
            zdxPosef root{{0, 0, 0, 1}, {1, 2, 3}};
            EXPECT_EQ(zdx_SendVirtualKeyboardInput(&input, &root), zdxResult_Success);
            // The root is sent in with z = 3. Only a press pushes it back, by the key's
            // resistance, and x and y stay as they were.
            EXPECT_THAT(root.Position, IsNear(XrVector3f{1, 2, inputState != 0 ? 3 + Sim::kKeyResistance : 3}));
        }
    }
    // Backspace arrives as event 202 and enter as 203, not as characters of the text.
    EXPECT_EQ(Transcript(), "hii<202>.<203>");
    EXPECT_EQ(m_sounds, std::vector<uint32_t>(6, Sim::kKeyClick));
    EXPECT_EQ(Sim::Read<Sim::VirtualKeyboard>().lastInputSource, 5u);
    EXPECT_EQ(zdx_ChangeVirtualKeyboardTextContext("hi."), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::VirtualKeyboard>().textContext, "hi.");
}

TEST_F(VirtualKeyboard, TextThatFillsItsEventIsCutAndTerminated) {
    XrEventDataVirtualKeyboardCommitTextCORVANE event;
    // No byte is left for a terminator, so the end of the string has to come from the library. The
    // engine gets 3991 characters.
    std::ranges::fill(event.text, 'x');
    Sim::PushEvent(event);
    EXPECT_EQ(Transcript(), std::string(3991, 'x'));
}

TEST_F(VirtualKeyboard, IsShownAndHidden) {
    // 5 is neither of the named values of a zdxBool, and it shows the keyboard. Event 204 is for
    // shown and 205 for hidden.
    for (const zdxBool visible : {5, 0}) {
        const zdxVirtualKeyboardModelVisibility visibility{Sim::kVirtualKeyboardModelKey, visible};
        EXPECT_EQ(zdx_SetVirtualKeyboardModelVisibility(&visibility), zdxResult_Success);
    }
    EXPECT_EQ(Transcript(), "<204><205>");
}

TEST_F(VirtualKeyboard, ThereIsAtMostOne) {
    // SetUp has already made the keyboard. Making it again succeeds, as does destroying it twice,
    // and neither logs an error.
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    EXPECT_EQ(zdx_DestroyVirtualKeyboard(), zdxResult_Success);
    EXPECT_EQ(zdx_DestroyVirtualKeyboard(), zdxResult_Success);
    float scale = 0;
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(&scale), zdxResult_WrongState);
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());

    Sim::FailOnce("xrCreateVirtualKeyboardCORVANE");
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Failure);
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    // The runtime's failure to destroy is not passed on, and the keyboard counts as gone all the
    // same.
    Sim::FailOnce("xrDestroyVirtualKeyboardCORVANE");
    EXPECT_EQ(zdx_DestroyVirtualKeyboard(), zdxResult_Success);
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(&scale), zdxResult_WrongState);
}

// All that an engine reads to draw the keyboard and play its sounds, into arrays of one capacity.
struct Drawing {
    // Makes all five calls. The structs point into the vectors of this object, so a copy would
    // still refer to the arrays of the original. The samples start as 7 and the model key as 1,
    // marks that show whether something was written over them.
    explicit Drawing(uint32_t capacity)
        : samples(capacity, 7), points(capacity), animations(capacity), textureIds(capacity), pixels(capacity) {
        sound = {.SoundType = Sim::kKeyClick, .SampleCapacityInput = capacity, .Samples = samples.data()};
        trail = {.TrailCapacityInput = capacity, .Trail = points.data()};
        states = {.ModelKey = 1, .StateCapacityInput = capacity, .States = animations.data()};
        dirty = {.TextureIdCapacityInput = capacity, .TextureIds = textureIds.data()};
        texture = {.BufferCapacityInput = capacity, .Buffer = pixels.data()};
        // A braced list is evaluated from left to right, so results has the order of Counts, and
        // the dirty textures are asked for before the data of the first of them.
        results = {zdx_GetVirtualKeyboardSound(&sound), zdx_GetVirtualKeyboardSwipeTrailState(&trail),
                   zdx_GetVirtualKeyboardModelAnimationStates(&states), zdx_GetVirtualKeyboardDirtyTextures(&dirty),
                   zdx_GetVirtualKeyboardTextureData(0x7E00000001, &texture)};
    }

    std::array<uint32_t, 5> Counts() const {
        return {sound.SampleCountOutput, trail.TrailCountOutput, states.StateCountOutput, dirty.TextureIdCountOutput,
                texture.BufferCountOutput};
    }

    // True if the marks and zeros set by the constructor are still there. With a capacity of 0
    // there are no samples, and their part holds by itself.
    bool HasOnlyCounts() const {
        return sound.Info0 == 0 && trail.TrailValues[0] == 0 && states.ModelKey == 1 && texture.TextureWidth == 0 &&
               std::ranges::count(samples, 7) == std::ssize(samples);
    }

    std::vector<uint32_t> samples;
    std::vector<zdxVector2f> points;
    std::vector<zdxVirtualKeyboardModelAnimationState> animations;
    std::vector<uint64_t> textureIds;
    std::vector<uint8_t> pixels;
    zdxVirtualKeyboardSound sound{};
    zdxVirtualKeyboardSwipeTrailState trail{};
    zdxVirtualKeyboardModelAnimationStates states{};
    zdxVirtualKeyboardTextureIds dirty{};
    zdxVirtualKeyboardTextureData texture{};
    std::array<zdxResult, 5> results{};
};

TEST_F(VirtualKeyboard, GivesWhatIsNeededToDrawIt) {
    LearnIds();
    // A capacity of 0 asks for the counts alone, as is usual in OpenXR, and is a success.
    const Drawing sizes(0);
    EXPECT_THAT(sizes.results, testing::Each(zdxResult_Success));
    EXPECT_THAT(sizes.Counts(), ElementsAre(3, 3, 2, 2, 8));
    EXPECT_TRUE(sizes.HasOnlyCounts());

    const Drawing drawing(8);
    EXPECT_THAT(drawing.results, testing::Each(zdxResult_Success));
    EXPECT_EQ(drawing.Counts(), sizes.Counts());
    // The count is 3 and the capacity 8. The five entries after the count are 0 and no longer 7,
    // so they are written too.
    EXPECT_THAT(drawing.samples, ElementsAre(0x3F000000, 0xBE800000, 0x3E000000, 0, 0, 0, 0, 0));
    EXPECT_EQ(drawing.sound.Info0, 48'000u);
    EXPECT_EQ(drawing.sound.Info1, 1u);
    EXPECT_THAT(drawing.points[1], IsNear(XrVector2f{0.04f, 0.01f}));
    EXPECT_THAT(drawing.trail.TrailValues, ElementsAre(0.2f, 0.4f, 0.9f, 1, 0.005f, 0.5f));
    EXPECT_EQ(drawing.states.ModelKey, Sim::kVirtualKeyboardModelKey);
    EXPECT_THAT(drawing.animations[0], testing::FieldsAre(2, 0.25f));
    EXPECT_THAT(drawing.animations[1], testing::FieldsAre(7, 1));
    EXPECT_THAT(drawing.textureIds, ElementsAre(0x7E00000001, 0x7E00000002, 0, 0, 0, 0, 0, 0));
    // Eight bytes, for 2 pixels by 1 with 4 bytes each.
    EXPECT_THAT(drawing.pixels, ElementsAre(1, 2, 3, 255, 4, 5, 6, 255));
    EXPECT_EQ(drawing.texture.TextureWidth, 2u);
    EXPECT_EQ(drawing.texture.TextureHeight, 1u);
}

TEST_F(VirtualKeyboard, CapacityThatIsTooSmallGetsAtMostTheCount) {
    LearnIds();
    // One element is too few for each of the five. The simulated runtime refuses by default, and
    // the engine then gets no counts.
    const Drawing refused(1);
    EXPECT_THAT(refused.results, testing::Each(zdxResult_Failure));
    EXPECT_THAT(refused.Counts(), testing::Each(0));

    // Now the runtime answers success with a count above the capacity. The library has to notice
    // that itself: it answers BufferTooSmall and hands over none of the data. The sound's count is
    // 0, while the other four are the true ones.
    Sim::Script<Sim::Capacities>()->whenTooSmall = XR_SUCCESS;
    const Drawing overcounted(1);
    EXPECT_THAT(overcounted.results, testing::Each(zdxResult_BufferTooSmall));
    EXPECT_THAT(overcounted.Counts(), ElementsAre(0, 3, 2, 2, 8));
    EXPECT_TRUE(overcounted.HasOnlyCounts());
}

}  // namespace
