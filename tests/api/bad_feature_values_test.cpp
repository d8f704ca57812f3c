// Bad values handed to the features: each is refused where it enters, nothing of it reaches the headset, and the
// frames go on.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "sim/headset/framework/calls.h"
#include "sim/headset/framework/handles.h"
#include "sim/headset/haptics.h"
#include "sim/headset/passthrough.h"
#include "support/bad_values.h"
#include "support/feature_calls.h"
#include "support/geometry.h"
#include "support/passthrough.h"

namespace {

using Support::BadValue;
using Support::Matrix;

// NaN fails both x < 0 and x > 1, so a range test written that way lets it through. That is why
// the rows below try NaN beside values under and over a range.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Stands in the rows for a space, a user, a request, a texture id and a model key. It must not
// equal a handle that the simulated runtime hands out, or those rows would reach something real.
constexpr uint64_t kMadeUp = 0x5EED00000001;
// Where the anchor's space lies in the data of its event.
constexpr size_t kAnchorSpaceOffset = 16;

// ---- Passthrough

class BadPassthroughValues : public Support::BadValueTest {
protected:
    // The order matters: the instance needs both the layer's id and the mesh, and the style needs
    // the layer. A failed ASSERT here keeps the test body from running with handles of 0.
    void SetUp() override {
        BadValueTest::SetUp();
        ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
        m_layer = SetupLayer(zdxShape_SurfaceProjectedPassthrough);
        m_mesh = Support::CreateSquareMesh();
        m_instance = Support::AddSurface(m_layer.id, m_mesh, m_matrix);
        // A known style is the baseline: after the refused ones, the layer must still report this
        // opacity and no colour map.
        ASSERT_EQ(zdx_SetAspexPassthroughStyle(m_layer.id, Support::kTintedStyle), zdxResult_Success);
    }

    void TearDown() override {
        BadValueTest::TearDown();
        zdx_ShutdownAspexPassthrough();
    }

    // The matrix that places the square, with one element changed.
    Matrix With(size_t element, float value) const {
        // The matrix is stored axis by axis: elements 0 to 2, 4 to 6 and 8 to 10 are the x, y and
        // z axes, and 12 to 14 the position. So With(9, v) spoils the z axis, and With(13, v) the
        // height, which is 0.5 in the sound matrix.
        Matrix changed = m_matrix;
        changed.at(element) = value;
        return changed;
    }

    // The new instance's handle is dropped, so this suits only calls that are to be refused. If
    // one got through, the layer would report a second surface, which the count of surfaces at the
    // end of the test catches.
    zdxResult Add(const Matrix& matrix) const {
        uint64_t instance = 0;
        return zdx_AddAspexPassthroughSurfaceGeometry(m_layer.id, m_mesh, matrix.data(), &instance);
    }

    // Acts on the one instance made in SetUp, so a bad matrix that got through would show in that
    // surface's reported pose.
    zdxResult Move(const Matrix& matrix) const {
        return zdx_UpdateAspexPassthroughGeometryTransform(m_instance, matrix.data());
    }

    zdxResult Style(zdxAspexPassthroughStyle style) const { return zdx_SetAspexPassthroughStyle(m_layer.id, style); }

    // The two values are checked apart: (0.5, -0.5) is wrong only on the right, (1.01, 0) only on
    // the left.
    zdxResult Intensity(float left, float right) const {
        return zdx_SetAspexPassthroughKeyboardHandsIntensity(m_layer.id, {left, right});
    }

