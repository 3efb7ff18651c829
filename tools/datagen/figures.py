"""The figures of the game, release by release, in number order.

Each entry expands into one or more figures (see model.py); numbers are given
in the order the entries stand here, "D001".. for Emberfall and "F001".. for
Ashvane. Change an entry and run generate.py to rebuild the data file.
"""

from model import single, squad, unique
from roles import MISS_SHORT

ASH = "Ashen Throne"
VOW = "Crimson Vow"
VER = "Verdant Compact"
OBS = "Obsidian League"
MER = "Mercenary"
SKY = "Sky-Reach Syndicate"
TID = "Tidewater Dominion"
ORR = "St. Orran's Watch"

EMBERFALL = [
    squad("Cinderguard Rifles", ASH, "rifles", (9, 12, 15),
          tip="Hold them in hard cover and let the anti-personnel rounds thin the first wave.",
          keywords="infantry rifle cinderguard"),
    unique("Cinderguard Rifles", ASH, "rifles", "Sergeant Hallek Voss", 22,
           sculpt_of="Cinderguard Rifles", marks={"command": "0-2"},
           tip="Keep Voss behind the line: his command keeps the rifles firing."),
    squad("Thornwalker Lancers", VER, "lancers", (10, 13, 17)),
    squad("Oathbound Blades", VOW, "assault", (11, 14, 18),
          tip="Charge them straight in; a blade squad that waits is a blade squad that dies."),
    squad("Mender Corps", ORR, "medics", (8, 10, 13),
          tip="Park them beside your heavy infantry and heal between the volleys."),
    single("Glassknife Skimmer", OBS, "skimmer", "Veteran", 28),
    single("Breakwater Hovertank", TID, "hovertank", "Elite", 52, keywords="hover tank"),
    single("Cirrus Carrier", SKY, "hovertransport", "Green", 24, capacity=3),
    single("Dustrunner Buggy", MER, "buggy", "Veteran", 26),
    single("Kiln Howitzer", ASH, "artillery", "Elite", 61),
    single("Jackstay Recovery Rig", ORR, "recovery", "Green", 38),
    squad("Ashwing Strider", ASH, "lightmech", (88, 104, 121),
          tip="Jump over the screen and hit the artillery before it finds the range.",
          tip2="Vent early: the Strider overheats faster than it looks."),
]

ASHVANE = [
    squad("Riptide Jump Troops", TID, "jumpers", (12, 15, 19)),
    unique("Basalt Sentinel", OBS, "heavymech", "Magister Ilse Corve", 214, le=True,
           tip="Anchor the centre and make them come to you."),
    single("Emberlash Cannon Crew", ASH, "heavyweapons", "Green", 14),
    single("Verge Runner", "Grey Banner Company", "buggy", "Veteran", 27),
]
