"""Pictograms. Each draws into the box (x, y, s) of a canvas, in colour fg;
`bg` is the colour behind it where a glyph needs to cut a gap."""

import math

from .canvas import star_points
from .palette import mix


def g_wrench(b, fg, bg):
    c = b.c
    c.line([b.p(0.24, 0.76), b.p(0.64, 0.36)], fg, b.k(0.15))
    c.circle(*b.p(0.70, 0.30), b.k(0.22), fg)
    c.poly(b.ps([(0.62, 0.26), (0.74, 0.38), (1.0, 0.12), (0.88, 0.0)]), bg)  # open jaw
    c.circle(*b.p(0.22, 0.78), b.k(0.15), fg)
    c.circle(*b.p(0.22, 0.78), b.k(0.06), bg)


def g_repair(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.38, 0.12), *b.p(0.62, 0.88), fg)
    c.rect(*b.p(0.12, 0.38), *b.p(0.88, 0.62), fg)


def g_bypass(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.42, 0.50), *b.p(0.58, 0.92), fg)  # the wall
    c.arc(*b.p(0.50, 0.62), b.k(0.34), 195, 345, fg, b.k(0.10))
    c.poly(b.ps([(0.70, 0.50), (0.96, 0.50), (0.83, 0.72)]), fg)


def g_reticle(b, fg, bg):
    c = b.c
    c.circle(*b.p(0.5, 0.5), b.k(0.32), None, fg, b.k(0.09))
    for a, bb in (((0.5, 0.04), (0.5, 0.34)), ((0.5, 0.66), (0.5, 0.96)),
                  ((0.04, 0.5), (0.34, 0.5)), ((0.66, 0.5), (0.96, 0.5))):
        c.line([b.p(*a), b.p(*bb)], fg, b.k(0.08))
    c.circle(*b.p(0.5, 0.5), b.k(0.07), fg)


def g_gear(b, fg, bg):
    c = b.c
    cx, cy = b.p(0.5, 0.5)
    for i in range(8):
        a = math.radians(i * 45)
        pts = []
        for da, r in ((-0.22, 0.30), (-0.15, 0.44), (0.15, 0.44), (0.22, 0.30)):
            pts.append((cx + b.k(r) * math.cos(a + da), cy + b.k(r) * math.sin(a + da)))
        c.poly(pts, fg)
    c.circle(cx, cy, b.k(0.32), fg)
    c.circle(cx, cy, b.k(0.13), bg)


def g_flag(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.18, 0.08), *b.p(0.28, 0.94), fg)
    c.poly(b.ps([(0.28, 0.10), (0.88, 0.22), (0.62, 0.36), (0.88, 0.50), (0.28, 0.56)]), fg)


def g_bullet(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.36, 0.40), *b.p(0.64, 0.86), fg)
    c.ellipse(*b.p(0.5, 0.40), b.k(0.14), b.k(0.30), fg)
    c.rect(*b.p(0.32, 0.80), *b.p(0.68, 0.90), fg)


def g_bolt(b, fg, bg):
    b.c.poly(b.ps([(0.60, 0.04), (0.22, 0.56), (0.46, 0.56), (0.36, 0.96),
                   (0.80, 0.40), (0.54, 0.40)]), fg)


def g_blade(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.86, 0.10), (0.92, 0.14), (0.44, 0.68), (0.34, 0.58)]), fg)
    c.line([b.p(0.24, 0.52), b.p(0.50, 0.78)], fg, b.k(0.09))
    c.line([b.p(0.34, 0.68), b.p(0.14, 0.88)], fg, b.k(0.10))


def g_shellarc(b, fg, bg):
    c = b.c
    c.arc(*b.p(0.5, 0.92), b.k(0.42), 195, 300, fg, b.k(0.07))
    c.ellipse(*b.p(0.76, 0.56), b.k(0.10), b.k(0.10), fg)
    c.poly(b.ps([(0.06, 0.94), (0.34, 0.94), (0.20, 0.76)]), fg)
    for a in range(0, 360, 45):
        r = math.radians(a)
        x, y = b.p(0.80, 0.84)
        c.line([(x, y), (x + b.k(0.14) * math.cos(r), y + b.k(0.10) * math.sin(r))], fg, b.k(0.05))


