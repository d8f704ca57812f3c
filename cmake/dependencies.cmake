# Finds the third-party libraries. On Linux they are Debian's packages; what Debian lacks, ./dev prepares.

set(ZDX_THIRD_PARTY "${PROJECT_SOURCE_DIR}/build/third_party" CACHE PATH "Where ./dev puts third-party code")

if(WIN32)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${ZDX_THIRD_PARTY}/windows")
    list(PREPEND CMAKE_PREFIX_PATH "${ZDX_THIRD_PARTY}/windows")
    # The static OpenXR loader reads its manifests with JsonCpp.
    find_package(jsoncpp CONFIG REQUIRED)
endif()

find_package(Threads REQUIRED)
find_package(OpenXR CONFIG REQUIRED)
find_package(Vulkan REQUIRED)

find_package(Ktx CONFIG QUIET)
if(NOT Ktx_FOUND)
    add_subdirectory(cmake/libktx)
endif()
