#!/usr/bin/env python3
"""Draws the welcome picture (799 x 492): a blue sky with soft hills and a sun, our own."""
import math
import struct
import zlib

W, H = 799, 492


def pixel(x, y):
    # Sky: a vertical gradient from deep to light blue.
    t = y / (H - 1)
    r, g, b = 30 + 150 * t, 110 + 120 * t, 200 + 50 * t
    # Sun with a soft rim.
    d = math.hypot(x - 620, y - 120)
    if d < 60:
        r, g, b = 255, 236, 170
    elif d < 90:
        k = (d - 60) / 30
        r, g, b = r * k + 255 * (1 - k), g * k + 236 * (1 - k), b * k + 170 * (1 - k)
    # Two hills.
    h1 = 360 + 40 * math.sin(x / 120.0)
    h2 = 410 + 30 * math.sin(x / 90.0 + 1.5)
    if y > h2:
        r, g, b = 40, 140, 90
    elif y > h1:
        r, g, b = 70, 170, 110
    return int(min(255, r)), int(min(255, g)), int(min(255, b))


def chunk(kind, data):
    c = struct.pack(">I", len(data)) + kind + data
    return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            rows.extend(pixel(x, y))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open("welcome.png", "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
