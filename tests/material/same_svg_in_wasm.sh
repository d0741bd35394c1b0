#!/bin/sh
# same_svg_in_wasm.sh NATIVE WASM.js: both builds of velantor-figure-svgs write their SVGs, which
# must be the same files byte for byte. Exit 77 (skipped) when `make web` has not built WASM.js.
native=$1 wasm=$2
[ -e "$wasm" ] || { echo "no $wasm: run make web"; exit 77; }
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/native" "$dir/wasm"
"$native" "$dir/native" || exit 1
node "$wasm" "$dir/wasm" || exit 1
[ -n "$(ls "$dir/native")" ] || { echo "no SVG written"; exit 1; }
diff -r "$dir/native" "$dir/wasm" && ls "$dir/native"
