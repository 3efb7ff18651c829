"""Reading the figure data file and the data generator's manifests."""

import os
import sys
import xml.etree.ElementTree as ET

from .vocab import MERCENARY, MOUNTS, WEAPON_TYPES, faction_index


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
