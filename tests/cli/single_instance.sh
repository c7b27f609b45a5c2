#!/usr/bin/env bash
# single_instance.sh PICTAVELLA3: a second normal start hands its two files to the running
# instance, each as an absolute path, and ends without a window of its own; a start that names
# a path too long to hand over runs on its own with that file, after handing over the rest; an
# unattended run beside the instance runs on its own; a start after the first has ended runs
# normally again.
#
# Not checked: that the files really open. The main window has no canvas windows yet and opens
# nothing, so this test follows each file only as far as there is something to see: to the
# instance that receives it ("handed over" in the running instance's log) and to the window
# that is asked to open it ("asked to open").
set -u
app=$1
dir=$(mktemp -d)
export HOME=$dir XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config QT_QPA_PLATFORM=offscreen PICTAVELLA_DEBUG=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
first= alone=
cleanup() {
    for pid in $first $alone; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail=0
# Waits up to 30 s for the command to succeed.
wait_for() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }
logged() { grep -qF -- "$1" "$2"; }
handed_over() { logged "single instance: handed over: $1" "$dir/first.log"; }
echo "not checked: that the files open (the main window has no canvas windows yet)"

cd "$dir"
"$app" first.pe3 2>"$dir/first.log" &
first=$!
wait_for test -S "$XDG_RUNTIME_DIR/pictavella3.socket" && wait_for logged "asked to open $dir/first.pe3" "$dir/first.log" ||
    { echo "the first instance did not start listening and take its own file"; cat "$dir/first.log"; fail=1; }

timeout 30 "$app" one.pe3 sub/two.pe3 2>"$dir/second.log"
status=$?
[[ $status -eq 0 ]] || { echo "the second start: status $status"; cat "$dir/second.log"; fail=1; }
wait_for handed_over "$dir/sub/two.pe3" || { echo "sub/two.pe3 was not handed over"; fail=1; }
handed_over "$dir/one.pe3" || { echo "one.pe3 was not handed over"; fail=1; }
logged "asked to open" "$dir/second.log" && { echo "the second start took files itself"; fail=1; }

long=$dir/$(for _ in $(seq 17); do printf '%0250d/' 0; done)long.pe3
"$app" three.pe3 "$long" 2>"$dir/alone.log" &
alone=$!
wait_for logged "asked to open $long" "$dir/alone.log" ||
    { echo "a start with a path too long to hand over did not run on its own with it"; fail=1; }
wait_for handed_over "$dir/three.pe3" || { echo "three.pe3 was not handed over beside the long path"; fail=1; }
logged "asked to open $dir/three.pe3" "$dir/alone.log" && { echo "three.pe3 went to both instances"; fail=1; }
logged "long.pe3" "$dir/first.log" && { echo "the long path reached the running instance"; fail=1; }
kill "$alone"; wait "$alone" 2>/dev/null; alone=

out=$(timeout 30 "$app" -viewer "$dir/none.pe3" 2>/dev/null)
[[ $out == 10 ]] || { echo "an unattended run beside the instance: '$out'"; fail=1; }

kill "$first"; wait "$first" 2>/dev/null; first=
"$app" again.pe3 2>"$dir/again.log" &
first=$!
wait_for logged "asked to open $dir/again.pe3" "$dir/again.log" ||
    { echo "a later start did not run on its own"; cat "$dir/again.log"; fail=1; }
exit $fail
