#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the reader picture of readerlink: 65 x 161 pixels, 256 colours (bitmap 129).

A blue gradient with an open book; written as an uncompressed 8-bit BMP."""
import struct
import sys

WIDTH, HEIGHT = 65, 161


def palette():
    colours = []
    for index in range(256):
        if index < 200:  # gradient from deep blue to light blue
            t = index / 199
            colours.append((int(40 + 140 * t), int(60 + 150 * t), int(140 + 110 * t)))
        elif index == 200:
            colours.append((255, 255, 255))  # pages
        elif index == 201:
            colours.append((120, 20, 20))  # cover
        else:
            colours.append((0, 0, 0))
    return colours


def pixel(x, y):
    # y counts from the top here
    if 60 <= y <= 100 and 8 <= x <= 56:
        if x in (8, 56) or y in (60, 100) or x == 32:
            return 201
        return 200
    return min(199, y * 199 // (HEIGHT - 1))


def main(path):
    row_size = (WIDTH + 3) & ~3
    pixels = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
        row = bytes(pixel(x, y) for x in range(WIDTH))
        pixels += row + bytes(row_size - WIDTH)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette())
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 2835, 2835,
                       256, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "reader.bmp")
