#!/usr/bin/env bash
# Installs what is missing, checks format and lint, builds with the address and undefined-behaviour sanitizers and
# runs every test. Needs no display and no sound card. Arguments go to ctest: ./test.sh -L vfs
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"

source tools/packages.sh
install_packages play test

cmake --preset asan
tools/lint.sh
cmake --build build/asan
ctest --test-dir build/asan --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
