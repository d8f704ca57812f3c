# The Debian 12 packages that building and testing need.

packages=(
    # Building
    g++ g++-mingw-w64-x86-64-posix cmake ninja-build ccache
    # Fetching and preparing third-party sources
    debian-archive-keyring dpkg-dev xz-utils python3 python3-jinja2
    # Libraries
    libopenxr-dev libvulkan-dev libzstd-dev libstb-dev zlib1g-dev libz-mingw-w64-dev googletest libgtest-dev libgmock-dev
    libbenchmark-dev
    # Running: Wine, a virtual screen, software OpenGL and Vulkan, Khronos' validation layer
    wine wine64 libvkd3d1 xvfb xauth libgl1 libgl1-mesa-dri mesa-vulkan-drivers openxr-layer-corevalidation
    # Linting and fuzzing
    clang clang-format clang-tidy libclang-rt-dev llvm
)

as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        sudo "$@"
    fi
}

install_packages() {
    command -v apt-get >/dev/null || fail "This script sets up Debian 12; it found no apt-get."
    local installed package missing=()
    installed=$(dpkg-query --show --showformat '${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
    for package in "${packages[@]}"; do
        [[ $'\n'$installed == *$'\n'"$package installed"* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    say "Installing ${missing[*]}"
    ((EUID == 0)) || command -v sudo >/dev/null || fail "That takes root or sudo."
    # An unrelated source that cannot be reached is no reason to stop; the installation will tell.
    as_root apt-get update -qq || true
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install --yes --quiet --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}" || fail "Installing the packages failed."
}
