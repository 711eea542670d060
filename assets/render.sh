#!/usr/bin/env bash
# Renders the window's picture (lamp.svg -> lamp.jpg, 237 x 386) and the
# program icon (icon/conolux.svg -> icon/conolux-<size>.png) from their vector
# sources. The rendered files are committed, so building never runs this; run
# it after editing an SVG and commit the results with it.
#
# Needs rsvg-convert, ImageMagick's convert and the Liberation fonts:
#   apt-get install librsvg2-bin imagemagick fonts-liberation
set -euo pipefail
cd "$(dirname "$0")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert --width 237 --height 386 lamp.svg --output "$tmp/lamp.png"
# Full-resolution colour (4:4:4): the default 4:2:0 subsampling smears the thin
# red strokes of the words on the lit ellipse.
convert "$tmp/lamp.png" -background white -flatten -strip \
  -sampling-factor 1x1 -quality 95 lamp.jpg

if [[ -f icon/conolux.svg ]]; then
  for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" icon/conolux.svg \
      --output "icon/conolux-$size.png"
  done
fi
