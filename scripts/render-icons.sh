#!/bin/sh
# Renders the PNG sizes of the hicolor icons from their SVG originals (Install/share/icons).
# The PNG files are kept in the repository; run this after changing an SVG.
set -eu
theme="$(cd "$(dirname "$0")/.." && pwd)/Install/share/icons/hicolor"
for svg in "$theme"/scalable/*/*.svg; do
  context=$(basename "$(dirname "$svg")")
  name=$(basename "$svg" .svg)
  for size in 48 256; do
    mkdir -p "$theme/${size}x${size}/$context"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$theme/${size}x${size}/$context/$name.png"
  done
done
