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

import sys

from picgen.cli import main

if __name__ == "__main__":
    sys.exit(main())
