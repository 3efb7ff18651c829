#!/usr/bin/env python3
"""Writes the figure data file DEREDURUVO from the description in figures.py.

Usage: generate.py [OUTPUT] [--manifest FILE]

OUTPUT defaults to resources/DEREDURUVO.xml of the source tree; the manifest
(one line per figure: number, own picture, sculpt, mount, faction, name) to
tools/datagen/figures.tsv, and beside it resources.txt, the picture and bitmap
names that cards of these figures ask for. The output is plain ASCII with CR LF line ends, laid
out the way the program's own XML writer lays a document out (two blanks per
level, attributes sorted by name), so reading and writing it again gives the
same bytes. Nothing in it depends on the date or on hash order.
"""

import os
import re
import sys

import figures
import model
import roles
import vocab
from model import DataError

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_OUTPUT = os.path.join(ROOT, "resources", "DEREDURUVO.xml")
DEFAULT_MANIFEST = os.path.join(HERE, "figures.tsv")

SQUAD_RANKS = ["Green", "Veteran", "Elite"]


def unit_of(entry):
    if entry["role"] not in roles.ROLES:
        raise DataError("%s: unknown role %s" % (entry["name"], entry["role"]))
    unit = model.merged(roles.ROLES[entry["role"]], entry)
    return unit


def cut(clicks, start):
    return [(dict(s), set(t)) for s, t in clicks[start:]]


def finish_clicks(unit, clicks, seed):
    for stats, tokens in clicks:
        if "repairclick" in tokens:
            stats["repair"] = 0
    if unit["mount"] == "Mech":
        model.apply_heat(unit, clicks, seed)
    return clicks


def expand(release_index, entries, registry):
    """Figures of one release, numbered in description order."""
    letter = "DF"[release_index]
    release = vocab.RELEASES[release_index]
    out = []

    def number():
        return "%s%03d" % (letter, len(out) + 1)

    def sculpt_number(entry):
        ref = entry.get("sculpt_of")
        if ref is None:
            return None
        if ref not in registry:
            raise DataError("%s: sculpt_of names unknown entry %s" % (entry["name"], ref))
        return registry[ref]

    for entry in entries:
        unit = unit_of(entry)
        name = entry["name"]
        kind = entry["kind"]
        full = model.master_dial(unit, name)
        if kind == "squad":
            pts = entry["pts"]
            rarities = entry.get("rarity", ("1", "2", "3"))
            base_num = None
            for i, rank in enumerate(SQUAD_RANKS):
                start = 2 - i
                seed = name + "/" + rank
                clicks = finish_clicks(unit, cut(full, start), seed)
                f = model.make_figure(unit, name, number(), rank, rarities[i], name, None,
                                      pts[i], clicks, release)
                if base_num is None:
                    base_num = f.attrs["num"]
                    registry[name] = base_num
                    link = sculpt_number(entry)
                    if link:
                        f.attrs["sculpt"] = link
                    f.tip = entry.get("tip")
                    f.tip2 = entry.get("tip2")
                    f.flavor = entry.get("flavor", [])
                    f.own_picture = entry.get("picture", True)
                else:
                    f.attrs["sculpt"] = base_num
                    f.attrs.pop("keywords", None)
                    f.own_picture = rank == "Elite" and entry.get("elite_picture", False)
                    if rank == "Elite" and entry.get("elite_tip"):
                        f.tip = entry["elite_tip"]
                out.append(f)
                if rank == "Elite":
                    f.variants.extend(variants_of(entry))
        else:
            if kind == "unique":
                rank = "Unique"
                rarity = "LE" if entry.get("le") else entry.get("rarity", "4")
                pilot = entry["pilot"]
            else:
                rank = entry["rank"]
                rarity = entry.get("rarity", "2")
                pilot = entry.get("pilot")
            clicks = finish_clicks(unit, cut(full, 0), name + "/" + rank)
            f = model.make_figure(unit, name, number(), rank, rarity, name, pilot,
                                  entry["pts"], clicks, release)
            link = sculpt_number(entry)
            if link:
                f.attrs["sculpt"] = link
            elif not pilot:
                registry.setdefault(name, f.attrs["num"])
            f.tip = entry.get("tip")
            f.tip2 = entry.get("tip2")
            f.flavor = entry.get("flavor", [])
            f.own_picture = entry.get("picture", True)
            f.variants.extend(variants_of(entry))
            out.append(f)
    return out


