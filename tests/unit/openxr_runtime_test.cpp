/*
 * Tests the OpenXR call table, the choice of extensions and the parsing of Vulkan extension names
 * without a real runtime. A small resolver stands in for the runtime, so binding, calls and error
 * logs can be followed through g_xr. The other tests feed lists of extensions in and read the
 * chosen names back. The tables are globals, so what one step stores is what the next one reads.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "support/log_capture.h"
#include "util/base/text.h"
#include "util/compositor/vulkan_extensions.h"
#include "util/compositoropenxr/runtime/calls.h"

using namespace Yot::Util;
using namespace testing;

namespace {

XrResult XRAPI_CALL AlwaysLost(XrSession) {
    return XR_ERROR_SESSION_LOST;
}

// Succeeds for one name only. Whoever binds must go by the result and not by the pointer, or
// xrDestroySession below would answer XR_ERROR_SESSION_LOST.
XrResult XRAPI_CALL OnlyEndSession(XrInstance, const char* name, PFN_xrVoidFunction* function) {
    *function = reinterpret_cast<PFN_xrVoidFunction>(&AlwaysLost);  // a careless runtime writes this even on failure
    return std::strcmp(name, "xrEndSession") == 0 ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

TEST(Dispatch, CallsOnlyWhatIsBoundAndLogsFailuresInThreeForms) {
    const Support::LogCapture log;
    // Any value but null will do, since AlwaysLost ignores its handle.
    auto* const session = bit_cast<XrSession>(uint64_t{1});
    // The resolver has to be in place before the core entries are bound, since binding asks it for
    // each function. The warnings of both steps are counted together below.
    SetOpenXRResolver(g_xr, OnlyEndSession);
    BindOpenXRCoreEntries(g_xr, XR_NULL_HANDLE);
    EXPECT_EQ(log.Count("Warning: unable to bind OpenXR entry"), 3 + 56);
    EXPECT_EQ(g_xr.xrDestroySession(session), XR_ERROR_FUNCTION_UNSUPPORTED);
    // A null handle is turned down before the bound function is reached, which would have answered
    // XR_ERROR_SESSION_LOST.
    EXPECT_EQ(g_xr.xrEndSession(XR_NULL_HANDLE), XR_ERROR_HANDLE_INVALID);

    EXPECT_EQ(CHECK_XR(xrEndSession(session)), XR_ERROR_SESSION_LOST);
    CHECK_XR_ERROR(xrEndSession(session));
    // One call site passed three times: the result must come back on every pass, including those
    // that log nothing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CHECK_XR_ONCE(xrEndSession(session)), XR_ERROR_SESSION_LOST);
    }
    // Stops at the colon after the file name, so the expectation holds when the calls move to
    // another line.
    const auto failure = StartsWith(
        "[XRCMD][failure] [XR_ERROR_SESSION_LOST]: xrEndSession(session), tests/unit/openxr_runtime_test.cpp:");
    // Five failed calls leave five error lines in this order; the second and third pass of the
    // loop add none.
    EXPECT_THAT(log.Errors(),
                ElementsAre(failure, failure,
                            StartsWith("OpenXR error: XR_ERROR_SESSION_LOST, cmd xrEndSession(session) (tests/unit/"),
                            failure, StartsWith("[XRCMD][message] note - this error will only be logged once.")));

    // Unbinding must put a refusing entry back in place of AlwaysLost, so that a late call gets an
    // error and not a stale pointer.
    UnbindOpenXRCoreEntries(g_xr);
    EXPECT_EQ(g_xr.xrEndSession(session), XR_ERROR_FUNCTION_UNSUPPORTED);
}

TEST(Dispatch, NamesTheResultsItKnows) {
    const std::pair<int32_t, const char*> cases[] = {{9, "XR_FRAME_DISCARDED"},
                                                     {-51, "XR_ERROR_RUNTIME_UNAVAILABLE"},
                                                     {1000119020, "XR_RENDER_MODEL_UNAVAILABLE_ZQ"},
                                                     {-15, "Unknown XrResult"},
                                                     {-1000169001, "Unknown XrResult"}};
    for (const auto& [value, name] : cases) {
        EXPECT_STREQ(ToXrResultString(static_cast<XrResult>(value)), name);
    }
}

TEST(Extensions, EnablesWhatIsOfferedInAFixedOrderButMeshesOnlyWithPassthrough) {
    const Support::LogCapture log;
    // Offered in another order than the one expected below, which shows that the library's own
    // order decides.
    UpdateExtensionAvailability({{"XR_ZQ_scene", 1}, {"XR_ZQ_triangle_mesh", 1}, {"XR_ZQ_passthrough", 3}});
    EXPECT_THAT(BuildEnabledExtensionList(),
                ElementsAre(StrEq("XR_ZQ_passthrough"), StrEq("XR_ZQ_triangle_mesh"), StrEq("XR_ZQ_scene")));
    // 48 extensions are looked for and three are offered, which leaves 45 lines.
    EXPECT_EQ(log.Count("Unavailable OpenXR extension"), 48 - 3);
    std::vector<std::string> missing;
    for (const Support::LogLine& line : log.Lines()) {
        if (line.text.starts_with("Unavailable OpenXR extension: ")) {
            missing.push_back(line.text.substr(std::strlen("Unavailable OpenXR extension: ")));
        }
    }
    // The runtime's list is searched in a fixed order, Vulkan first.
    EXPECT_THAT(missing, IsSupersetOf({"XR_ZQ_render_model", "XR_ZQ_keyboard_tracking"}));
    EXPECT_THAT(std::vector(missing.begin(), missing.begin() + 3),
                ElementsAre("XR_KHR_vulkan_enable", "XR_KHR_D3D11_enable", "XR_KHR_D3D12_enable"));
    EXPECT_LT(std::ranges::find(missing, "XR_ZQ_render_model"), std::ranges::find(missing, "XR_ZQ_keyboard_tracking"));

    // A new list replaces the old one whole, so passthrough falls back to version 0. The mesh
    // extension is then dropped for want of passthrough, and the scene's name fails to match
    // because case counts.
    UpdateExtensionAvailability({{"XR_ZQ_triangle_mesh", 1}, {"XR_zq_scene", 1}});
    EXPECT_THAT(BuildEnabledExtensionList(), IsEmpty());
    EXPECT_EQ(SpecVersion(Extension::ZQ_passthrough), 0u);
}

TEST(VulkanExtensions, SplitsAtSpacesIntoAtMost32NamesNoneOfThemEmpty) {
    // Puts the text into the global buffer, parses it and reads the names back. The array has room
    // for 40, more than the limit of 32, so a name too many would show.
    const auto parse = [](const std::string& text, zdxResult expected) {
        CopyText(g_vkDeviceExtensions.data, text);
        EXPECT_EQ(ParseDeviceExtensionsVk(), expected);
        const char* names[40];
        uint32_t count = 40;
        EXPECT_EQ(GetDeviceExtensionsVk(names, &count), zdxResult_Success);
        return std::vector<std::string>(names, names + count);
    };
    EXPECT_THAT(parse("", zdxResult_Success), IsEmpty());
    EXPECT_THAT(parse(" a  bc ", zdxResult_Success), ElementsAre("a", "bc"));
    std::string full;
    for (int i = 0; i < 32; ++i) {
        full += "x ";
    }
    EXPECT_THAT(parse(full, zdxResult_Success), SizeIs(32));
    // The 33rd name makes the parse fail, yet the first 32 stay available.
    EXPECT_THAT(parse(full + "y", zdxResult_Failure), SizeIs(32));

    // Builds on the 32 names left by the last parse: with room for one, the call fails and count
    // reports how many are needed.
    const char* name = nullptr;
    uint32_t count = 1;
    EXPECT_EQ(GetDeviceExtensionsVk(&name, &count), zdxResult_BufferTooSmall);
    EXPECT_EQ(count, 32u);
}

}  // namespace
