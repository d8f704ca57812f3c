# What a built program needs around it: the simulated headset, software graphics, and Wine or sanitizer settings.

# in_environment PRESET COMMAND...
in_environment() (
    local folder=$root/build/$1
    shift
    # Mesa's software driver is the only Vulkan device, so results are the same on every machine.
    export VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json NODEVICE_SELECT=1
    export XR_RUNTIME_JSON=$folder/sim/runtime.json
    export ASAN_OPTIONS=detect_stack_use_after_return=1:${ASAN_OPTIONS:-}
    export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:${TSAN_OPTIONS:-}
    # The sanitizers of GCC 12 and Clang 14 cannot start where the kernel randomises addresses with more than 28 bits.
    if setarch --addr-no-randomize true 2>/dev/null; then
        set -- setarch --addr-no-randomize "$@"
    fi
    "$@"
)
