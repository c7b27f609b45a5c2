#!/usr/bin/env bash
# convert_psd.sh PVTOOL DOCUMENT.psd: a PSD of two layers goes to the native file and back to
# PSD with its layers and names, and to PNG; converting onto the input itself is refused.
set -u
pvtool=$1 document=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
"$pvtool" convert "$document" "$dir/a.pci" || { echo "psd to pci failed"; fail=1; }
"$pvtool" info "$dir/a.pci" | grep -q '^layers: 2 ' || { echo "the picture lost layers"; fail=1; }
"$pvtool" convert "$dir/a.pci" "$dir/b.psd" || { echo "pci to psd failed"; fail=1; }
"$pvtool" psd info "$dir/b.psd" >"$dir/b.txt" || { echo "the written psd does not open"; fail=1; }
grep -q '^layers: 2$' "$dir/b.txt" || { echo "the written psd lost layers"; fail=1; }
"$pvtool" psd info "$document" | grep '^  [0-9] "' | cut -d'"' -f2 >"$dir/names-in.txt"
grep '^  [0-9] "' "$dir/b.txt" | cut -d'"' -f2 >"$dir/names-out.txt"
cmp -s "$dir/names-in.txt" "$dir/names-out.txt" || { echo "layer names changed"; fail=1; }
"$pvtool" psd check "$dir/b.psd" | grep -q '^ok: 2 layers' || { echo "the written psd does not decode"; fail=1; }
"$pvtool" convert "$dir/b.psd" "$dir/c.png" || { echo "psd to png failed"; fail=1; }
[[ -s $dir/c.png ]] || { echo "no png written"; fail=1; }
"$pvtool" convert "$dir/b.psd" "$dir/b.psd" 2>/dev/null
[[ $? -eq 2 ]] || { echo "converting onto the input was not refused"; fail=1; }
exit $fail
