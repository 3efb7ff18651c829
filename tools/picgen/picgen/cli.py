"""The command line of picgen.py."""

import argparse
import os

from . import ROOT, TOOL_DIR
from .catalogue import collect
from .data import read_figures, read_manifest, wanted_names
from .output import contact_sheet, names_md, render


def main():
    ap = argparse.ArgumentParser(description="Draws every picture resource the stat card can ask for.")
    ap.add_argument("--data", default=os.path.join(ROOT, "resources", "DEREDURUVO.xml"))
    ap.add_argument("--datagen", default=os.path.join(ROOT, "tools", "datagen"),
                    help="folder of the data generator's figures.tsv and resources.txt ('' for none)")
    ap.add_argument("--out", default=os.path.join(ROOT, "resources", "pictures"))
    ap.add_argument("--names", default=os.path.join(TOOL_DIR, "names.md"))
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