def g_piercing(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.66, 0.04), (0.84, 0.04), (0.84, 0.96), (0.66, 0.96), (0.66, 0.58),
                 (0.74, 0.50), (0.66, 0.42)]), fg)  # the plate, cracked where it is hit
    for v in (0.30, 0.70):
        c.line([b.p(0.86, 0.50), b.p(0.98, v)], fg, b.k(0.05))
    c.poly(b.ps([(0.04, 0.38), (0.40, 0.38), (0.70, 0.50), (0.40, 0.62), (0.04, 0.62)]), fg)
    c.line([b.p(0.14, 0.40), b.p(0.14, 0.60)], bg, b.k(0.04))


def g_shrapnel(b, fg, bg):
    c = b.c
    c.circle(*b.p(0.5, 0.5), b.k(0.13), fg)
    for i in range(8):
        a = math.radians(i * 45 + 22)
        x, y = b.p(0.5 + 0.36 * math.cos(a), 0.5 + 0.36 * math.sin(a))
        c.poly([(x + b.k(0.09) * math.cos(a + d), y + b.k(0.09) * math.sin(a + d))
                for d in (0, 2.2, 4.1)], fg)


def g_missile(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.92, 0.20), (0.78, 0.44), (0.40, 0.82), (0.28, 0.70), (0.66, 0.32)]), fg)
    c.poly(b.ps([(0.40, 0.82), (0.32, 0.96), (0.18, 0.86), (0.28, 0.70), (0.14, 0.68),
                 (0.26, 0.58)]), fg)
    for d in (0.0, 0.14):
        c.line([b.p(0.08 + d, 0.52 - d), b.p(0.22 + d, 0.38 - d)], fg, b.k(0.05))


def g_pointdef(b, fg, bg):
    c = b.c
    c.pie(*b.p(0.36, 0.90), b.k(0.28), 180, 360, fg)
    c.rect(*b.p(0.04, 0.88), *b.p(0.68, 0.96), fg)
    for dx in (-0.05, 0.05):
        c.line([b.p(0.36 + dx, 0.76), b.p(0.58 + dx, 0.46)], fg, b.k(0.06))
    c.poly(star_points(*b.p(0.76, 0.24), b.k(0.22), 0.45, 8, -90), fg)
    c.circle(*b.p(0.76, 0.24), b.k(0.07), bg)


def g_pulse(b, fg, bg):
    b.c.line(b.ps([(0.04, 0.56), (0.24, 0.56), (0.34, 0.22), (0.48, 0.86), (0.60, 0.36),
                   (0.68, 0.56), (0.96, 0.56)]), fg, b.k(0.09))


def g_hook(b, fg, bg):
    c = b.c
    c.line([b.p(0.5, 0.06), b.p(0.5, 0.62)], fg, b.k(0.09))
    c.arc(*b.p(0.5, 0.60), b.k(0.28), 0, 180, fg, b.k(0.09))
    c.poly(b.ps([(0.70, 0.60), (0.86, 0.60), (0.78, 0.42)]), fg)
    c.poly(b.ps([(0.14, 0.60), (0.30, 0.60), (0.22, 0.42)]), fg)
    c.circle(*b.p(0.5, 0.08), b.k(0.08), fg)


def g_alpha(b, fg, bg):
    b.c.text(*b.p(0.5, 0.46), "\u03b1", b.k(0.95), fg, bold=True, serif=True)


def g_flame(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.50, 0.04), (0.70, 0.30), (0.80, 0.56), (0.74, 0.80), (0.50, 0.94),
                 (0.26, 0.80), (0.20, 0.56), (0.32, 0.36), (0.40, 0.50)]), fg)
    c.poly(b.ps([(0.50, 0.46), (0.62, 0.66), (0.58, 0.84), (0.42, 0.84), (0.40, 0.66)]), bg)


