#!/usr/bin/env bash
# Installs what is missing, checks format and lint, builds with the address and undefined-behaviour sanitizers and
# runs every test. Needs no display and no sound card. Arguments go to ctest: ./test.sh -L vfs
# With --whole first, each test binary then also runs whole as one process, in order and shuffled at three seeds,
# which shows a test that passes only alone; that takes longer than the rest together.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"

whole=false
if [ "${1:-}" = --whole ]; then
    whole=true
    shift
fi

source tools/packages.sh
install_packages play test

cmake --preset asan
tools/lint.sh
cmake --build build/asan
ctest --test-dir build/asan --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
if $whole; then
    JOBS=$(nproc) tools/whole_binaries.sh build/asan
fi
