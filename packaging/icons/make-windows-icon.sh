#!/usr/bin/env bash
# Renders gallery.svg into the Windows icon gallery.ico, one image per size Windows asks for
# (Explorer, the Start menu, Apps & features). Run it after changing the SVG; both files are kept.
set -euo pipefail
cd "$(dirname "$0")"

frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
for size in 16 24 32 48 64 256; do
  /usr/bin/convert -background none -density 384 gallery.svg -resize "${size}x${size}" \
    -depth 8 "$frames/$size.png"
done
/usr/bin/convert "$frames"/{16,24,32,48,64,256}.png gallery.ico
