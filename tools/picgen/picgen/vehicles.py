"""The machines: mechs, tracked, wheeled and hover vehicles."""

import math

from .palette import darken, lighten
from .parts import DARK_METAL, GLASS, METAL, OUTLINE, TYRE, ground_at, gun_barrel, red_cross, shadow


def draw_mech(c, rng, paint, fig):
    light, shade = lighten(paint, 0.35), darken(paint, 0.35)
    cx = 76.5
    leg = rng.f(36, 46)
    tw = rng.f(54, 66)
    th = rng.f(32, 40)
    ground = 144
    hip = ground - leg - 8
    ty = hip - th - 2
    shadow(c, cx, ground + 1, 40, 5, ground_at(paint))
    # Legs.
    for side in (-1, 1):
        fx = cx + side * 15.5
        c.poly([(fx - 11, ground), (fx + 11, ground), (fx + 8, ground - 7), (fx - 8, ground - 7)],
               DARK_METAL, OUTLINE, 0.8)
        knee = hip + leg * 0.5
        c.poly([(cx + side * 6, hip), (cx + side * 16, hip), (fx + side * 7, knee),
                (fx - side * 5, knee)], shade, OUTLINE, 0.8)
        c.poly([(fx - 6.5, knee), (fx + 6.5, knee), (fx + 5, ground - 7), (fx - 5, ground - 7)],
               paint, OUTLINE, 0.8)
        c.circle(fx + side * 1, knee, 5.5, METAL, OUTLINE, 0.8)
    c.rrect(cx - 15, hip - 5, cx + 15, hip + 5, 2, DARK_METAL, OUTLINE, 0.8)
    # Torso with cockpit.
    torso = [(cx - tw / 2, ty + 4), (cx - tw / 2 + 5, ty), (cx + tw / 2 - 5, ty),
             (cx + tw / 2, ty + 4), (cx + tw / 2 * 0.68, ty + th), (cx - tw / 2 * 0.68, ty + th)]
    c.poly(torso, paint, OUTLINE, 1)
    c.poly([(cx - tw / 2 + 5, ty), (cx + tw / 2 - 5, ty), (cx + tw / 2 - 8, ty + 5),
            (cx - tw / 2 + 8, ty + 5)], light)
    head = rng.i(3)
    if head == 0:
        c.poly([(cx - 9, ty + 7), (cx + 9, ty + 7), (cx + 6, ty + 15), (cx - 6, ty + 15)],
               GLASS, OUTLINE, 0.8)
    elif head == 1:
        c.rrect(cx - 9, ty - 12, cx + 9, ty + 1, 3, paint, OUTLINE, 1)
        c.rect(cx - 7, ty - 8, cx + 7, ty - 4, GLASS)
    else:
        c.poly([(cx - 12, ty + 1), (cx, ty - 10), (cx + 12, ty + 1)], shade, OUTLINE, 1)
        c.ellipse(cx, ty - 2, 6, 3, GLASS)
    c.rect(cx - tw / 2 * 0.5, ty + th - 8, cx + tw / 2 * 0.5, ty + th - 5, shade)
    # Arms and weapons.
    style = rng.i(3)
    for side in (-1, 1):
        sx = cx + side * (tw / 2 + 4)
        c.circle(sx, ty + 6, 8, shade, OUTLINE, 0.8)
        ax0, ax1 = sx - 6, sx + 6
        c.rrect(ax0, ty + 8, ax1, ty + 30, 2, paint, OUTLINE, 0.8)
        if style == 0 or (style == 2 and side > 0):
            c.rect(sx - 3, ty + 30, sx + 3, ty + 50, DARK_METAL, OUTLINE, 0.6)
            c.rect(sx - 4, ty + 48, sx + 4, ty + 52, OUTLINE)
        elif style == 1:
            c.rrect(sx - 7, ty + 28, sx + 7, ty + 36, 2, DARK_METAL, OUTLINE, 0.6)
            for k in (-4.5, -1.5, 1.5, 4.5):
                c.rect(sx + k - 1, ty + 36, sx + k + 1, ty + 48, METAL)
        else:
            c.poly([(sx - 6, ty + 30), (sx + 6, ty + 30), (sx + 2, ty + 48), (sx - 2, ty + 48)],
                   METAL, OUTLINE, 0.6)
            c.line([(sx - 6, ty + 40), (sx - 10, ty + 48)], METAL, 2)
    if rng.chance(0.5):
        for side in (-1, 1):
            px = cx + side * (tw / 2 - 2)
            c.rrect(px - 8, ty - 12, px + 8, ty + 1, 1.5, shade, OUTLINE, 0.8)
            for r_ in range(2):
                for k in range(3):
                    c.circle(px - 4.5 + k * 4.5, ty - 8 + r_ * 5, 1.3, OUTLINE)
    # Faction stripe, and a red cross on a repair walker.
    c.line([(cx - tw / 2 + 7, ty + th - 12), (cx - tw / 2 + 14, ty + 9)], light, 2.2)
    if fig.repair:
        red_cross(c, cx + tw / 2 - 12, ty + 14, 4.8)


