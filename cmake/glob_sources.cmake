# zendrix_glob_sources(<variable> <folder>...)
#
# Collects the C++ files below the folders, without those of the other platform: *_windows.cpp, *_windows_test.cpp and
# the Direct3D back ends are for Windows; *_posix.cpp and *_posix_test.cpp are for Linux.
function(zendrix_glob_sources variable)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix(_test)?\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_windows(_test)?\\.cpp$|/compositoropenxr_d3d[^/]*/")
    endif()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
