#!/usr/bin/env python3
"""Tiles a picture into a larger PNG, beyond the sizes ImageMagick's policy allows.
Usage: tile.py <picture> <width> <height> <out.png> [top] [rows] [depth]: the rows
top..top+rows of the picture (all by default) are tiled over width x height, with 8 bits a
channel or (depth 16) 16."""
import struct, subprocess, sys, zlib

src, width, height, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", src]).split())
raw = subprocess.check_output(["convert", src, "-depth", "8", "rgb:-"])
top = int(sys.argv[5]) if len(sys.argv) > 5 else 0
rows = int(sys.argv[6]) if len(sys.argv) > 6 and int(sys.argv[6]) > 0 else h - top
depth = int(sys.argv[7]) if len(sys.argv) > 7 else 8
lines = [raw[(top + y) * w * 3:(top + y + 1) * w * 3] for y in range(rows)]
reps = width // w + 1
wide = [(line * reps)[:width * 3] for line in lines]
if depth == 16:
    wide = [bytes(b for v in line for b in (v, v)) for line in wide]

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

comp = zlib.compressobj(6)
body = bytearray()
for y in range(height):
    body += comp.compress(b"\0" + wide[y % rows])
body += comp.flush()
with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", bytes(body)))
    f.write(chunk(b"IEND", b""))