def g_fist(b, fg, bg):
    c = b.c
    c.rrect(*b.p(0.22, 0.30), *b.p(0.80, 0.70), b.k(0.08), fg)
    for i in range(4):
        x = 0.24 + i * 0.14
        c.rrect(*b.p(x, 0.18), *b.p(x + 0.13, 0.40), b.k(0.05), fg)
        c.line([b.p(x + 0.135, 0.22), b.p(x + 0.135, 0.36)], bg, b.k(0.025))
    c.rect(*b.p(0.36, 0.70), *b.p(0.70, 0.92), fg)
    c.poly(b.ps([(0.10, 0.44), (0.30, 0.40), (0.40, 0.52), (0.20, 0.62)]), fg)


def g_rapid(b, fg, bg):
    c = b.c
    for dx in (0.0, 0.30):
        c.line(b.ps([(0.16 + dx, 0.18), (0.46 + dx, 0.50), (0.16 + dx, 0.82)]), fg, b.k(0.12))


def g_agility(b, fg, bg):
    c = b.c
    c.arc(*b.p(0.5, 0.62), b.k(0.34), 190, 350, fg, b.k(0.08))
    c.poly(b.ps([(0.72, 0.50), (0.96, 0.54), (0.84, 0.74)]), fg)
    c.circle(*b.p(0.30, 0.24), b.k(0.09), fg)
    c.line(b.ps([(0.30, 0.34), (0.26, 0.56), (0.14, 0.80)]), fg, b.k(0.08))
    c.line(b.ps([(0.26, 0.56), (0.40, 0.76)]), fg, b.k(0.08))
    c.line(b.ps([(0.16, 0.44), (0.44, 0.40)]), fg, b.k(0.07))


def g_impact(b, fg, bg):
    b.c.poly(star_points(*b.p(0.5, 0.5), b.k(0.46), 0.45, 8, -90), fg)
    b.c.poly(star_points(*b.p(0.5, 0.5), b.k(0.22), 0.5, 8, -67), bg)


def g_camo(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.50, 0.06), (0.82, 0.30), (0.86, 0.62), (0.54, 0.86), (0.22, 0.66),
                 (0.18, 0.34)]), fg)
    c.line([b.p(0.50, 0.20), b.p(0.50, 0.96)], bg, b.k(0.06))
    for y in (0.36, 0.54):
        c.line([b.p(0.50, y + 0.06), b.p(0.70, y - 0.06)], bg, b.k(0.04))
        c.line([b.p(0.50, y + 0.10), b.p(0.32, y - 0.02)], bg, b.k(0.04))


def g_evade(b, fg, bg):
    c = b.c
    c.line(b.ps([(0.10, 0.86), (0.36, 0.56), (0.24, 0.42), (0.60, 0.22)]), fg, b.k(0.10))
    c.poly(b.ps([(0.52, 0.08), (0.90, 0.12), (0.70, 0.40)]), fg)
    c.circle(*b.p(0.78, 0.78), b.k(0.10), None, fg, b.k(0.05))


def g_jumpjet(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.5, 0.04), (0.86, 0.40), (0.64, 0.40), (0.64, 0.62), (0.36, 0.62),
                 (0.36, 0.40), (0.14, 0.40)]), fg)
    for x in (0.38, 0.62):
        c.poly(b.ps([(x - 0.09, 0.70), (x + 0.09, 0.70), (x, 0.96)]), fg)


def g_ecm(b, fg, bg):
    c = b.c
    c.circle(*b.p(0.5, 0.78), b.k(0.07), fg)
    for r in (0.22, 0.38):
        c.arc(*b.p(0.5, 0.78), b.k(r), 220, 320, fg, b.k(0.07))
    c.line([b.p(0.14, 0.14), b.p(0.86, 0.86)], fg, b.k(0.09))


def g_infiltrate(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.40, 0.02), *b.p(0.60, 0.34), fg)  # a wall with a gap
    c.rect(*b.p(0.40, 0.66), *b.p(0.60, 0.98), fg)
    for u in (0.04, 0.22, 0.42, 0.60):
        c.line([b.p(u, 0.50), b.p(u + 0.10, 0.50)], fg, b.k(0.09))
    c.poly(b.ps([(0.76, 0.34), (0.98, 0.50), (0.76, 0.66)]), fg)


def _shield(b, fg, inset=0.0):
    i = inset
    return b.ps([(0.16 + i, 0.10 + i), (0.84 - i, 0.10 + i), (0.84 - i, 0.46),
                 (0.50, 0.94 - i * 1.4), (0.16 + i, 0.46)])


