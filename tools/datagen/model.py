"""Expansion of the figure description into figures.

The description (figures.py) lists entries: a squad gives a Green, a Veteran
and an Elite figure of one sculpt, a unique one named pilot, a single one
figure of any rank. Roles (roles.py) hold the usual dial, weapons and marks of
a kind of unit, so that an entry says only what sets it apart; an entry's keys
override its role's, and its "rows" and "marks" are merged into the role's.

Everything here is deterministic: the only variation comes from a small
generator seeded with a checksum of the figure's name, never from hash().
"""

import zlib

import vocab


class DataError(Exception):
    pass


class Rng:
    """Tiny linear congruential generator; stable across Python versions."""

    def __init__(self, text):
        self.state = zlib.crc32(text.encode("ascii")) or 1

    def next(self, bound):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % bound


def curve(n, start, end, seed):
    """n values falling from start to end, the drops spread a little unevenly."""
    if start < end:
        raise DataError("%s: a row cannot rise from %d to %d" % (seed, start, end))
    if n == 1:
        return [start]
    steps = n - 1
    drops = start - end
    rng = Rng(seed)
    at_step = [0] * steps
    for k in range(drops):
        slot = int((k + 0.5) * steps / drops)
        slot += rng.next(3) - 1
        at_step[max(0, min(steps - 1, slot))] += 1
    values = [start]
    for s in range(steps):
        values.append(values[-1] - at_step[s])
    return values


def parse_clicks(positions, n):
    """Click positions from "0-2", "1,4", "last", "all" or an int (negative counts from the end)."""
    out = []
    for part in str(positions).split(","):
        part = part.strip()
        if part == "all":
            out += range(n)
        elif part == "last":
            out.append(n - 1)
        elif "-" in part[1:]:
            a, b = part.split("-", 1)
            out += range(int(a), int(b) + 1)
        else:
            i = int(part)
            out.append(i if i >= 0 else n + i)
    for i in out:
        if not 0 <= i < n:
            raise DataError("click %d outside a dial of %d clicks" % (i, n))
    return out


def clamp_clicks(positions, n):
    """A role's click positions cut to a shorter dial; empty when nothing is left."""
    parts = []
    for part in str(positions).split(","):
        part = part.strip()
        if part in ("all", "last"):
            parts.append(part)
        elif "-" in part[1:]:
            a, b = (int(x) for x in part.split("-", 1))
            b = min(b, n - 1)
            if a <= b:
                parts.append("%d-%d" % (a, b))
        elif -n <= int(part) < n:
            parts.append(part)
    return ",".join(parts)


def resolve_token(name):
    """A mark: the full token, the token without "saex", or a weapon ability of the primary."""
    for t in (name, "saex" + name, "saexprimary" + name):
        if t in vocab.EX_INDEX:
            return t
    raise DataError("unknown ability mark " + repr(name))


def merged(role, entry):
    unit = dict(role)
    # Only the role's marks are cut to a shorter dial; the entry's must fit.
    unit["own_marks"] = set(entry.get("marks", {}))
    for k, v in entry.items():
        if k in ("rows", "marks", "heatmarks"):
            d = dict(unit.get(k, {}))
            d.update(v)
            unit[k] = {a: b for a, b in d.items() if b is not None}
        else:
            unit[k] = v
    return unit


class Figure:
    """One fig element, ready to be written."""

    def __init__(self):
        self.attrs = {}
        self.tip = None
        self.tip2 = None
        self.flavor = []
        self.clicks = []  # list of (stats dict, set of tokens)
        self.artillery = None  # list of (min, max, drift)
        self.variants = []  # list of attribute dicts
        self.own_picture = True
        self.key = None  # the entry's name, for sculpt references
        # Values written as child elements rather than attributes, and child
        # elements besides an attribute of the same name (the child wins).
        self.as_elements = set()
        self.element_values = {}


def master_dial(unit, seed):
    """Stats and marks of the full dial an entry describes (the Elite dial of a squad)."""
    n = unit["n"]
    rows = {}
    for stat, span in unit["rows"].items():
        if stat not in vocab.STAT_NAMES[:6]:
            raise DataError("%s: unknown dial row %s" % (seed, stat))
        if isinstance(span, str):
            values = [int(v) for v in span.split()]
            if len(values) != n:
                raise DataError("%s: row %s has %d values for %d clicks"
                                % (seed, stat, len(values), n))
        else:
            values = curve(n, span[0], span[1], seed + "/" + stat)
        rows[stat] = values
    stats = [{s: rows[s][i] for s in rows} for i in range(n)]
    tokens = [set() for _ in range(n)]
    for name, cl in unit.get("marks", {}).items():
        token = resolve_token(name)
        if vocab.EXHAUSTIVE[vocab.EX_INDEX[token]][1] > 5:
            raise DataError("%s: heat mark %s belongs in heatmarks" % (seed, name))
        if name not in unit["own_marks"]:
            cl = clamp_clicks(cl, n)
        if cl:
            for c in parse_clicks(cl, n):
                tokens[c].add(token)
    for c in parse_clicks(unit["repair_at"], n) if unit.get("repair_at") is not None else []:
        tokens[c].add("repairclick")
    return list(zip(stats, tokens))


