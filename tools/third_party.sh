# Third-party code that Debian 12 has no binary package of: libktx, and every library for Windows. It is fetched as
# Debian source packages and kept in the cache; the build sees it through two links:
#
#   build/third_party/sources   the unpacked sources
#   build/third_party/windows   the libraries cross-built for Windows

third_party=$root/build/third_party

# cached NAME RECIPE FUNCTION...
#
# Links $third_party/NAME to a folder in the cache that `RECIPE FOLDER SCRATCH_FOLDER` has filled. The folder is named
# for the text of the recipe and of the functions that it calls, so changing one of them makes a new folder.
cached() {
    local folder
    folder=$cache/$1-$(declare -f "${@:2}" | sha256sum | cut -c 1-12)
    mkdir -p "$cache" "$third_party"
    (
        flock --nonblock 9 || { say "Waiting for another ./dev to prepare $folder" && flock 9; }
        if [[ ! -f $folder/.complete ]]; then
            rm -rf "$folder" "$folder.scratch"
            mkdir "$folder" "$folder.scratch"
            "$2" "$folder" "$folder.scratch"
            rm -rf "$folder.scratch"
            touch "$folder/.complete"
        fi
    ) 9>"$folder.lock"
    ln --symbolic --force --no-dereference "$folder" "$third_party/$1"
}

# The Debian mirror that this machine is set up to use.
debian_mirror() {
    apt-get indextargets --no-release-info --format '$(RELEASE) $(COMPONENT) $(REPO_URI)' |
        awk '$1 ~ /^(bookworm|oldstable|stable)$/ && $2 == "main" && !found++ { print $3 }'
}

# Downloads source packages into the current folder, with package lists of its own: the system's stay as they are.
download_source_packages() {
    local mirror suite
    mirror=$(debian_mirror)
    [[ $mirror ]] || fail "apt's sources name no mirror of Debian 12."
    mkdir -p lists/partial archives/partial
    for suite in bookworm forky; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main"
    done >sources.list
    local apt=(apt-get -o "Dir::Etc::SourceList=$PWD/sources.list" -o Dir::Etc::SourceParts=-
        -o "Dir::State::Lists=$PWD/lists" -o "Dir::Cache=$PWD" -o Acquire::Retries=3)
    quietly "Reading Debian's lists of source packages" "${apt[@]}" update --error-on=any
    quietly "Downloading $*" "${apt[@]}" source --download-only --only-source "$@"
}

fetch_sources() {
    cd "$2"
    download_source_packages openxr-sdk-source/bookworm libjsoncpp/bookworm libzstd/bookworm godot/forky
    local package
    for package in openxr-sdk-source libjsoncpp libzstd; do
        quietly "Unpacking $package" dpkg-source --no-copy --extract "$package"_*.dsc "$1/$package"
    done
    # libktx has no package of its own; this one carries it and its Basis transcoder.
    quietly "Unpacking libktx" tar --extract --touch --no-same-owner --file godot_*.orig.tar.* --directory "$1" \
        --strip-components 2 --wildcards '*/thirdparty/libktx' '*/thirdparty/basis_universal/'{transcoder,LICENSE}
}

# cross_build NAME SOURCE_FOLDER TARGETS CMAKE_ARG...: builds in ./NAME against what is in $prefix.
cross_build() {
    local targets
    read -ra targets <<<"$3"
    quietly "Configuring $1 for Windows" cmake -S "$2" -B "$1" -G Ninja --toolchain "$root/cmake/mingw_toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_{C,CXX}_FLAGS_RELEASE="-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "${@:4}"
    quietly "Building $1 for Windows" ninja -C "$1" -j "$jobs" "${targets[@]}"
}

# Vulkan's headers are the same on every platform, and its import library is no more than a list of their functions.
provide_vulkan() {
    mkdir -p "$prefix/include" "$prefix/lib"
    cp --recursive /usr/include/vulkan /usr/include/vk_video "$prefix/include"
    sed -n -e '1i EXPORTS' -e 's/^VKAPI_ATTR .* VKAPI_CALL \(vk[A-Za-z0-9]*\)($/\1/p' /usr/include/vulkan/vulkan_core.h >vulkan.def
    x86_64-w64-mingw32-dlltool --input-def vulkan.def --dllname vulkan-1.dll --output-lib "$prefix/lib/libvulkan-1.a"
}

# The static loader, and Khronos' core validation layer for the tests.
build_openxr() {
    # The code generator needs Debian's own Python, which has Jinja. Direct3D 12 is on by default only with MSVC;
    # it changes the layout of the dispatch table, which C and C++ files share.
    cross_build openxr "$third_party/sources/openxr-sdk-source" "openxr_loader XrApiLayer_core_validation" \
        -DPYTHON_EXECUTABLE=/usr/bin/python3 -DDYNAMIC_LOADER=OFF -DBUILD_WITH_SYSTEM_JSONCPP=ON -DBUILD_TESTS=OFF \
        -DCMAKE_{C,CXX}_FLAGS=-DXR_USE_GRAPHICS_API_D3D12 -DCMAKE_SHARED_LINKER_FLAGS="-static -s"
    local component
    for component in Headers Loader CMakeConfigs; do
        cmake --install openxr --component "$component" >/dev/null
    done
    install -D --target-directory "$prefix/api_layers" openxr/src/api_layers/*XrApiLayer_core_validation.{dll,json}
}

build_windows_libraries() {
    local prefix=$1
    cd "$2"
    provide_vulkan
    cross_build googletest /usr/src/googletest install
    cross_build zstd "$third_party/sources/libzstd/build/cmake" install -DZSTD_BUILD_SHARED=OFF \
        -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_LEGACY_SUPPORT=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
    cross_build jsoncpp "$third_party/sources/libjsoncpp" install -DJSONCPP_WITH_TESTS=OFF -DBUILD_OBJECT_LIBS=OFF
    build_openxr
}

# prepare_third_party PRESET
prepare_third_party() {
    cached sources fetch_sources download_source_packages
    if [[ $1 == windows ]]; then
        cached windows build_windows_libraries cross_build provide_vulkan build_openxr
    fi
}