    Support::TestLayer m_layer;
    uint64_t m_mesh = 0;
    uint64_t m_instance = 0;
    Matrix m_matrix = Support::MatrixOf({{0, 0, 0, 1}, {1, 0.5f, -2}});
};

// Takes vectors by value so that a row can write its lists in braces. The library wants a count of
// triangles, not of indices: 6 indices give 2. The mesh handle is dropped, so a mesh made by
// mistake shows only in the count of live handles.
zdxResult CreateMesh(std::vector<zdxVector3f> vertices, std::vector<uint32_t> indices) {
    uint64_t mesh = 0;
    return zdx_CreateAspexTriangleMesh(0, vertices.data(), static_cast<uint32_t>(vertices.size()), indices.data(),
                                       static_cast<uint32_t>(indices.size() / 3), &mesh);
}

// The lambdas in the rows capture these locals by reference and run only in the loop further down,
// so the maps, matrices and styles must stay alive and unchanged until then.
TEST_F(BadPassthroughValues, AreRefused) {
    const std::vector<zdxVector3f> square(std::begin(Support::kSquareVertices), std::end(Support::kSquareVertices));
    const std::vector<uint32_t> indices(std::begin(Support::kSquareIndices), std::end(Support::kSquareIndices));
    std::vector<zdxColorf> rgbaMap(zdxAspexPassthrough_ColorMapEntries, zdxColorf{0.5f, 0.5f, 0.5f, 1});
    // One bad channel deep inside an otherwise sound map: a check of only the first entries, or of
    // only the red channel, would miss it.
    rgbaMap[200].g = kNaN;
    // Only the middle of the three values is bad; 0 and 1 around it are sound.
    const float contrast[] = {0, kInf, 1};
    zdxAspexPassthroughStyle mapped = Support::kTintedStyle;
    mapped.ColorMapType = zdxAspexPassthroughColorMapType_MonoToRgba;
    // The size is in bytes, not entries, so it has to match the map exactly for the row to be
    // about the NaN and not about a wrong size.
    mapped.ColorMapDataSize = zdxAspexPassthrough_ColorMapEntries * sizeof(zdxColorf);
    // The style holds a bare pointer into the vector, so the vector must not grow or go away
    // before the row has run.
    mapped.ColorMapData = rgbaMap.data();
    zdxAspexPassthroughStyle adjusted = Support::kTintedStyle;
    adjusted.ColorMapType = zdxAspexPassthroughColorMapType_BrightnessContrastSaturation;
    adjusted.ColorMapDataSize = sizeof(contrast);
    adjusted.ColorMapData = contrast;
    // Starts from the sound style and changes two fields. Each row passes a good value for one of
    // them, so a refusal can only come from the other.
    const auto styleWith = [](float opacity, zdxColorf edge) {
        zdxAspexPassthroughStyle style = Support::kTintedStyle;
        style.TextureOpacityFactor = opacity;
        style.EdgeColor = edge;
        return style;
    };
    // The axes of a matrix that leans: x and y are 45 degrees apart.
    Matrix leaning = m_matrix;
    // The x axis stays (1, 0, 0) and y becomes (1, 1, 0). Their dot product is 1 and the lengths
    // are 1 and the root of 2, so the cosine is about 0.707. Each element is finite, so a check
    // for NaN and infinity alone would accept this matrix.
    leaning[4] = leaning[5] = 1;

    const BadValue rows[] = {
        {"a vertex that is NaN",
         [&] {
             // The indices are sound and one coordinate of the second vertex is bad, so the check
             // has to go through the vertices one by one.
             return CreateMesh({{0, 0, 0}, {1, kNaN, 0}, {1, 1, 0}}, {0, 1, 2});
         }},
        {"a vertex that is infinite",
         [&] {
             // Negative infinity in the last coordinate of the last vertex: neither the sign nor
             // the position may let it slip by.
             return CreateMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, -kInf}}, {0, 1, 2});
         }},
        {"an index just past the vertices",
         [&] {
             // The square has 4 vertices, so 3 is the last valid index and 4 the first bad one. It
             // stands last of the six, in the second triangle.
             return CreateMesh(square, {0, 1, 2, 0, 2, 4});
         }},
        {"the largest index",
         [&] {
             // In 32 bits this index plus 1 wraps to 0, so a bound tested as index + 1 <= count
             // would accept it. The comparison must be made without the addition.
             return CreateMesh(square, {0xFFFFFFFF, 1, 2});
         }},
        {"indices without vertices", [&] { return CreateMesh({}, indices); }},
        {"vertices that are missing",
         [&] { return zdx_CreateAspexTriangleMesh(0, nullptr, 4, indices.data(), 2, &m_mesh); }},
        {"a NaN axis of a new instance", [&] { return Add(With(1, kNaN)); }},
        {"an infinite position of a new instance", [&] { return Add(With(13, kInf)); }},
        {"the axes of a new instance that lean", [&] { return Add(leaning); }},
        {"a NaN axis of a move", [&] { return Move(With(9, kNaN)); }},
        {"an infinite position of a move", [&] { return Move(With(14, -kInf)); }},
        {"a move whose axes lean", [&] { return Move(leaning); }},
        {"an opacity that is NaN",
         [&] {
             // The edge colour is sound here and in the next two rows, so only the opacity can be
             // the cause. The allowed range is 0 to 1 with both ends included.
             return Style(styleWith(kNaN, {0, 0, 0, 1}));
         }},
        {"an opacity below 0",
         [&] {
             return Style(styleWith(-0.01f, {0, 0, 0, 1}));
         }},
        {"an opacity above 1",
         [&] {
             return Style(styleWith(1.5f, {0, 0, 0, 1}));
         }},
        {"an edge colour that is NaN",
         [&] {
             return Style(styleWith(1, {0, kNaN, 0, 1}));
         }},
        {"an edge colour above 1",
         [&] {
             // The bad value is in alpha: it is held to the same range as red, green and blue.
             return Style(styleWith(1, {0, 0, 0, 2}));
         }},
        {"an edge colour below 0",
         [&] {
             return Style(styleWith(1, {-1, 0, 0, 1}));
         }},
        {"a colour map with a NaN", [&] { return Style(mapped); }},
        {"an infinite contrast", [&] { return Style(adjusted); }},
        {"a hand intensity that is NaN", [&] { return Intensity(kNaN, 1); }},
        {"a hand intensity below 0", [&] { return Intensity(0.5f, -0.5f); }},
        {"a hand intensity above 1", [&] { return Intensity(1.01f, 0); }},
        {"geometry for a layer that is not projected onto surfaces",
         [&] {
             // The mesh and the matrix are the sound ones from SetUp, so only the kind of layer
             // can be the reason for the refusal.
             const Support::TestLayer reconstruction = SetupLayer(zdxShape_ReconstructionPassthrough);
             // Counted just before the call, so the instance that SetUp created does not matter;
             // an equal count afterwards shows that the refusal came before the runtime was asked.
             const uint64_t creations = Sim::CallCount("xrCreateGeometryInstanceZQ");
             uint64_t instance = 0;
             const zdxResult result =
                 zdx_AddAspexPassthroughSurfaceGeometry(reconstruction.id, m_mesh, m_matrix.data(), &instance);
             EXPECT_EQ(Sim::CallCount("xrCreateGeometryInstanceZQ"), creations);
             // The extra layer goes away within its own row, so that the projected layer is again
             // the one whose report is read after the loop.
             EXPECT_EQ(zdx_DestroyLayer(reconstruction.id), zdxResult_Success);
             return result;
         }},
    };
    // The rows exist by now but none has run, so these two snapshots show the state before the
    // first bad value.
    const size_t meshesBefore = Sim::LiveHandles("XrTriangleMeshZQ").size();
    const Sim::PassthroughLayerReport before = Sim::PassthroughLayers().at(0);
    for (const BadValue& row : rows) {
        Expect(row);
    }

    // Nothing of them was kept.
    EXPECT_EQ(Sim::LiveHandles("XrTriangleMeshZQ").size(), meshesBefore);
    const Sim::PassthroughLayerReport after = Sim::PassthroughLayers().at(0);
    // Fatal on purpose: the next check reads surfaces[0], which does not exist if the list is
    // empty.
    ASSERT_EQ(after.surfaces.size(), 1u);
    // Compares the bits, so a pose that moved by the smallest step counts as changed. A pose is
    // seven floats with no padding between them, so no stray bytes enter the comparison.
    EXPECT_EQ(std::memcmp(&after.surfaces[0].onStage, &before.surfaces.at(0).onStage, sizeof(XrPosef)), 0);
    EXPECT_EQ(after.style.opacity, Support::kTintedStyle.TextureOpacityFactor);
    // The tinted style brings no colour map, so entries found here could only come from one of the
    // two refused maps.
    EXPECT_TRUE(after.style.colorMap.empty());
    // A sound move still counts as a change, so the refused ones were not stored.
    EXPECT_EQ(Move(With(12, 3)), zdxResult_Success);
}

