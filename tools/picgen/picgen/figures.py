"""Figure pictures (153 x 153): the model in its faction's paint on a ground."""

import math
import zlib

from .canvas import Canvas
from .infantry import draw_foot, draw_infantry_hover
from .palette import WHITE, darken, lighten, mix
from .vehicles import draw_hover, draw_mech, draw_tracked, draw_wheeled
from .vocab import FACTIONS


FIG = 153


class Rng:
    """Deterministic numbers from a figure number; only random() is used
    so that the sequence does not depend on the Python version."""

    def __init__(self, text):
        import random
        self.r = random.Random(zlib.crc32(text.encode("latin-1", "replace")))

    def f(self, lo, hi):
        return lo + (hi - lo) * self.r.random()

    def i(self, n):
        return min(n - 1, int(self.r.random() * n))

    def chance(self, p):
        return self.r.random() < p


def paint_of(col):
    lum = 0.30 * col[0] + 0.59 * col[1] + 0.11 * col[2]
    return col if lum >= 70 else mix(col, (0x70, 0x70, 0x78), 0.45)


def backdrop(c, col, horizon):
    s = c.ss
    sky0 = mix(lighten(col, 0.78), (0xB8, 0xC8, 0xDA), 0.45)
    sky1 = mix(lighten(col, 0.90), (0xEC, 0xF0, 0xF4), 0.5)
    g0 = mix((0x9A, 0x8C, 0x6C), col, 0.12)
    g1 = darken(g0, 0.35)
    H = c.h * s
    hz = int(horizon * s)
    for y in range(H):
        if y < hz:
            colr = mix(sky0, sky1, y / max(1, hz))
        else:
            colr = mix(g0, g1, (y - hz) / max(1, H - hz))
        c.d.line([(0, y), (c.w * s, y)], fill=colr)
    # Distant ridge and ground marks give the scene depth.
    ridge = mix(sky0, darken(col, 0.2), 0.35)
    pts = [(0, horizon)]
    for i in range(0, 17):
        x = i * FIG / 16
        pts.append((x, horizon - 4 - 5 * abs(math.sin(i * 1.7 + col[0] * 0.01))))
    pts.append((FIG, horizon))
    c.poly(pts, ridge)
    for i in range(7):
        y = horizon + 6 + i * i * 1.2
        c.line([(6 + i * 9, y), (28 + i * 13, y)], darken(g0, 0.12), 0.8)


DRAWERS = [draw_foot, draw_infantry_hover, draw_hover, draw_wheeled, draw_tracked, draw_mech]


def figure_picture(fig):
    col = FACTIONS[fig.faction][1]
    paint = paint_of(col)
    c = Canvas(FIG, FIG, WHITE, ss=3)
    backdrop(c, col, 98)
    DRAWERS[fig.mount](c, Rng(fig.num), paint, fig)
    # Frame in the faction colour. No number, rank or name is drawn in: the
    # figures of one sculpt share its picture, and the card shows those of
    # the figure itself beside it.
    c.rect(0, 0, FIG, FIG, None, darken(paint, 0.2), 2.5)
    return c.result()


def missing_picture():
    c = Canvas(FIG, FIG, WHITE, ss=3)
    s = c.ss
    for y in range(FIG * s):
        c.d.line([(0, y), (FIG * s, y)], fill=mix((0xD8, 0xD8, 0xDC), (0xB4, 0xB4, 0xBA), y / (FIG * s)))
    ink = (0x88, 0x88, 0x90)
    for i in range(0, 360, 12):
        r0, r1 = math.radians(i), math.radians(i + 6)
        c.line([(76.5 + 52 * math.cos(r0), 66 + 52 * math.sin(r0)),
                (76.5 + 52 * math.cos(r1), 66 + 52 * math.sin(r1))], ink, 2)
    c.text(76.5, 64, "?", 64, ink)
    c.text(76.5, 134, "NO PICTURE", 12, (0x60, 0x60, 0x68))
    return c.result()