def g_decoy(b, fg, bg):
    c = b.c
    for dx, col in ((0.16, mix(fg, bg, 0.5)), (-0.06, fg)):
        c.circle(*b.p(0.42 + dx, 0.24), b.k(0.13), col)
        c.poly(b.ps([(0.20 + dx, 0.90), (0.26 + dx, 0.44), (0.58 + dx, 0.44), (0.64 + dx, 0.90)]), col)


def g_reflect(b, fg, bg):
    c = b.c
    c.poly(_shield(b, fg), fg)
    c.poly(_shield(b, fg, 0.10), bg)
    c.line(b.ps([(0.04, 0.14), (0.46, 0.46), (0.86, 0.10)]), fg, b.k(0.06))
    c.poly(b.ps([(0.94, 0.04), (0.90, 0.22), (0.76, 0.12)]), fg)


def g_reactive(b, fg, bg):
    c = b.c
    c.poly(_shield(b, fg), fg)
    c.poly(star_points(*b.p(0.5, 0.42), b.k(0.24), 0.45, 6, -90), bg)


def g_hardened(b, fg, bg):
    c = b.c
    c.poly(_shield(b, fg), fg)
    c.poly(b.ps([(0.50, 0.22), (0.68, 0.42), (0.50, 0.68), (0.32, 0.42)]), bg)


def g_heavy(b, fg, bg):
    c = b.c
    c.poly(_shield(b, fg), fg)
    c.poly(_shield(b, fg, 0.08), bg)
    c.poly(_shield(b, fg, 0.15), fg)


def g_ammobox(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.12, 0.42), *b.p(0.88, 0.90), fg)
    for x in (0.24, 0.44, 0.64):
        c.rect(*b.p(x, 0.22), *b.p(x + 0.12, 0.42), fg)
        c.ellipse(*b.p(x + 0.06, 0.22), b.k(0.06), b.k(0.10), fg)
    c.line([b.p(0.30, 0.54), b.p(0.70, 0.80)], bg, b.k(0.07))
    c.line([b.p(0.70, 0.54), b.p(0.30, 0.80)], bg, b.k(0.07))


def g_thermo(b, fg, bg):
    c = b.c
    c.rrect(*b.p(0.38, 0.06), *b.p(0.62, 0.70), b.k(0.12), fg)
    c.circle(*b.p(0.5, 0.76), b.k(0.19), fg)
    c.rect(*b.p(0.46, 0.20), *b.p(0.54, 0.72), bg)
    c.circle(*b.p(0.5, 0.76), b.k(0.10), bg)
    for y in (0.22, 0.36, 0.50):
        c.line([b.p(0.68, y), b.p(0.84, y)], fg, b.k(0.05))


def g_power(b, fg, bg):
    c = b.c
    c.arc(*b.p(0.5, 0.54), b.k(0.34), 300, 600, fg, b.k(0.10))
    c.line([b.p(0.5, 0.08), b.p(0.5, 0.50)], fg, b.k(0.11))


# Row icons and other pictograms.

def g_boot(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.30, 0.08), (0.58, 0.08), (0.58, 0.60), (0.90, 0.72), (0.90, 0.90),
                 (0.26, 0.90)]), fg)
    c.line([b.p(0.26, 0.80), b.p(0.90, 0.80)], bg, b.k(0.04))


def g_hover(b, fg, bg):
    c = b.c
    c.poly(b.ps([(0.10, 0.56), (0.26, 0.34), (0.70, 0.30), (0.92, 0.50), (0.86, 0.62),
                 (0.12, 0.64)]), fg)
    c.rect(*b.p(0.40, 0.20), *b.p(0.62, 0.32), fg)
    for x in (0.22, 0.46, 0.70):
        c.line([b.p(x, 0.76), b.p(x + 0.10, 0.76)], fg, b.k(0.06))
    for x in (0.12, 0.36, 0.60, 0.84):
        c.line([b.p(x, 0.88), b.p(x + 0.08, 0.88)], fg, b.k(0.05))


