"""The infantry: soldiers on foot, gun crews and hover sleds."""

from .palette import darken, lighten
from .parts import DARK_METAL, GLASS, METAL, OUTLINE, TYRE, ground_at, gun_barrel, red_cross


def draw_soldier(c, x, feet, k, paint, weapon, medic=False, helmet=0):
    """weapon: rifle, energy, heavy or blade."""
    light, shade = lighten(paint, 0.3), darken(paint, 0.35)

    def P(u, v):
        return (x + u * k, feet + v * k)

    c.ellipse(*P(0, 1), 13 * k, 3 * k, darken(ground_at(paint), 0.3))
    for side in (-1, 1):  # legs
        c.poly([P(side * 2, -28), P(side * 9, -28), P(side * 8, -2), P(side * 2.5, -2)],
               DARK_METAL, OUTLINE, 0.6 * k)
        c.rrect(*P(side * 2.5 if side > 0 else -9.5, -4), *P(9.5 if side > 0 else -2.5, 0),
                1 * k, OUTLINE)
    c.poly([P(-11, -52), P(11, -52), P(9, -27), P(-9, -27)], paint, OUTLINE, 0.7 * k)
    c.rect(*P(-9, -30), *P(9, -26), shade)
    c.rect(*P(-3, -48), *P(3, -34), light)
    for side in (-1, 1):  # shoulder pads and arms
        c.ellipse(*P(side * 12, -50), 5 * k, 4 * k, shade, OUTLINE, 0.6 * k)
        c.poly([P(side * 10, -48), P(side * 15, -48), P(side * 14, -32), P(side * 10, -32)],
               paint, OUTLINE, 0.6 * k)
    if medic:
        red_cross(c, *P(-12, -46), 4.2 * k)
    if helmet == 1:  # crested
        c.poly([P(-2, -72), P(2, -72), P(3, -62), P(-3, -62)], light, OUTLINE, 0.5 * k)
    c.circle(*P(0, -60), 8 * k, shade, OUTLINE, 0.7 * k)
    if helmet == 2:  # hooded
        c.pie(*P(0, -60), 9.5 * k, 180, 360, darken(paint, 0.5))
    c.rrect(*P(-6, -63), *P(6, -57), 2 * k, GLASS)
    if weapon == "heavy":
        c.rrect(*P(-4, -66), *P(26, -58), 2 * k, DARK_METAL, OUTLINE, 0.6 * k)
        c.circle(*P(26, -62), 4 * k, OUTLINE)
    elif weapon == "blade":
        c.poly([P(13, -34), P(16, -34), P(22, -82), P(19, -84)], (0xD8, 0xDC, 0xE0), OUTLINE, 0.5 * k)
        c.rect(*P(9, -36), *P(20, -33), OUTLINE)
        c.line([P(-14, -30), P(-20, -22)], OUTLINE, 2.4 * k)
    else:
        c.line([P(-14, -30), P(16, -44)], OUTLINE, 3.2 * k)
        c.line([P(12, -42), P(22, -47)], DARK_METAL, 1.6 * k)
        if weapon == "energy":
            c.circle(*P(23, -47.5), 2.4 * k, GLASS)


def draw_foot(c, rng, paint, fig):
    base = {"melee": "blade", "energy": "energy"}.get(fig.ptype, "rifle")
    helmet = rng.i(3)
    n = 3 if rng.chance(0.7) else 2
    if fig.artillery:  # a crew at its gun
        gun_barrel(c, 64, 116, 60, -24, 2.8)
        c.poly([(44, 132), (58, 110), (80, 110), (90, 132)], DARK_METAL, OUTLINE, 0.8)
        c.circle(52, 132, 8, TYRE, OUTLINE, 0.6)
        c.circle(84, 132, 8, TYRE, OUTLINE, 0.6)
        draw_soldier(c, 118, 128, 0.86, paint, "rifle", fig.repair, helmet)
        draw_soldier(c, 30, 140, 1.0, paint, base, fig.repair, helmet)
        return
    weapons = [base if not rng.chance(0.3) else "heavy" for _ in range(n)]
    if n == 3:
        draw_soldier(c, 42, 120, 0.78, paint, weapons[1], fig.repair, helmet)
        draw_soldier(c, 112, 122, 0.78, paint, weapons[2], fig.repair, helmet)
        draw_soldier(c, 76, 140, 1.12, paint, base, fig.repair, helmet)
    else:
        draw_soldier(c, 100, 124, 0.86, paint, weapons[1], fig.repair, helmet)
        draw_soldier(c, 62, 140, 1.12, paint, base, fig.repair, helmet)


def draw_infantry_hover(c, rng, paint, fig):
    light, shade = lighten(paint, 0.35), darken(paint, 0.35)
    ground = 138
    dust = lighten(ground_at(paint), 0.45)
    c.ellipse(76, ground, 58, 6, dust)
    for i in range(6):
        x = 26 + i * 20
        c.line([(x, ground - 2), (x - 7, ground + 2)], lighten(dust, 0.4), 1.0)
    base = ground - 16
    # Rider behind the fairing.
    rx = 72
    c.poly([(rx - 10, base - 26), (rx + 10, base - 26), (rx + 12, base - 52), (rx - 6, base - 54)],
           paint, OUTLINE, 0.9)
    c.rect(rx - 2, base - 50, rx + 4, base - 32, light)
    c.circle(rx + 3, base - 62, 8, shade, OUTLINE, 0.9)
    c.rrect(rx + 1, base - 65, rx + 11, base - 59, 2, GLASS)
    c.line([(rx + 8, base - 46), (rx + 30, base - 36)], paint, 4.5)
    c.line([(rx - 4, base - 42), (rx + 30, base - 60)], OUTLINE, 2.6)
    # The sled.
    c.poly([(16, base - 4), (132, base - 4), (128, base + 3), (22, base + 3)], DARK_METAL, OUTLINE, 0.9)
    c.poly([(12, base - 6), (28, base - 24), (104, base - 28), (140, base - 14), (136, base - 4),
            (14, base - 4)], paint, OUTLINE, 1)
    c.poly([(96, base - 27), (118, base - 42), (124, base - 40), (108, base - 24)], GLASS, OUTLINE, 0.6)
    c.line([(30, base - 16), (96, base - 20)], light, 2)
    c.circle(30, base - 26, 9, shade, OUTLINE, 0.9)
    c.circle(30, base - 26, 6, DARK_METAL)
    c.line([(24, base - 26), (36, base - 26)], METAL, 1.4)
    c.line([(30, base - 32), (30, base - 20)], METAL, 1.4)
