#!/usr/bin/env python3
"""Checks the figure data file: its form, that the figures exercise every rule
of the format, and that the generator gives the same bytes again.

Usage: check.py [--regenerate | --summary] [DATAFILE]
       (default: resources/DEREDURUVO.xml)

With --regenerate only the regeneration is checked: the generator, run twice
under different hash seeds, must give the bytes of DATAFILE (and of figures.tsv).
With --summary it lists which figures exercise which rule, and checks nothing.

Prints every failed check and exits 1 if there is one.
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import vocab  # noqa: E402

STAT_ATTRS = set(vocab.STAT_NAMES) | {"hits"}
TOKEN_SET = set(vocab.EX_TOKENS)
HEAT_STATS = ("primaryoverheat", "secondaryoverheat", "speedoverheat")


class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, cond, message):
        if not cond:
            self.failures.append(message)
        return cond


def is_int(text):
    return text is not None and re.fullmatch(r"-?\d+", text) is not None


def value(fig, name, default=None):
    """A figure value as the loader reads it: a child element's text first, else the attribute."""
    child = fig.find(name)
    if child is not None:
        return (child.text or "").strip()
    return fig.attrib.get(name, default)


def check_bytes(c, data):
    c.expect(all(b < 128 for b in data), "the file is not 7-bit ASCII")
    c.expect(data.endswith(b"\r\n"), "the file does not end with CR LF")
    c.expect(b"\n" not in data.replace(b"\r\n", b""), "a line ends in a lone LF")
    c.expect(b"\r" not in data.replace(b"\r\n", b""), "a line ends in a lone CR")
    c.expect(not data.startswith(b"<?xml"), "the file has an XML declaration")


def figure_abilities(fig):
    """Simple ability ordinals of the figure: fixed, artillery and every click."""
    out = set()
    for ident in filter(None, value(fig, "fixedabilities", "").split(",")):
        if ident.lower() in vocab.SIMPLE_INDEX:
            out.add(vocab.SIMPLE_INDEX[ident.lower()])
    if fig.find("artillery") is not None:
        out.add(vocab.SIMPLE_INDEX["artillery"])
    for st in fig.findall("stats"):
        for k, v in st.attrib.items():
            if k in vocab.EX_INDEX and v:
                out.add(vocab.EXHAUSTIVE[vocab.EX_INDEX[k]][2])
    return out


