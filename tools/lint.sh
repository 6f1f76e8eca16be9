#!/usr/bin/env bash
# Checks the format and lints the C++ files under the given paths of the tree, or all of them.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."

[ $# -gt 0 ] || set -- src tools tests bench
[ -f build/asan/compile_commands.json ] || cmake --preset asan

find "$@" \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format --dry-run --Werror
find "$@" -name '*.cpp' -print0 |
    xargs -0 -r -n 4 -P "${JOBS:-$(nproc)}" clang-tidy -p build/asan --quiet --extra-arg=-Wno-unknown-warning-option \
        --extra-arg=-fno-caret-diagnostics