def apply_heat(unit, clicks, seed):
    """Overheat values and heat marks on the first clicks of a mech's dial."""
    heat = unit["heat"]
    if len(heat) >= len(clicks):
        raise DataError("%s: the heat dial leaves no shutdown position" % seed)
    for i, (p, s, e) in enumerate(heat):
        for v in (p, s, e):
            if not -3 <= v <= 0:
                raise DataError("%s: overheat value %d" % (seed, v))
        clicks[i][0].update(primaryoverheat=p, secondaryoverheat=s, speedoverheat=e)
    for name, cl in unit.get("heatmarks", {}).items():
        token = resolve_token(name)
        if vocab.EXHAUSTIVE[vocab.EX_INDEX[token]][1] < 6:
            raise DataError("%s: %s is not a heat mark" % (seed, name))
        for c in parse_clicks(cl, len(heat)):
            clicks[c][1].add(token)


def safe_heat(clicks):
    """The safe-heat count as the figure loader computes it."""
    result = -1
    for stats, tokens in clicks[:6]:
        if any(vocab.EXHAUSTIVE[vocab.EX_INDEX[t]][2] in vocab.AVOID_ABILITIES for t in tokens):
            break
        if "primaryoverheat" not in stats:
            break
        result += 1
    return result


def make_figure(unit, key, num, rank, rarity, name, pilot, points, clicks, release):
    mount = unit["mount"]
    f = Figure()
    f.key = key
    f.mount = mount
    a = f.attrs
    a["num"] = num
    a["name"] = name
    if pilot:
        a["pilot"] = pilot
    a["rank"] = unit.get("rank_text", rank)
    faction = unit["faction"]
    a["faction"] = faction
    known = [x.lower() for x in vocab.FACTIONS]
    f.faction_index = known.index(faction.lower()) if faction.lower() in known else 4
    a["points"] = str(points)
    a["rarity"] = rarity
    a["release"] = unit.get("release_text", release)
    a["mount"] = unit.get("mount_text", mount)
    if mount not in vocab.MOUNTS:
        raise DataError("%s: unknown mount %s" % (name, mount))
    if unit.get("arc"):
        a["arc"] = unit["arc"]
    kind, targets, rmin, rmax = unit["primary"][:4]
    a["primarytype"] = kind.capitalize()
    a["primarytargets"] = str(targets)
    a["primaryrangemin"] = str(rmin)
    a["primaryrangemax"] = str(rmax)
    fixed = [kind]
    exfixed = ["saexprimary" + kind]
    if mount == "Mech":
        kind2, targets2, rmin2, rmax2 = unit["secondary"][:4]
        written = unit["secondary"][4] if len(unit["secondary"]) > 4 else kind2.capitalize()
        a["secondarytype"] = written
        a["secondarytargets"] = str(targets2)
        a["secondaryrangemin"] = str(rmin2)
        a["secondaryrangemax"] = str(rmax2)
        a["vents"] = str(unit["vents"])
        if kind2 not in fixed:
            fixed.append(kind2)
        exfixed.append("saexsecondary" + kind2)
    elif "secondary" in unit:
        raise DataError("%s: only mechs carry a secondary weapon" % name)
    art = unit.get("artillery")
    if art:
        a["artilleryrange"] = str(art["range"])
        a["artilleryattack"] = str(art["attack"])
        a["artillerydamage"] = str(art["damage"])
        a["artillerytarget"] = str(art["target"])
        a["artilleryblast"] = str(art["blast"])
        a["artillerydial"] = art["dial"]
        f.artillery = art["miss"]
        if art.get("fixed", True):
            fixed.append("artillery")
    if unit.get("capacity"):
        a["capacity"] = str(unit["capacity"])
    a["fixedabilities"] = ",".join(fixed)
    a["exfixedabilities"] = ",".join(exfixed)
    if unit.get("keywords"):
        a["keywords"] = unit["keywords"]
    f.as_elements = set(unit.get("values_as_elements", ()))
    f.element_values.update(unit.get("element_values", {}))
    f.clicks = clicks
    if mount == "Mech":
        a["safeheat"] = str(safe_heat(clicks))
    return f


# Entry constructors used by the description.

def squad(name, faction, role, pts, **kw):
    """Green, Veteran and Elite of one sculpt; the Elite dial is the full one."""
    return dict(kind="squad", name=name, faction=faction, role=role, pts=pts, **kw)


def unique(name, faction, role, pilot, pts, **kw):
    """A named pilot; sculpt_of names the entry whose sculpt it shares."""
    return dict(kind="unique", name=name, faction=faction, role=role, pilot=pilot, pts=pts, **kw)


def single(name, faction, role, rank, pts, **kw):
    """One figure of the given rank."""
    return dict(kind="single", name=name, faction=faction, role=role, rank=rank, pts=pts, **kw)
