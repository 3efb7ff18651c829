#!/usr/bin/env python3
"""The generators' vocabulary, held to the game's.

tools/datagen/vocab.py and the picture generator's package (tools/picgen/picgen/)
repeat the game's tables so that they run without a build. This script reads
the game's own from `diradev-tool vocab --json` and fails, with a diff per
table, wherever a copy differs in names, order, bitmap names or colours; and
where a bitmap name the game forms from its tables is one the picture
generator does not draw. With --self-test it first shows that a changed
table is caught.

Exit status 1 with the differences; 0 when everything agrees.
"""

import argparse
import copy
import difflib
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path[:0] = [os.path.join(ROOT, "tools", "datagen"), os.path.join(ROOT, "tools", "picgen")]

import generate as datagen_generate  # noqa: E402
import vocab as datagen  # noqa: E402
from picgen import vocab as picgen  # noqa: E402

DATAGEN = "tools/datagen/vocab.py"
PICGEN = "tools/picgen/picgen/vocab.py"


def hex_of(rgb):
    """The generators' (r, g, b) as the dump writes a colour."""
    return "#%02X%02X%02X" % tuple(rgb)


class Faults:
    def __init__(self):
        self.items = []

    def compare(self, game_name, game, copy_name, copied):
        """Lists compared entry by entry; a unified diff of their lines when they differ."""
        game, copied = [repr(x) for x in game], [repr(x) for x in copied]
        if game != copied:
            diff = difflib.unified_diff(game, copied, "diradev-tool vocab --json: " + game_name,
                                        copy_name, lineterm="", n=1)
            self.items.append("\n".join(diff))

    def expect(self, ok, message):
        if not ok:
            self.items.append(message)


def check(vocab, drawn):
    """Every difference between the game's vocabulary and the generators' copies.

    drawn: the lower-cased names the picture generator draws a picture for.
    """
    f = Faults()
    ranks = [r["name"] for r in vocab["ranks"]]
    mounts = [m["name"] for m in vocab["mounts"]]
    factions = [x["name"] for x in vocab["factions"]]
    releases = [r["name"] for r in vocab["releases"]]
    marks = vocab["marks"]
    simple = vocab["simpleAbilities"]
    ids = {a["id"].lower() for a in simple}
    tokens = {a["token"] for a in vocab["exhaustiveAbilities"]}
    index = vocab["indexes"]

    # The figure data generator.
    f.compare("stats", [s["name"] for s in vocab["stats"]], DATAGEN + ": STAT_NAMES",
              datagen.STAT_NAMES)
    f.compare("simpleAbilities (id, caption)", [(a["id"], a["caption"]) for a in simple],
              DATAGEN + ": SIMPLE", datagen.SIMPLE)
    f.compare("exhaustiveAbilities (token, row, ability)",
              [(a["token"], a["row"], a["ability"]) for a in vocab["exhaustiveAbilities"]],
              DATAGEN + ": EXHAUSTIVE", datagen.EXHAUSTIVE)
    f.compare("safeHeatStoppers", vocab["safeHeatStoppers"], DATAGEN + ": AVOID_ABILITIES",
              sorted(datagen.AVOID_ABILITIES))
    # The data file never names the last rank: the rarity LE gives it.
    f.compare("ranks up to rankLEUnique", ranks[:index["rankLEUnique"]], DATAGEN + ": RANKS",
              datagen.RANKS)
    f.compare("mounts", mounts, DATAGEN + ": MOUNTS", datagen.MOUNTS)
    f.compare("mounts (bitmap)", [m["bitmap"] for m in vocab["mounts"]],
              DATAGEN + ": MOUNT_ICONS", datagen.MOUNT_ICONS)
    if all("badge" in r for r in vocab["ranks"]):  # the card's names, in builds with the card
        f.compare("ranks (badge)", [r["badge"] for r in vocab["ranks"]],
                  DATAGEN + ": RANK_BADGES", datagen.RANK_BADGES)
    # The data file uses the first releases only.
    f.compare("releases, first %d" % len(datagen.RELEASES), releases[:len(datagen.RELEASES)],
              DATAGEN + ": RELEASES", datagen.RELEASES)
    f.compare("factions", factions, DATAGEN + ": FACTIONS", datagen.FACTIONS)
    f.compare("factions (bitmap)", [x["bitmap"] for x in vocab["factions"]],
              "tools/datagen/generate.py: clean_picture_name(faction) + \"_bmp\"",
              [datagen_generate.clean_picture_name(x) + "_bmp" for x in datagen.FACTIONS])

    # The picture generator.
    f.compare("factions (name, colour)", [(x["name"], x["colour"]) for x in vocab["factions"]],
              PICGEN + ": FACTIONS", [(x[0], hex_of(x[1])) for x in picgen.FACTIONS])
    f.compare("factions (bitmap)", [x["bitmap"] for x in vocab["factions"]],
              PICGEN + ": clean_picture_name(faction) + \"_bmp\"",
              [picgen.clean_picture_name(x[0]) + "_bmp" for x in picgen.FACTIONS])
    f.compare("indexes.factionMercenary", [index["factionMercenary"]], PICGEN + ": MERCENARY",
              [picgen.MERCENARY])
    f.compare("mounts", mounts, PICGEN + ": MOUNTS", picgen.MOUNTS)
    f.compare("indexes.mountMech", [index["mountMech"]], PICGEN + ": MECH", [picgen.MECH])
    f.compare("ranks", ranks, PICGEN + ": RANKS", picgen.RANKS)
    f.compare("simpleAbilities (caption, bitmap, smallBitmap, colour of the mark)",
              [(a["caption"], a["bitmap"], a["smallBitmap"], marks[a["mark"]]["back"])
               for a in simple],
              PICGEN + ": ABILITIES", [a[:3] + (hex_of(a[3]),) for a in picgen.ABILITIES])
    # The marks' pictures, one per bitmap name; the weapon-type marks are drawn
    # apart, so only names both list are compared.
    by_bitmap = {}
    for m in marks:
        look = (m["back"], m["font"], m["circle"])
        seen = by_bitmap.setdefault(m["bitmap"], look)
        f.expect(seen == look, "diradev-tool vocab --json: marks: %s is painted in two ways, "
                 "%r and %r; the picture generator draws one" % (m["bitmap"], seen, look))
    picgen_marks = {name: (hex_of(back), hex_of(font), circle) for name, back, font, circle in picgen.MARKS}
    f.expect(len(picgen_marks) == len(picgen.MARKS), PICGEN + ": MARKS names a bitmap twice")
    shared = [name for name in by_bitmap if name in picgen_marks]
    f.compare("marks (bitmap, back, font, circle)", [(n,) + by_bitmap[n] for n in shared],
              PICGEN + ": MARKS", [(n,) + picgen_marks[n] for n in shared])
    f.compare("marks (bitmap)", [], PICGEN + ": MARKS naming no mark",
              [n for n in picgen_marks if n not in by_bitmap])

    # What only the generators know: the same in both, and in the game's terms.
    f.compare("(" + DATAGEN + ": WEAPON_TYPES)", datagen.WEAPON_TYPES,
              PICGEN + ": WEAPON_TYPES", picgen.WEAPON_TYPES)
    for w in picgen.WEAPON_TYPES:
        f.expect(w in ids and {"saexprimary" + w, "saexsecondary" + w} <= tokens,
                 "weapon type %r is no simple ability with primary and secondary tokens" % w)
    f.compare("(" + DATAGEN + ": ARCS)", datagen.ARCS, PICGEN + ": ARCS", picgen.ARCS)

    # Every bitmap name the game forms from its tables has a picture.
    wanted = [m["bitmap"] for m in marks]
    wanted += [b for a in simple for b in (a["bitmap"], a["smallBitmap"])]
    wanted += [r[k] for r in vocab["ranks"] for k in ("bitmap", "badge") if k in r]
    wanted += [r[k] for r in vocab["releases"] for k in ("banner", "smallBanner") if r[k]]
    wanted += [x["bitmap"] for x in vocab["mounts"] + vocab["factions"]]
    missing = sorted({n for n in wanted if n.lower() not in drawn})
    f.compare("bitmap names without a picture", [], "tools/picgen/picgen.py", missing)
    return f.items


