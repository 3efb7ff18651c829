#!/usr/bin/python3
"""Draws every picture resource the stat card can ask for.

The output is byte-stable: the same sources, the figure data file and the same
Pillow/libjpeg/FreeType give the same files. Nothing reads the clock or the
environment; variation between figure pictures comes from a seed taken from
the figure number.

  picgen.py                 write resources/pictures/ and tools/picgen/names.md
  picgen.py --check         regenerate in memory and compare with what is there
  picgen.py --sheet F.png   also write a contact sheet for looking at the output

A file NAME.ext under resources/pictures/ is the resource "NAME". Resource
names are matched without regard to case, so two names that differ only in
case are one picture here.
"""

import argparse
import io
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"  # Debian fonts-dejavu-core
JPEG_QUALITY = 85

# --------------------------------------------------------------------------
# Game vocabulary the pictures depend on.

FACTIONS = [
    # name, colour (RGB), abbreviation on the badge, emblem
    ("Ashen Throne", (0x80, 0x80, 0x00), "ASHEN", "crown"),
    ("Crimson Vow", (0x80, 0x00, 0x00), "CRIMSON", "sword"),
    ("Verdant Compact", (0x00, 0x80, 0x00), "VERDANT", "leaf"),
    ("Obsidian League", (0x00, 0x00, 0x00), "OBSIDIAN", "shard"),
    ("Mercenary", (0x80, 0x00, 0x80), "MERC", "coin"),
    ("Sky-Reach Syndicate", (0xA9, 0xA8, 0xA9), "SKY-REACH", "wing"),
    ("Tidewater Dominion", (0x13, 0x39, 0x60), "TIDEWATER", "wave"),
    ("St. Orran's Watch", (0x00, 0x00, 0x80), "ST. ORRAN", "tower"),
]
MERCENARY = 4

MOUNTS = ["Foot", "InfantryHover", "Hover", "Wheeled", "Tracked", "Mech"]
MECH = 5

# Dial marks: bitmap name -> (back colour, font colour, circle). Names shared by
# several marks carry the same colours.
MARKS = [
    ("blackrepair_bmp", (0x00, 0x00, 0x00), (0x00, 0x00, 0x00), False),
    ("green_bmp", (0x00, 0x80, 0x00), (0xFF, 0xFF, 0xFF), False),
    ("red_bmp", (0xFF, 0x00, 0x00), (0x00, 0x00, 0x00), False),
    ("blue_bmp", (0x00, 0x00, 0xFF), (0xFF, 0xFF, 0xFF), False),
    ("black_bmp", (0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF), False),
    ("grey_bmp", (0x80, 0x80, 0x80), (0xFF, 0xFF, 0xFF), False),
    ("yellow_bmp", (0x99, 0x99, 0x00), (0x00, 0x00, 0x00), False),
    ("greencircle_bmp", (0x00, 0x80, 0x00), (0xFF, 0xFF, 0xFF), True),
    ("redcircle_bmp", (0xFF, 0x00, 0x00), (0x00, 0x00, 0x00), True),
    ("bluecircle_bmp", (0x00, 0x00, 0xFF), (0xFF, 0xFF, 0xFF), True),
    ("blackcircle_bmp", (0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF), True),
    ("greycircle_bmp", (0x80, 0x80, 0x80), (0xFF, 0xFF, 0xFF), True),
]
BLACK = (0, 0, 0)
WHITE = (0xFF, 0xFF, 0xFF)
GREEN = (0x00, 0x80, 0x00)
RED = (0xFF, 0x00, 0x00)
BLUE = (0x00, 0x00, 0xFF)
GREY = (0x80, 0x80, 0x80)
YELLOW = (0x99, 0x99, 0x00)

