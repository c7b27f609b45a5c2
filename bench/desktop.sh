#!/usr/bin/env bash
# bench/desktop.sh [BUILD_FOLDER]: the desktop program's start-up time and its memory with a
# large picture, measured in an X server of its own with a temporary home (the session of the
# desktop test, tests/desktop/session.sh), on BUILD_FOLDER/bin/pictavella3 (default: the
# release preset's build/release, configured when missing; the program is built first).
#
#   desktop-start     wall time from the exec to the main window being visible (polled with
#                     xdotool every ~10 ms, so a few ms coarse), median of 5 starts after one
#                     start that writes the settings file; target 0.5 s
#   desktop-rss-4096  the process's maximum resident set size (/usr/bin/time -v) over a run that
#                     opens a 4096 x 4096 picture (the first paper preset, set in the settings
#                     file), draws a stroke on it and quits; target 300 MB (1 MB = 1024 KiB)
#
# Prints a BENCH line per figure (no peer) and a line with its target; exits 1 when a run could
# not be measured, not when a target is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
if [[ $# -eq 0 && ! -e $build/CMakeCache.txt ]]; then
    (cd "$root" && cmake --preset release >/dev/null) || exit 1
fi
cmake --build "$build" --target pictavella3 >/dev/null || exit 1
app=$build/bin/pictavella3
# shellcheck source=tests/desktop/session.sh
source "$root/tests/desktop/session.sh"

limit=60
stop() { echo "bench/desktop.sh: $*" >&2; exit 1; }
session_begin || stop "no X session"

# One start: adds the seconds from the exec to the visible main window to times, then quits.
start() {
    local t0=$EPOCHREALTIME t1
    session_launch "$app"
    session_main_window $limit || stop "$session_problem"
    t1=$EPOCHREALTIME
    session_quit $limit no || stop "$session_problem"
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')")
}

start
times=()
for _ in 1 2 3 4 5; do start; done
median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 3p)
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "MISSED") }'; }
printf 'BENCH desktop-start ours=%.3f peer=- unit=s ratio=- ms=%s\n' "$median" "$(awk -v s="$median" 'BEGIN { printf "%.0f", s * 1000 }')"
printf 'desktop-start: median %.3f s of 5 starts (%s); target <= 0.5 s: %s\n' "$median" \
    "$(printf '%.3f ' "${times[@]}" | sed 's/ $//')" "$(verdict "$median" 0.5)"

settings=$XDG_CONFIG_HOME/Lumenhaus/"Pictavella3 Plus.ini"
[[ -s $settings ]] || stop "the program wrote no settings file at $settings"
# The new-picture command takes the first paper preset's size.
sed -i -e 's/^unit0=.*/unit0=int:0/' -e 's/^w0=.*/w0=double:4096/' -e 's/^h0=.*/h0=double:4096/' "$settings"
if ! grep -qx 'w0=double:4096' "$settings" || ! grep -qx 'h0=double:4096' "$settings"; then
    stop "no first paper preset in $settings"
fi
session_wrapper=(/usr/bin/time -v -o "$session_dir/time.txt")
session_launch "$app"
session_main_window $limit || stop "$session_problem"
session_activate || stop "$session_problem"
xdotool key ctrl+n
session_paper_at $limit 400 200 || stop "$session_problem"
session_drag 400 200 240 96
sleep 1
session_quit $limit ask || stop "$session_problem"
# The program writes back the preset it held: it took the size (and Ctrl+N opened a 4096 x 4096 picture).
grep -qx 'w0=double:4096' "$settings" || stop "the program did not take the preset's size"
kib=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$session_dir/time.txt")
[[ $kib =~ ^[0-9]+$ ]] || stop "no maximum resident set size from /usr/bin/time"
mb=$(awk -v k="$kib" 'BEGIN { print k / 1024 }')
printf 'BENCH desktop-rss-4096 ours=%.1f peer=- unit=MB ratio=- ms=-\n' "$mb"
printf 'desktop-rss-4096: %.1f MB at most with a 4096 x 4096 picture; target <= 300 MB: %s\n' "$mb" \
    "$(verdict "$mb" 300)"
