# Settings and small functions for all of ./dev. Expects $root, the checkout's folder.

# Third-party sources and their Windows builds, shared by all checkouts of one user.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zendrix
jobs=${ZDX_JOBS:-$(nproc)}

say() {
    printf '==> %s\n' "$*" >&2
}

fail() {
    printf 'dev: %s\n' "$*" >&2
    exit 1
}

# quietly DESCRIPTION COMMAND...: runs a step, and shows its output only if it fails.
quietly() {
    local output
    say "$1"
    if ! output=$("${@:2}" 2>&1 </dev/null); then
        tail -n 60 <<<"$output" >&2
        fail "$1 failed."
    fi
}
