"""The dial's cells: the mark squares and circles, the end marks, the blank
cell and the fall-back bitmap."""

from .canvas import Box, Canvas
from .glyphs import GLYPHS
from .palette import BLACK, WHITE, darken, lighten


CELL = 28

# Where the card writes a cell's value: centred, from y = 4, in a 16 pixel
# bold font; two digits or a minus and a digit fill x 4..24 and y 6..20. The
# field keeps a pixel more on each side. Nothing but the field's own colour
# lies there, so every digit stands clear.
DIGIT_FIELD = (3, 3, 25, 21)
# A mark's glyph sits in the lower right corner, below the digits.
GLYPH_BOX = (19.5, 20.5, 7.5)


def edge_of(col):
    return (0x40, 0x40, 0x40) if col == BLACK else darken(col, 0.35)


def mark_square(back, glyph=None, glyph_col=None, size=CELL, field=None):
    """A square mark. `field` is the colour of a plate behind the value (the
    repair mark writes black digits, so it gives them a white plate); a
    glyph is drawn small in the corner, off the value."""
    c = Canvas(size, size, back)
    if field is not None:
        x0, y0, x1, y1 = DIGIT_FIELD
        c.rrect(x0, y0, x1, y1, 2.5, field)
    if glyph:
        gx, gy, gs = GLYPH_BOX
        GLYPHS[glyph](Box(c, gx, gy, gs), glyph_col, back)
    e = edge_of(back)
    c.rect(0, size - 1, size, size, e)
    c.rect(size - 1, 0, size, size, e)
    return c.result()


def weapon_mark(glyph, col, size=CELL):
    """A weapon type's mark, which is also its ability's icon: black, framed
    and marked in the weapon's colour. The frame lies outside the digits'
    field, so a value still stands on plain black."""
    c = Canvas(size, size, BLACK)
    c.rect(0, 0, size, 2, col)
    c.rect(0, size - 2, size, size, col)
    c.rect(0, 0, 2, size, col)
    c.rect(size - 2, 0, size, size, col)
    gx, gy, gs = GLYPH_BOX
    GLYPHS[glyph](Box(c, gx - 1.5, gy - 1.5, gs), col, BLACK)
    return c.result()


def mark_circle(back):
    """A single-use mark: a disc, with the value's field squared off inside
    it so that no digit reaches the white corners."""
    c = Canvas(CELL, CELL, WHITE)
    c.circle(14, 14, 13.6, edge_of(back))
    c.circle(14, 14, 12.6, back)
    x0, y0, x1, y1 = DIGIT_FIELD
    c.rrect(x0, y0, x1, y1, 5, back)
    return c.result()


def end_mark(glyph, disc=None):
    c = Canvas(CELL, CELL, WHITE)
    if disc:
        c.circle(14, 14, 13, disc)
    GLYPHS[glyph](Box(c, 2.5, 2.5, 23), BLACK, disc or WHITE)
    return c.result()


def blank_cell():
    c = Canvas(CELL, CELL, WHITE, ss=1)
    edge = (0xC8, 0xC8, 0xC8)
    c.rect(0, 0, CELL, 1, edge)
    c.rect(0, CELL - 1, CELL, CELL, edge)
    c.rect(0, 0, 1, CELL, edge)
    c.rect(CELL - 1, 0, CELL, CELL, edge)
    return c.result()


def missing_bitmap():
    c = Canvas(CELL, CELL, (0xEE, 0xE4, 0xEE))
    col = (0xB0, 0x30, 0xB0)
    c.line([(2, 2), (26, 26)], lighten(col, 0.55), 2)
    c.line([(26, 2), (2, 26)], lighten(col, 0.55), 2)
    c.rect(0, 0, CELL, CELL, None, col, 1.5)
    return c.result()