def check_figure(c, fig, numbers, used):
    num = value(fig, "num", "")
    where = "figure %s" % num
    mount = value(fig, "mount", "")
    is_mech = mount.lower() == "mech"
    for attr in ("num", "name", "rank", "faction", "points", "mount", "rarity", "release",
                 "primarytargets", "primaryrangemin", "primaryrangemax", "fixedabilities",
                 "exfixedabilities"):
        c.expect(value(fig, attr), "%s lacks %s" % (where, attr))
    c.expect(is_int(value(fig, "points")), "%s: points not an integer" % where)
    c.expect(value(fig, "release") in vocab.RELEASES, "%s: unknown release" % where)
    rarity = value(fig, "rarity")
    c.expect(rarity in vocab.RARITIES, "%s: rarity %s" % (where, rarity))
    used["rarity"].add(value(fig, "rarity"))
    rank = value(fig, "rank", "")
    c.expect(rank.lower() in [r.lower() for r in vocab.RANKS], "%s: rank %s" % (where, rank))
    used["rank"].add(rank.capitalize() if rank.lower() != "unique" else "Unique")
    if value(fig, "rarity") == "LE":
        c.expect(rank.lower() == "unique", "%s: LE figure that is not unique" % where)
        used["rank"].add("LE Unique")
    c.expect(mount.lower() in [m.lower() for m in vocab.MOUNTS], "%s: mount %s" % (where, mount))
    used["mount"].add(mount.lower())
    used["faction"].add(value(fig, "faction"))
    if value(fig, "arc") is not None:
        c.expect(value(fig, "arc") in vocab.ARCS, "%s: arc %s" % (where, value(fig, "arc")))
        used["arc"].add(value(fig, "arc"))
    for attr in ("primarytargets", "primaryrangemin", "primaryrangemax"):
        c.expect(is_int(value(fig, attr)), "%s: %s not an integer" % (where, attr))
    c.expect(1 <= int(value(fig, "primarytargets", "0")) <= 4, "%s: primary targets" % where)
    c.expect(0 <= int(value(fig, "primaryrangemin", "-1")) <= 5, "%s: primary range min" % where)
    c.expect(0 <= int(value(fig, "primaryrangemax", "-1")) <= 16, "%s: primary range max" % where)
    for ident in value(fig, "fixedabilities", "").split(","):
        c.expect(ident.lower() in vocab.SIMPLE_INDEX, "%s: fixed ability %s" % (where, ident))
    ex = value(fig, "exfixedabilities", "").split(",")
    weapon_tokens = {"saex%s%s" % (w, k) for w in ("primary", "secondary")
                     for k in vocab.WEAPON_TYPES}
    for t in ex:
        c.expect(t in weapon_tokens, "%s: fixed exhaustive %s" % (where, t))
    c.expect(sum(t.startswith("saexprimary") for t in ex) == 1,
             "%s: not exactly one primary weapon type" % where)
    if value(fig, "pilot"):
        c.expect(rank.lower() == "unique", "%s: a pilot on a figure that is not unique" % where)
        used["pilot"] += 1
    if value(fig, "keywords"):
        used["keywords"] += 1
    if fig.find("tip") is not None:
        used["tip"] += 1
    if fig.find("tip2") is not None:
        used["tip2"] += 1
    for child in fig:
        if child.tag not in ("tip", "tip2", "flavor", "stats", "artillery", "variant"):
            used["childvalue"] += 1
            if child.tag in fig.attrib:
                used["childwins"] += 1
    if fig.find("flavor") is not None:
        used["flavor"] += 1
        c.expect(fig.find("flavor").find("line") is not None, "%s: flavour without line" % where)
    sculpt = value(fig, "sculpt")
    if sculpt:
        c.expect(sculpt in numbers, "%s: sculpt %s is no figure" % (where, sculpt))
        c.expect(sculpt != num, "%s: names itself as its sculpt" % where)
        target = numbers.get(sculpt)
        if target is not None:
            c.expect(not target.get("sculpt"),
                     "%s: sculpt %s has a sculpt of its own" % (where, sculpt))
        used["sculpt"] += 1
    if value(fig, "capacity"):
        c.expect(value(fig, "capacity") in ("1", "2", "3"), "%s: capacity" % where)
        used["capacity"] += 1

    clicks = fig.findall("stats")
    n = len(clicks)
    used["length"].add(n)
    c.expect(3 <= n <= 17, "%s: %d clicks" % (where, n))
    heat_clicks = 0
    heat_ended = False
    for i, st in enumerate(clicks):
        cw = "%s click %d" % (where, i)
        c.expect(st.get("hits") == str(i), "%s: hits %s" % (cw, st.get("hits")))
        for k, v in st.attrib.items():
            if k in STAT_ATTRS:
                c.expect(is_int(v), "%s: %s=%s" % (cw, k, v))
            elif c.expect(k in TOKEN_SET, "%s: unknown value %s" % (cw, k)):
                c.expect(v == "True", "%s: %s=%s" % (cw, k, v))
                used["token"].add(k)
                row = vocab.EXHAUSTIVE[vocab.EX_INDEX[k]][1]
                if not is_mech:
                    c.expect(row <= 4, "%s: %s on a figure without its row" % (cw, k))
                if row >= 6:
                    c.expect(st.get(vocab.STAT_NAMES[row]) is not None,
                             "%s: %s on a click without that heat value" % (cw, k))
        for stat in ("speed", "attack", "defense", "primarydamage"):
            c.expect(is_int(st.get(stat)), "%s: no %s" % (cw, stat))
        c.expect((st.get("repairclick") == "True") == (st.get("repair") is not None),
                 "%s: repair value and repair mark disagree" % cw)
        if st.get("repair") is not None:
            c.expect(st.get("repair") == "0", "%s: repair is not 0" % cw)
            used["repairclick"] += 1
        if is_mech:
            c.expect(is_int(st.get("secondarydamage")), "%s: no secondary damage" % cw)
            has_heat = [st.get(h) is not None for h in HEAT_STATS]
            c.expect(all(has_heat) or not any(has_heat), "%s: partial heat values" % cw)
            if all(has_heat):
                c.expect(not heat_ended, "%s: heat values after the shutdown position" % cw)
                for h in HEAT_STATS:
                    c.expect(-3 <= int(st.get(h)) <= 0, "%s: %s=%s" % (cw, h, st.get(h)))
                heat_clicks += 1
            else:
                heat_ended = True
        else:
            for stat in ("secondarydamage",) + HEAT_STATS:
                c.expect(st.get(stat) is None, "%s: a non-mech with %s" % (cw, stat))

    abilities = figure_abilities(fig)
    used["ability"] |= abilities
    if is_mech:
        used["mechs"] += 1
        for attr in ("secondarytargets", "secondaryrangemin", "secondaryrangemax", "vents"):
            c.expect(is_int(value(fig, attr)), "%s: %s not an integer" % (where, attr))
        vents = value(fig, "vents")
        c.expect(vents in ("1", "2", "3"), "%s: vents %s" % (where, vents))
        used["vents"].add(value(fig, "vents"))
        c.expect(value(fig, "secondarytype"), "%s: no secondary type" % where)
        c.expect(heat_clicks >= 1, "%s: no overheat values on the first click" % where)
        c.expect(heat_clicks < n, "%s: no shutdown position" % where)
        c.expect(sum(t.startswith("saexsecondary") for t in ex) == 1,
                 "%s: not exactly one secondary weapon type" % where)
        if heat_clicks < n:
            used["shutdown"] += 1
        if value(fig, "secondarytype", "").islower():
            used["lowersecondary"] += 1
    else:
        c.expect(len(abilities) <= 16, "%s: %d abilities" % (where, len(abilities)))
        for attr in ("secondarytargets", "secondaryrangemin", "secondaryrangemax", "vents"):
            c.expect(value(fig, attr) is None, "%s: a non-mech with %s" % (where, attr))

    arts = fig.findall("artillery")
    if arts:
        c.expect(len(arts) == 1, "%s: more than one artillery element" % where)
        rows = list(arts[0])
        c.expect(len(rows) == 3 and all(r.tag == "miss" for r in rows),
                 "%s: artillery needs three miss rows" % where)
        for r in rows:
            for attr in ("min", "max", "drift"):
                c.expect(is_int(r.get(attr)), "%s: miss %s" % (where, attr))
        for attr in ("artilleryrange", "artilleryattack", "artillerydamage", "artillerytarget",
                     "artilleryblast"):
            c.expect(is_int(value(fig, attr)), "%s: %s" % (where, attr))
        dial = value(fig, "artillerydial", "")
        c.expect(re.fullmatch(r"[0-9,]+", dial) is not None and
                 len(dial.split(",")) in (1, 6) and
                 (len(dial) == 6 if "," not in dial else True),
                 "%s: artillery dial %r" % (where, dial))
        used["artillery"] += 1
        if value(fig, "capacity"):
            used["artillerycapacity"] += 1
    for v in fig.findall("variant"):
        for attr in ("name", "points", "num", "clicks"):
            c.expect(v.get(attr), "%s: variant without %s" % (where, attr))
        c.expect(is_int(v.get("points")) and is_int(v.get("clicks")),
                 "%s: variant points or clicks" % where)
        c.expect(0 <= int(v.get("clicks", "0")) < n, "%s: variant starts past the dial" % where)
        used["variant"] += 1


