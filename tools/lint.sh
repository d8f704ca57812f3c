# ./dev lint: clang-format on all C and C++ files, and clang-tidy on the library and the simulated headset.

# compiled_files PRESET: the sources in src/ and sim/ that this build compiles, sorted.
compiled_files() {
    sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$root/build/$1/compile_commands.json" |
        awk -v root="$root" 'index($0, root "/src/") == 1 || index($0, root "/sim/") == 1' | sort --unique
}

# tidy PRESET [COMPILER_ARG...]: checks the files that standard input names.
tidy() {
    local arguments=("${@:2}")
    xargs --no-run-if-empty --delimiter '\n' --max-args 1 --max-procs "$jobs" \
        clang-tidy --quiet -p "$root/build/$1" --extra-arg=-fno-caret-diagnostics "${arguments[@]/#/--extra-arg=}"
}

command_lint() {
    local preset failed=()
    for preset in linux windows; do
        configure "$preset"
        quietly "Updating the list of $preset sources" ninja -C "$root/build/$preset" build.ninja
    done

    say "Checking the formatting"
    find "$root" \( -path "$root/build" -o -path "$root/.*" \) -prune -o -regex '.*\.\(c\|cpp\|h\)' -print0 |
        xargs --null clang-format --dry-run --Werror || failed+=(clang-format)

    say "Running clang-tidy"
    compiled_files linux | tidy linux || failed+=(clang-tidy)

    say "Running clang-tidy on the files that only Windows has"
    # Clang does not find the C++ library of Debian's MinGW by itself.
    local library
    library=$(x86_64-w64-mingw32-g++-posix -print-file-name=include/c++)
    comm -13 <(compiled_files linux) <(compiled_files windows) |
        tidy windows --target=x86_64-w64-mingw32 -nostdinc++ "-isystem$library"{,/x86_64-w64-mingw32} ||
        failed+=("clang-tidy for Windows")

    ((${#failed[@]} == 0)) || fail "Lint failed: ${failed[*]}."
    say "Lint passed"
}
