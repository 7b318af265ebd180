#!/usr/bin/env bash
# Renders the PNG icons from the SVG (kept in the repository, so building needs no renderer).
# Needs ImageMagick; run after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    convert -background none -density 384 cz.lomvida.Lomvida.svg -resize "${size}x${size}" \
        -depth 8 -strip "PNG32:hicolor/${size}x${size}/apps/cz.lomvida.Lomvida.png"
done
