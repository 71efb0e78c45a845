#!/usr/bin/env python3
"""Draws the image buttons' PNGs (dialog button states, title-bar buttons, logo, pop-up arrow).

Plain zlib/struct, no imaging library; shapes are signed-distance functions sampled 4x4 per pixel.
Run from anywhere: the PNGs land next to this script.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # samples per axis


def write_png(name, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def coverage(width, height, inside):
    """Fraction of each pixel for which inside(x, y) holds."""
    out = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                        hits += 1
            row.append(hits / (SS * SS))
        out.append(row)
    return out


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width
    return inside


def outline_rect(x0, y0, x1, y1, w):
    outer = rounded_rect(x0, y0, x1, y1, 0.01)
    inner = rounded_rect(x0 + w, y0 + w, x1 - w, y1 - w, 0.01)
    return lambda x, y: outer(x, y) and not inner(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def difference(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]

    def fill(self, shape, rgb, alpha=1.0):
        cov = coverage(self.width, self.height, shape)
        for y in range(self.height):
            for x in range(self.width):
                a = cov[y][x] * alpha
                if a <= 0:
                    continue
                r0, g0, b0, a0 = self.px[y][x]
                out_a = a + a0 * (1 - a)
                mix = [(c * a + c0 * a0 * (1 - a)) / out_a for c, c0 in zip(rgb, (r0, g0, b0))]
                self.px[y][x] = (mix[0], mix[1], mix[2], out_a)

    def vertical_gradient(self, shape, top, bottom):
        cov = coverage(self.width, self.height, shape)
        for y in range(self.height):
            t = y / max(self.height - 1, 1)
            rgb = [a + (b - a) * t for a, b in zip(top, bottom)]
            for x in range(self.width):
                a = cov[y][x]
                if a > 0:
                    self.px[y][x] = (rgb[0], rgb[1], rgb[2], a)

    def save(self, name):
        rows = [[(round(r), round(g), round(b), round(a * 255)) for r, g, b, a in row] for row in self.px]
        write_png(name, self.width, self.height, rows)


def dialog_button(name, top, bottom, border):
    c = Canvas(81, 37)
    c.fill(rounded_rect(0, 0, 81, 37, 4), border)
    c.vertical_gradient(rounded_rect(1, 1, 80, 36, 3), top, bottom)
    c.save(name)


def title_button(name, glyph, hover_rgb=None):
    c = Canvas(26, 26)
    if hover_rgb:
        c.fill(rounded_rect(0, 0, 26, 26, 3), hover_rgb, 0.9)
    c.fill(glyph, (255, 255, 255))
    c.save(name)


def main():
    dialog_button("btn_dlg_normal.png", (74, 144, 226), (46, 110, 196), (36, 88, 160))
    dialog_button("btn_dlg_over.png", (104, 168, 240), (66, 134, 222), (44, 104, 182))
    dialog_button("btn_dlg_down.png", (36, 92, 170), (28, 76, 146), (22, 62, 122))

    cross = union(segment(8.5, 8.5, 17.5, 17.5, 0.9), segment(17.5, 8.5, 8.5, 17.5, 0.9))
    title_button("title_close_normal.png", cross)
    title_button("title_close_over.png", cross, (224, 67, 67))
    square = outline_rect(8, 8, 18, 18, 1.2)
    title_button("title_max_normal.png", square)
    title_button("title_max_over.png", square, (90, 150, 220))
    back = difference(outline_rect(10, 7, 19, 16, 1.2), rounded_rect(7, 10, 16, 19, 0.01))
    front = outline_rect(7, 10, 16, 19, 1.2)
    title_button("title_restore_normal.png", union(back, front))
    title_button("title_restore_over.png", union(back, front), (90, 150, 220))

    logo = Canvas(16, 16)
    logo.fill(rounded_rect(0, 0, 16, 16, 8), (38, 120, 212))
    logo.fill(union(segment(4.5, 8.5, 7, 11, 1.1), segment(7, 11, 11.8, 5, 1.1)), (255, 255, 255))
    logo.save("logo16.png")

    arrow = Canvas(7, 4)
    arrow.fill(lambda x, y: y <= 4 and abs(x - 3.5) <= 3.5 - y * 0.875, (255, 255, 255))
    arrow.save("popup_arrow.png")


if __name__ == "__main__":
    main()