# Simple abilities: (caption, large bitmap, small bitmap, mark colour, glyph).
# Several abilities share a bitmap name; the glyph drawn is that of the first
# ability listed, which is the one a non-mech card shows in its ability slots
# (mechs show their abilities only on the dial).
ABILITIES = [
    ("Repair Click", "blackrepair_bmp", "repairclick_sm_bmp", BLACK, "wrench"),
    ("Repair", "greenattack_bmp", "greenattack_sm_bmp", GREEN, "repair"),
    ("ByPass", "redattack_bmp", "redattack_sm_bmp", RED, "bypass"),
    ("Improved Targeting", "blueattack_bmp", "blueattack_sm_bmp", BLUE, "reticle"),
    ("Salvage", "blackattack_bmp", "blackattack_sm_bmp", BLACK, "gear"),
    ("Command", "greyattack_bmp", "greyattack_sm_bmp", GREY, "flag"),
    ("Ballistic", "damage_ballistic", "damage_ballistic_bmp", BLACK, "bullet"),
    ("Energy", "damage_energy", "damage_energy_bmp", BLACK, "bolt"),
    ("Melee", "damage_melee", "damage_melee_bmp", BLACK, "blade"),
    ("Artillery", "damage_artillery", "artillery_sm_bmp", BLACK, "shellarc"),
    ("Armor Piercing", "reddamage_b_bmp", "reddamage_b_sm_bmp", RED, "piercing"),
    ("Anti-Personnel", "bluedamage_b_bmp", "bluedamage_b_sm_bmp", BLUE, "shrapnel"),
    ("Streak Missiles", "blackdamage_b_bmp", "blackdamage_b_sm_bmp", BLACK, "missile"),
    ("Point Defense System", "greydamage_b_bmp", "greydamage_b_sm_bmp", GREY, "pointdef"),
    ("Pulse", "reddamage_e_bmp", "reddamage_e_sm_bmp", RED, "pulse"),
    ("Grapple", "bluedamage_e_bmp", "bluedamage_e_sm_bmp", BLUE, "hook"),
    ("AlphaStrike", "blackdamage_e_bmp", "blackdamage_e_sm_bmp", BLACK, "alpha"),
    ("Flamers", "greydamage_e_bmp", "greydamage_e_sm_bmp", GREY, "flame"),
    ("Hand To Hand", "reddamage_m_bmp", "reddamage_m_sm_bmp", RED, "fist"),
    ("Rapid Strike", "bluedamage_m_bmp", "bluedamage_m_sm_bmp", BLUE, "rapid"),
    ("Agility", "blackdamage_m_bmp", "blackdamage_m_sm_bmp", BLACK, "agility"),
    ("Brawling", "greydamage_m_bmp", "greydamage_m_sm_bmp", GREY, "impact"),
    ("Camouflage", "greenmove_bmp", "greenmove_sm_bmp", GREEN, "camo"),
    ("Evade", "redmove_bmp", "redmove_sm_bmp", RED, "evade"),
    ("Jump Jets", "bluemove_bmp", "bluemove_sm_bmp", BLUE, "jumpjet"),
    ("Electronic Camouflage", "blackmove_bmp", "blackmove_sm_bmp", BLACK, "ecm"),
    ("Infiltrate", "greymove_bmp", "greymove_sm_bmp", GREY, "infiltrate"),
    ("Decoy", "greendefense_bmp", "greendefense_sm_bmp", GREEN, "decoy"),
    ("Reflective Armor", "reddefense_bmp", "reddefense_sm_bmp", RED, "reflect"),
    ("Reactive Armor", "bluedefense_bmp", "bluedefense_sm_bmp", BLUE, "reactive"),
    ("Hardened Armor", "blackdefense_bmp", "blackdefense_sm_bmp", BLACK, "hardened"),
    ("Heavy Armor", "greydefense_bmp", "greydefense_sm_bmp", GREY, "heavy"),
    ("Ammunition Jam", "blackdamage_b_bmp", "blackdamage_b_sm_bmp", BLACK, "missile"),
    ("Avoid Ammo Explosion", "yellowdamage_b_bmp", "yellowdamage_b_sm_bmp", YELLOW, "ammobox"),
    ("Avoid Ammo Explosion: Critical", "reddamage_b_bmp", "reddamage_b_sm_bmp", RED, "piercing"),
    ("Weapons Offline", "blackdamage_e_bmp", "blackdamage_e_sm_bmp", BLACK, "alpha"),
    ("Avoid Heat Sink Overload", "yellowdamage_e_bmp", "yellowdamage_e_sm_bmp", YELLOW, "thermo"),
    ("Avoid Heat Sink Overload Critical", "reddamage_e_bmp", "reddamage_e_sm_bmp", RED, "pulse"),
    ("Engine Overheat", "blackmove_bmp", "blackmove_sm_bmp", BLACK, "ecm"),
    ("Avoid Shutdown", "yellowmove_bmp", "yellowmove_sm_bmp", YELLOW, "power"),
    ("Avoid Shutdown Critical", "redmove_bmp", "redmove_sm_bmp", RED, "evade"),
]

WEAPON_TYPES = ["ballistic", "energy", "melee"]  # the order the dial tests them
RANKS = ["Green", "Veteran", "Elite", "Unique", "LE Unique"]
RANK_COLOURS = [(0x1E, 0x8C, 0x2E), (0xC8, 0x96, 0x00), (0xC0, 0x1C, 0x1C),
                (0x6A, 0x2A, 0xBF), (0xD4, 0xA0, 0x10)]
ARCS = ["90", "135", "180", "270", "360"]


def clean_picture_name(text):
    """The card's picture-name cleaning: trim, then blank ' - . become _."""
    t = text.strip("".join(chr(c) for c in range(33)))
    for ch in " '-.":
        t = t.replace(ch, "_")
    return t


def figure_picture_name(number):
    name = clean_picture_name(number) + "_jpg"
    if name[:1] in ("C", "c") and "l" in name:
        i = name.index("l")
        name = name[:i] + name[i + 1:]
    return name


def faction_index(text):
    for i, f in enumerate(FACTIONS):
        if f[0].lower() == text.lower():
            return i
    return None


# --------------------------------------------------------------------------
# File writers.

def bmp_bytes(img):
    """Uncompressed 24-bit bottom-up Windows bitmap, no colour table."""
    img = img.convert("RGB")
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    raw = img.tobytes()
    rows = []
    pad = b"\0" * (stride - w * 3)
    for y in range(h - 1, -1, -1):
        line = bytearray(raw[y * w * 3:(y + 1) * w * 3])
        line[0::3], line[2::3] = line[2::3], line[0::3]  # RGB -> BGR
        rows.append(bytes(line) + pad)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def jpeg_bytes(img):
    buf = io.BytesIO()
    img.convert("RGB").save(buf, "JPEG", quality=JPEG_QUALITY, optimize=False,
                            progressive=False, subsampling=2)
    return buf.getvalue()


# --------------------------------------------------------------------------
# Drawing helper: a supersampled canvas in picture pixels.

_fonts = {}


def font(size, bold=True, serif=False):
    name = ("DejaVuSerif" if serif else "DejaVuSans") + ("-Bold" if bold else "") + ".ttf"
    key = (name, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    return _fonts[key]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, BLACK, t)


