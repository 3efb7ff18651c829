"""Ability icons, the dial's row headers and the card's extra-value icons."""

from .canvas import Box, Canvas
from .cells import CELL, edge_of
from .glyphs import GLYPHS
from .palette import HEAT, INK, WHITE, lighten


def ability_icon(back, fore, glyph, size):
    c = Canvas(size, size, back)
    inset = size * 0.12
    GLYPHS[glyph](Box(c, inset, inset, size - 2 * inset), fore, back)
    e = edge_of(back)
    c.rect(0, size - 1, size, size, e)
    c.rect(size - 1, 0, size, size, e)
    c.rect(0, 0, size, 1, lighten(back, 0.35))
    c.rect(0, 0, 1, size, lighten(back, 0.35))
    return c.result()


def white_icon(glyph, col=INK, size=CELL, inset=0.1, extra=None):
    c = Canvas(size, size, WHITE)
    GLYPHS[glyph](Box(c, size * inset, size * inset, size * (1 - 2 * inset)), col, WHITE)
    if extra:
        extra(c)
    return c.result()


WEAPON_INK = {"ballistic": (0x30, 0x30, 0x30), "energy": (0x10, 0x48, 0xC8),
              "melee": (0xA8, 0x18, 0x18)}
WEAPON_GLYPH = {"ballistic": "bullet", "energy": "bolt", "melee": "blade"}
# The weapon types' marks are black: their frames and glyphs in colours that
# stand out on it (brass, blue, red).
WEAPON_MARK = {"ballistic": (0xC8, 0x9A, 0x40), "energy": (0x48, 0x98, 0xFF),
               "melee": (0xE0, 0x44, 0x38)}


def weapon_row_icon(wtype, targets):
    c = Canvas(CELL, CELL, WHITE)
    if targets:
        GLYPHS[WEAPON_GLYPH[wtype]](Box(c, 0.5, 3, 18), WEAPON_INK[wtype], WHITE)
        c.text(21.5, 15, targets, 12 if len(targets) == 1 else 9, INK)
    else:
        GLYPHS[WEAPON_GLYPH[wtype]](Box(c, 3, 3, 22), WEAPON_INK[wtype], WHITE)
    return c.result()


def heat_row_icon(glyph, col):
    c = Canvas(CELL, CELL, WHITE)
    GLYPHS[glyph](Box(c, 0.5, 5, 17), col, WHITE)
    GLYPHS["heat_wave"](Box(c, 15, 4, 13), HEAT, WHITE)
    return c.result()


def mechmedic_icon():
    c = Canvas(CELL, CELL, WHITE)
    GLYPHS["wrench"](Box(c, 1, 4, 20), INK, WHITE)
    c.rect(17, 2, 22, 15, (0xD0, 0x10, 0x10))
    c.rect(13, 6, 26, 11, (0xD0, 0x10, 0x10))
    return c.result()


def infantrymedic_icon():
    c = Canvas(CELL, CELL, WHITE)
    c.circle(14, 14, 12.5, INK)
    c.circle(14, 14, 11, WHITE)
    c.rect(11, 5, 17, 23, (0xD0, 0x10, 0x10))
    c.rect(5, 11, 23, 17, (0xD0, 0x10, 0x10))
    return c.result()


def vent_icon():
    c = Canvas(25, 25, WHITE)
    c.rrect(2, 9, 23, 23, 2, (0x50, 0x58, 0x60))
    for x in range(5, 22, 4):
        c.rect(x, 11, x + 2, 21.5, (0xB8, 0xC0, 0xC8))
    GLYPHS["heat_wave"](Box(c, 4, 0, 17), HEAT, WHITE)
    return c.result()


def artillery_icon():
    c = Canvas(25, 25, WHITE)
    ink = (0x30, 0x38, 0x30)
    c.line([(7, 15), (22, 4)], ink, 3.2)
    c.poly([(3, 19), (8, 12), (14, 12), (17, 19)], ink)
    c.circle(7, 20, 3.6, ink)
    c.circle(7, 20, 1.4, WHITE)
    c.circle(16, 20, 3.6, ink)
    c.circle(16, 20, 1.4, WHITE)
    c.rect(2.5, 22.5, 22.5, 24, (0x70, 0x60, 0x40))
    return c.result()


def apc_icon():
    c = Canvas(25, 25, WHITE)
    ink = (0x30, 0x40, 0x30)
    c.poly([(1, 17), (3, 9), (18, 9), (24, 14), (24, 19), (1, 19)], ink)
    for x in (5, 12, 19):
        c.circle(x, 20, 3.2, (0x18, 0x18, 0x18))
        c.circle(x, 20, 1.2, (0x90, 0x90, 0x90))
    for x in (6.5, 12.5):  # passengers
        c.circle(x, 3.6, 2.0, (0xC0, 0x30, 0x20))
        c.rrect(x - 2.2, 5.4, x + 2.2, 9.5, 1, (0xC0, 0x30, 0x20))
    c.rect(15, 11, 18, 14, (0xA8, 0xC8, 0xE0))
    return c.result()
