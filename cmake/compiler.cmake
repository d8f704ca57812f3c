# Language level, warnings, sanitizers and output folders of everything that this project compiles.

set(ZDX_SANITIZERS "" CACHE STRING "The value of -fsanitize=, or empty for none")

set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")

# OpenXR and Vulkan structures are written as {TYPE} with the other fields zeroed, hence the one exception.
add_compile_options(-Wall -Wextra -Wformat-security -Werror -Wno-missing-field-initializers)

# Error logs name their source file from the project's root. ccache hands the compiler relative paths.
file(RELATIVE_PATH source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}/src")
string(REGEX REPLACE "src$" "" source_from_build "${source_from_build}")
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=" "-fmacro-prefix-map=${source_from_build}=")

find_program(ZDX_CCACHE ccache)
if(ZDX_CCACHE)
    # With no absolute path in the objects, all checkouts on a machine share their results.
    set(CMAKE_C_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "${ZDX_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
    add_compile_options("-fdebug-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()

if(ZDX_SANITIZERS)
    add_compile_options(-fsanitize=${ZDX_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${ZDX_SANITIZERS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC's flow analysis is misled by the instrumentation; the plain builds keep these warnings.
        add_compile_options(-Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
    endif()
endif()

if(WIN32)
    add_compile_definitions(ZDX_DIRECT3D=1 NOMINMAX WIN32_LEAN_AND_MEAN)
    # No binary may need MinGW's runtime DLLs beside it.
    add_link_options(-static)
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    set(CMAKE_SHARED_MODULE_PREFIX "")
endif()
