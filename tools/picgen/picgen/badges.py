"""The card's badges: factions, ranks, releases and firing arcs.

Every badge keeps pure white in its lower-left corner and nowhere in the
drawing itself, so a picture control that keys transparency on that pixel
drops exactly the surround.
"""

import math

from .canvas import Box, Canvas, star_points
from .glyphs import GLYPHS
from .palette import OFFWHITE, WHITE, darken, lighten, mix
from .vocab import FACTIONS


KEYED_SIZES = {(65, 65), (41, 17), (25, 25)}  # badges, banners and extra-value icons


def faction_badge(index):
    name, col, abbr, emblem = FACTIONS[index]
    c = Canvas(65, 65, WHITE)
    light = sum(col) > 400
    ring = (0xC8, 0xA0, 0x30) if sum(col) < 60 else darken(col, 0.45)
    fill = col
    ink = (0x18, 0x20, 0x40) if light else OFFWHITE
    c.circle(32.5, 30, 29.5, ring)
    c.circle(32.5, 30, 26.5, fill)
    c.circle(32.5, 30, 24.5, None, lighten(fill, 0.3) if not light else darken(fill, 0.2), 0.8)
    b = Box(c, 17, 9, 31)
    if emblem == "crown":
        c.poly(b.ps([(0.06, 0.80), (0.06, 0.30), (0.28, 0.52), (0.50, 0.16), (0.72, 0.52),
                     (0.94, 0.30), (0.94, 0.80)]), ink)
        for u, v in ((0.06, 0.26), (0.50, 0.12), (0.94, 0.26)):
            c.circle(*b.p(u, v), b.k(0.07), ink)
        c.rect(*b.p(0.06, 0.84), *b.p(0.94, 0.94), ink)
    elif emblem == "sword":
        c.poly(b.ps([(0.46, 0.02), (0.54, 0.02), (0.56, 0.66), (0.44, 0.66)]), ink)
        c.poly(b.ps([(0.46, 0.02), (0.50, -0.06), (0.54, 0.02)]), ink)
        c.rect(*b.p(0.24, 0.66), *b.p(0.76, 0.74), ink)
        c.rect(*b.p(0.45, 0.74), *b.p(0.55, 0.92), ink)
        c.circle(*b.p(0.5, 0.96), b.k(0.06), ink)
        c.ellipse(*b.p(0.22, 0.40), b.k(0.08), b.k(0.12), ink)  # a drop of the vow
    elif emblem == "leaf":
        c.poly(b.ps([(0.50, 0.02), (0.78, 0.24), (0.86, 0.54), (0.66, 0.80), (0.50, 0.86),
                     (0.34, 0.80), (0.14, 0.54), (0.22, 0.24)]), ink)
        c.line([b.p(0.50, 0.16), b.p(0.50, 1.0)], fill, b.k(0.06))
        for v in (0.34, 0.52, 0.68):
            c.line([b.p(0.50, v + 0.06), b.p(0.72, v - 0.08)], fill, b.k(0.045))
            c.line([b.p(0.50, v + 0.06), b.p(0.28, v - 0.08)], fill, b.k(0.045))
    elif emblem == "shard":
        c.poly(b.ps([(0.50, 0.0), (0.80, 0.38), (0.58, 1.0), (0.24, 0.52)]), ink)
        c.poly(b.ps([(0.50, 0.0), (0.58, 1.0), (0.24, 0.52)]), darken(ink, 0.25))
    elif emblem == "coin":
        c.circle(*b.p(0.5, 0.5), b.k(0.44), ink)
        c.circle(*b.p(0.5, 0.5), b.k(0.35), fill)
        c.text(*b.p(0.5, 0.52), "M", b.k(0.48), ink)
    elif emblem == "wing":
        for i in range(4):
            y = 0.22 + i * 0.16
            c.poly(b.ps([(0.10 + i * 0.08, y), (0.98, y - 0.16 + i * 0.02),
                         (0.94, y + 0.02), (0.18 + i * 0.08, y + 0.12)]), ink)
        c.circle(*b.p(0.16, 0.30), b.k(0.12), ink)
    elif emblem == "wave":
        for v in (0.30, 0.56, 0.82):
            pts = [b.p(0.04 + i * 0.04, v - 0.10 * math.sin(i * 0.04 * 2 * math.pi * 1.5))
                   for i in range(24)]
            c.line(pts, ink, b.k(0.10))
    elif emblem == "tower":
        c.poly(b.ps([(0.26, 0.96), (0.34, 0.30), (0.66, 0.30), (0.74, 0.96)]), ink)
        for u in (0.22, 0.42, 0.62):
            c.rect(*b.p(u, 0.12), *b.p(u + 0.16, 0.30), ink)
        c.rect(*b.p(0.22, 0.24), *b.p(0.78, 0.32), ink)
        c.ellipse(*b.p(0.5, 0.56), b.k(0.11), b.k(0.07), fill)
        c.circle(*b.p(0.5, 0.56), b.k(0.04), ink)
    # The name ribbon.
    c.poly([(3, 48), (62, 48), (59, 53.5), (62, 59), (3, 59), (6, 53.5)], (0x22, 0x22, 0x22))
    size = 8
    while c.text_width(abbr, size) > 52 and size > 5:
        size -= 0.5
    c.text(32.5, 53.6, abbr, size, OFFWHITE)
    img = c.result()
    img.putpixel((0, img.height - 1), WHITE)
    return img


