"""The picture generator, by what it draws.

palette, canvas and glyphs are the drawing kit; cells, icons, badges,
figures (with parts, vehicles and infantry) and background draw the
pictures; vocab holds the game's names they follow, data reads the figure
data file, catalogue lists every resource with its picture, files and output
write them, cli is the command line of picgen.py.

Nothing here imports Pillow at package level, so vocab can be read without it.
"""

import os

TOOL_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.normpath(os.path.join(TOOL_DIR, "..", ".."))
