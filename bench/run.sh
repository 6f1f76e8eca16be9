#!/usr/bin/env bash
# Installs what is missing, builds the release preset, runs the benchmarks and prints each figure beside its target.
# Ends with status 1 when one is missed. It takes about eleven minutes, and wants a machine that does nothing else.
# --full adds the slow ones: twenty matches in the real game, and ./play.sh from a clean checkout.
# --floor runs only the game's screens, each beside the floor, in about four minutes.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."
export LC_ALL=C

sources="bench/*/*_bench.cpp bench/*_bench.cpp"
case "$*" in
    "") filter=-TwentyMatches ;;
    --full) filter=all ;;
    --floor) filter='Menus|Battle|FlightScreens|SystemScreens|CommScreen' sources='bench/game/*_bench.cpp' ;;
    *) echo "Usage: bench/run.sh [--full | --floor]" >&2; exit 2 ;;
esac

programs=build/release/bench
log=$programs/timings.log
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A row is: what, value, unit, relation, limit. One without a value stands for a measurement that broke down.
row() {
    local IFS=$'\t'
    echo "$*"
}

# Prints the elapsed, user and system seconds of a command.
seconds_of() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" >>"$log" 2>&1; } 2>&1
}

measure_programs() {
    local source name
    # shellcheck disable=SC2086 # The patterns are to be expanded.
    for source in $sources; do
        name=$(basename "$source" .cpp)
        echo "Running $name" >&2
        "$programs/$name" --benchmark_filter="$filter" 2>>"$log" || row "$name"
    done
}

# With --version the game ends at once, so what is left is the script's own time.
measure_idle_start() {
    local times
    times=$(for _ in 1 2 3 4 5; do seconds_of ./play.sh --version || exit; done | sort -n | sed -n 3p) || times=
    row "./play.sh with nothing to build" "${times%% *}" s "<=" 0.5
}

measure_clean_start() {
    local times elapsed user system
    echo "Building a clean checkout" >&2
    git ls-files -z | xargs -0 cp --parents --target-directory="$scratch"
    times=$(CCACHE_DISABLE=1 seconds_of "$scratch/play.sh" --version) || times=
    read -r elapsed user system <<<"$times"
    row "./play.sh from a clean checkout, $(nproc) cores" "$elapsed" s "<=" 180
    [ -z "$times" ] || row "its processor time" "$(awk "BEGIN { print $user + $system }")" s
}

print_table() {
    awk -F '\t' '
        BEGIN { line = "%-44s %7s %-16s %-7s %s\n"; printf line, "what", "figure", "", "target", "" }
        $2 == "" { printf line, $1, "", "", "", "FAILED"; bad++; next }
        {
            met = $4 == "<=" ? $2 <= $5 : $2 >= $5
            verdict = $4 == "" ? "" : met ? "met" : "MISSED"
            bad += verdict == "MISSED"
            printf line, $1, sprintf($2 >= 100 ? "%.0f" : "%.3g", $2), $3, $4 == "" ? "" : $4 " " $5, verdict
        }
        END { exit bad > 0 }' "$1"
}

{
    source tools/packages.sh
    install_packages play test
    cmake --preset release --log-level=WARNING >/dev/null
    cmake --build build/release --target vantrel content benchmarks
} >&2

: >"$log"
figures=$programs/figures.tsv
{
    measure_programs
    [[ "$*" == --floor ]] || measure_idle_start
    [ "$filter" != all ] || measure_clean_start
} >"$figures"
echo "The timings behind these figures are in $log" >&2
print_table "$figures"
