#!/usr/bin/env python3
"""Draws the base dialogs' title-bar PNGs: background strip, logo and the maximise, restore and
close buttons (normal and hover).

Plain zlib/struct; shapes are tested at 4 x 4 samples per pixel for smooth edges.
The PNGs land next to this script.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4


def save(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), straight alpha."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def cover(x, y, inside):
    hits = 0
    for sy in range(SS):
        for sx in range(SS):
            if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                hits += 1
    return hits / (SS * SS)


def box(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1e-9
    return inside


def ring(outer, inner):
    return lambda x, y: outer(x, y) and not inner(x, y)


def line(ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half * half
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def over(dst, src, alpha):
    """src (r, g, b) with coverage alpha over dst (r, g, b, a)."""
    a = alpha + dst[3] / 255 * (1 - alpha)
    if a <= 0:
        return (0, 0, 0, 0)
    rgb = [(src[i] * alpha + dst[i] * dst[3] / 255 * (1 - alpha)) / a for i in range(3)]
    return (*rgb, a * 255)


WHITE = (255, 255, 255)


def button(name, glyph, hover_fill=None, hover_alpha=0.0):
    plate = box(1, 1, 25, 25, 3)

    def pixel(x, y):
        px = (0, 0, 0, 0)
        if hover_fill:
            px = over(px, hover_fill, cover(x, y, plate) * hover_alpha)
        return over(px, WHITE, cover(x, y, glyph))
    save(name, 26, 26, pixel)


# Title strip: a blue band, lighter at the top, with a thin highlight line; stretched by the panel.
def title_pixel(x, y):
    t = y / 34
    top, bottom = (52, 136, 222), (27, 99, 184)
    rgb = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
    if y == 0:
        rgb = [min(255, c + 28) for c in rgb]
    return (*rgb, 255)


save("title_bg.png", 64, 35, title_pixel)

# Logo: a white rounded tile with a blue ledger sheet: three lines and a folded corner.
tile = box(0.5, 0.5, 15.5, 15.5, 3)
sheet_lines = union(box(4, 5, 12, 6.2), box(4, 7.9, 12, 9.1), box(4, 10.8, 9, 12))


def logo_pixel(x, y):
    px = over((0, 0, 0, 0), WHITE, cover(x, y, tile))
    return over(px, (27, 99, 184), cover(x, y, sheet_lines))


save("logo16.png", 16, 16, logo_pixel)

maximise = ring(box(8, 8, 18, 18), box(9.4, 9.4, 16.6, 16.6))
restore = union(ring(box(8, 10, 16, 18), box(9.4, 11.4, 14.6, 16.6)),
                lambda x, y: ring(box(10, 8, 18, 16), box(11.4, 9.4, 16.6, 14.6))(x, y)
                and not box(8, 10, 16, 18)(x, y))
cross = union(line(8.5, 8.5, 17.5, 17.5, 0.75), line(17.5, 8.5, 8.5, 17.5, 0.75))

button("max_normal.png", maximise)
button("max_hover.png", maximise, WHITE, 0.22)
button("restore_normal.png", restore)
button("restore_hover.png", restore, WHITE, 0.22)
button("close_normal.png", cross)
button("close_hover.png", cross, (224, 62, 54), 1.0)
