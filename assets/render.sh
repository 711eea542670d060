#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the window's picture (lamp.svg -> lamp.jpg, 237 x 386, and the
# sharp versions for high-DPI screens, lamp@2x.jpg and lamp@3x.jpg) and the
# program icon (icon/conolux.svg -> icon/conolux-<size>.png, and all of them
# in icon/conolux.ico for Windows) from their vector sources. The rendered files are committed, so building never runs this; run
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

# The window shows the picture stretched to 289 x 393, so on a screen with 2 or
# 3 device pixels per window pixel it needs 578 x 786 or 867 x 1179 of them:
# rendered straight from the drawing at that size (stretched as the window
# stretches it), the words and lines come out sharp where the small JPEG
# would be blown up. JPEG at the same settings as above: beside a PNG of the
# same rendering it is 48-50 dB PSNR off (no difference to see, even zoomed
# in), a fifth smaller, and decodes 3 to 5 times faster (2 ms against 11 ms
# at 2x), time a high-DPI start-up pays before its first paint.
for ratio in 2 3; do
  rsvg-convert --width $((289 * ratio)) --height $((393 * ratio)) lamp.svg \
    --output "$tmp/lamp@${ratio}x.png"
  convert "$tmp/lamp@${ratio}x.png" -background white -flatten -strip \
    -sampling-factor 1x1 -quality 95 "lamp@${ratio}x.jpg"
done

if [[ -f icon/conolux.svg ]]; then
  for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" icon/conolux.svg \
      --output "icon/conolux-$size.png"
  done
  # The Windows program's icon, the same sizes in one file.
  convert icon/conolux-{16,24,32,48,64,128,256}.png icon/conolux.ico
fi
