"""The run's output: the picture files, the names page and a contact sheet."""

import io
import os

from PIL import Image, ImageDraw

from . import ROOT
from .badges import KEYED_SIZES
from .canvas import at_scale, font
from .files import bmp_bytes, jpeg_bytes
from .palette import WHITE


# The scales every picture is drawn at. A picture at 2x is the resource
# NAME@2x, in the folder 2x/; the card takes it on screens with a device
# pixel ratio above 1.
SCALES = (1, 2)


def scaled_path(r, scale):
    if scale == 1:
        return r.path
    return os.path.join("%dx" % scale, r.subdir, "%s@%dx.%s" % (r.name, scale, r.ext))


def render(reg):
    out = {}
    for scale in SCALES:
        with at_scale(scale):
            for r in reg.ordered():
                img = r.build()
                if img is None:
                    continue  # drawn under its mark name
                want = (r.size[0] * scale, r.size[1] * scale)
                if img.size != want:
                    raise SystemExit("picgen: %s came out %s, wants %s" % (r.name, img.size, want))
                keyed = r.size in KEYED_SIZES or r.name.lower() in ("emberfall_sm_bmp", "asv_sm_bmp")
                if keyed and r.ext == "bmp" and img.getpixel((0, want[1] - 1)) != WHITE:
                    raise SystemExit("picgen: %s has no white lower-left corner" % r.name)
                out[scaled_path(r, scale)] = jpeg_bytes(img) if r.ext == "jpg" else bmp_bytes(img)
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
