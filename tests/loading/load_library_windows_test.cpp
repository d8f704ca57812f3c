// Engines do not link the DLL: they load it while running and look its functions up by name.

#include <gmock/gmock.h>
#include <windows.h>
#include <zendrix/zendrix.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t* kLibraryName = L"Zendrix.dll";

std::vector<std::pair<zdxLogLevel, std::string>> g_log;

// The text comes with a length and is copied by that length, so nothing here relies on a
// terminating null.
void CollectLog(zdxLogLevel level, const char* text, size_t length) {
    g_log.emplace_back(level, std::string(text, length));
}

class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override {
        // If the DLL were already mapped, LoadLibraryW would only raise its reference count, and
        // the FreeLibrary in TearDown would not unload it.
        ASSERT_EQ(GetModuleHandleW(kLibraryName), nullptr);
        m_library = LoadLibraryW(kLibraryName);
        ASSERT_NE(m_library, nullptr) << "error " << GetLastError();
    }

    void TearDown() override {
        EXPECT_TRUE(FreeLibrary(m_library));
        // FreeLibrary also succeeds when it merely lowers the count, so a second look by name
        // shows that the module has really gone.
        EXPECT_EQ(GetModuleHandleW(kLibraryName), nullptr);
    }

    template <class Function>
    Function* Find(const char* name) {
        // GetProcAddress gives null for a name that is not exported, and the casts keep it null,
        // so each test checks the pointer before calling it.
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(m_library, name)));
    }

private:
    HMODULE m_library = nullptr;
};

TEST_F(LoadedLibrary, SendsItsLogToTheCallback) {
    const auto setLogCallback = Find<decltype(zdx_SetLogCallback2)>("zdx_SetLogCallback2");
    const auto preInitialize = Find<decltype(zdx_PreInitialize5)>("zdx_PreInitialize5");
    ASSERT_TRUE(setLogCallback && preInitialize);

    EXPECT_EQ(setLogCallback(CollectLog), zdxResult_Success);
    EXPECT_EQ(preInitialize(nullptr, zdxApiType_D3D11, 0), zdxResult_Success);
    EXPECT_THAT(g_log, testing::Contains(testing::Pair(zdxLogLevel_Info, "Zendrix 1.83.0 ... preinitialized")));
}

TEST_F(LoadedLibrary, HasSetFunctionPointerUnderMicrosoftsDecoratedName) {
    // Microsoft's decorated name encodes the return and parameter types, so a change of the
    // signature changes the name to look up.
    const auto setFunctionPointer =
        Find<decltype(zdx_SetFunctionPointer)>("?zdx_SetFunctionPointer@@YA?AW4zdxResult@@W4zdxFunctionType@@PEAX@Z");
    ASSERT_NE(setFunctionPointer, nullptr);
    EXPECT_EQ(setFunctionPointer({}, nullptr), zdxResult_Unsupported);
}

}  // namespace
