"""The card's background picture.

The card is wider and taller than the picture for most figures; it draws
the picture at its top left and carries its last column and row on to the
card's edges. So the last columns hold nothing but the vertical gradient
and the header lines (the hatching fades out before them), and the last row
is plain white: the carried-on part meets the picture without a seam."""

from PIL import Image, ImageDraw

from .canvas import Canvas
from .palette import WHITE, mix


def card_background():
    W, H = 508, 357
    c = Canvas(W, H, WHITE, ss=2)
    s = c.ss
    top, band = (0xC9, 0xD3, 0xDE), (0xDE, 0xE5, 0xEC)
    for y in range(H * s):
        t = y / (H * s)
        colr = mix(top, band, min(1, t * 5)) if t < 0.2 else mix(band, WHITE, min(1, (t - 0.2) / 0.75))
        c.d.line([(0, y), (W * s, y)], fill=colr)
    # Faint diagonal hatching, fading out towards the bottom and, over the
    # last 40 pixels, towards the right edge.
    plain = c.img.copy()
    for i in range(-H, W, 14):
        c.line([(i, 0), (i + H * 0.55, H * 0.55)], (0xE6, 0xEB, 0xF0), 0.6)
    fade = Image.new("L", c.img.size, 255)
    for x in range((W - 48) * s, W * s):
        level = max(0, min(255, int(255 * ((W - 8) * s - x) / (40 * s))))
        fade.paste(level, (x, 0, x + 1, H * s))
    c.img = Image.composite(c.img, plain, fade)
    c.d = ImageDraw.Draw(c.img)
    c.rect(0, 66, W, 68, (0xA8, 0xB6, 0xC6))
    c.rect(0, 68, W, 69, (0xF4, 0xF6, 0xF8))
    # Nothing that belongs to one arrangement of the card: the wide one puts
    # the figure picture elsewhere, and would leave a plate behind it empty,
    # and the dial's click numbers in the header, over any name written there.
    # Corner rivets on the header.
    for x in (6, W - 7):
        c.circle(x, 60, 2.2, (0xA0, 0xAC, 0xB8))
    return c.result()
