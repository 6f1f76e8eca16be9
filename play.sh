#!/usr/bin/env bash
# Installs what is missing, builds what has changed and starts Vantrel. Arguments go to the game; try --help.
set -euo pipefail
root=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")

# In a subshell, so that relative paths among the game's options keep their meaning.
(
    cd "$root"
    source tools/packages.sh
    install_packages play
    [ -f build/release/build.ninja ] || cmake --preset release
    cd build/release
    ninja vantrel content
) >&2

exec "$root/build/release/vantrel" --contentdir="$root/build/release/content" "$@"