def offset_number(num, offset):
    """The card's facing numbers: a letter, three digits and a suffix, the
    digits moved by the offset; anything else stays as it is."""
    m = re.fullmatch(r"(.)(\d{3})(.*)", num, re.S)
    if not m:
        return num
    return "%s%03d%s" % (m.group(1), int(m.group(2)) + offset, m.group(3))


def check_facings(c, figs):
    """A figure numbered for facings (V or *) shows Front, Left, Right and
    Back buttons, the facings numbered after it. A front (one that is no
    facing of the number before it) must have all three."""
    numbers = set()
    for fig in figs:
        numbers.add(value(fig, "num", ""))
        numbers.update(v.get("num", "") for v in fig.findall("variant"))
    facing = {("V" + n[1:]) for n in numbers if n[:1] in ("V", "*")}
    for num in sorted(facing):
        if offset_number(num, -1) in facing:
            continue
        gone = [offset_number(num, k) for k in (1, 2, 3) if offset_number(num, k) not in facing]
        c.expect(not gone, "%s has facing buttons, but no figure %s" % (num, ", ".join(gone)))


def check_sample_lists(c, numbers):
    """The sample list files of the tests name figures of this file."""
    folder = os.path.join(HERE, "..", "..", "tests", "data")
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        if not (name.startswith("army") and name.endswith(".xml")):
            continue
        root = ET.parse(os.path.join(folder, name)).getroot()
        for child in root:
            ident = child.get("id", "")
            if re.fullmatch(r"[DF]\d{3}", ident):
                c.expect(ident in numbers, "%s names %s, which is no figure" % (name, ident))


