#!/usr/bin/env bash
# replay_pictures.sh PVTOOL RECORDING PNG_DIGEST: replay writes the recording's picture as a PNG
# (its pixels, read back by libpng alone, are those the strokes painted); the picture after more
# steps than the recording has is the picture at its end, one after fewer steps is the picture
# at that step; frames writes a numbered PNG every N steps and one at the end; a sealed recording
# is not replayed; no command writes over its input, also through a link.
set -u
pvtool=$1 recording=$2 png_digest=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
# The pixels of the strokes.pe3 pictures: at the end, after step 3, and the last half-size frame.
end_pixels="64 48 967bb22836c930a2"
step3_pixels="64 48 876343ba3a4432c6"
last_frame_pixels="32 24 1b6d048021332d0d"
pixels() { "$png_digest" "$1" || echo "unreadable"; }
"$pvtool" replay "$recording" -o "$dir/end.png" || { echo "replay failed"; fail=1; }
[[ $(pixels "$dir/end.png") == "$end_pixels" ]] || { echo "end.png: $(pixels "$dir/end.png")"; fail=1; }
"$pvtool" replay "$recording" -o "$dir/many.png" --steps 1000 || fail=1
cmp -s "$dir/end.png" "$dir/many.png" || { echo "--steps past the end differs from the end"; fail=1; }
"$pvtool" replay "$recording" -o "$dir/early.png" --steps 3 || fail=1
[[ $(pixels "$dir/early.png") == "$step3_pixels" ]] || { echo "--steps 3: $(pixels "$dir/early.png")"; fail=1; }
"$pvtool" frames "$recording" -d "$dir/frames" --every 2 --scale 0.5 2>/dev/null || { echo "frames failed"; fail=1; }
[[ $(ls "$dir/frames") == $'frame-000001.png\nframe-000002.png\nframe-000003.png' ]] ||
    { echo "frames written:"; ls "$dir/frames"; fail=1; }
[[ $(pixels "$dir/frames/frame-000003.png") == "$last_frame_pixels" ]] ||
    { echo "the last frame: $(pixels "$dir/frames/frame-000003.png")"; fail=1; }
"$pvtool" seal "$recording" "$dir/sealed.pe3" || fail=1
"$pvtool" replay "$dir/sealed.pe3" -o "$dir/sealed.png" 2>"$dir/err"
[[ $? -eq 1 ]] || { echo "a sealed recording was replayed"; fail=1; }
grep -q 'result=5' "$dir/err" || { echo "no protection result:"; cat "$dir/err"; fail=1; }
[[ -e $dir/sealed.png ]] && { echo "a refused replay wrote a picture"; fail=1; }
cp "$recording" "$dir/own.pe3"
ln -s own.pe3 "$dir/link.pe3"
ln "$dir/own.pe3" "$dir/hard.pe3"
for refused in "seal $dir/own.pe3 $dir/own.pe3" "seal $dir/own.pe3 $dir/link.pe3" "replay $dir/own.pe3 -o $dir/hard.pe3"; do
  # shellcheck disable=SC2086
  "$pvtool" $refused 2>"$dir/err"
  status=$?
  [[ $status -eq 2 ]] || { echo "pvtool $refused: status $status"; fail=1; }
  grep -q 'choose another output' "$dir/err" || { echo "pvtool $refused:"; cat "$dir/err"; fail=1; }
  cmp -s "$recording" "$dir/own.pe3" || { echo "pvtool $refused wrote over its input"; fail=1; }
done
mkdir "$dir/into"
ln "$dir/own.pe3" "$dir/into/frame-000002.png"
"$pvtool" frames "$dir/own.pe3" -d "$dir/into" --every 2 2>"$dir/err"
[[ $? -eq 3 ]] || { echo "frames over its input: status not 3"; fail=1; }
cmp -s "$recording" "$dir/own.pe3" || { echo "frames wrote over its input"; fail=1; }
exit $fail
