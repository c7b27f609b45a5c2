#!/usr/bin/env bash
# bench/psd.sh [BUILD_FOLDER]: opening a PSD and decoding every layer and the merged image,
# as whole processes on the largest PSD test files the library decodes (the largest of all is
# CMYK, whose channels the library does not decode): `pvtool psd check` against python3-psd-tools
# (every layer's pixels and the merged image as arrays) and ImageMagick (`convert FILE null:`,
# which decodes every layer and the merged image). Each figure is the median wall time of 5 runs
# after one warm-up run, shown as files per second, so ratio = ours / peer is the speed-up.
# Then bench_psd: writing a 2048 x 2048 picture of ten layers (MB/s, no peer).
# Targets: >= 3x psd-tools and >= 1x ImageMagick. Exits 1 when one of our runs or psd-tools fails.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
if [[ $# -eq 0 && ! -e $build/CMakeCache.txt ]]; then
    (cd "$root" && cmake --preset bench >/dev/null) || exit 1
fi
cmake --build "$build" --target pvtool bench_psd >/dev/null || exit 1
pvtool=$build/bin/pvtool
magick=/usr/bin/convert-im6.q16
[[ -x $magick ]] || magick=/usr/bin/convert
stop() { echo "bench/psd.sh: $*" >&2; exit 1; }

read -r -d '' psdtools <<'PY'
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
for layer in psd.descendants():
    if layer.has_pixels():
        layer.numpy()
psd.numpy()
PY

# The median wall time of 5 runs (after a warm-up) of the command, in seconds.
median_time() {
    "$@" >/dev/null 2>&1 || return 1
    local times=() t0 t1
    for _ in 1 2 3 4 5; do
        t0=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || return 1
        t1=$EPOCHREALTIME
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.5f", b - a }')")
    done
    printf '%s\n' "${times[@]}" | sort -g | sed -n 3p
}

line() { # case ours-seconds peer-seconds
    awk -v c="$1" -v o="$2" -v p="$3" 'BEGIN {
        printf "BENCH %s ours=%.4g peer=%.4g unit=files/s ratio=%.3f ms=%.3g\n", c, 1 / o, 1 / p, p / o, o * 1000 }'
}

for name in masks masks2 layer_params clipping-mask; do
    file=$root/tests/pixkit/data/psd/$name.psd
    [[ -f $file ]] || stop "no test file $file"
    ours=$(median_time "$pvtool" psd check "$file") || stop "pvtool psd check $name failed"
    tools=$(median_time /usr/bin/python3 -c "$psdtools" "$file") || stop "psd-tools failed on $name"
    line "psd-decode-$name-vs-psd-tools" "$ours" "$tools"
    # ImageMagick 6 cannot decode some layers of masks.psd ("unable to decompress image"):
    # that file gets no ImageMagick figure.
    if im=$(median_time "$magick" "$file" null:); then
        line "psd-decode-$name-vs-imagemagick" "$ours" "$im"
    else
        echo "psd-decode-$name-vs-imagemagick: ImageMagick cannot decode this file; no figure"
    fi
done
"$build/bin/bench_psd" ${BENCH_ARGS:-}
