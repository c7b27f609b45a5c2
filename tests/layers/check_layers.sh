#!/usr/bin/env bash
# check_layers.sh COMPILER LAYERS SOURCE CASE...: each CASE is folder:header:expected. A file of
# the folder, compiled with the folder's view of the sources, includes the header: "refused"
# must fail because the header cannot be found (a higher folder), "seen" must compile.
set -u
compiler=$1 layers=$2 source=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
for case in "$@"; do
  IFS=: read -r folder header expected <<<"$case"
  printf '#include "%s"\n' "$header" >"$dir/probe.cpp"
  "$compiler" -std=c++20 -fsyntax-only -I"$layers/$folder" -I"$source/pixkit/include" -I"$source/pixkit/common" \
      "$dir/probe.cpp" >"$dir/out" 2>&1
  status=$?
  if [[ $expected == seen && $status -ne 0 ]]; then
    echo "$folder cannot include $header:"; head -5 "$dir/out"; fail=1
  elif [[ $expected == refused ]] && ! grep -q "$header: No such file" "$dir/out"; then
    echo "$folder includes $header (a higher folder) without an error:"; head -5 "$dir/out"; fail=1
  fi
done
exit $fail
