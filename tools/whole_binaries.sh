#!/usr/bin/env bash
# Runs every test binary of a build whole, as one process, in its declared order and shuffled at three seeds, so that
# a test that passes only alone shows. Usage: tools/whole_binaries.sh [build directory] [binary name...]
set -uo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."

build=${1:-build/asan}
shift || true
seeds=(${SEEDS:-7 11 2027})
logs=$(mktemp -d)

binaries=("$@")
if [ ${#binaries[@]} -eq 0 ]; then
    for binary in "$build"/tests/*_tests; do binaries+=("$(basename "$binary")"); done
fi

runs=()
for binary in "${binaries[@]}"; do
    runs+=("$binary declared")
    for seed in "${seeds[@]}"; do runs+=("$binary $seed"); done
done

run_one() {
    local binary=$1 order=$2 build=$3 logs=$4
    local options=()
    [ "$order" = declared ] || options=(--gtest_shuffle "--gtest_random_seed=$order")
    if "$build/tests/$binary" "${options[@]}" >"$logs/$binary.$order.log" 2>&1; then
        echo "passed $binary ($order)"
    else
        echo "FAILED $binary ($order): $logs/$binary.$order.log"
        grep -E '^\[  FAILED  \]' "$logs/$binary.$order.log" | sort -u | head -20
    fi
}
export -f run_one

printf '%s\n' "${runs[@]}" | xargs -P "${JOBS:-4}" -L 1 bash -c 'run_one $0 $1 "'"$build"'" "'"$logs"'"' | tee "$logs/summary"
! grep -q '^FAILED' "$logs/summary"
