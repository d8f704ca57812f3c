#!/usr/bin/env bash
# CTest's launcher of the Windows programs: wine_test.sh PROGRAM [ARG...]. Runs the program under Wine at fixed
# addresses, and says with which status a program that failed ended: CTest itself keeps no status.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/environment.sh"

"${fixed_addresses[@]}" wine "$@"
status=$?
if ((status != 0)); then
    printf 'wine: %s ended with status %d\n' "${1##*/}" "$status" >&2
fi
exit "$status"