def check_document(c, data):
    check_bytes(c, data)
    try:
        root = ET.fromstring(data.decode("ascii", "replace"))
    except ET.ParseError as e:
        c.expect(False, "the file is not well-formed XML: %s" % e)
        return
    c.expect(root.tag == "brontar", "root element is %s" % root.tag)
    c.expect(root.get("ver") == "305", "version is %s" % root.get("ver"))
    figs = list(root)
    c.expect(240 <= len(figs) <= 270, "%d figures, expected about 256" % len(figs))
    numbers = {}
    for fig in figs:
        c.expect(fig.tag == "fig", "a child named %s" % fig.tag)
        num = value(fig, "num", "")
        c.expect(re.fullmatch(r"[DF]\d{3}", num) is not None, "figure number %r" % num)
        c.expect(num not in numbers, "figure number %s repeated" % num)
        numbers[num] = fig
    for letter in "DF":
        nums = sorted(int(k[1:]) for k in numbers if k[0] == letter)
        c.expect(nums == list(range(1, len(nums) + 1)) and nums,
                 "numbers of %s do not run from 001 without gaps" % letter)
    used = dict(rarity=set(), rank=set(), mount=set(), faction=set(), arc=set(), token=set(),
                ability=set(), length=set(), pilot=0, keywords=0, tip=0, tip2=0, flavor=0,
                sculpt=0, capacity=0, repairclick=0, mechs=0, shutdown=0, artillery=0,
                artillerycapacity=0, variant=0, lowersecondary=0, childvalue=0,
                childwins=0, vents=set())
    for fig in figs:
        check_figure(c, fig, numbers, used)

    def missing(name, wanted, have):
        gone = [w for w in wanted if w not in have]
        c.expect(not gone, "no figure uses %s: %s" % (name, ", ".join(map(str, gone))))

    missing("rarity", vocab.RARITIES, used["rarity"])
    missing("rank", vocab.RANKS + ["LE Unique"], used["rank"])
    missing("mount", [m.lower() for m in vocab.MOUNTS], used["mount"])
    missing("faction", vocab.FACTIONS, used["faction"])
    c.expect(any(f.lower() not in [x.lower() for x in vocab.FACTIONS] for f in used["faction"]),
             "no figure of an unknown faction")
    missing("arc", vocab.ARCS, used["arc"])
    missing("exhaustive token", vocab.EX_TOKENS, used["token"])
    missing("simple ability", [vocab.SIMPLE[i][0] for i in range(len(vocab.SIMPLE))],
            {vocab.SIMPLE[i][0] for i in used["ability"]})
    missing("dial length", range(3, 18), used["length"])
    missing("vent rating", ["1", "2", "3"], used["vents"])
    for key in ("pilot", "keywords", "tip", "tip2", "flavor", "sculpt", "capacity",
                "repairclick", "mechs", "shutdown", "artillery", "artillerycapacity", "variant",
                "lowersecondary", "childvalue", "childwins"):
        c.expect(used[key] > 0, "nothing exercises %s" % key)
    releases = {value(fig, "num", "?")[0] for fig in figs}
    c.expect(releases == {"D", "F"}, "figures of both releases")
    mismatch = [f for f in figs
                if f.get("release") != vocab.RELEASES["DF".index(f.get("num", "D")[0])]]
    c.expect(len(mismatch) >= 1, "no figure whose release value disagrees with its number")
    most = max((len(figure_abilities(f)) for f in figs if value(f, "mount", "").lower() != "mech"),
               default=0)
    c.expect(most == 16, "no non-mech fills all sixteen ability slots (most: %d)" % most)
    check_sample_lists(c, numbers)
    check_facings(c, figs)
    shared = {}
    for fig in figs:
        if value(fig, "sculpt"):
            shared.setdefault(value(fig, "sculpt"), []).append(value(fig, "num"))
    c.expect(any(len(v) >= 2 for v in shared.values()), "no sculpt shared by several figures")


