# shellcheck shell=bash disable=SC2034 # the sourcing scripts read the session_ variables
# session.sh, sourced by the desktop test and by bench/desktop.sh: a private X session in which
# pictavella3 runs in a real window and is driven with xdotool as a person would drive it.
#
# session_begin starts an Xvfb of its own on a free display (from :90 up, never a person's :0)
# and points HOME and the XDG folders at a new temporary folder, so that the user's settings
# are neither read nor written. Qt runs on xcb without a desktop's platform theme, so its own
# file dialog is used. session_end (the EXIT trap set by session_begin) ends the program and
# the server and removes the folder. Every wait has a limit, so nothing here hangs; a helper
# that fails says why in session_problem.
#
# Needs Debian's xvfb, xdotool and imagemagick (scripts/install-deps installs them).

session_dir='' session_display='' session_xvfb='' session_job='' session_main='' session_shown='' session_window=''
session_problem=''
# A command the program runs under (e.g. /usr/bin/time -v -o FILE); empty for none.
session_wrapper=()

# Runs the command every 0.05 s until it succeeds or the seconds have passed.
wait_until() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

session_begin() {
    local tool
    for tool in Xvfb xdotool import identify compare; do
        command -v "$tool" >/dev/null ||
            { echo "needs $tool (scripts/install-deps installs xvfb, xdotool and imagemagick)"; return 1; }
    done
    session_dir=$(mktemp -d) || return 1
    trap session_end EXIT
    export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/home/.config XDG_DATA_HOME=$session_dir/home/.local/share
    export XDG_CACHE_HOME=$session_dir/home/.cache XDG_STATE_HOME=$session_dir/home/.local/state
    # A runtime folder of its own, so that a running instance of the user's is never handed the start.
    export XDG_RUNTIME_DIR=$session_dir/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    # Qt takes xcb and its own dialogs only without these (test-all exports QT_QPA_PLATFORM).
    unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION SESSION_MANAGER
    # No session bus: neither the user's nor one that libdbus would try to launch (a failed
    # attempt also leaks a buffer inside libdbus, which LeakSanitizer reports at the exit).
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    local name
    for name in $(compgen -v QT_); do unset "$name"; done
    session_start_server
}

