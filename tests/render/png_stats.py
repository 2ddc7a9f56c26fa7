#!/usr/bin/env python3
"""Reads a PNG with Python's zlib alone (8-bit grey, RGB, grey+alpha or RGBA, not interlaced)
and prints "WIDTH HEIGHT INKED": INKED is the share of pixels that are neither transparent nor
near white (250 or more in every channel), so a blank page prints 0. With --size, only "WIDTH HEIGHT" from the header."""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(f"{path}: unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    if sys.argv[1] == "--size":
        data = open(sys.argv[2], "rb").read(24)
        if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
            raise SystemExit(f"{sys.argv[2]}: not a PNG")
        print(*struct.unpack(">II", data[16:24]))
        return
    width, height, channels, rows = read(sys.argv[1])
    inked = 0
    for line in rows:
        for x in range(0, len(line), channels):
            pixel = line[x:x + channels]
            alpha = pixel[-1] if channels in (2, 4) else 255
            colour = pixel[:3] if channels >= 3 else pixel[:1]
            if alpha > 32 and min(colour) < 250:
                inked += 1
    print(width, height, f"{inked / max(1, width * height):.6f}")


main()
