#!/usr/bin/env bash
# stroke_recording.sh PICTAVELLA3 PVTOOL OUT_FOLDER: the desktop program in a real X window,
# driven through its keyboard and mouse as a person would: a new picture (Ctrl+N and the
# new-picture dialog's default size), one stroke
# dragged across it, the recording saved through the menu イベント(&N) > イベントファイルの保存(&S)
# and Qt's file dialog, and the program quit through ファイル(&F) > 終了(&X), answering No to the
# question about the changed picture. The saved recording must walk cleanly (pvtool check) and
# replay to a picture that holds the stroke (pvtool replay: not the empty paper, and spanning
# most of the drag); the program must end with status 0. A screenshot of the screen after the
# save is kept in OUT_FOLDER as desktop-stroke.png (desktop-stroke-failed.png when a step
# fails), so that a person can look at the stroke.
#
# The paper's window opens at the top left of the picture area, between the tool docks; the
# drag is placed there, in the main window's coordinates, and the paper's white under its start
# is waited for, so a changed layout fails with a clear message instead of drawing elsewhere.
set -u
app=$1 pvtool=$2 out=$3
# shellcheck source=tests/desktop/session.sh
source "$(dirname "$0")/session.sh"

step="setting up"
fail() {
    echo "FAILED at step '$step': $*"
    if [[ -n $session_display ]]; then
        session_shot "$out/desktop-stroke-failed.png" && echo "screenshot: $out/desktop-stroke-failed.png"
    fi
    if [[ -s $session_dir/program.log ]]; then
        echo "--- the program's output:"
        tail -n 60 "$session_dir/program.log"
    fi
    exit 1
}
begin() { step=$1; echo "step: $1"; }

x0=400 y0=200 dx=240 dy=96 # the drag, in the main window's coordinates
limit=60                   # seconds for anything the program does (ASan on two busy cores is slow)

mkdir -p "$out" && rm -f "$out"/desktop-stroke*.png
begin "start an X server of its own"
session_begin || fail "no X session"
echo "display $session_display, home $HOME"

begin "start the program"
session_launch "$app"
session_main_window $limit || fail "$session_problem"

begin "new picture (Ctrl+N, then Return in the new-picture dialog)"
session_activate || fail "$session_problem"
shown=$(session_windows)
xdotool key ctrl+n
session_dialog $limit "$shown" || fail "no new-picture dialog took the keyboard within $limit s"
xdotool key Return
session_paper_at $limit $x0 $y0 || fail "$session_problem"

begin "drag a stroke"
session_drag $x0 $y0 $dx $dy

begin "save the recording: イベント(&N) > イベントファイルの保存(&S) (Alt+N, S)"
session_menu $limit n s || fail "$session_problem"
session_dialog $limit "$session_shown" || fail "no file dialog took the keyboard within $limit s (is the command enabled?)"

begin "type the file's path into the dialog and press Return"
recording=$session_dir/stroke.pe3
xdotool type "$recording"
xdotool key Return
wait_until $limit test -s "$recording" || fail "$recording was not written within $limit s"
session_shot "$out/desktop-stroke.png" || fail "no screenshot"
echo "screenshot: $out/desktop-stroke.png"

begin "check the recording (pvtool check)"
result=$("$pvtool" check "$recording" 2>&1)
[[ $result == ok ]] || fail "$result"

begin "replay the recording (pvtool replay)"
"$pvtool" replay "$recording" -o "$session_dir/end.png" || fail "the replay failed"
"$pvtool" replay "$recording" --steps 1 -o "$session_dir/empty.png" || fail "the replay of the new paper alone failed"
changed=$(compare -metric AE "$session_dir/empty.png" "$session_dir/end.png" null: 2>&1)
[[ $changed =~ ^[0-9]+$ && $changed -gt 0 ]] || fail "the replayed picture is the empty paper ($changed pixels differ)"
# The box around everything that is not paper: the stroke, which runs along the whole drag.
box=$(identify -format '%@' "$session_dir/end.png")
[[ $box =~ ^([0-9]+)x([0-9]+) ]] || fail "no box around the stroke: '$box'"
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
((width >= dx / 2 && width <= dx + 20 && height >= dy / 2 && height <= dy + 20)) ||
    fail "the stroke's box $box does not match a drag of ${dx}x$dy"
echo "the replay holds the stroke: $changed pixels changed within $box"

begin "quit: ファイル(&F) > 終了(&X) (Alt+F, X), No (N) to the changed picture's question"
session_quit $limit ask || fail "$session_problem"
echo "passed"