def support_top(c, paint, fig, x0, x1, top):
    """A recovery crane or a troop box in place of a turret; True when drawn."""
    shade = darken(paint, 0.35)
    if fig.repair:
        c.rrect(x0, top - 12, x0 + 26, top, 2, shade, OUTLINE, 0.9)
        c.line([(x0 + 18, top - 10), (x1 - 6, top - 40)], DARK_METAL, 3.2)
        c.line([(x1 - 6, top - 40), (x1 - 2, top - 18)], OUTLINE, 0.8)
        c.poly([(x1 - 6, top - 18), (x1 + 2, top - 18), (x1 - 2, top - 12)], OUTLINE)
        red_cross(c, x0 + 12, top - 6, 4.6)
        return True
    if fig.capacity:
        c.poly([(x0, top), (x0 + 4, top - 18), (x1 - 4, top - 18), (x1, top)], shade, OUTLINE, 0.9)
        for i in range(int((x1 - x0 - 12) // 12)):
            c.rrect(x0 + 8 + i * 12, top - 14, x0 + 16 + i * 12, top - 8, 1.5, GLASS, OUTLINE, 0.5)
        return True
    return False


def draw_tracked(c, rng, paint, fig):
    light, shade = lighten(paint, 0.35), darken(paint, 0.35)
    ground = 134
    shadow(c, 76, ground + 2, 64, 5, ground_at(paint))
    c.rrect(16, ground - 26, 137, ground, 13, TYRE, OUTLINE, 1)
    for i in range(6):
        x = 30 + i * 18.6
        c.circle(x, ground - 12, 8, METAL, OUTLINE, 0.8)
        c.circle(x, ground - 12, 3, DARK_METAL)
    c.poly([(10, ground - 26), (20, ground - 42), (122, ground - 42), (144, ground - 28),
            (140, ground - 24), (12, ground - 22)], paint, OUTLINE, 1)
    c.poly([(20, ground - 42), (122, ground - 42), (128, ground - 38), (18, ground - 38)], light)
    if not fig.artillery and support_top(c, paint, fig, 30, 112, ground - 42):
        c.rect(26, ground - 36, 50, ground - 32, light)
        return
    tx = rng.f(56, 76)
    tw = rng.f(40, 50)
    c.poly([(tx - tw / 2, ground - 42), (tx - tw / 2 + 6, ground - 58), (tx + tw / 2 - 2, ground - 58),
            (tx + tw / 2 + 6, ground - 42)], shade, OUTLINE, 1)
    blen = rng.f(42, 62)
    y = ground - 52
    twin = rng.chance(0.3)
    if fig.artillery:  # a howitzer lifts its long barrel
        gun_barrel(c, tx + tw / 2 - 4, y, blen + 8, -32, 2.4)
    else:
        for dy in ((-3, 2) if twin else (0,)):
            c.rect(tx + tw / 2, y + dy - 1.8, tx + tw / 2 + blen, y + dy + 1.8, DARK_METAL, OUTLINE, 0.6)
        c.rect(tx + tw / 2 + blen - 5, y - 3.2, tx + tw / 2 + blen, y + 3.2, OUTLINE)
    c.rrect(tx - 8, ground - 63, tx + 4, ground - 57, 2, paint, OUTLINE, 0.6)
    c.line([(tx - 12, ground - 58), (tx - 20, ground - 84)], OUTLINE, 0.7)
    if rng.chance(0.35):
        c.rrect(tx - tw / 2 - 2, ground - 70, tx - tw / 2 + 14, ground - 59, 1.5, DARK_METAL, OUTLINE, 0.6)
        for k in range(3):
            c.circle(tx - tw / 2 + 2.5 + k * 4.5, ground - 64.5, 1.4, OUTLINE)
    c.rect(26, ground - 36, 50, ground - 32, light)


def draw_wheeled(c, rng, paint, fig):
    light, shade = lighten(paint, 0.35), darken(paint, 0.35)
    ground = 136
    shadow(c, 76, ground + 2, 62, 5, ground_at(paint))
    n = 3 if rng.chance(0.6) else 2
    xs = [34, 76, 118] if n == 3 else [38, 114]
    c.poly([(14, ground - 18), (22, ground - 44), (104, ground - 46), (140, ground - 32),
            (142, ground - 18)], paint, OUTLINE, 1)
    c.poly([(22, ground - 44), (104, ground - 46), (112, ground - 42), (24, ground - 40)], light)
    c.poly([(104, ground - 44), (126, ground - 36), (106, ground - 36)], GLASS, OUTLINE, 0.6)
    c.rect(14, ground - 22, 142, ground - 18, shade)
    for x in xs:
        c.circle(x, ground - 12, 13, TYRE, OUTLINE, 0.8)
        c.circle(x, ground - 12, 6, METAL)
        c.circle(x, ground - 12, 2.2, DARK_METAL)
    if not fig.artillery and support_top(c, paint, fig, 30, 100, ground - 45):
        pass
    elif rng.chance(0.5) or fig.artillery:
        tx = rng.f(50, 64)
        c.rrect(tx - 16, ground - 58, tx + 16, ground - 44, 3, shade, OUTLINE, 0.9)
        if fig.artillery:
            gun_barrel(c, tx + 10, ground - 53, rng.f(44, 56), -30, 2.2)
        else:
            c.rect(tx + 16, ground - 54, tx + 16 + rng.f(26, 40), ground - 50.5, DARK_METAL, OUTLINE, 0.6)
    else:
        c.poly([(40, ground - 46), (44, ground - 64), (80, ground - 70), (82, ground - 46)],
               shade, OUTLINE, 0.9)
        for r_ in range(2):
            for k in range(4):
                c.circle(50 + k * 8, ground - 61 + r_ * 7 + k * 0.0, 2.2, OUTLINE)
    c.line([(30, ground - 44), (24, ground - 72)], OUTLINE, 0.7)


def draw_hover(c, rng, paint, fig):
    light, shade = lighten(paint, 0.35), darken(paint, 0.35)
    ground = 134
    lift = rng.f(11, 17)
    dust = lighten(ground_at(paint), 0.45)
    c.ellipse(76, ground, 66, 7, dust)
    for i in range(7):
        x = 18 + i * 20
        c.line([(x, ground - 3), (x - 8, ground + 2)], lighten(dust, 0.4), 1.0)
    base = ground - lift
    h = rng.f(24, 36) + (6 if fig.capacity else 0)
    nose = rng.f(120, 146)
    c.poly([(10, base - 6), (142, base - 6), (136, base + 2), (16, base + 2)], DARK_METAL, OUTLINE, 1)
    hull = [(6, base - 8), (20, base - h), (nose - 36, base - h - 2), (nose, base - 14),
            (nose - 4, base - 6), (10, base - 6)]
    c.poly(hull, paint, OUTLINE, 1)
    c.poly([(20, base - h), (nose - 36, base - h - 2), (nose - 30, base - h + 4), (22, base - h + 4)], light)
    c.poly([(nose - 36, base - h), (nose - 10, base - 18), (nose - 32, base - 18)], GLASS, OUTLINE, 0.6)
    fans = 2 if rng.chance(0.35) else 1
    for k in range(fans):
        fx, fy, fr = 26 + k * 24, base - h - 8 + k * 2, 12 - k * 2
        c.circle(fx, fy, fr, shade, OUTLINE, 1)
        c.circle(fx, fy, fr - 3.5, DARK_METAL)
        for a_ in range(0, 180, 45):
            r = math.radians(a_ + 20)
            c.line([(fx - (fr - 3.5) * math.cos(r), fy - (fr - 3.5) * math.sin(r)),
                    (fx + (fr - 3.5) * math.cos(r), fy + (fr - 3.5) * math.sin(r))], METAL, 1.4)
        c.circle(fx, fy, 2.2, METAL)
    if fig.artillery:
        c.rrect(62, base - h - 12, 92, base - h + 1, 3, shade, OUTLINE, 0.9)
        gun_barrel(c, 84, base - h - 6, 50, -30, 2.2)
    elif fig.capacity:  # a carrier: a row of troop windows and a door
        for i in range(4):
            c.rrect(46 + i * 13, base - h + 9, 55 + i * 13, base - h + 15, 1.5, GLASS, OUTLINE, 0.5)
        c.rect(98, base - h + 8, 104, base - 8, shade, OUTLINE, 0.5)
    else:
        tx = rng.f(68, 86)
        kind = rng.i(3)
        if kind == 2:
            c.rrect(tx - 14, base - h - 12, tx + 10, base - h + 1, 2, shade, OUTLINE, 0.9)
            for r_ in range(2):
                for k in range(4):
                    c.circle(tx - 9 + k * 5.5, base - h - 8 + r_ * 5, 1.5, OUTLINE)
        else:
            c.rrect(tx - 12, base - h - 12, tx + 12, base - h + 1, 3, shade, OUTLINE, 0.9)
            for dy in ((-2.5, 2.5) if kind == 1 else (0,)):
                c.rect(tx + 12, base - h - 7.5 + dy, tx + 12 + rng.f(20, 34), base - h - 4.5 + dy,
                       DARK_METAL, OUTLINE, 0.6)
            if fig.ptype == "energy":
                c.circle(tx + 12 + 2, base - h - 6, 1.6, GLASS)
    c.rect(40, base - 14, 96, base - 10, light)
    if fig.repair:
        red_cross(c, 30, base - 16, 5)