def validate(figs):
    seen = set()
    by_num = {f.attrs["num"]: f for f in figs}
    for f in figs:
        a = f.attrs
        num = a["num"]
        if not re.fullmatch(r"[DF]\d{3}", num) or num in seen:
            raise DataError("bad or repeated number " + num)
        seen.add(num)
        n = len(f.clicks)
        if not 3 <= n <= 17:
            raise DataError("%s %s: %d clicks" % (num, a["name"], n))
        abilities = set(vocab.SIMPLE_INDEX[x.lower()] for x in a["fixedabilities"].split(","))
        if f.artillery:
            abilities.add(9)
        for stats, tokens in f.clicks:
            for t in tokens:
                row = vocab.EXHAUSTIVE[vocab.EX_INDEX[t]][1]
                if f.mount != "Mech" and row > 4:
                    raise DataError("%s: %s on a figure without that row" % (num, t))
                if row >= 6 and vocab.STAT_NAMES[row] not in stats:
                    raise DataError("%s: %s on a click without heat" % (num, t))
                abilities.add(vocab.EXHAUSTIVE[vocab.EX_INDEX[t]][2])
            if ("repair" in stats) != ("repairclick" in tokens):
                raise DataError("%s: repair value without repair mark" % num)
        if f.mount != "Mech" and len(abilities) > 16:
            raise DataError("%s: %d abilities" % (num, len(abilities)))
        if f.mount == "Mech":
            if "primaryoverheat" not in f.clicks[0][0]:
                raise DataError("%s: mech without heat" % num)
            for field in ("primarytargets", "secondarytargets", "primaryrangemin",
                          "primaryrangemax", "secondaryrangemin", "secondaryrangemax"):
                int(a[field])
        if f.artillery and len(f.artillery) != 3:
            raise DataError("%s: artillery needs three miss rows" % num)
        if not f.own_picture:
            target = by_num.get(a.get("sculpt"))
            if target is None or not target.own_picture:
                raise DataError("%s: no picture of its own and none to borrow" % num)
        for v in f.variants:
            if v["num"] in seen:
                raise DataError("variant number repeated: " + v["num"])
            seen.add(v["num"])


def variants_of(entry):
    """A figure's derived figures: one `variant`, or a list of `variants`
    (a figure numbered for facings lists its front, left, right and back)."""
    if entry.get("variant"):
        return [entry["variant"]]
    return list(entry.get("variants", []))


def escape(text):
    text = text.replace("&", "&amp;")
    for ch, ent in (("<", "&lt;"), (">", "&gt;"), ("'", "&apos;"), ('"', "&quot;")):
        text = text.replace(ch, ent)
    return text


def element(depth, name, attrs, children=(), text=""):
    """Lines of one element in the writer's layout."""
    indent = "  " * depth
    head = indent + "<" + name
    for key in sorted(attrs, key=lambda k: (k.lower(), k)):
        head += ' %s="%s"' % (key, escape(str(attrs[key])))
    if not children and not text:
        return [head + "/>"]
    if not children:
        return [head + ">" + escape(text) + "</" + name + ">"]
    lines = [head + ">"]
    for child in children:
        lines += child
    lines.append(indent + "</" + name + ">")
    return lines


def figure_lines(f):
    values = {k: f.attrs[k] for k in f.as_elements}
    values.update(f.element_values)
    children = [element(2, k, {}, text=v) for k, v in sorted(values.items())]
    if f.tip:
        children.append(element(2, "tip", {}, text=f.tip))
    if f.tip2:
        children.append(element(2, "tip2", {}, text=f.tip2))
    if f.flavor:
        children.append(element(2, "flavor", {}, [element(3, "line", {}, text=t)
                                                  for t in f.flavor]))
    for i, (stats, tokens) in enumerate(f.clicks):
        attrs = {"hits": str(i)}
        for k, v in stats.items():
            attrs[k] = str(v)
        for t in tokens:
            attrs[t] = "True"
        children.append(element(2, "stats", attrs))
    if f.artillery:
        rows = [element(3, "miss", {"min": str(a), "max": str(b), "drift": str(d)})
                for a, b, d in f.artillery]
        children.append(element(2, "artillery", {}, rows))
    for v in f.variants:
        children.append(element(2, "variant", {k: str(x) for k, x in v.items()}))
    attrs = {k: v for k, v in f.attrs.items() if k not in f.as_elements}
    return element(1, "fig", attrs, children)


