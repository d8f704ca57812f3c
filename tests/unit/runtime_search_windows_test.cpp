/*
 * Tests where the client looks for the runtime library on Windows and how the platform layer loads
 * it. Locations come from the environment and the registry, RuntimeCandidates turns them into an
 * ordered list of paths, and LoadModule tries one. The tests change the environment, current
 * directory and registry of the real process, so most of the order and cleanup inside them
 * matters.
 */
#include "telemetry/runtime_search.h"

#include <gmock/gmock.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "sim/pc_runtime/journal.h"

namespace {

using namespace Yot;
using namespace Yot::Telemetry;

TEST(RuntimeSearch, ChoosesItsCandidates) {
    const std::wstring bare = L"LibYotRT64_1.dll";
    const std::wstring installed = L"C:\\VR\\Support\\velmora-runtime\\" + bare;
    // Chosen so that the whole path has 259 characters: 3 for the drive, 239 of x, a backslash and
    // 16 for the file name. One more x makes 260, and that candidate is dropped.
    const std::wstring longest = L"D:\\" + std::wstring(259 - 4 - bare.size(), L'x');
    // The environment's folder comes before the installed one. The bare name appears only where no
    // installed folder is given; a relative one is dropped without falling back to it.
    const struct {
        const char* what;
        RuntimeLocations locations;
        std::vector<std::wstring> candidates;
    } cases[] = {
        {"nothing set", {false, L"", L""}, {bare}},
        {"both set", {false, L"D:\\dev", L"C:\\VR"}, {L"D:\\dev\\" + bare, installed}},
        {"closing backslashes", {false, L"D:\\dev\\", L"C:\\VR\\"}, {L"D:\\dev\\" + bare, installed}},
        {"elevated", {true, L"D:\\dev", L"C:\\VR"}, {installed}},
        {"on a share", {false, L"\\\\pc\\dev", L""}, {L"\\\\pc\\dev\\" + bare, bare}},
        {"relative", {false, L".", L"VR"}, {}},
        {"relative to a drive", {false, L"D:", L"\\VR"}, {}},
        {"259 characters", {false, longest, L""}, {longest + L"\\" + bare, bare}},
        {"260 characters", {false, longest + L"x", L""}, {bare}},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(RuntimeCandidates(expected.locations, 1), expected.candidates) << expected.what;
    }
}

TEST(RuntimeSearch, ReadsTheEnvironment) {
    EXPECT_EQ(ReadRuntimeLocations().environmentDirectory, L"");
    // The accented letter would suffer if the value were read through a narrow code page.
    SetEnvironmentVariableW(L"LIBYOT_DLL_DIR", L"D:\\d\u00e9v");
    EXPECT_EQ(ReadRuntimeLocations().environmentDirectory, L"D:\\d\u00e9v");
    // Removes the variable, so that later tests in this process don't find it.
    SetEnvironmentVariableW(L"LIBYOT_DLL_DIR", nullptr);
}

TEST(RuntimeSearch, FindsNoBareNameInTheCurrentDirectoryOrAlongThePath) {
    const std::vector<std::wstring> installed = RuntimeCandidates(ReadRuntimeLocations(), 1);
    // Needs an installed runtime and no variable set; the single candidate then leads to a real
    // file.
    ASSERT_EQ(installed.size(), 1u);
    const std::filesystem::path file = installed[0];
    // The current directory and PATH both point at the library's folder, so either kind of search
    // would find the bare name.
    ASSERT_TRUE(SetCurrentDirectoryW(file.parent_path().c_str()));
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", file.parent_path().c_str()));

    EXPECT_EQ(Platform::LoadModule(file.filename()), nullptr);
    EXPECT_THAT(Sim::ReadPcJournal().calls, testing::IsEmpty());
    // The same file loads by its full path, so the refusal above was due to the name and not to
    // the file.
    EXPECT_NE(Platform::LoadModule(file), nullptr);
    EXPECT_NE(Platform::LoadModule(L"Zendrix.dll"), nullptr);  // beside this program
}

TEST(RuntimeSearch, TakesOnlyTextThatFitsFromTheRegistry) {
    // No other test reads this key.
    constexpr const wchar_t* kKey = L"Software\\Zendrix registry test";
    HKEY key = nullptr;
    // Uses the 32-bit view of the registry. Volatile keeps the key in memory, so it wouldn't
    // outlast a restart even if the test broke off.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Stores the given number of bytes, at two per character, and reads with room for 8. Eight
    // bytes are "abcd" without a terminator; ten are too many and give an empty text.
    const auto storeAndRead = [&](DWORD type, DWORD bytes) {
        RegSetValueExW(key, L"Value", 0, type, reinterpret_cast<const BYTE*>(L"abcdefgh"), bytes);
        return Platform::MachineRegistryText(kKey, L"Value", 8);
    };
    EXPECT_EQ(storeAndRead(REG_SZ, 8), L"abcd");  // fills the room and has no terminator
    EXPECT_EQ(storeAndRead(REG_SZ, 10), L"");
    // Four bytes would fit, so it is the type that rules this value out.
    EXPECT_EQ(storeAndRead(REG_DWORD, 4), L"");
    EXPECT_EQ(Platform::MachineRegistryText(kKey, L"Missing", 8), L"");
    RegDeleteKeyW(key, L"");
    RegCloseKey(key);
}

// Windows marks a token as elevated by a flag of its own, apart from the integrity level that the library reads.
bool TokenIsElevated() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    EXPECT_TRUE(GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size));
    CloseHandle(token);
    return elevation.TokenIsElevated != 0;
}

// An elevated process must not let its environment choose the code that it loads, since someone with fewer rights
// may have set that environment. The tests run elevated under Wine, and as whoever starts them on Windows.
TEST(RuntimeSearch, DistrustsTheEnvironmentExactlyWhenTheProcessIsElevated) {
    const bool elevated = TokenIsElevated();
    EXPECT_EQ(Platform::IsElevated(), elevated);
    ASSERT_TRUE(SetEnvironmentVariableW(L"LIBYOT_DLL_DIR", L"D:\\dev"));
    const std::vector<std::wstring> candidates = RuntimeCandidates(ReadRuntimeLocations(), 1);
    // Taken back as soon as the candidates are read, since they no longer depend on it.
    SetEnvironmentVariableW(L"LIBYOT_DLL_DIR", nullptr);
    // Counts this one path instead of comparing the whole list, because the other candidates
    // depend on what the machine has installed.
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), L"D:\\dev\\LibYotRT64_1.dll"), elevated ? 0 : 1);
}

}  // namespace
