# What a built program needs around it: the simulated headset, software graphics, and Wine or sanitizer settings.

# The words that run a command, and all that it starts, without address randomisation where the kernel allows that.
# The sanitizers of GCC 12 and Clang 14 cannot start where the kernel randomises addresses with more than 28 bits.
# Debian's Wine has no preloader to keep the addresses of Windows free, and the kernel puts the heap anywhere in a
# gigabyte above Wine's loader: in about one start in a few thousand, the heap lies where Windows' shared user data
# belongs, and the process ends at once with status 1 ("failed to map the shared user data").
fixed_addresses=()
if setarch --addr-no-randomize true 2>/dev/null; then
    fixed_addresses=(setarch --addr-no-randomize)
fi

# in_environment PRESET COMMAND...
in_environment() (
    local folder=$root/build/$1
    # Mesa's software drivers are the only graphics devices, so results are the same on every machine.
    export VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json NODEVICE_SELECT=1 LIBGL_ALWAYS_SOFTWARE=1
    if [[ $1 == windows ]]; then
        with_wine "${@:2}"
    else
        natively "${@:2}"
    fi
)

natively() {
    export XR_RUNTIME_JSON=$folder/sim/runtime.json
    export ASAN_OPTIONS=detect_stack_use_after_return=1:${ASAN_OPTIONS:-}
    export LSAN_OPTIONS="suppressions='$root/tools/leaks.supp':print_suppressions=0:${LSAN_OPTIONS:-}"
    export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:${TSAN_OPTIONS:-}
    "${fixed_addresses[@]}" "$@"
}

# Runs a command with a virtual screen and a Wine session that all its programs share, and ends both afterwards.
with_wine() {
    # Wine's errors say why a program ended before it could say anything; its other notes are left out.
    export WINEPREFIX=$folder/wine WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all,err+all}
    # No offer to install Mono or Gecko, and no entries in the user's menus.
    export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
    unset WAYLAND_DISPLAY XR_RUNTIME_JSON

    mkdir -p "$WINEPREFIX"
    exec 9>"$folder/wine.lock"
    flock --nonblock 9 || { say "Waiting for another ./dev that uses this checkout's Wine prefix" && flock 9; }
    trap stop_wine EXIT
    trap 'exit 130' INT TERM HUP
    start_screen 9>&-
    start_wine 9>&-
    "${fixed_addresses[@]}" "$@" 9>&-
}

start_screen() {
    export XAUTHORITY=$folder/xauthority
    local cookie number
    cookie=$(mcookie)
    : >"$XAUTHORITY"
    xauth add :0 . "$cookie"
    # Xvfb picks a free display and tells its number once it is ready.
    exec 8< <(exec setpriv --pdeathsig TERM Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp -noreset \
        -auth "$XAUTHORITY" 2>"$folder/xvfb.log")
    screen_pid=$!
    read -r -u 8 number || fail "Xvfb did not start; see $folder/xvfb.log."
    export DISPLAY=:$number
    xauth add "$DISPLAY" . "$cookie"
}

start_wine() {
    local settings log=$folder/wine.log
    settings=$(wine_settings)
    if [[ $(cat "$WINEPREFIX/settings.reg" 2>/dev/null) != "$settings" ]]; then
        say "Setting up the Wine prefix"
        echo "$settings" >"$WINEPREFIX/new.reg"
        "${fixed_addresses[@]}" wine regedit /S "$WINEPREFIX/new.reg" &>"$log" </dev/null ||
            fail "Wine did not start; see $log."
        # The server writes the registry to disk as it ends.
        wineserver --kill || true
        wineserver --wait
        mv "$WINEPREFIX/new.reg" "$WINEPREFIX/settings.reg"
    fi
    # Wine's services and desktop inherit the output of the program that starts them, and a test runner would wait for
    # that to close. So start them here, and keep them up with an idle program that has a window.
    wineserver --persistent=10 &>"$log" </dev/null || true
    setpriv --pdeathsig KILL "${fixed_addresses[@]}" wine notepad &>>"$log" </dev/null &
    disown
    "${fixed_addresses[@]}" wine wineboot &>>"$log" </dev/null || fail "Wine did not start; see $log."
    # The library accepts only a short path from the registry, however deep the checkout lies.
    ln -sfn "$folder/sim/pc_runtime/installed" "$WINEPREFIX/drive_c/pc_runtime"
}

stop_wine() {
    wineserver --kill 2>/dev/null || true
    wineserver --wait
    if [[ ${screen_pid:-} ]] && kill "$screen_pid" 2>/dev/null; then
        wait "$screen_pid" || true
    fi
}

# A process under Wine counts as elevated, so the OpenXR loader ignores its environment variables and reads the registry.
wine_settings() {
    local runtime=Z:$folder/sim/runtime.json
    local layer=Z:$third_party/windows/api_layers/XrApiLayer_core_validation.json
    cat <<END
REGEDIT4

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Khronos\\OpenXR\\1]
"ActiveRuntime"="${runtime//\//\\\\}"

[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Khronos\\OpenXR\\1\\ApiLayers]

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Khronos\\OpenXR\\1\\ApiLayers\\Explicit]
"${layer//\//\\\\}"=dword:00000000

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Velmora VR, LLC\\Velmora]
"Base"="C:\\\\pc_runtime"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
END
}
