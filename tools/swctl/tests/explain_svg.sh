#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# Draws the explain picture of the 802.1X example with swctl, renders it to
# PNG with rsvg-convert (which refuses an invalid SVG) and checks that the
# picture is drawn: many pixels not of the background, in several colours.
set -eu
swctl=$1
src=$2
for tool in rsvg-convert python3; do
	if ! command -v $tool >/dev/null 2>&1; then
		echo "swctl-explain-test: SKIP: $tool is not installed and could not be installed"
		exit 0
	fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$swctl" --sim -f "$src/examples/dot1x.swctl" explain --svg "$tmp/explain.svg" >/dev/null
rsvg-convert -o "$tmp/explain.png" "$tmp/explain.svg"
python3 - "$tmp/explain.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat, hdr = 8, b'', None
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        hdr = struct.unpack('>IIBBBBB', body)
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
w, h, depth, ctype = hdr[:4]
assert depth == 8 and ctype in (2, 6), 'unexpected PNG format %d/%d' % (depth, ctype)
bpp = 4 if ctype == 6 else 3
raw, stride = zlib.decompress(idat), w * bpp
prev, rows, i = bytearray(stride), [], 0
for _ in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
drawn, colours = 0, set()
for line in rows:
    for x in range(0, stride, bpp):
        px = tuple(line[x:x + 3])
        if px != (255, 255, 255):
            drawn += 1
            colours.add(px)
share = drawn / float(w * h)
if share < 0.02 or len(colours) < 10:
    sys.exit('swctl-explain-test: FAIL: the picture is blank (%.1f%% drawn, %d colours)' % (100 * share, len(colours)))
print('swctl-explain-test: ok (%dx%d, %.1f%% drawn, %d colours)' % (w, h, 100 * share, len(colours)))
PY