def check_regeneration(c, data, path):
    """Runs the generator twice, under different hash seeds, and compares the bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        for seed in ("1", "2"):
            out = os.path.join(tmp, "gen%s.xml" % seed)
            env = dict(os.environ, PYTHONHASHSEED=seed)
            r = subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), out,
                                "--manifest", os.path.join(tmp, "gen%s.tsv" % seed)],
                               env=env, capture_output=True, text=True)
            if not c.expect(r.returncode == 0, "the generator failed: %s" % r.stderr.strip()):
                return
            with open(out, "rb") as fh:
                c.expect(fh.read() == data,
                         "regenerating gives other bytes than %s (hash seed %s)" % (path, seed))
        for name, made in (("figures.tsv", "gen1.tsv"), ("resources.txt", "resources.txt")):
            with open(os.path.join(HERE, name), "rb") as a, \
                    open(os.path.join(tmp, made), "rb") as b:
                c.expect(a.read() == b.read(), "%s is not the generator's output" % name)


def summary(data):
    """Lines "rule: count: numbers" saying which figures exercise which rule."""
    root = ET.fromstring(data.decode("ascii", "replace"))
    rules = {}

    def add(rule, num):
        rules.setdefault(rule, []).append(num)

    for f in root:
        n = value(f, "num")
        mount = value(f, "mount")
        for key in ("mount", "rank", "rarity", "arc"):
            add("%s %s" % (key, value(f, key)), n)
        add("clicks %02d" % len(f.findall("stats")), n)
        if value(f, "faction") not in vocab.FACTIONS:
            add("faction text " + value(f, "faction"), n)
        if value(f, "release") != vocab.RELEASES["DF".index(n[0])]:
            add("release value other than the number's", n)
        for key in ("pilot", "sculpt", "keywords", "capacity"):
            if value(f, key):
                add(key, n)
        for tag in ("tip", "tip2", "flavor", "artillery", "variant"):
            if f.find(tag) is not None:
                add(tag, n)
        for child in f:
            if child.tag not in ("tip", "tip2", "flavor", "stats", "artillery", "variant"):
                add("value as child element " + child.tag, n)
        if mount.lower() == "mech":
            add("safeheat " + value(f, "safeheat"), n)
            add("vents " + value(f, "vents"), n)
            if value(f, "secondarytype").islower():
                add("secondarytype in lower case", n)
        for st in f.findall("stats"):
            for k in st.attrib:
                if k in vocab.EX_INDEX and n not in rules.get("token " + k, []):
                    add("token " + k, n)
    out = []
    for rule in sorted(rules):
        nums = rules[rule]
        out.append("%s: %d: %s%s" % (rule, len(nums), " ".join(nums[:10]),
                                     " ..." if len(nums) > 10 else ""))
    return out


def main(argv):
    args = argv[1:]
    regenerate = "--regenerate" in args
    show_summary = "--summary" in args
    args = [a for a in args if a not in ("--regenerate", "--summary")]
    path = args[0] if args else os.path.join(HERE, "..", "..", "resources",
                                                      "DEREDURUVO.xml")
    with open(path, "rb") as fh:
        data = fh.read()
    if show_summary:
        print("\n".join(summary(data)))
        return 0
    c = Checker()
    if regenerate:
        check_regeneration(c, data, path)
    else:
        check_document(c, data)
    for f in c.failures:
        print("FAIL: " + f)
    if c.failures:
        print("%d checks failed" % len(c.failures))
        return 1
    print("regeneration gives the same bytes" if regenerate else "figure data file ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
