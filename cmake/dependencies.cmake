# Finds the third-party libraries. On Linux they are Debian's packages; for Windows, ./dev cross-builds them into
# its cache folder.

find_package(Threads REQUIRED)
find_package(OpenXR CONFIG REQUIRED)
find_package(Vulkan REQUIRED)
