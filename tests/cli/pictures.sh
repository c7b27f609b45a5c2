#!/usr/bin/env bash
# pictures.sh PVTOOL PICTURE.pci RECORDING.pe3 PNG_DIGEST: the sample picture, saved with its
# recording, is described by info (size, one layer, the thumbnail, the events going on); flatten
# writes what the picture shows, which is what replaying the recording, or the events the
# picture carries, paints; thumbnail writes the picture's thumbnail; a file that is no picture
# is refused with the reader's code.
set -u
pvtool=$1 picture=$2 recording=$3 png_digest=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
pixels() { "$png_digest" "$1" || echo "unreadable"; }
info=$("$pvtool" info "$picture") || { echo "info failed"; fail=1; }
for line in '^picture: 320 x 240, 72 ppi, paper colour #' '^layers: 1 \(active 0\)$' '^thumbnail: 256 x 192, form 2$' \
            '^events: [0-9]+ steps, [0-9]+ bytes, generation 18; recording goes on$'; do
  grep -Eq "$line" <<<"$info" || { echo "info lacks $line:"; echo "$info"; fail=1; }
done
"$pvtool" flatten "$picture" -o "$dir/flat.png" || { echo "flatten failed"; fail=1; }
"$pvtool" replay "$recording" -o "$dir/recording.png" || { echo "replay of the recording failed"; fail=1; }
"$pvtool" replay "$picture" -o "$dir/events.png" || { echo "replay of the picture's events failed"; fail=1; }
[[ $(pixels "$dir/flat.png") == $(pixels "$dir/recording.png") ]] ||
    { echo "flatten $(pixels "$dir/flat.png") differs from the replay $(pixels "$dir/recording.png")"; fail=1; }
[[ $(pixels "$dir/events.png") == $(pixels "$dir/recording.png") ]] ||
    { echo "the picture's events replay to $(pixels "$dir/events.png")"; fail=1; }
"$pvtool" thumbnail "$picture" -o "$dir/thumb.png" || { echo "thumbnail failed"; fail=1; }
[[ $(pixels "$dir/thumb.png") == "256 192 "* ]] || { echo "thumbnail: $(pixels "$dir/thumb.png")"; fail=1; }
head -c 40 "$picture" >"$dir/cut.pci"
"$pvtool" flatten "$dir/cut.pci" -o "$dir/cut.png" 2>"$dir/err"
[[ $? -eq 1 ]] && grep -q 'err=8' "$dir/err" || { echo "a cut file:"; cat "$dir/err"; fail=1; }
exit $fail
