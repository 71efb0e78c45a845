#!/usr/bin/env python3
"""Draws the check box and radio button glyph strips: MulSelect1/2 (check box unchecked/checked)
and SinSelect1/2 (radio button unchecked/checked).

Each strip is 90 x 18: five 18 x 18 frames side by side, in the order normal, focused, hot,
pressed, disabled. The mark sits in columns and rows 2..15, so a 16-pixel box that clips the
frame's outer pixel loses nothing. Plain zlib/struct; shapes sampled 4x4 per pixel.
Run from anywhere: the PNGs land next to this script.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4
FRAME = 18

# (border, fill, mark) per frame; the mark is unused for the unchecked strips.
UNCHECKED = [
    ((160, 160, 160), (255, 255, 255)),  # normal
    ((53, 116, 219), (255, 255, 255)),  # focused
    ((66, 133, 244), (234, 243, 255)),  # hot
    ((42, 93, 176), (208, 226, 252)),  # pressed
    ((208, 208, 208), (240, 240, 240)),  # disabled
]
CHECKED = [
    ((53, 116, 219), (53, 116, 219), (255, 255, 255)),
    ((30, 90, 190), (53, 116, 219), (255, 255, 255)),
    ((66, 133, 244), (66, 133, 244), (255, 255, 255)),
    ((32, 76, 150), (42, 93, 176), (220, 232, 250)),
    ((200, 200, 200), (200, 200, 200), (245, 245, 245)),
]


def write_png(name, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


class Strip:
    def __init__(self):
        self.w, self.h = FRAME * 5, FRAME
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * self.w for _ in range(self.h)]

    def fill(self, frame, shape, rgb):
        """Paints shape (frame coordinates) over the frame, source-over with coverage."""
        ox = frame * FRAME
        for py in range(FRAME):
            for px in range(FRAME):
                hits = sum(
                    1
                    for sy in range(SS)
                    for sx in range(SS)
                    if shape(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                )
                a = hits / (SS * SS)
                if a <= 0:
                    continue
                r0, g0, b0, a0 = self.px[py][ox + px]
                out_a = a + a0 * (1 - a)
                mix = [(c * a + c0 * a0 * (1 - a)) / out_a for c, c0 in zip(rgb, (r0, g0, b0))]
                self.px[py][ox + px] = (mix[0], mix[1], mix[2], out_a)

    def save(self, name):
        rows = [[(round(r), round(g), round(b), round(a * 255)) for r, g, b, a in row] for row in self.px]
        write_png(name, self.w, self.h, rows)


def check_box(name, checked):
    s = Strip()
    hook = union(segment(5.2, 9.2, 7.8, 11.8, 0.95), segment(7.8, 11.8, 12.8, 6.2, 0.95))
    for i in range(5):
        border, fill = (CHECKED if checked else UNCHECKED)[i][:2]
        s.fill(i, rounded_rect(2, 2, 16, 16, 2), border)
        s.fill(i, rounded_rect(3, 3, 15, 15, 1.2), fill)
        if checked:
            s.fill(i, hook, CHECKED[i][2])
    s.save(name)


def radio_button(name, checked):
    s = Strip()
    for i in range(5):
        border, fill = UNCHECKED[i][:2]
        if checked:
            border = CHECKED[i][0]
        s.fill(i, circle(9, 9, 7), border)
        s.fill(i, circle(9, 9, 6), fill)
        if checked:
            s.fill(i, circle(9, 9, 3.5), CHECKED[i][1])
    s.save(name)


def main():
    check_box("MulSelect1.png", False)
    check_box("MulSelect2.png", True)
    radio_button("SinSelect1.png", False)
    radio_button("SinSelect2.png", True)


if __name__ == "__main__":
    main()
