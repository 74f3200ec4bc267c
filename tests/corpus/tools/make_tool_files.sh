#!/usr/bin/env bash
# Writes tests/corpus/tools-made/: small palette pictures written by other programs as
# Debian 12 ships them (netpbm, ImageMagick 6, Pillow), in the 1-, 4- and 8-bit forms
# of PCX and BMP, with reference pictures. Run from the corpus folder; needs netpbm,
# imagemagick and python3-pil. The kept files were made by this script; running it
# again with the same versions gives the same bytes.
set -euo pipefail
out=tools-made
rm -rf "$out"
mkdir -p "$out/netpbm" "$out/imagemagick" "$out/pillow" "$out/ref"
im=/usr/bin/convert-im6.q16
# The sources: 37 x 11 (odd, and no multiple of 4 or 8) in 2, 16 and 200 colours.
/usr/bin/python3 - "$out/ref" <<'PY'
import sys
from PIL import Image
for n, name in ((2, 'two'), (16, 'sixteen'), (200, 'many')):
    im = Image.new('P', (37, 11))
    pal = []
    for i in range(n):
        pal += [(i * 53 + 17) % 256, (i * 97 + 5) % 256, (i * 31 + 200) % 256]
    im.putpalette(pal + [0] * (768 - len(pal)))
    im.putdata([(x * 3 + y * 5 + (x * y) % 7) % n for y in range(11) for x in range(37)])
    im.save('%s/%s.png' % (sys.argv[1], name))
PY
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for n in two sixteen many; do pngtopnm "$out/ref/$n.png" >"$tmp/$n.ppm"; done
ppmtopcx "$tmp/two.ppm" >"$out/netpbm/two-1bit.pcx" 2>/dev/null
ppmtopcx "$tmp/sixteen.ppm" >"$out/netpbm/sixteen-4planes.pcx" 2>/dev/null
ppmtopcx -packed "$tmp/sixteen.ppm" >"$out/netpbm/sixteen-4bit.pcx" 2>/dev/null
ppmtopcx "$tmp/many.ppm" >"$out/netpbm/many-8bit.pcx" 2>/dev/null
ppmtobmp -bpp 1 "$tmp/two.ppm" >"$out/netpbm/two-1bit.bmp" 2>/dev/null
ppmtobmp -bpp 4 "$tmp/sixteen.ppm" >"$out/netpbm/sixteen-4bit.bmp" 2>/dev/null
$im "$out/ref/many.png" "$out/imagemagick/many-8bit.pcx"
$im "$out/ref/two.png" -monochrome "$out/imagemagick/mono-24bit.pcx"
$im "$out/ref/two.png" -colors 2 BMP3:"$out/imagemagick/two-1bit.bmp"
$im "$out/ref/sixteen.png" -colors 16 BMP3:"$out/imagemagick/sixteen-4bit.bmp"
$im "$out/ref/two.png" -monochrome BMP3:"$out/imagemagick/mono-1bit.bmp"
/usr/bin/python3 - "$out" <<'PY'
import sys
from PIL import Image
out = sys.argv[1]
Image.open(out + '/ref/many.png').save(out + '/pillow/many-8bit.pcx')
Image.open(out + '/ref/two.png').convert('1').save(out + '/pillow/mono-1bit.pcx')
# References of the black-and-white files, as Pillow reads them.
Image.open(out + '/pillow/mono-1bit.pcx').convert('RGB').save(out + '/ref/pillow-mono-1bit.png')
Image.open(out + '/imagemagick/mono-1bit.bmp').convert('RGB').save(out + '/ref/imagemagick-mono-1bit.png')
PY