def self_test(vocab, drawn):
    """A table changed in any of the ways a copy can drift must be caught."""
    def faults_after(change):
        changed = copy.deepcopy(vocab)
        change(changed)
        return check(changed, drawn)

    def swap_mounts(v):
        v["mounts"][1], v["mounts"][2] = v["mounts"][2], v["mounts"][1]

    def rename_faction(v):
        v["factions"][7]["name"] = "St. Orran's Ward"

    def recolour_mark(v):
        v["marks"][13]["back"] = "#AAAA00"

    def rename_small_bitmap(v):
        v["simpleAbilities"][22]["smallBitmap"] = "greenspeed_sm_bmp"

    def add_stopper(v):
        v["safeHeatStoppers"].append(38)

    out = []
    if check(vocab, drawn):
        return out  # the real check reports these
    for change in (swap_mounts, rename_faction, recolour_mark, rename_small_bitmap, add_stopper):
        if not faults_after(change):
            out.append("self-test: %s was not caught" % change.__name__)
    return out


def drawn_names():
    """The names the picture generator draws, without drawing them."""
    from picgen.catalogue import collect
    return set(collect([], {}).items)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the diradev-tool executable")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    run = subprocess.run([args.tool, "vocab", "--json"], capture_output=True, text=True)
    if run.returncode != 0:
        print("diradev-tool vocab --json failed (%d): %s" % (run.returncode, run.stderr.strip()))
        return 1
    vocab = json.loads(run.stdout)
    drawn = drawn_names()
    faults = (self_test(vocab, drawn) if args.self_test else []) + check(vocab, drawn)
    for fault in faults:
        print(fault)
    print("vocab: %s" % ("%d differences" % len(faults) if faults else "the generators agree"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