def g_wheel(b, fg, bg):
    c = b.c
    c.circle(*b.p(0.5, 0.5), b.k(0.44), fg)
    c.circle(*b.p(0.5, 0.5), b.k(0.26), bg)
    c.circle(*b.p(0.5, 0.5), b.k(0.09), fg)
    for a in range(0, 360, 60):
        r = math.radians(a)
        c.line([b.p(0.5, 0.5), b.p(0.5 + 0.26 * math.cos(r), 0.5 + 0.26 * math.sin(r))], fg, b.k(0.06))


def g_track(b, fg, bg):
    c = b.c
    c.rrect(*b.p(0.04, 0.30), *b.p(0.96, 0.80), b.k(0.24), fg)
    c.rrect(*b.p(0.12, 0.38), *b.p(0.88, 0.72), b.k(0.16), bg)
    for x in (0.26, 0.42, 0.58, 0.74):
        c.circle(*b.p(x, 0.55), b.k(0.07), fg)


def g_mechleg(b, fg, bg):
    c = b.c
    c.rect(*b.p(0.30, 0.06), *b.p(0.70, 0.24), fg)  # hip
    c.poly(b.ps([(0.38, 0.24), (0.58, 0.24), (0.66, 0.50), (0.48, 0.54)]), fg)  # thigh
    c.circle(*b.p(0.56, 0.52), b.k(0.10), fg)
    c.poly(b.ps([(0.50, 0.54), (0.66, 0.54), (0.58, 0.80), (0.44, 0.80)]), fg)  # shin
    c.poly(b.ps([(0.22, 0.80), (0.78, 0.80), (0.88, 0.94), (0.14, 0.94)]), fg)  # foot


def g_target(b, fg, bg):
    c = b.c
    c.circle(*b.p(0.5, 0.5), b.k(0.42), fg)
    c.circle(*b.p(0.5, 0.5), b.k(0.30), bg)
    c.circle(*b.p(0.5, 0.5), b.k(0.18), fg)
    c.circle(*b.p(0.5, 0.5), b.k(0.07), bg)


def g_medic(b, fg, bg, cross=(0xD0, 0x10, 0x10)):
    c = b.c
    c.circle(*b.p(0.5, 0.5), b.k(0.46), fg)
    c.rect(*b.p(0.40, 0.18), *b.p(0.60, 0.82), cross)
    c.rect(*b.p(0.18, 0.40), *b.p(0.82, 0.60), cross)


def g_shield(b, fg, bg):
    c = b.c
    c.poly(_shield(b, fg), fg)
    c.poly(_shield(b, fg, 0.10), bg)
    c.poly(b.ps([(0.50, 0.20), (0.74, 0.20), (0.74, 0.46), (0.50, 0.80)]), fg)


def g_skull(b, fg, bg):
    c = b.c
    c.ellipse(*b.p(0.5, 0.40), b.k(0.36), b.k(0.32), fg)
    c.rrect(*b.p(0.30, 0.52), *b.p(0.70, 0.84), b.k(0.06), fg)
    c.ellipse(*b.p(0.36, 0.44), b.k(0.10), b.k(0.11), bg)
    c.ellipse(*b.p(0.64, 0.44), b.k(0.10), b.k(0.11), bg)
    c.poly(b.ps([(0.50, 0.56), (0.56, 0.66), (0.44, 0.66)]), bg)
    for x in (0.40, 0.50, 0.60):
        c.line([b.p(x, 0.74), b.p(x, 0.86)], bg, b.k(0.035))


def g_trefoil(b, fg, bg):
    c = b.c
    cx, cy = b.p(0.5, 0.52)
    for a in (-90, 30, 150):
        c.pie(cx, cy, b.k(0.44), a - 30, a + 30, fg)
    c.circle(cx, cy, b.k(0.15), bg)
    c.circle(cx, cy, b.k(0.10), fg)


def g_heat_wave(b, fg, bg):
    c = b.c
    for x in (0.24, 0.50, 0.76):
        c.line(b.ps([(x, 0.92), (x - 0.08, 0.74), (x + 0.06, 0.56), (x - 0.06, 0.38),
                     (x + 0.04, 0.20)]), fg, b.k(0.07))


GLYPHS = {n[2:]: f for n, f in list(globals().items()) if n.startswith("g_") and callable(f)}