class Canvas:
    """Coordinates are in output pixels (floats); drawing happens at SS times
    that size and is reduced at the end, which antialiases every edge."""

    def __init__(self, w, h, bg=WHITE, ss=8):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGB", (w * ss, h * ss), bg)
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
        if self.ss == 1:
            return self.img.copy()
        return self.img.resize((self.w, self.h), Image.BOX)  # area average: no ringing


def star_points(cx, cy, r, inner=0.45, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


# --------------------------------------------------------------------------
# Reading the figure data file.

def value(el, name):
    """A named value of an element: a child element's text wins over the
    attribute of that name."""
    for ch in el:
        if ch.tag == name:
            return (ch.text or "")
    return el.get(name, "")


def comma_items(text):
    """Comma text: items separated by commas or blanks, double quotes group."""
    items, cur, quoted = [], "", False
    for ch in text:
        if ch == '"':
            quoted = not quoted
        elif not quoted and (ch == "," or ch <= " "):
            if cur:
                items.append(cur)
            cur = ""
        else:
            cur += ch
    if cur:
        items.append(cur)
    return items


class Fig:
    pass


def read_figures(path):
    if not path or not os.path.exists(path):
        return []
    root = ET.parse(path).getroot()
    figs = []
    for el in root:
        f = Fig()
        f.num = value(el, "num")
        if not f.num:
            continue  # the master list drops figures without a number
        f.name = value(el, "name")
        f.faction_text = value(el, "faction")
        fi = faction_index(f.faction_text)
        f.faction = MERCENARY if fi is None else fi
        mount = value(el, "mount").lower()
        f.mount = next((i for i, m in enumerate(MOUNTS) if m.lower() == mount), 0)
        f.sculpt = el.get("sculpt", "") if not any(c.tag == "sculpt" for c in el) else value(el, "sculpt")
        f.rank = value(el, "rank")
        f.pilot = value(el, "pilot")
        f.rarity = value(el, "rarity")
        fixed = {t.lower() for t in comma_items(value(el, "exfixedabilities"))}
        f.ptype = next((t for t in WEAPON_TYPES if "saexprimary" + t in fixed), "")
        f.stype = next((t for t in WEAPON_TYPES if "saexsecondary" + t in fixed), "")
        f.ptargets = value(el, "primarytargets")
        f.stargets = value(el, "secondarytargets")
        f.arc = value(el, "arc")
        f.artillery = any(ch.tag == "artillery" for ch in el)
        f.capacity = value(el, "capacity").strip()
        f.repair = "repair" in {t.lower() for t in comma_items(value(el, "fixedabilities"))} or \
            any(ch.tag == "stats" and (ch.get("repairclick") or ch.get("saexrepair")
                                       or ch.get("saexrepairsingleshot")) for ch in el)
        figs.append(f)
    return figs


def read_manifest(path):
    """The data generator's manifest, number -> has a picture of its own."""
    own = {}
    if path and os.path.exists(path):
        for line in open(path, encoding="latin-1"):
            cols = line.rstrip("\r\n").split("\t")
            if not line.startswith("#") and len(cols) >= 2 and cols[1] in ("yes", "no"):
                own[cols[0].strip().lower()] = cols[1] == "yes"
    return own


def picture_owners(figs, manifest):
    """Which figures get a picture of their own.

    The card shows a figure's own picture and, when that is missing, the
    picture of the figure its sculpt link names (one step, no further).

    The data generator's manifest (figures.tsv beside it) says for each figure
    whether it has a picture of its own; figures it does not list follow the
    rule it uses: a figure goes without when it is another rank of the same
    model, that is its sculpt link names another figure of the file that names
    no other sculpt itself, and it has that figure's name, mount and faction
    and no pilot. Either way a figure is drawn after all when the picture it
    would fall back on is not drawn, so that no card is left without one.
    """
    by_num = {}
    for f in figs:
        by_num.setdefault(f.num.strip().lower(), f)

    def sculpt_of(f):
        key = f.sculpt.strip().lower()
        s = by_num.get(key) if key else None
        return None if s is None or s.num.strip().lower() == f.num.strip().lower() else s

    def wants(f):
        key = f.num.strip().lower()
        if key in manifest:
            return manifest[key]
        s = sculpt_of(f)
        return not (s is not None and sculpt_of(s) is None and not f.pilot.strip()
                    and s.name == f.name and s.mount == f.mount and s.faction == f.faction)

    owners = []
    for f in figs:
        if not wants(f):
            s = sculpt_of(f)
            if s is not None and wants(s):
                continue
            print("picgen: %s has no sculpt picture to fall back on; drawn" % f.num, file=sys.stderr)
        owners.append(f)
    return owners


def wanted_names(path):
    """Names the data generator says the cards of its figures ask for."""
    names = []
    if path and os.path.exists(path):
        for line in open(path, encoding="latin-1"):
            cols = line.rstrip("\r\n").split("\t")
            if not line.startswith("#") and len(cols) >= 2 and cols[1]:
                names.append(cols[1])
    return names


# --------------------------------------------------------------------------
# Pictograms. Each draws into the box (x, y, s) of a canvas, in colour fg;
# `bg` is the colour behind it where a glyph needs to cut a gap.

import math


class Box:
    def __init__(self, c, x, y, s):
        self.c, self.x, self.y, self.s = c, x, y, s

    def p(self, u, v):
        return (self.x + u * self.s, self.y + v * self.s)

    def ps(self, pts):
        return [self.p(u, v) for u, v in pts]

    def k(self, t):
        return t * self.s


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


# --------------------------------------------------------------------------
# The resource table: every picture with its size and the places that ask
# for it.

class Resource:
    def __init__(self, name, ext, subdir, size, use, build):
        self.name, self.ext, self.subdir, self.size = name, ext, subdir, size
        self.uses, self.build = [use], build

    @property
    def path(self):
        return os.path.join(self.subdir, self.name + "." + self.ext) if self.subdir \
            else self.name + "." + self.ext


class Registry:
    def __init__(self):
        self.items = {}

    def add(self, name, size, use, build, ext="bmp", subdir=""):
        key = name.lower()
        r = self.items.get(key)
        if r is None:
            self.items[key] = Resource(name, ext, subdir, size, use, build)
        elif r.size != size or r.ext != ext:
            raise SystemExit("picgen: %s is asked for as %s %s and as %s %s"
                             % (name, r.ext, r.size, ext, size))
        elif use not in r.uses:
            r.uses.append(use)

    def ordered(self):
        return [self.items[k] for k in sorted(self.items)]


INK = (0x20, 0x20, 0x28)
CELL = 28


def edge_of(col):
    return (0x40, 0x40, 0x40) if col == BLACK else darken(col, 0.35)


def mark_square(back, glyph=None, glyph_col=None, size=CELL):
    c = Canvas(size, size, back)
    if glyph:
        GLYPHS[glyph](Box(c, size * 0.12, size * 0.12, size * 0.76), glyph_col, back)
    e = edge_of(back)
    c.rect(0, size - 1, size, size, e)
    c.rect(size - 1, 0, size, size, e)
    return c.result()


def mark_circle(back):
    c = Canvas(CELL, CELL, WHITE)
    c.circle(14, 14, 13.6, edge_of(back))
    c.circle(14, 14, 12.6, back)
    return c.result()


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
HEAT = (0xE0, 0x40, 0x10)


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


# Badges. Every badge keeps pure white in its lower-left corner and nowhere in
# the drawing itself, so a picture control that keys transparency on that
# pixel drops exactly the surround.

OFFWHITE = (0xF6, 0xF6, 0xF2)
KEYED_SIZES = {(65, 65), (41, 17), (25, 25)}  # badges, banners and extra-value icons


def faction_badge(index):
    name, col, abbr, emblem = FACTIONS[index]
    c = Canvas(65, 65, WHITE)
    light = sum(col) > 400
    ring = (0xC8, 0xA0, 0x30) if sum(col) < 60 else darken(col, 0.45)
    fill = col
    ink = (0x18, 0x20, 0x40) if light else OFFWHITE
    c.circle(32.5, 30, 29.5, ring)
    c.circle(32.5, 30, 26.5, fill)
    c.circle(32.5, 30, 24.5, None, lighten(fill, 0.3) if not light else darken(fill, 0.2), 0.8)
    b = Box(c, 17, 9, 31)
    if emblem == "crown":
        c.poly(b.ps([(0.06, 0.80), (0.06, 0.30), (0.28, 0.52), (0.50, 0.16), (0.72, 0.52),
                     (0.94, 0.30), (0.94, 0.80)]), ink)
        for u, v in ((0.06, 0.26), (0.50, 0.12), (0.94, 0.26)):
            c.circle(*b.p(u, v), b.k(0.07), ink)
        c.rect(*b.p(0.06, 0.84), *b.p(0.94, 0.94), ink)
    elif emblem == "sword":
        c.poly(b.ps([(0.46, 0.02), (0.54, 0.02), (0.56, 0.66), (0.44, 0.66)]), ink)
        c.poly(b.ps([(0.46, 0.02), (0.50, -0.06), (0.54, 0.02)]), ink)
        c.rect(*b.p(0.24, 0.66), *b.p(0.76, 0.74), ink)
        c.rect(*b.p(0.45, 0.74), *b.p(0.55, 0.92), ink)
        c.circle(*b.p(0.5, 0.96), b.k(0.06), ink)
        c.ellipse(*b.p(0.22, 0.40), b.k(0.08), b.k(0.12), ink)  # a drop of the vow
    elif emblem == "leaf":
        c.poly(b.ps([(0.50, 0.02), (0.78, 0.24), (0.86, 0.54), (0.66, 0.80), (0.50, 0.86),
                     (0.34, 0.80), (0.14, 0.54), (0.22, 0.24)]), ink)
        c.line([b.p(0.50, 0.16), b.p(0.50, 1.0)], fill, b.k(0.06))
        for v in (0.34, 0.52, 0.68):
            c.line([b.p(0.50, v + 0.06), b.p(0.72, v - 0.08)], fill, b.k(0.045))
            c.line([b.p(0.50, v + 0.06), b.p(0.28, v - 0.08)], fill, b.k(0.045))
    elif emblem == "shard":
        c.poly(b.ps([(0.50, 0.0), (0.80, 0.38), (0.58, 1.0), (0.24, 0.52)]), ink)
        c.poly(b.ps([(0.50, 0.0), (0.58, 1.0), (0.24, 0.52)]), darken(ink, 0.25))
    elif emblem == "coin":
        c.circle(*b.p(0.5, 0.5), b.k(0.44), ink)
        c.circle(*b.p(0.5, 0.5), b.k(0.35), fill)
        c.text(*b.p(0.5, 0.52), "M", b.k(0.48), ink)
    elif emblem == "wing":
        for i in range(4):
            y = 0.22 + i * 0.16
            c.poly(b.ps([(0.10 + i * 0.08, y), (0.98, y - 0.16 + i * 0.02),
                         (0.94, y + 0.02), (0.18 + i * 0.08, y + 0.12)]), ink)
        c.circle(*b.p(0.16, 0.30), b.k(0.12), ink)
    elif emblem == "wave":
        for v in (0.30, 0.56, 0.82):
            pts = [b.p(0.04 + i * 0.04, v - 0.10 * math.sin(i * 0.04 * 2 * math.pi * 1.5))
                   for i in range(24)]
            c.line(pts, ink, b.k(0.10))
    elif emblem == "tower":
        c.poly(b.ps([(0.26, 0.96), (0.34, 0.30), (0.66, 0.30), (0.74, 0.96)]), ink)
        for u in (0.22, 0.42, 0.62):
            c.rect(*b.p(u, 0.12), *b.p(u + 0.16, 0.30), ink)
        c.rect(*b.p(0.22, 0.24), *b.p(0.78, 0.32), ink)
        c.ellipse(*b.p(0.5, 0.56), b.k(0.11), b.k(0.07), fill)
        c.circle(*b.p(0.5, 0.56), b.k(0.04), ink)
    # The name ribbon.
    c.poly([(3, 48), (62, 48), (59, 53.5), (62, 59), (3, 59), (6, 53.5)], (0x22, 0x22, 0x22))
    size = 8
    while c.text_width(abbr, size) > 52 and size > 5:
        size -= 0.5
    c.text(32.5, 53.6, abbr, size, OFFWHITE)
    img = c.result()
    img.putpixel((0, 64), WHITE)
    return img


def chevrons(n, col):
    c = Canvas(41, 17, WHITE)
    w, gap = 10.0, 2.4
    x0 = 20.5 - (n * w + (n - 1) * gap) / 2
    for i in range(n):
        x = x0 + i * (w + gap)
        pts = [(x + 0.8, 14), (x + w / 2, 3.6), (x + w - 0.8, 14)]
        c.line(pts, darken(col, 0.5), 4.6)
        c.line(pts, col, 3.0)
    return c.result()


def stars(n, col, letters=None):
    c = Canvas(41, 17, WHITE)
    r = 7.4 if n == 1 else 6.4
    x0 = 20.5 - (n - 1) * 6.8
    if letters:
        x0 = 12.5
    for i in range(n):
        cx = x0 + i * 13.6
        c.poly(star_points(cx, 9, r + 1.0, 0.45), darken(col, 0.5))
        c.poly(star_points(cx, 9, r, 0.45), col)
    if letters:
        c.text(30, 8.8, letters, 9.5, darken(col, 0.55))
    return c.result()


def unique_star(col, letters=None):
    c = Canvas(41, 17, WHITE)
    cx = 12.5 if letters else 20.5
    c.circle(cx, 8.5, 8, darken(col, 0.45))
    c.circle(cx, 8.5, 7, lighten(col, 0.75))
    c.poly(star_points(cx, 8.9, 6.4, 0.45), col)
    if letters:
        c.text(30, 8.8, letters, 9.5, darken(col, 0.55))
    return c.result()


def release_banner(code, size):
    if code == "E":
        back, mark, txt = (0x7A, 0x1E, 0x0C), (0xF0, 0x8A, 0x20), ("EF" if size > 20 else "E")
    else:
        back, mark, txt = (0x4A, 0x50, 0x5A), (0xC8, 0xD0, 0xD8), ("AV" if size > 20 else "A")
    c = Canvas(size, size, WHITE)
    c.rrect(0.5, 0.5, size - 0.5, size - 0.5, size * 0.26, darken(back, 0.4))
    c.rrect(1.5, 1.5, size - 1.5, size - 1.5, size * 0.22, back)
    b = Box(c, size * 0.1, size * 0.08, size * 0.8)
    if code == "E":
        GLYPHS["flame"](b, mix(back, mark, 0.45), back)
    else:
        c.line([b.p(0.50, 0.95), b.p(0.50, 0.15)], mix(back, mark, 0.45), b.k(0.08))
        c.poly(b.ps([(0.14, 0.26), (0.86, 0.18), (0.96, 0.26), (0.86, 0.34)]), mix(back, mark, 0.45))
    c.text(size / 2, size * 0.54, txt, size * (0.46 if len(txt) == 2 else 0.7), mark)
    return c.result()


def arc_badge(degrees):
    c = Canvas(65, 65, WHITE)
    cx = cy = 32.5
    c.circle(cx, cy, 29, (0x30, 0x30, 0x30))
    c.circle(cx, cy, 27.5, (0xD8, 0xD8, 0xD0))
    try:
        d = float(degrees)
    except ValueError:
        d = 0.0
    fill = (0xE0, 0x48, 0x28)
    if d >= 360:
        c.circle(cx, cy, 26.5, fill)
    elif d > 0:
        c.pie(cx, cy, 26.5, -90 - d / 2, -90 + d / 2, fill)
        for a in (-90 - d / 2, -90 + d / 2):
            r = math.radians(a)
            c.line([(cx, cy), (cx + 26.5 * math.cos(r), cy + 26.5 * math.sin(r))],
                   darken(fill, 0.4), 1.2)
    c.poly([(cx - 4.5, 1.5), (cx + 4.5, 1.5), (cx, 7.5)], (0x20, 0x20, 0x20))  # the front
    c.circle(cx, cy, 9, OFFWHITE, (0x30, 0x30, 0x30), 1)
    c.text(cx, cy + 0.3, degrees, 7.5 if len(degrees) < 3 else 6.5, (0x20, 0x20, 0x20))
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


# --------------------------------------------------------------------------
# Figure pictures (153 x 153): the model in its faction's paint on a ground.

FIG = 153
OUTLINE = (0x16, 0x16, 0x1A)
METAL = (0x74, 0x78, 0x7E)
DARK_METAL = (0x3A, 0x3C, 0x42)
TYRE = (0x24, 0x24, 0x26)
GLASS = (0x48, 0xC4, 0xE4)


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


def shadow(c, cx, cy, rx, ry, ground):
    c.ellipse(cx, cy, rx, ry, darken(ground, 0.35))


def ground_at(col):
    return mix((0x9A, 0x8C, 0x6C), col, 0.12)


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


def red_cross(c, x, y, r):
    c.circle(x, y, r, OFFWHITE, OUTLINE, 0.5)
    c.rect(x - r * 0.25, y - r * 0.7, x + r * 0.25, y + r * 0.7, (0xD0, 0x10, 0x10))
    c.rect(x - r * 0.7, y - r * 0.25, x + r * 0.7, y + r * 0.25, (0xD0, 0x10, 0x10))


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


DRAWERS = [draw_foot, draw_infantry_hover, draw_hover, draw_wheeled, draw_tracked, draw_mech]


def figure_picture(fig):
    col = FACTIONS[fig.faction][1]
    paint = paint_of(col)
    c = Canvas(FIG, FIG, WHITE, ss=3)
    backdrop(c, col, 98)
    DRAWERS[fig.mount](c, Rng(fig.num), paint, fig)
    # Frame in the faction colour and the number tag, top left: on the card the
    # firing-arc badge covers the top right corner of the picture.
    c.rect(0, 0, FIG, FIG, None, darken(paint, 0.2), 2.5)
    tag = fig.num.strip()
    tw = c.text_width(tag, 8.5) + 7
    # An absent or unknown rank reads as Unique, as the figure loader has it.
    unique = fig.rank.strip().lower() not in ("green", "veteran", "elite") \
        or fig.rarity.strip().upper() == "LE"
    x1 = 4 + tw + (11 if unique else 0)
    c.rrect(4, 4, x1, 16, 3, (0x20, 0x20, 0x24))
    c.text(4 + tw / 2, 10.2, tag, 8.5, OFFWHITE)
    if unique:  # a named pilot or a limited edition wears a star
        le = fig.rarity.strip().upper() == "LE"
        c.poly(star_points(x1 - 7, 10.2, 4.6, 0.45), RANK_COLOURS[4] if le else lighten(RANK_COLOURS[3], 0.4))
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


# --------------------------------------------------------------------------
# Every name the card, the dial and the game can form, with its picture.

def collect(figs, manifest):
    reg = Registry()
    cell = (CELL, CELL)

    # Fall-backs and the card background.
    reg.add("INA_JPG", (FIG, FIG), "fall-back JPEG picture of the picture loaders", missing_picture, "jpg")
    reg.add("INA_BMP", cell, "fall-back bitmap of the picture loaders (a cell whose bitmap is missing shows it)",
            missing_bitmap)
    reg.add("DASKBG1_JPG", (508, 357), "card background imgBackground (card form 508 x 357)",
            card_background, "jpg")

    # Dial cells.
    reg.add("blank_bmp", cell, "dial cell: a value without ability, and the initial cell picture",
            blank_cell)
    for name, back, fore, circle in MARKS:
        if circle:
            reg.add(name, cell, "dial mark (circle, single use)", lambda b=back: mark_circle(b))
        elif name == "blackrepair_bmp":
            reg.add(name, cell, "dial mark 0 (repair click, black on black)",
                    lambda: mark_square(BLACK, "wrench", WHITE))
        else:
            reg.add(name, cell, "dial mark (square)", lambda b=back: mark_square(b))
    reg.add("green_bmp", cell, "dial cell: first click of the heat dial", lambda: mark_square(GREEN))
    dim = (0x60, 0x60, 0x60)
    for wtype in WEAPON_TYPES:
        reg.add("damage_" + wtype, cell, "dial mark (weapon type %s)" % wtype,
                lambda w=wtype: mark_square(BLACK, WEAPON_GLYPH[w], dim))
    reg.add("skull_bmp", cell, "dial end mark \"Death\"; death hint picture", lambda: end_mark("skull"))
    reg.add("radio_bmp", cell, "dial end mark \"Shutdown\" (heat rows)",
            lambda: end_mark("trefoil", (0xF2, 0xC4, 0x10)))
    reg.add("Artillery", (25, 25), "dial mark 44 (never painted on a cell); extra-value icon",
            artillery_icon)

    # Abilities: large icons (28 x 28 slots) and small ones.
    for caption, big, small, back, glyph in ABILITIES:
        fore = BLACK if back in (RED, YELLOW) else WHITE
        if big.lower() == "blackrepair_bmp":
            reg.add(big, cell, "ability icon: " + caption, lambda: mark_square(BLACK, "wrench", WHITE))
        elif big.lower().startswith("damage_") and big.lower() != "damage_artillery":
            reg.add(big, cell, "ability icon: " + caption, lambda: None)
        else:
            reg.add(big, cell, "ability icon: " + caption,
                    lambda b=back, f=fore, g=glyph: ability_icon(b, f, g, CELL))
        reg.add(small, (16, 16), "small ability icon: " + caption,
                lambda b=back, f=fore, g=glyph: ability_icon(b, f, g, 16))

    # Header cells of the dial.
    speed = [("speed_foot", "boot", "Foot"), ("speed_hover", "hover", "Hover and InfantryHover"),
             ("speed_wheeled", "wheel", "Wheeled"), ("speed_tracked", "track", "Tracked"),
             ("speed_mech", "mechleg", "Mech")]
    for name, glyph, mounts in speed:
        reg.add(name, cell, "dial header: speed row (%s)" % mounts,
                lambda g=glyph: white_icon(g, (0x18, 0x30, 0x60)))
    reg.add("attack", cell, "dial header: attack row", lambda: white_icon("target", (0xB0, 0x18, 0x18)))
    reg.add("attack_infantrymedic", cell, "dial header: attack row of a medic (name begins with M)",
            infantrymedic_icon)
    reg.add("attack_mechmedic", cell, "dial header: attack row of a repairer (name begins with J)",
            mechmedic_icon)
    reg.add("damage_artillery", cell, "dial header: attack row of an artillery piece",
            lambda: ability_icon(BLACK, WHITE, "shellarc", CELL))
    reg.add("defense", cell, "dial header: defense row", lambda: white_icon("shield", (0x18, 0x30, 0x60)))
    reg.add("speed_mech_heat", cell, "dial header: speed overheat row",
            lambda: heat_row_icon("mechleg", (0x18, 0x30, 0x60)))
    header_targets = {"ballistic": {"1", "2", "3", "4"}, "energy": {"1", "2", "3", "4"}}
    heat_types = set(WEAPON_TYPES)
    extra_heads = set()
    for f in figs:
        weapons = [(f.ptype, f.ptargets)]
        if f.mount == MECH:
            weapons.append((f.stype, f.stargets))
        for wtype, targets in weapons:
            if wtype in header_targets:
                header_targets[wtype].add(targets)
            elif not wtype:
                if f.mount == MECH:
                    extra_heads.add("heat")
    for wtype in ("ballistic", "energy"):
        for t in sorted(header_targets[wtype], key=lambda t: (len(t), t)):
            name = "damage_%s_%s" % (wtype, t)
            if t and not all(ch.isalnum() or ch == "_" for ch in t):
                print("picgen: skipping row icon for unusual target count %r" % t, file=sys.stderr)
                continue
            reg.add(name, cell, "dial header: %s damage row" % wtype,
                    lambda w=wtype, t=t: weapon_row_icon(w, t))
    reg.add("damage_melee_", cell, "dial header: melee damage row", lambda: weapon_row_icon("melee", ""))
    for wtype in WEAPON_TYPES:
        reg.add("damage_%s_heat" % wtype, cell, "dial header: %s overheat row" % wtype,
                lambda w=wtype: heat_row_icon(WEAPON_GLYPH[w], WEAPON_INK[w]))
    if "heat" in extra_heads:
        reg.add("heat", cell, "dial header: overheat row of a mech weapon without a type",
                lambda: heat_row_icon("heat_wave", HEAT))

    # Card badges.
    for i, (fname, _, _, _) in enumerate(FACTIONS):
        reg.add(clean_picture_name(fname) + "_bmp", (65, 65), "faction badge: " + fname,
                lambda i=i: faction_badge(i))
    for f in figs:  # the card asks for the raw faction text of each figure
        nm = clean_picture_name(f.faction_text) + "_bmp"
        if f.faction_text == FACTIONS[f.faction][0]:
            continue
        reg.add(nm, (65, 65), "faction badge of the data's spelling %r (%s)"
                % (f.faction_text, FACTIONS[f.faction][0]), lambda i=f.faction: faction_badge(i))
    chev = ["Chev1_bmp", "chev2_bmp", "chev3_bmp"]
    for r in range(3):
        reg.add(chev[r], (41, 17), "rank badge on the card: " + RANKS[r],
                lambda r=r: chevrons(r + 1, RANK_COLOURS[r]))
        reg.add("star%d_bmp" % (r + 1), (41, 17), "rank bitmap of the game: " + RANKS[r],
                lambda r=r: stars(r + 1, RANK_COLOURS[r]))
    reg.add("ustar_bmp", (41, 17), "rank badge on the card: Unique", lambda: unique_star(RANK_COLOURS[3]))
    reg.add("leustar_bmp", (41, 17), "rank badge on the card: LE Unique",
            lambda: unique_star(RANK_COLOURS[4], "LE"))
    reg.add("unique_bmp", (41, 17), "rank bitmap of the game: Unique", lambda: stars(1, RANK_COLOURS[3]))
    reg.add("leunique_bmp", (41, 17), "rank bitmap of the game: LE Unique",
            lambda: stars(1, RANK_COLOURS[4], "LE"))
    reg.add("emberfall_bmp", (25, 25), "release banner: Emberfall", lambda: release_banner("E", 25))
    reg.add("emberfall_sm_bmp", (16, 16), "small release banner: Emberfall", lambda: release_banner("E", 16))
    reg.add("ASV_BMP", (25, 25), "release banner: Ashvane", lambda: release_banner("A", 25))
    reg.add("ASV_sm_BMP", (16, 16), "small release banner: Ashvane", lambda: release_banner("A", 16))
    arcs = list(ARCS)
    for f in figs:
        a = f.arc.strip()
        if a and a not in arcs:
            if a.isdigit():
                arcs.append(a)
            else:
                print("picgen: skipping firing arc %r" % a, file=sys.stderr)
    for a in arcs:
        reg.add(a + "base_bmp", (65, 65), "firing arc %s degrees" % a, lambda a=a: arc_badge(a))
    reg.add("ventrating", (25, 25), "extra-value icon: vent rating (mechs)", vent_icon)
    reg.add("APC_capacity", (25, 25), "extra-value icon: transport capacity", apc_icon)

    # Figure pictures.
    for f in picture_owners(figs, manifest):
        reg.add(figure_picture_name(f.num)[:-4] + "_JPG", (FIG, FIG),
                "figure picture: %s %s (%s, %s)" % (f.num, f.name, MOUNTS[f.mount], FACTIONS[f.faction][0]),
                lambda f=f: figure_picture(f), "jpg", "figures")
    return reg


def render(reg):
    out = {}
    for r in reg.ordered():
        img = r.build()
        if img is None:
            continue  # drawn under its mark name
        if img.size != r.size:
            raise SystemExit("picgen: %s came out %s, wants %s" % (r.name, img.size, r.size))
        keyed = r.size in KEYED_SIZES or r.name.lower() in ("emberfall_sm_bmp", "asv_sm_bmp")
        if keyed and r.ext == "bmp" and img.getpixel((0, r.size[1] - 1)) != WHITE:
            raise SystemExit("picgen: %s has no white lower-left corner" % r.name)
        out[r.path] = jpeg_bytes(img) if r.ext == "jpg" else bmp_bytes(img)
    return out


def names_md(reg, figs, data_path):
    lines = ["# Picture resources", "",
             "Written by tools/picgen/picgen.py; do not edit. A file NAME.ext under",
             "resources/pictures/ is the resource \"NAME\"; names match without regard to case.",
             "Figure data read: %s (%d figures)." % (os.path.relpath(data_path, ROOT) if data_path else "none",
                                                    len(figs)),
             "",
             "| name | file | size | used as |", "|---|---|---|---|"]
    for r in reg.ordered():
        lines.append("| %s | %s | %d x %d | %s |" % (r.name, r.path.replace(os.sep, "/"), r.size[0],
                                                     r.size[1], "; ".join(r.uses)))
    return ("\n".join(lines) + "\n").encode("ascii", "replace")


def contact_sheet(files, path):
    imgs = []
    for p in sorted(files):
        if p.startswith("figures") and len(imgs) > 400:
            continue
        imgs.append((p, Image.open(io.BytesIO(files[p])).convert("RGB")))
    cols, cw, ch = 10, 160, 176
    rows = (len(imgs) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cw, rows * ch), (0xF0, 0xF0, 0xF0))
    d = ImageDraw.Draw(sheet)
    f = font(10, bold=False)
    for i, (p, im) in enumerate(imgs):
        x, y = (i % cols) * cw, (i // cols) * ch
        k = 1 if im.width > 60 else 3
        if im.width > 155:
            k = 153 / im.width
        big = im.resize((int(im.width * k), int(im.height * k)), Image.NEAREST if k > 1 else Image.LANCZOS)
        sheet.paste(big, (x + (cw - big.width) // 2, y + 2))
        d.text((x + 3, y + ch - 14), os.path.basename(p)[:26], fill=(0, 0, 0), font=f)
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=os.path.join(ROOT, "resources", "DEREDURUVO.xml"))
    ap.add_argument("--datagen", default=os.path.join(ROOT, "tools", "datagen"),
                    help="folder of the data generator's figures.tsv and resources.txt ('' for none)")
    ap.add_argument("--out", default=os.path.join(ROOT, "resources", "pictures"))
    ap.add_argument("--names", default=os.path.join(HERE, "names.md"))
    ap.add_argument("--check", action="store_true",
                    help="compare a fresh run with the files in --out and --names")
    ap.add_argument("--sheet", help="also write a PNG contact sheet")
    a = ap.parse_args()

    data = a.data if os.path.exists(a.data) else ""
    figs = read_figures(data)
    datagen = a.datagen
    manifest = read_manifest(os.path.join(datagen, "figures.tsv") if datagen else "")
    reg = collect(figs, manifest)
    files = render(reg)
    names = names_md(reg, figs, data)

    if a.sheet:
        contact_sheet(files, a.sheet)
    existing = {}
    if os.path.isdir(a.out):
        for dp, _, fns in os.walk(a.out):
            for fn in fns:
                if fn.lower().endswith((".bmp", ".jpg")):
                    p = os.path.relpath(os.path.join(dp, fn), a.out)
                    existing[p] = os.path.join(dp, fn)
    if a.check:
        bad = []
        again = render(collect(figs, manifest))  # a second run in the same process must agree too
        bad += ["unstable: " + p for p in sorted(set(files) | set(again)) if files.get(p) != again.get(p)]
        for p in sorted(set(files) | set(existing)):
            if p not in existing:
                bad.append("missing: " + p)
            elif p not in files:
                bad.append("not generated: " + p)
            else:
                with open(existing[p], "rb") as fh:
                    if fh.read() != files[p]:
                        bad.append("differs: " + p)
        for n in wanted_names(os.path.join(datagen, "resources.txt") if datagen else ""):
            if n.lower() not in reg.items:
                bad.append("asked for by the data but not drawn: " + n)
        old = open(a.names, "rb").read() if os.path.exists(a.names) else b""
        if old != names:
            bad.append("differs: " + a.names)
        for b in bad:
            print(b)
        print("picgen: %d pictures, %s" % (len(files), "%d differences" % len(bad) if bad else "identical"))
        return 1 if bad else 0

    for p in existing:
        if p not in files:
            os.remove(existing[p])
    for p, b in files.items():
        full = os.path.join(a.out, p)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        old = None
        if os.path.exists(full):
            with open(full, "rb") as fh:
                old = fh.read()
        if old != b:
            with open(full, "wb") as fh:
                fh.write(b)
    with open(a.names, "wb") as fh:
        fh.write(names)
    total = sum(len(b) for b in files.values())
    print("picgen: %d pictures, %d bytes, %d figures read" % (len(files), total, len(figs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