TEST_F(BadPassthroughValues, AreLoggedWithTheFunctionAndTheField) {
    // Drops what SetUp logged, because ElementsAre below wants exactly two errors, in the order of
    // the two calls.
    m_log.Clear();
    EXPECT_EQ(Move(With(0, kNaN)), zdxResult_InvalidArgument);
    // Only the left value is out of range, so the message has to name the left field.
    EXPECT_EQ(Intensity(2, 0), zdxResult_InvalidArgument);
    EXPECT_THAT(m_log.Errors(),
                testing::ElementsAre(
                    testing::StartsWith("zdx_UpdateAspexPassthroughGeometryTransform: invalid matrix"),
                    testing::StartsWith("zdx_SetAspexPassthroughKeyboardHandsIntensity: invalid LeftHandIntensity")));
}

// ---- Spaces

class BadSpaceValues : public Support::BadValueTest {
protected:
    // Makes two sets of handles: one that is destroyed at once and one that stays alive. The tests
    // need the new values to differ from the old, or a row about a destroyed space would act on
    // the live one.
    void SetUp() override {
        BadValueTest::SetUp();
        const Support::LiveHandles gone = Support::NameLiveHandles([this] { RunFrame(); });
        // zdx_DestroySpace sets the handle it is given to 0. Destroying through this copy leaves
        // the old value in gone.space, which the tests need as their example of a stale handle.
        uint64_t space = gone.space;
        ASSERT_EQ(zdx_DestroySpace(&space), zdxResult_Success);
        ASSERT_EQ(zdx_DestroySpaceUser(&gone.user), zdxResult_Success);
        m_gone = gone;
        m_live = Support::NameLiveHandles([this] { RunFrame(); });
        // Messages of the setup must not count: one of the tests below expects the log to hold no
        // errors at all.
        m_log.Clear();
    }

    // The fields that are not named are zero. This is a query that the library accepts, as a
    // starting point in which a row spoils one thing.
    static zdxSpaceQueryInfo Query() { return {.MaxQuerySpaces = 10, .Timeout = 1}; }

    Support::LiveHandles m_live{};
    Support::LiveHandles m_gone{};  // destroyed
    uint64_t m_request = 0;
};

