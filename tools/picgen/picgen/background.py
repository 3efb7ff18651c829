"""The card's background picture."""

from .canvas import Canvas
from .palette import WHITE, mix


def card_background():
    W, H = 508, 357
    c = Canvas(W, H, WHITE, ss=2)
    s = c.ss
    top, band = (0xC9, 0xD3, 0xDE), (0xDE, 0xE5, 0xEC)
    for y in range(H * s):
        t = y / (H * s)
        colr = mix(top, band, min(1, t * 5)) if t < 0.2 else mix(band, WHITE, (t - 0.2) / 0.8)
        c.d.line([(0, y), (W * s, y)], fill=colr)
    # Faint diagonal hatching, fading out towards the bottom.
    for i in range(-H, W, 14):
        c.line([(i, 0), (i + H * 0.55, H * 0.55)], (0xE6, 0xEB, 0xF0), 0.6)
    c.rect(0, 66, W, 68, (0xA8, 0xB6, 0xC6))
    c.rect(0, 68, W, 69, (0xF4, 0xF6, 0xF8))
    # A recessed plate behind the figure picture.
    c.rrect(18, 70, 184, 236, 6, (0xD4, 0xDC, 0xE4), (0xB0, 0xBC, 0xC8), 1)
    # The game's name, faint, in the header right of the range label.
    c.text(414, 34, "B R O N T A R", 17, (0xAE, 0xBA, 0xC8), serif=True)
    c.rect(338, 47, 490, 48, (0xB8, 0xC4, 0xD0))
    # Corner rivets on the header.
    for x in (6, W - 7):
        c.circle(x, 60, 2.2, (0xA0, 0xAC, 0xB8))
    return c.result()
