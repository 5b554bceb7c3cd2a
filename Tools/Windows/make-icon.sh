#!/usr/bin/env bash
# Draws the program's Windows icon (Resources/Windows/velorix-editor.ico)
# after Resources/Linux/velorix-editor.svg, with ImageMagick's own drawing
# (Debian's ImageMagick reads no SVG without extra delegates):
#   bash Tools/Windows/make-icon.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The red arc (centre 128,136, radius 96, from 136 to 224 degrees) as a
# polyline: ImageMagick's arcs and paths close themselves with a chord.
arc="$(awk 'BEGIN { for (a = 136; a <= 224; a += 4) { r = a * 3.14159265 / 180
    printf "%.1f,%.1f ", 128 + 96 * cos(r), 136 + 96 * sin(r) } }')"
convert -size 240x240 gradient:'#34373d'-'#141517' "$work/panel.png"
convert -size 256x256 xc:none \
    \( "$work/panel.png" -alpha set \
       \( -size 240x240 xc:none -fill white -draw "roundrectangle 0,0 239,239 40,40" \) \
       -compose DstIn -composite \) -geometry +8+8 -compose Over -composite \
    -fill none -stroke '#5a5e66' -strokewidth 4 -draw "roundrectangle 8,8 247,247 40,40" \
    \( -size 144x144 radial-gradient:'#9a9da3'-'#2b2d31' -alpha set \
       \( -size 144x144 xc:none -fill white -draw "circle 72,72 72,0" \) \
       -compose DstIn -composite \) -geometry +56+64 -compose Over -composite \
    -fill none -stroke '#0c0d0f' -strokewidth 6 -draw "circle 128,136 128,64" \
    -stroke '#f2f2f2' -strokewidth 10 -draw "line 128,136 170,86" \
    -stroke '#c83c3c' -strokewidth 8 -draw "stroke-linecap round stroke-linejoin round polyline $arc" \
    -stroke none -fill '#e5e5e5' -font DejaVu-Sans-Bold -pointsize 28 -kerning 4 \
    -gravity north -annotate +0+16 'VELORIX' \
    "$work/icon.png"
convert "$work/icon.png" -define icon:auto-resize=256,48,32,16 "$root/Resources/Windows/velorix-editor.ico"