TEST_F(BadSpaceValues, AreRefused) {
    // The time is in seconds, while OpenXR counts whole nanoseconds. 1e-10 s is a tenth of a
    // nanosecond and would be cut to 0, so it is refused just as 0 is.
    const auto anchorAt = [&](zdxPosef pose, double time) {
        const zdxSpatialAnchorCreateInfo info{zdxReferenceSpaceType_Local, pose, time};
        return zdx_CreateSpatialAnchor(&info, &m_request);
    };
    constexpr zdxPosef kAhead{{0, 0, 0, 1}, {0, 0, -1}};
    // Each call changes a fresh query, so nothing that one row sets carries over to the next.
    const auto query = [&](auto change) {
        zdxSpaceQueryInfo info = Query();
        change(info);
        return zdx_QuerySpaces(&info, &m_request);
    };
    // The library takes the space by pointer. The address is that of this lambda's own parameter,
    // which lives until the call returns, so the handles in the test stay untouched.
    const auto status = [&](uint64_t space, zdxSpaceComponentType type, zdxBool enable, double timeout) {
        return zdx_SetSpaceComponentStatus(&space, type, enable, timeout, &m_request);
    };
    const auto save = [&](uint64_t space, zdxSpaceStorageLocation location, zdxSpaceStoragePersistenceMode mode) {
        return zdx_SaveSpace(&space, location, mode, &m_request);
    };
    const auto saveList = [&](std::vector<uint64_t> spaces, zdxSpaceStorageLocation location) {
        return zdx_SaveSpaceList(spaces.data(), static_cast<uint32_t>(spaces.size()), location, &m_request);
    };
    const auto share = [&](std::vector<uint64_t> spaces, std::vector<uint64_t> users) {
        return zdx_ShareSpaces(spaces.data(), static_cast<uint32_t>(spaces.size()), users.data(),
                               static_cast<uint32_t>(users.size()), &m_request);
    };
    const uint64_t space = m_live.space;
    const uint64_t user = m_live.user;
    const uint64_t goneSpace = m_gone.space;
    const uint64_t goneUser = m_gone.user;
    // Real places for the results, so that a refusal is about the value in the row and not about a
    // null pointer.
    zdxBool enabled = 0;
    zdxBool pending = 0;
    uint32_t count = 0;
    zdxRectf box{};
    zdxRoomLayout room{};
    zdxPosef pose{};
    zdxSpaceLocationf location{};
    uint64_t userId = 0;

    // A row with no third entry expects BadValue's default result. Three queries name
    // zdxResult_WrongState instead: an unknown filter type, two components at once and an unknown
    // query type.
    const BadValue rows[] = {
        {"an anchor pose with a NaN position",
         [&] {
             return anchorAt({{0, 0, 0, 1}, {0, kNaN, 0}}, 10);
         }},
        {"an anchor orientation of zeros",
         [&] {
             // A quaternion of length 0 stands for no rotation and cannot be scaled to unit
             // length, so it is refused and not repaired.
             return anchorAt({{0, 0, 0, 0}, {0, 0, -1}}, 10);
         }},
        {"an anchor orientation that is too long",
         [&] {
             // The length is 1.02, 2 % off and so beyond the tolerance of 1 %. The test further
             // down shows that 0.99 is still accepted.
             return anchorAt({{0, 0, 0, 1.02f}, {0, 0, -1}}, 10);
         }},
        {"an anchor time that is NaN", [&] { return anchorAt(kAhead, std::nan("")); }},
        {"an anchor time that is infinite", [&] { return anchorAt(kAhead, HUGE_VAL); }},
        {"an anchor time of 0", [&] { return anchorAt(kAhead, 0); }},
        {"an anchor time below a nanosecond", [&] { return anchorAt(kAhead, 1e-10); }},
        {"an anchor time that is negative", [&] { return anchorAt(kAhead, -5); }},
        {"a status of the space 0", [&] { return status(0, 0, 1, 1); }},
        {"a status of a made-up space", [&] { return status(kMadeUp, 0, 1, 1); }},
        {"a status of a destroyed space", [&] { return status(goneSpace, 0, 1, 1); }},
        {"a status of an unknown component", [&] { return status(space, 9, 1, 1); }},
        {"a status timeout that is NaN", [&] { return status(space, 1, 1, std::nan("")); }},
        {"the status of a destroyed space",
         [&] { return zdx_GetSpaceComponentStatus(&goneSpace, 0, &enabled, &pending); }},
        {"the status of an unknown component",
         [&] { return zdx_GetSpaceComponentStatus(&space, 0xFFFFFFFF, &enabled, &pending); }},
        {"the components of a made-up space",
         [&] { return zdx_EnumerateSpaceSupportedComponents(&kMadeUp, 0, &count, nullptr); }},
        {"a query action that is unknown", [&] { return query([](auto& info) { info.ActionType = 1; }); }},
        {"a query timeout that is NaN", [&] { return query([](auto& info) { info.Timeout = std::nan(""); }); }},
        {"a query location that is unknown",
         [&] {
             // One component is a filter that the library takes, so the unknown location is the
             // only thing wrong here.
             return query([](auto& info) {
                 info.FilterType = zdxSpaceQueryFilterType_Components;
                 info.NumComponents = 1;
                 info.Location = 2;
             });
         }},
        {"a query with more ids than it holds",
         [&] {
             return query([](auto& info) {
                 info.FilterType = zdxSpaceQueryFilterType_Ids;
                 // One more than the limit, the smallest count that is too large. A loop that
                 // trusted it would read past the end of the ids.
                 info.NumIds = zdxSpaceQuery_MaxIds + 1;
             });
         }},
        {"a query of no filter type", [&] { return query([](auto& info) { info.FilterType = 3; }); },
         zdxResult_WrongState},
        {"a query of two components",
         [&] {
             // A different answer from the too large number of ids: a count of two components
             // gives zdxResult_WrongState, not an invalid argument.
             return query([](auto& info) {
                 info.FilterType = zdxSpaceQueryFilterType_Components;
                 info.NumComponents = 2;
             });
         },
         zdxResult_WrongState},
        {"a query type that is unknown", [&] { return query([](auto& info) { info.QueryType = 1; }); },
         zdxResult_WrongState},
        {"a save of a made-up space", [&] { return save(kMadeUp, 0, 0); }},
        {"a save to an unknown place", [&] { return save(space, 2, 0); }},
        {"a save for an unknown time", [&] { return save(space, 0, 1); }},
        {"an erase from an unknown place", [&] { return zdx_EraseSpace(&space, 5, &m_request); }},
        {"an erase of a destroyed space", [&] { return zdx_EraseSpace(&goneSpace, 0, &m_request); }},
        {"a list with the space 0",
         [&] {
             // The bad handle stands last here and first in the next row, so looking at only one
             // end of the list is not enough.
             return saveList({space, 0}, 0);
         }},
        {"a list with a destroyed space",
         [&] {
             return saveList({goneSpace, space}, 0);
         }},
        {"a list saved to an unknown place", [&] { return saveList({space}, 7); }},
        {"a share with a made-up user", [&] { return share({space}, {kMadeUp}); }},
        {"a share with a destroyed user",
         [&] {
             // The sound user comes first, so the check must go on to the second one.
             return share({space}, {user, goneUser});
         }},
        {"a share of a destroyed space",
         [&] {
             return share({space, goneSpace}, {user});
         }},
        {"a box of a made-up space", [&] { return zdx_GetSpaceBoundingBox2D(&kMadeUp, &box); }},
        {"a room of a destroyed space", [&] { return zdx_GetSpaceRoomLayout(&goneSpace, &room); }},
        {"the id of a made-up user", [&] { return zdx_GetSpaceUserId(&kMadeUp, &userId); }},
        {"the id of a destroyed user", [&] { return zdx_GetSpaceUserId(&goneUser, &userId); }},
        {"a destroyed user destroyed again", [&] { return zdx_DestroySpaceUser(&goneUser); }},
        {"the place of a made-up space", [&] { return zdx_LocateSpace(&pose, &kMadeUp, zdxTrackingOrigin_Local); }},
        {"the place of a destroyed space",
         [&] { return zdx_LocateSpace2(&location, &goneSpace, zdxTrackingOrigin_Floor); }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    // The live ones still work.
    EXPECT_EQ(zdx_GetSpaceUserId(&user, &userId), zdxResult_Success);
    // The rows tried erasing, saving and sharing with this space and bad other values; it must
    // have survived them all.
    EXPECT_EQ(zdx_LocateSpace(&pose, &space, zdxTrackingOrigin_Local), zdxResult_Success);
}

TEST_F(BadSpaceValues, DestroyingASpaceThatIsNotAliveOnlyClearsItsHandle) {
    const uint64_t destroyCalls = Sim::CallCount("xrDestroySpace");
    // Three kinds of handle that are not alive: one that was made up, one already destroyed, and
    // 0.
    uint64_t handles[] = {kMadeUp, m_gone.space, 0};
    // By reference, because the call clears the handle through the pointer and the check below
    // reads the same element.
    for (uint64_t& handle : handles) {
        EXPECT_EQ(zdx_DestroySpace(&handle), zdxResult_Success);
        EXPECT_EQ(handle, 0u);
    }
    EXPECT_EQ(Sim::CallCount("xrDestroySpace"), destroyCalls) << "the runtime is handed no space that is not alive";
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

// OpenXR takes an orientation within 1 % of unit length; the library hands it on, and back, of unit length.
TEST_F(BadSpaceValues, AnAnchorOrientationWithinTheToleranceIsMadeUnit) {
    Expect({"an anchor orientation 1 % too short",
            [&] {
                const zdxSpatialAnchorCreateInfo info{zdxReferenceSpaceType_Local, {{0, 0, 0, 0.99f}, {0, 0, -1}}, 10};
                const zdxResult result = zdx_CreateSpatialAnchor(&info, &m_request);
                // The anchor's completion arrives as an event, so a frame has to pass before the
                // events are polled.
                RunFrame();
                // Stays 0 if no completion event came, and 0 is no live space.
                uint64_t anchor = 0;
                for (const Support::Event& event : PollEvents()) {
                    if (event.EventType == zdxEventType_SpatialAnchorCreateComplete) {
                        // The event data is raw bytes; copying them avoids reading a 64-bit value
                        // through a pointer of the wrong type.
                        std::memcpy(&anchor, event.EventData + kAnchorSpaceOffset, sizeof(anchor));
                    }
                }
                zdxPosef located{};
                EXPECT_EQ(zdx_LocateSpace(&located, &anchor, zdxTrackingOrigin_Local), zdxResult_Success);
                // Handing back the length that was given, 0.99, would miss by 0.01, ten thousand
                // times the margin allowed here.
                EXPECT_NEAR(Support::Length(located.Orientation), 1, 1e-6);
                return result;
            },
            zdxResult_Success});
}

TEST_F(BadSpaceValues, OfAnEarlierInitializationAreRefused) {
    const uint64_t space = m_live.space;
    const uint64_t user = m_live.user;
    // The library goes down and up again between getting the handles and using them. Values from
    // the first run must not be taken for handles of the second.
    Shutdown();
    StartSession();
    uint64_t userId = 0;
    zdxPosef pose{};
    Expect({"a space of the earlier initialization",
            [&] { return zdx_LocateSpace(&pose, &space, zdxTrackingOrigin_Local); }});
    Expect({"a user of the earlier initialization", [&] { return zdx_GetSpaceUserId(&user, &userId); }});
}

// ---- Haptics, keyboards and cameras

using BadFeatureValues = Support::BadValueTest;

TEST_F(BadFeatureValues, OfHapticsAreRefused) {
    constexpr zdxController kBoth = zdxController_Left | zdxController_Right;
    // The count decides whether the bad value is seen: with 2 the envelope is 0 and 0.5 and sound,
    // with 3 it takes in 1.25.
    const float amplitudes[] = {0, 0.5f, 1.25f};
    const float nanAmplitudes[] = {0.5f, kNaN};
    // Samples of a waveform are signed, unlike amplitudes, so -0.5 is fine and only the infinite
    // third one is bad.
    const float samples[] = {0.25f, -0.5f, kInf};
    uint32_t consumed = 0;
    // The record wants the count before the values, the reverse of this lambda's parameters.
    const auto envelope = [](float duration, const float* values, uint32_t count) {
        return zdx_SetControllerHapticsAmplitudeEnvelope(kBoth, {duration, count, values});
    };
    const auto pcm = [&](const float* buffer, uint32_t size, float rate) {
        return zdx_SetControllerHapticsPcm(kBoth, {size, 0, buffer, rate, zdxBool_False, &consumed});
    };
    const float sound[] = {0.25f, -0.5f};
    const BadValue rows[] = {
        {"an amplitude that is NaN", [] { return zdx_SetControllerVibration2(kBoth, 0, kNaN); }},
        {"an amplitude above 1", [] { return zdx_SetControllerVibration2(kBoth, 160, 1.5f); }},
        {"an amplitude below 0",
         [] { return zdx_SetControllerLocalizedVibration(kBoth, zdxHapticsLocation_Hand, 160, -0.25f); }},
        {"an envelope duration that is NaN", [&] { return envelope(kNaN, amplitudes, 2); }},
        {"an envelope duration that is negative", [&] { return envelope(-1, amplitudes, 2); }},
        {"an envelope duration that is infinite", [&] { return envelope(kInf, amplitudes, 2); }},
        {"an envelope amplitude above 1", [&] { return envelope(0.5f, amplitudes, 3); }},
        {"an envelope amplitude that is NaN", [&] { return envelope(0.5f, nanAmplitudes, 2); }},
        {"a waveform sample that is infinite", [&] { return pcm(samples, 3, 2000); }},
        {"a sample rate of 0", [&] { return pcm(sound, 2, 0); }},
        {"a sample rate that is NaN", [&] { return pcm(sound, 2, kNaN); }},
        {"a sample rate that is infinite", [&] { return pcm(sound, 2, kInf); }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    // Must come before the sound calls below, which may start a vibration of their own.
    EXPECT_TRUE(Sim::Read<Sim::Haptics>().playing.empty());
    // The bounds themselves are sound.
    EXPECT_EQ(zdx_SetControllerVibration2(kBoth, 0, 1), zdxResult_Success);
    // A duration of 0 is the lower bound and is accepted, while -1 in the rows is not.
    EXPECT_EQ(envelope(0, amplitudes, 2), zdxResult_Success);
}

TEST_F(BadFeatureValues, OfTheVirtualKeyboardAreRefused) {
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    constexpr zdxPosef kSound{{0, 0, 0, 1}, {0, 0, -0.5f}};
    // The length is the root of 0.25 + 0.25, about 0.707, far outside the tolerance of 1 %.
    constexpr zdxPosef kUnnormalized{{0, 0.5f, 0, 0.5f}, {0, 0, -0.5f}};
    constexpr zdxPosef kFarAway{{0, 0, 0, 1}, {kInf, 0, 0}};
    uint64_t space = 0;
    // The input pose and the root pose are separate arguments. The rows spoil them in turn, so a
    // check of only one of them is found out.
    const auto input = [](zdxPosef inputPose, zdxPosef root) {
        const zdxVirtualKeyboardInputInfo info{0, inputPose, 1};
        return zdx_SendVirtualKeyboardInput(&info, &root);
    };
    const auto place = [](zdxPosef pose, float scale) {
        const zdxVirtualKeyboardLocationInfo info{0, pose, scale};
        return zdx_SuggestVirtualKeyboardLocation(&info);
    };
    const BadValue rows[] = {
        {"an input pose that is not unit", [&] { return input(kUnnormalized, kSound); }},
        {"an input pose far away", [&] { return input(kFarAway, kSound); }},
        {"a root pose that is not unit", [&] { return input(kSound, kUnnormalized); }},
        {"a keyboard space at no place",
         [&] {
             const zdxVirtualKeyboardSpaceCreateInfo info{0, kFarAway};
             return zdx_CreateVirtualKeyboardSpace(&info, &space);
         }},
        {"a location pose that is not unit", [&] { return place(kUnnormalized, 1); }},
        {"a scale of 0", [&] { return place(kSound, 0); }},
        {"a scale that is NaN", [&] { return place(kSound, kNaN); }},
        {"a scale that is infinite", [&] { return place(kSound, kInf); }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    // A refused creation must not write a handle.
    EXPECT_EQ(space, 0u);
}

// OpenXR forbids ids that the runtime never gave: each is refused, and the runtime is not called.
TEST_F(BadFeatureValues, IdsThatTheRuntimeNeverGaveAreRefused) {
    // Without a keyboard, a refusal in the rows for textures, models and sounds would say nothing
    // about their ids.
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    // Wraps a call in one that also checks that the named runtime function was not reached. The
    // count is read when the row runs, not when the table is built, so calls made by earlier rows
    // do not disturb it.
    const auto uncalled = [](const char* function, std::function<zdxResult()> call) {
        // Captured by value because this lambda outlives uncalled: references to its parameters
        // would dangle by the time the row runs.
        return [=] {
            const uint64_t calls = Sim::CallCount(function);
            const zdxResult result = call();
            EXPECT_EQ(Sim::CallCount(function), calls) << function;
            return result;
        };
    };
    const auto track = [&](uint64_t id) {
        return uncalled("xrCreateKeyboardSpaceZQ", [=] { return zdx_StartKeyboardTracking(id); });
    };
    uint32_t count = 0;
    const auto retrieve = [&](uint64_t request) {
        // The request is a parameter, gone once retrieve returns, so it is copied; count belongs
        // to the test and may be held by reference.
        return uncalled("xrRetrieveSpaceQueryResultsZQ",
                        [&, request] { return zdx_RetrieveSpaceQueryResults(&request, 0, &count, nullptr); });
    };
    // A query whose results are taken in full.
    uint64_t taken = 0;
    const zdxSpaceQueryInfo query{.MaxQuerySpaces = 10, .Timeout = 1};
    ASSERT_EQ(zdx_QuerySpaces(&query, &taken), zdxResult_Success);
    // The results of a query are there only after a frame.
    RunFrame();
    std::vector<zdxSpaceQueryResult> results(10);
    // The capacity of 10 equals the query's own limit, so the results fit and are taken in one
    // call. After that the request id is used up, and the row with it expects a refusal.
    ASSERT_EQ(zdx_RetrieveSpaceQueryResults(&taken, 10, &count, results.data()), zdxResult_Success);
    zdxVirtualKeyboardTextureData texture{};
    zdxVirtualKeyboardSound sound{.SoundType = 77};

    // track and retrieve run while this table is built and only wrap the call. They copy their
    // argument at that moment, so taken must already hold its id.
    const BadValue rows[] = {
        {"a keyboard id that no description gave", track(0x1234)},
        {"a keyboard id of ~0", track(~uint64_t{0})},
        {"keyboard query flags that name neither local nor remote keyboards",
         uncalled("xrQuerySystemTrackedKeyboardZQ",
                  [] {
                      // The description is a real output, so the flags are what is refused.
                      zdxKeyboardDescription description{};
                      return zdx_GetSystemKeyboardDescription(0x1, &description);
                  })},
        {"a request id that no query made", retrieve(kMadeUp)},
        {"a request id whose results were taken in full", retrieve(taken)},
        {"a texture id that the keyboard never named",
         uncalled("xrGetVirtualKeyboardTextureDataCORVANE",
                  [&] { return zdx_GetVirtualKeyboardTextureData(kMadeUp, &texture); })},
        {"a model key of no model",
         uncalled("xrSetVirtualKeyboardModelVisibilityCORVANE",
                  [&] {
                      const zdxVirtualKeyboardModelVisibility visibility{kMadeUp, zdxBool_True};
                      return zdx_SetVirtualKeyboardModelVisibility(&visibility);
                  })},
        {"a sound type that the runtime does not define",
         uncalled("xrGetVirtualKeyboardSoundCORVANE", [&] { return zdx_GetVirtualKeyboardSound(&sound); })},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
}

TEST_F(BadFeatureValues, OfCamerasDoNotPoisonTheirPoses) {
    ASSERT_EQ(zdx_InitializeMixedReality(), zdxResult_Success);
    const zdxCameraIntrinsics intrinsics{.Valid = zdxBool_True, .Fov = {1, 1, 1, 1}};
    const zdxCameraExtrinsics extrinsics{.Valid = zdxBool_True, .RelativePose = {{0, 0, 0, 1}, {0, 1, 2}}};
    // The camera that the override rows address by index 0. The two refused cameras carry other
    // names, "a" and "b", to tell them from this one.
    ASSERT_EQ(zdx_SetDefaultExternalCamera("desk", &intrinsics, &extrinsics), zdxResult_Success);
    zdxCameraIntrinsics nanFov = intrinsics;
    nanFov.Fov.LeftTan = kNaN;
    zdxCameraExtrinsics zeroTurn = extrinsics;
    // Scaling this to unit length would divide 0 by 0 and give NaN, so it has to be refused before
    // that step.
    zeroTurn.RelativePose.Orientation = {0, 0, 0, 0};
    const zdxFovf infiniteFov{kInf, 1, 1, 1};
    const zdxPosef nanPose{{0, 0, 0, 1}, {kNaN, 0, 0}};
    const BadValue rows[] = {
        {"a default camera's field of view", [&] { return zdx_SetDefaultExternalCamera("a", &nanFov, &extrinsics); }},
        {"a default camera's pose", [&] { return zdx_SetDefaultExternalCamera("b", &intrinsics, &zeroTurn); }},
        {"an overriding field of view", [&] { return zdx_OverrideExternalCameraFov(0, zdxBool_True, &infiniteFov); }},
        {"an overriding pose", [&] { return zdx_OverrideExternalCameraStaticPose(0, zdxBool_True, &nanPose); }},
        {"a default camera's orientation 0.5 % too long, which is taken as of unit length",
         [&] {
             // A length of 1.005 lies within the tolerance, so it is accepted. The pose is read
             // back inside the row, before a later row can replace it.
             zdxCameraExtrinsics long_ = extrinsics;
             long_.RelativePose.Orientation = {0, 0, 0, 1.005f};
             const zdxResult result = zdx_SetDefaultExternalCamera("desk", &intrinsics, &long_);
             zdxPosef pose{};
             EXPECT_EQ(zdx_GetExternalCameraPose(0, &pose), zdxResult_Success);
             EXPECT_NEAR(Support::Length(pose.Orientation), 1, 1e-6);
             return result;
         },
         zdxResult_Success},
        {"an overriding orientation 0.5 % too long, which is read back at unit length",
         [&] {
             const zdxPosef long_{{0, 0, 0, 1.005f}, {0, 1, 2}};
             const zdxResult result = zdx_OverrideExternalCameraStaticPose(0, zdxBool_True, &long_);
             zdxPosef pose{};
             EXPECT_EQ(zdx_GetExternalCameraPose(0, &pose), zdxResult_Success);
             EXPECT_NEAR(Support::Length(pose.Orientation), 1, 1e-6);
             // Ends the override, so that later reads give the camera's own pose again. No pose is
             // needed to switch it off, so null is accepted here.
             EXPECT_EQ(zdx_OverrideExternalCameraStaticPose(0, zdxBool_False, nullptr), zdxResult_Success);
             return result;
         },
         zdxResult_Success},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    zdxPosef pose{};
    zdxCameraIntrinsics kept{};
    char name[zdxCamera_NameSize]{};
    EXPECT_EQ(zdx_GetExternalCameraPose(0, &pose), zdxResult_Success);
    EXPECT_TRUE(std::isfinite(pose.Position.x) && std::isfinite(pose.Orientation.w));
    EXPECT_EQ(zdx_GetExternalCameraIntrinsics(0, &kept), zdxResult_Success);
    EXPECT_EQ(kept.Fov.LeftTan, 1.0f);
    EXPECT_EQ(zdx_GetExternalCameraName(0, name), zdxResult_Success);
    EXPECT_STREQ(name, "desk");
    zdx_ShutdownMixedReality();
}

}  // namespace
