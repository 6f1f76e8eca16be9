#!/usr/bin/env bash
# Starts the game and quits it from the main menu, again and again, and counts the exit statuses: an orderly quit must
# end with 0 every time. Each display runs one game after another; the displays run side by side.
#
#   tools/quit_often.sh SOUND COUNT DISPLAY...      e.g. tools/quit_often.sh openal 300 :48 :49 :50
#
# Xvfb must already serve the displays. OpenAL plays to its null device, our mixer to SDL's dummy one.
# Each run's log is kept under the directory that the last line names; those of runs that failed are listed.
set -uo pipefail
root=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)

sound=${1:?sound back end}
count=${2:?number of quits}
shift 2
[ $# -gt 0 ] || { echo "name at least one display" >&2; exit 2; }
game=${GAME:-$root/build/release/vantrel}
content=${CONTENT:-$root/build/release/content}
logs=$(mktemp -d -t quits-XXXX)

# The main menu has started its music; it takes keys once it has faded in.
menu_up() { grep -q 'loading music/mainmenu' "$1" 2>/dev/null; }

# A fingerprint of the menu's quit button on the display: it changes as the menu fades in, and when it is lit.
quit_button() { DISPLAY=$1 import -window root -crop 260x45+355+385 png:- 2>/dev/null | md5sum; }

# Waits until the button has held still for a tenth of a second, or, given its old look, until it differs from that.
await_button() {
    local display=$1 old=${2:-} last now
    last=$(quit_button "$display")
    for _ in $(seq 100); do
        sleep 0.1
        now=$(quit_button "$display")
        if [ -n "$old" ]; then
            [ "$now" != "$old" ] && return 0
        elif [ "$now" = "$last" ]; then
            return 0
        fi
        last=$now
    done
    return 1
}

quit_once() {
    local display=$1 run=$2
    local config=$logs/config-$run log=$logs/run-$run.log
    mkdir -p "$config"
    DISPLAY=$display SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$game" --contentdir="$content" \
        --configdir="$config" --sound="$sound" --logfile="$log" &
    local pid=$!
    for _ in $(seq 600); do
        menu_up "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if menu_up "$log"; then
        DISPLAY=$display xdotool mousemove 100 100
        await_button "$display"
        local still
        still=$(quit_button "$display")
        DISPLAY=$display xdotool key Up
        # Lit means chosen; a key that came while the menu was still opening is dropped, so it is sent again.
        await_button "$display" "$still" || { DISPLAY=$display xdotool key Up && await_button "$display" "$still"; }
        DISPLAY=$display xdotool key Return
    fi
    # A quit takes the half-second fade; a game that is still up after a minute never got the keys.
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        # Where each thread waits, for the log of a run that did not end.
        gdb -p "$pid" -batch -ex "thread apply all bt" >>"$log" 2>&1
        kill "$pid"
        wait "$pid"
        echo "stuck $run"
        return
    fi
    wait "$pid"
    local status=$?
    echo "status $status $run"
    [ "$status" -eq 0 ] && rm -rf "$config"
}

serve_display() {
    local display=$1 index=$2 stride=$3
    for ((run = index; run < count; run += stride)); do
        quit_once "$display" "$run"
    done
}

stride=$#
index=0
for display in "$@"; do
    serve_display "$display" "$index" "$stride" >"$logs/display-$index.txt" &
    index=$((index + 1))
done
wait

cat "$logs"/display-*.txt >"$logs/all.txt"
echo "$sound: $(grep -c '^status 0 ' "$logs/all.txt") of $count quits ended with status 0"
grep -v '^status 0 ' "$logs/all.txt" | sort | uniq -c | sort -rn | head -20
echo "logs in $logs"
