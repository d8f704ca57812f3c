#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#define FIND(function) LoadedLibrary::Find<decltype(function)>(#function)

// Loads the library for the test, and makes sure that unloading really removes it from the process.
class LoadedLibrary : public testing::Test {
public:
    template <class Function>
    static Function* Find(const char* name) {
        return reinterpret_cast<Function*>(Symbol(name));
    }

protected:
    void SetUp() override {
        ASSERT_FALSE(IsLoaded());
        m_library = Open();
        ASSERT_NE(m_library, nullptr);
    }

    void TearDown() override { Unload(); }

    static void Unload() {
        if (m_library != nullptr) {
            Close();
            m_library = nullptr;
            EXPECT_FALSE(IsLoaded());
        }
    }

private:
#ifdef _WIN32
    static HMODULE Open() {
        return LoadLibraryW(L"Zendrix.dll");
    }
    static bool IsLoaded() {
        return GetModuleHandleW(L"Zendrix.dll") != nullptr;
    }
    static void* Symbol(const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(m_library, name));
    }
    static void Close() {
        FreeLibrary(m_library);
    }
#else
    static void* Open() {
        // The loader has a leak of its own, which LeakSanitizer can only recognise while the loader is mapped.
        dlopen("libopenxr_loader.so.1", RTLD_NOW);
        return dlopen(ZDX_LIBRARY_PATH, RTLD_NOW);
    }
    static bool IsLoaded() {
        return dlopen(ZDX_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD) != nullptr;
    }
    static void* Symbol(const char* name) {
        return dlsym(m_library, name);
    }
    static void Close() {
        dlclose(m_library);
    }
#endif

    static inline decltype(Open()) m_library = nullptr;
};