def build():
    registry = {}
    figs = expand(0, figures.EMBERFALL, registry) + expand(1, figures.ASHVANE, registry)
    validate(figs)
    return figs


def render(figs):
    lines = element(0, "brontar", {"ver": "305"}, [figure_lines(f) for f in figs])
    text = "\r\n".join(lines) + "\r\n"
    data = text.encode("ascii")  # the file format is 7-bit text
    return data


def manifest(figs):
    lines = ["# number\town picture\tsculpt\tmount\tfaction\tname"]
    for f in figs:
        a = f.attrs
        lines.append("\t".join([a["num"], "yes" if f.own_picture else "no",
                                a.get("sculpt", ""), f.mount, str(f.faction_index),
                                a.get("pilot", a["name"])]))
    return ("\n".join(lines) + "\n").encode("ascii")


def clean_picture_name(text):
    text = text.strip(" " + "".join(chr(c) for c in range(32)))
    for ch in " '-.":
        text = text.replace(ch, "_")
    return text


def weapon_icon(kind, targets):
    return "damage_%s_%s" % (kind, targets if kind != "melee" else "")


def resource_names(figs):
    """Resource names the card and the dial ask for, figure by figure, as lines "kind name"."""
    names = set()
    for f in figs:
        a = f.attrs
        mech = f.mount == "Mech"
        if f.own_picture:
            names.add(("picture", clean_picture_name(a["num"]) + "_JPG"))
        # Resource names match without regard to case: name a badge once.
        faction = a["faction"]
        for known in vocab.FACTIONS:
            if known.lower() == faction.lower():
                faction = known
        names.add(("faction", clean_picture_name(faction) + "_bmp"))
        rank = 4 if a["rarity"] == "LE" else vocab.RANKS.index(a["rank"].capitalize())
        names.add(("rank", vocab.RANK_BADGES[rank]))
        if a.get("arc"):
            names.add(("arc", a["arc"] + "base_bmp"))
        names.add(("row", vocab.MOUNT_ICONS[vocab.MOUNTS.index(f.mount)]))
        shown = set(vocab.SIMPLE_INDEX[x.lower()] for x in a["fixedabilities"].split(","))
        if f.artillery:
            shown.add(9)
        for _, tokens in f.clicks:
            shown |= {vocab.EXHAUSTIVE[vocab.EX_INDEX[t]][2] for t in tokens}
        shown_name = a.get("pilot", a["name"])
        if 1 in shown:
            if shown_name.startswith("M"):
                attack = "attack_infantrymedic"
            elif shown_name.startswith("J") and not (rank == 2 and a["num"][0] == "F"):
                attack = "attack_mechmedic"
            else:
                attack = "attack"
        else:
            attack = "damage_artillery" if 9 in shown else "attack"
        names.add(("row", attack))
        names.add(("row", "defense"))
        kind, targets = a["primarytype"].lower(), a["primarytargets"]
        names.add(("row", weapon_icon(kind, targets)))
        if mech:
            kind2, targets2 = a["secondarytype"].lower(), a["secondarytargets"]
            names.add(("row", weapon_icon(kind2, targets2)))
            names.add(("row", "damage_%s_heat" % kind))
            names.add(("row", "damage_%s_heat" % kind2))
            names.add(("row", "speed_mech_heat"))
            names.add(("extra", "ventrating"))
        elif a.get("artilleryrange"):
            names.add(("extra", "artillery"))
        elif a.get("capacity"):
            names.add(("extra", "APC_capacity"))
    lines = ["# resource names the figures of the data file ask for: kind, name"]
    lines += ["%s\t%s" % kn for kn in sorted(names)]
    return ("\n".join(lines) + "\n").encode("ascii")


def write_if_changed(path, data):
    try:
        with open(path, "rb") as fh:
            if fh.read() == data:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as fh:
        fh.write(data)
    os.replace(tmp, path)


def main(argv):
    args = list(argv[1:])
    out = DEFAULT_OUTPUT
    man = DEFAULT_MANIFEST
    if "--manifest" in args:
        i = args.index("--manifest")
        man = args[i + 1]
        del args[i:i + 2]
    if args:
        out = args[0]
    try:
        figs = build()
        data = render(figs)
    except (DataError, KeyError, ValueError) as e:
        sys.stderr.write("datagen: %s\n" % e)
        return 1
    write_if_changed(out, data)
    if man != "-":
        write_if_changed(man, manifest(figs))
        write_if_changed(os.path.join(os.path.dirname(man), "resources.txt"),
                         resource_names(figs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
