#!/usr/bin/env python3
"""Reads an X window dump (xwd), writes it as PNG and checks that the canvas shows a drawing.

Usage: window_shot.py DUMP.xwd OUT.png
The window is the 1280 x 820 Rootweaver window. The check counts dark pixels in the canvas between
the side panels, leaving out the middle where the empty-state card sits and the bottom strip with
the zoom buttons and map tabs: an empty canvas has none there, a drawn genogram has many.
Exits 1 when there are too few.
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, _version, _fmt, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f'window_shot: {bits_per_pixel} bits per pixel are not handled')
    offset = header_size + 12 * ncolors
    order = '<' if byte_order == 0 else '>'

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + 4 * width]
        values = struct.unpack(f'{order}{width}I', line)
        rows.append([tuple((v >> s) & 0xFF for s in shifts) for v in values])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main():
    width, height, rows = read_xwd(sys.argv[1])
    write_png(sys.argv[2], width, height, rows)
    left, right, top, bottom = 262, width - 302, 100, height - 140
    card = (width // 2 - 260, 220, width // 2 + 260, 500)
    dark = 0
    for y in range(top, min(bottom, height)):
        for x in range(left, min(right, width)):
            if card[0] <= x < card[2] and card[1] <= y < card[3]:
                continue
            if max(rows[y][x]) < 110:
                dark += 1
    print(f'window_shot: {width}x{height}, {dark} dark pixels on the canvas outside the card')
    return 0 if dark >= 300 else 1


if __name__ == '__main__':
    sys.exit(main())