# Tries the displays from :90 up; another server may take one between the look and the start,
# so a server that does not get the display's lock moves on to the next display. -noreset: by default the
# server resets when its last client leaves (a program that quit, each xdotool call), and a
# connection made during the reset fails.
session_start_server() {
    local n
    for ((n = 90; n < 200; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp -noreset >"$session_dir/xvfb.log" 2>&1 &
        session_xvfb=$!
        if wait_until 30 session_server_settled $n && session_server_ours $n; then
            export DISPLAY=:$n
            session_display=:$n
            return 0
        fi
        kill "$session_xvfb" 2>/dev/null
        wait "$session_xvfb" 2>/dev/null
        session_xvfb=
    done
    echo "no display between :90 and :199 could be started"
    cat "$session_dir/xvfb.log"
    return 1
}

# True when the server has settled: it holds the display and answers, or it has ended.
session_server_settled() {
    kill -0 "$session_xvfb" 2>/dev/null || return 0
    session_server_ours "$1" && DISPLAY=:$1 xdotool getdisplaygeometry >/dev/null 2>&1
}

# The display is ours when our server runs and holds its lock (the file holds the server's id);
# a server started at the same moment by someone else may answer on it first.
session_server_ours() {
    kill -0 "$session_xvfb" 2>/dev/null && [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") == "$session_xvfb" ]]
}

# Starts the program (with its arguments) in the background, its output in program.log. The
# small shell before it writes the program's own id (to end it even under a wrapper) and execs it.
session_launch() {
    rm -f "$session_dir/pid"
    # shellcheck disable=SC2016 # the small shell expands them
    "${session_wrapper[@]}" bash -c 'echo $$ >"$0" && exec "$@"' "$session_dir/pid" "$@" \
        >"$session_dir/program.log" 2>&1 &
    session_job=$!
}

session_running() { [[ -n $session_job ]] && kill -0 "$session_job" 2>/dev/null; }

# Waits for the program to end by itself; its exit status, or 124 after the limit.
session_wait_exit() {
    wait_until "$1" eval '! session_running' || return 124
    local status=0
    wait "$session_job" || status=$?
    session_job=
    return $status
}

# The visible top-level windows, one id a line, sorted.
session_windows() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | sort; }

# True when a window shows that is not in the list (from session_windows).
session_new_window() { [[ -n $(comm -13 <(echo "$1") <(session_windows)) ]]; }

session_focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# Waits for a window that is not in the list to show and to take the keyboard, and keeps its
# id in session_window. A window shows a moment before it takes the keyboard; keys sent in
# between go to the window behind it, and Qt drops them.
session_dialog() {
    local limit=$1 list=$2
    wait_until "$limit" session_new_focused "$list"
}

session_new_focused() {
    session_window=$(comm -13 <(echo "$1") <(session_windows) | head -n 1)
    [[ -n $session_window ]] && session_focused "$session_window"
}

# Waits for the main window (its title begins with the program's name), polling finely, and
# keeps its id and geometry (session_main, X, Y, WIDTH, HEIGHT). Fails after the limit or as
# soon as the program has ended.
session_main_window() {
    local end=$((SECONDS + $1))
    until session_main=$(xdotool search --onlyvisible --maxdepth 1 --name '^Pictavella3' 2>/dev/null | head -n 1) &&
        [[ -n $session_main ]]; do
        if ! session_running; then
            session_problem="the program ended before it showed a window"
            return 1
        fi
        if ((SECONDS >= end)); then
            session_problem="no main window within $1 s"
            return 1
        fi
        sleep 0.01
    done
    eval "$(xdotool getwindowgeometry --shell "$session_main")"
}

# Without a window manager Qt takes keys only in a window it has made active, which it does on a
# click in it (at the start and again after a dialog): the empty right end of the menu bar takes
# one without doing anything. Keys sent before the window has the keyboard are dropped.
session_activate() {
    xdotool mousemove --window "$session_main" $((WIDTH - 20)) 8 click 1
    wait_until 60 session_focused "$session_main" && return 0
    session_problem="the main window did not take the keyboard after a click within 60 s"
    return 1
}

# Opens a menu by its mnemonic (Alt+key) and picks an item by its own; session_shown then lists
# the windows shown before the item's effect, for waiting on a window the item opens.
session_menu() {
    local limit=$1 menu=$2 item=$3 before
    session_activate || return 1
    before=$(session_windows)
    xdotool key "alt+$menu"
    if ! wait_until "$limit" session_new_window "$before"; then
        session_problem="the menu (Alt+$menu) did not open within $limit s"
        return 1
    fi
    session_shown=$(session_windows)
    xdotool key "$item"
}

# Quits through ファイル(&F) > 終了(&X); with "ask", answers No (N) to the question about a
# changed picture, which must show. Returns the program's exit status (124: it did not end).
session_quit() {
    local limit=$1 question=$2
    session_menu "$limit" f x || return 124
    if [[ $question == ask ]]; then
        if ! session_dialog "$limit" "$session_shown"; then
            session_problem="no question about the changed picture took the keyboard within $limit s"
            return 124
        fi
        xdotool key n
    fi
    local status=0
    session_wait_exit "$limit" || status=$?
    case $status in
    0) ;;
    124) session_problem="the program did not end within $limit s" ;;
    *) session_problem="the program ended with status $status" ;;
    esac
    return $status
}

# The colour of the screen's pixel at x y as #RRGGBB.
session_pixel() {
    import -display "$session_display" -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | head -n 1
}

session_white_at() { [[ $(session_pixel "$1" "$2") == "#FFFFFF" ]]; }

# Waits until the pixel at x y of the main window is the white of a new paper.
session_paper_at() {
    wait_until "$1" session_white_at $((X + $2)) $((Y + $3)) && return 0
    session_problem="no white paper at ($2, $3) of the main window within $1 s"
    return 1
}

# Drags with the left button in the main window from x0 y0 by dx dy, in eight steps.
session_drag() {
    local x0=$1 y0=$2 dx=$3 dy=$4 i
    xdotool mousemove --window "$session_main" "$x0" "$y0" mousedown 1
    for ((i = 1; i <= 8; i++)); do
        xdotool mousemove --window "$session_main" $((x0 + dx * i / 8)) $((y0 + dy * i / 8))
        sleep 0.05
    done
    xdotool mouseup 1
}

session_shot() { import -display "$session_display" -window root "$1"; }

session_end() {
    if session_running; then
        local app
        app=$(cat "$session_dir/pid" 2>/dev/null)
        kill "${app:-$session_job}" 2>/dev/null
        wait_until 10 eval '! session_running' || kill -9 "${app:-$session_job}" "$session_job" 2>/dev/null
        wait "$session_job" 2>/dev/null
    fi
    if [[ -n $session_xvfb ]]; then
        kill "$session_xvfb" 2>/dev/null
        wait "$session_xvfb" 2>/dev/null
    fi
    [[ -n $session_dir ]] && rm -rf "$session_dir"
}