def chevrons(n, col):
    c = Canvas(41, 17, WHITE)
    w, gap = 10.0, 2.4
    x0 = 20.5 - (n * w + (n - 1) * gap) / 2
    for i in range(n):
        x = x0 + i * (w + gap)
        pts = [(x + 0.8, 14), (x + w / 2, 3.6), (x + w - 0.8, 14)]
        c.line(pts, darken(col, 0.5), 4.6)
        c.line(pts, col, 3.0)
    return c.result()


def stars(n, col, letters=None):
    c = Canvas(41, 17, WHITE)
    r = 7.4 if n == 1 else 6.4
    x0 = 20.5 - (n - 1) * 6.8
    if letters:
        x0 = 12.5
    for i in range(n):
        cx = x0 + i * 13.6
        c.poly(star_points(cx, 9, r + 1.0, 0.45), darken(col, 0.5))
        c.poly(star_points(cx, 9, r, 0.45), col)
    if letters:
        c.text(30, 8.8, letters, 9.5, darken(col, 0.55))
    return c.result()


def unique_star(col, letters=None):
    c = Canvas(41, 17, WHITE)
    cx = 12.5 if letters else 20.5
    c.circle(cx, 8.5, 8, darken(col, 0.45))
    c.circle(cx, 8.5, 7, lighten(col, 0.75))
    c.poly(star_points(cx, 8.9, 6.4, 0.45), col)
    if letters:
        c.text(30, 8.8, letters, 9.5, darken(col, 0.55))
    return c.result()


def release_banner(code, size):
    if code == "E":
        back, mark, txt = (0x7A, 0x1E, 0x0C), (0xF0, 0x8A, 0x20), ("EF" if size > 20 else "E")
    else:
        back, mark, txt = (0x4A, 0x50, 0x5A), (0xC8, 0xD0, 0xD8), ("AV" if size > 20 else "A")
    c = Canvas(size, size, WHITE)
    c.rrect(0.5, 0.5, size - 0.5, size - 0.5, size * 0.26, darken(back, 0.4))
    c.rrect(1.5, 1.5, size - 1.5, size - 1.5, size * 0.22, back)
    b = Box(c, size * 0.1, size * 0.08, size * 0.8)
    if code == "E":
        GLYPHS["flame"](b, mix(back, mark, 0.45), back)
    else:
        c.line([b.p(0.50, 0.95), b.p(0.50, 0.15)], mix(back, mark, 0.45), b.k(0.08))
        c.poly(b.ps([(0.14, 0.26), (0.86, 0.18), (0.96, 0.26), (0.86, 0.34)]), mix(back, mark, 0.45))
    c.text(size / 2, size * 0.54, txt, size * (0.46 if len(txt) == 2 else 0.7), mark)
    return c.result()


def arc_badge(degrees):
    c = Canvas(65, 65, WHITE)
    cx = cy = 32.5
    c.circle(cx, cy, 29, (0x30, 0x30, 0x30))
    c.circle(cx, cy, 27.5, (0xD8, 0xD8, 0xD0))
    try:
        d = float(degrees)
    except ValueError:
        d = 0.0
    fill = (0xE0, 0x48, 0x28)
    if d >= 360:
        c.circle(cx, cy, 26.5, fill)
    elif d > 0:
        c.pie(cx, cy, 26.5, -90 - d / 2, -90 + d / 2, fill)
        for a in (-90 - d / 2, -90 + d / 2):
            r = math.radians(a)
            c.line([(cx, cy), (cx + 26.5 * math.cos(r), cy + 26.5 * math.sin(r))],
                   darken(fill, 0.4), 1.2)
    c.poly([(cx - 4.5, 1.5), (cx + 4.5, 1.5), (cx, 7.5)], (0x20, 0x20, 0x20))  # the front
    c.circle(cx, cy, 9, OFFWHITE, (0x30, 0x30, 0x30), 1)
    c.text(cx, cy + 0.3, degrees, 7.5 if len(degrees) < 3 else 6.5, (0x20, 0x20, 0x20))
    return c.result()
