"""The resource table: every name the card, the dial and the game can form,
with its size, the places that ask for it and its picture."""

import os
import sys

from .background import card_background
from .badges import arc_badge, chevrons, faction_badge, release_banner, stars, unique_star
from .cells import (CELL, blank_cell, end_mark, mark_circle, mark_square, missing_bitmap,
                    weapon_mark)
from .data import picture_owners
from .figures import FIG, figure_picture, missing_picture
from .icons import (WEAPON_GLYPH, WEAPON_INK, WEAPON_MARK, ability_icon, apc_icon,
                    artillery_icon, heat_row_icon, infantrymedic_icon, mechmedic_icon, vent_icon, weapon_row_icon,
                    white_icon)
from .palette import BLACK, GREEN, HEAT, RED, WHITE, YELLOW
from .vocab import (ABILITIES, ARCS, FACTIONS, MARKS, MECH, MOUNTS, RANK_COLOURS, RANKS,
                    WEAPON_TYPES, clean_picture_name, figure_picture_name)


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
            reg.add(name, cell, "dial mark 0 (repair click: black digits on a white plate)",
                    lambda: mark_square(BLACK, "wrench", WHITE, field=WHITE))
        else:
            reg.add(name, cell, "dial mark (square)", lambda b=back: mark_square(b))
    reg.add("green_bmp", cell, "dial cell: first click of the heat dial", lambda: mark_square(GREEN))
    for wtype in WEAPON_TYPES:
        reg.add("damage_" + wtype, cell, "dial mark (weapon type %s)" % wtype,
                lambda w=wtype: weapon_mark(WEAPON_GLYPH[w], WEAPON_MARK[w]))
    reg.add("skull_bmp", cell, "dial end mark \"Death\"; death hint picture", lambda: end_mark("skull"))
    reg.add("radio_bmp", cell, "dial end mark \"Shutdown\" (heat rows)",
            lambda: end_mark("trefoil", (0xF2, 0xC4, 0x10)))
    reg.add("Artillery", (25, 25), "dial mark 44 (never painted on a cell); extra-value icon",
            artillery_icon)

    # Abilities: large icons (28 x 28 slots) and small ones.
    for caption, big, small, back, glyph in ABILITIES:
        fore = BLACK if back in (RED, YELLOW) else WHITE
        if big.lower() == "blackrepair_bmp":
            reg.add(big, cell, "ability icon: " + caption,
                    lambda: mark_square(BLACK, "wrench", WHITE, field=WHITE))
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
