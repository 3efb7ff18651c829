"""What the figure models are built of: their metals and glass, the shadow
on the ground, gun barrels and the repair cross."""

import math

from .palette import OFFWHITE, darken, mix


OUTLINE = (0x16, 0x16, 0x1A)
METAL = (0x74, 0x78, 0x7E)
DARK_METAL = (0x3A, 0x3C, 0x42)
TYRE = (0x24, 0x24, 0x26)
GLASS = (0x48, 0xC4, 0xE4)


def shadow(c, cx, cy, rx, ry, ground):
    c.ellipse(cx, cy, rx, ry, darken(ground, 0.35))


def ground_at(col):
    return mix((0x9A, 0x8C, 0x6C), col, 0.12)


def gun_barrel(c, x, y, length, degrees, half):
    r = math.radians(degrees)
    dx, dy = math.cos(r), math.sin(r)
    nx, ny = -dy * half, dx * half
    ex, ey = x + dx * length, y + dy * length
    c.poly([(x + nx, y + ny), (ex + nx, ey + ny), (ex - nx, ey - ny), (x - nx, y - ny)],
           DARK_METAL, OUTLINE, 0.6)
    m = 1.5
    c.poly([(ex - dx * 5 + nx * m, ey - dy * 5 + ny * m), (ex + nx * m, ey + ny * m),
            (ex - nx * m, ey - ny * m), (ex - dx * 5 - nx * m, ey - dy * 5 - ny * m)], OUTLINE)


def red_cross(c, x, y, r):
    c.circle(x, y, r, OFFWHITE, OUTLINE, 0.5)
    c.rect(x - r * 0.25, y - r * 0.7, x + r * 0.25, y + r * 0.7, (0xD0, 0x10, 0x10))
    c.rect(x - r * 0.7, y - r * 0.25, x + r * 0.7, y + r * 0.25, (0xD0, 0x10, 0x10))
