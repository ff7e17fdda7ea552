#!/bin/sh
# Writes the small picture fixtures of tests/data: valid PNGs of several kinds and broken ones
# derived from them. Needs ImageMagick. Run from anywhere; the output replaces tests/data/*.png.
set -eu
out="$(cd "$(dirname "$0")/../tests/data" && pwd)"
cd "$out"

# Valid pictures: opaque RGB, palette, grey, 16 bits per channel, interlaced, with alpha.
convert -size 24x16 gradient:red-blue -depth 8 -define png:color-type=2 rgb-24x16.png
convert -size 20x10 xc:yellow -fill green -draw 'rectangle 5,2 14,7' -define png:color-type=3 PNG8:palette-20x10.png
convert -size 13x7 gradient:white-black -colorspace Gray -define png:color-type=0 -depth 8 grey-13x7.png
convert -size 9x9 gradient:'#102030'-'#f0e0d0' -depth 16 -define png:bit-depth=16 -define png:color-type=2 deep-9x9.png
convert -size 31x17 gradient:orange-purple -depth 8 -define png:color-type=2 -interlace PNG interlaced-31x17.png
convert -size 12x12 xc:none -fill 'rgba(0,128,255,0.5)' -draw 'circle 6,6 6,1' -define png:color-type=6 alpha-12x12.png

# Broken pictures. The 'strip' options keep the files small and their layout fixed.
head -c 60 rgb-24x16.png > broken-truncated.png
: > broken-empty.png
printf 'this is not a picture\n' > broken-text.png
# Flip one byte inside the IHDR data so that its CRC no longer matches.
cp rgb-24x16.png broken-crc.png
printf '\001' | dd of=broken-crc.png bs=1 seek=24 conv=notrunc 2>/dev/null
# Keep the chunk framing but garble the compressed data of IDAT (and fix nothing else).
cp rgb-24x16.png broken-zlib.png
idat=$(grep -abo IDAT broken-zlib.png | head -n 1 | cut -d: -f1)
printf '\377\377\377\377\377\377\377\377' | dd of=broken-zlib.png bs=1 seek=$((idat + 6)) conv=notrunc 2>/dev/null
