"""The drawing helper: a supersampled canvas in picture pixels, and the box a
pictogram is drawn into."""

import os

from PIL import Image, ImageDraw, ImageFont

from .palette import WHITE

FONT_DIR = "/usr/share/fonts/truetype/dejavu"  # Debian fonts-dejavu-core


_fonts = {}

# Every picture is drawn at 1x and at 2x (for screens with a device pixel
# ratio above 1): the drawings keep their coordinates in 1x pixels and the
# canvas multiplies. Set by `at_scale`.
_scale = [1]


class at_scale:
    """Draws the pictures made inside the block at a scale."""

    def __init__(self, scale):
        self.scale = scale

    def __enter__(self):
        self.old, _scale[0] = _scale[0], self.scale
        return self

    def __exit__(self, *exc):
        _scale[0] = self.old


def current_scale():
    return _scale[0]


def font(size, bold=True, serif=False):
    name = ("DejaVuSerif" if serif else "DejaVuSans") + ("-Bold" if bold else "") + ".ttf"
    key = (name, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    return _fonts[key]


class Canvas:
    """Coordinates are in output pixels (floats); drawing happens at SS times
    that size and is reduced at the end, which antialiases every edge."""

    def __init__(self, w, h, bg=WHITE, ss=8):
        # ss counts drawn pixels per 1x pixel, the scale included; the result
        # has `scale` pixels per 1x pixel.
        self.scale = current_scale()
        self.w, self.h, self.ss = w, h, ss * self.scale
        self.img = Image.new("RGB", (w * self.ss, h * self.ss), bg)
        self.d = ImageDraw.Draw(self.img)

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def poly(self, pts, fill, outline=None, width=0):
        self.d.polygon(self._p(pts), fill=fill)
        if outline is not None and width > 0:
            self.line(list(pts) + [pts[0]], outline, width)

    def rect(self, x0, y0, x1, y1, fill, outline=None, width=0):
        s = self.ss
        self.d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=fill)
        if outline is not None and width > 0:
            w = max(1, int(round(width * s)))
            self.d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], outline=outline, width=w)

    def rrect(self, x0, y0, x1, y1, r, fill, outline=None, width=0):
        s = self.ss
        w = max(1, int(round(width * s))) if outline is not None and width > 0 else 0
        self.d.rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=r * s,
                                 fill=fill, outline=outline if w else None, width=w)

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0):
        s = self.ss
        w = max(1, int(round(width * s))) if outline is not None and width > 0 else 0
        self.d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s],
                       fill=fill, outline=outline if w else None, width=w)

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def line(self, pts, fill, width):
        s = self.ss
        w = max(1, int(round(width * s)))
        self.d.line(self._p(pts), fill=fill, width=w, joint="curve")
        for x, y in (pts[0], pts[-1]):  # round caps
            self.d.ellipse([x * s - w / 2, y * s - w / 2, x * s + w / 2, y * s + w / 2], fill=fill)

    def arc(self, cx, cy, r, a0, a1, fill, width):
        s = self.ss
        self.d.arc([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], a0, a1,
                   fill=fill, width=max(1, int(round(width * s))))

    def pie(self, cx, cy, r, a0, a1, fill):
        s = self.ss
        self.d.pieslice([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], a0, a1, fill=fill)

    def text(self, cx, cy, txt, size, fill, bold=True, serif=False, outline=None):
        """Text centred on (cx, cy)."""
        f = font(int(round(size * self.ss)), bold, serif)
        sw = int(round(self.ss * 0.9)) if outline is not None else 0
        self.d.text((cx * self.ss, cy * self.ss), txt, font=f, fill=fill, anchor="mm",
                    stroke_width=sw, stroke_fill=outline)

    def text_width(self, txt, size, bold=True):
        f = font(int(round(size * self.ss)), bold)
        return self.d.textlength(txt, font=f) / self.ss

    def result(self):
        if self.ss == self.scale:
            return self.img.copy()
        size = (self.w * self.scale, self.h * self.scale)
        return self.img.resize(size, Image.BOX)  # area average: no ringing


def star_points(cx, cy, r, inner=0.45, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


class Box:
    def __init__(self, c, x, y, s):
        self.c, self.x, self.y, self.s = c, x, y, s

    def p(self, u, v):
        return (self.x + u * self.s, self.y + v * self.s)

    def ps(self, pts):
        return [self.p(u, v) for u, v in pts]

    def k(self, t):
        return t * self.s
