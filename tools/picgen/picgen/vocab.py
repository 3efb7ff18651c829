"""Game vocabulary the pictures depend on.

The names, order and bitmap names here are the game's own (diradev-tool vocab
--json prints them); CTest `vocab.agreement` fails when they part. The badge
abbreviations, emblems, glyphs and rank colours are this generator's own.
"""

from .palette import BLACK, BLUE, GREEN, GREY, RED, YELLOW


FACTIONS = [
    # name, colour (RGB), abbreviation on the badge, emblem
    ("Ashen Throne", (0x80, 0x80, 0x00), "ASHEN", "crown"),
    ("Crimson Vow", (0x80, 0x00, 0x00), "CRIMSON", "sword"),
    ("Verdant Compact", (0x00, 0x80, 0x00), "VERDANT", "leaf"),
    ("Obsidian League", (0x00, 0x00, 0x00), "OBSIDIAN", "shard"),
    ("Mercenary", (0x80, 0x00, 0x80), "MERC", "coin"),
    ("Sky-Reach Syndicate", (0xA9, 0xA8, 0xA9), "SKY-REACH", "wing"),
    ("Tidewater Dominion", (0x13, 0x39, 0x60), "TIDEWATER", "wave"),
    ("St. Orran's Watch", (0x00, 0x00, 0x80), "ST. ORRAN", "tower"),
]
MERCENARY = 4

MOUNTS = ["Foot", "InfantryHover", "Hover", "Wheeled", "Tracked", "Mech"]
MECH = 5

# Dial marks: bitmap name -> (back colour, font colour, circle). Names shared by
# several marks carry the same colours.
MARKS = [
    ("blackrepair_bmp", (0x00, 0x00, 0x00), (0x00, 0x00, 0x00), False),
    ("green_bmp", (0x00, 0x80, 0x00), (0xFF, 0xFF, 0xFF), False),
    ("red_bmp", (0xFF, 0x00, 0x00), (0x00, 0x00, 0x00), False),
    ("blue_bmp", (0x00, 0x00, 0xFF), (0xFF, 0xFF, 0xFF), False),
    ("black_bmp", (0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF), False),
    ("grey_bmp", (0x80, 0x80, 0x80), (0xFF, 0xFF, 0xFF), False),
    ("yellow_bmp", (0x99, 0x99, 0x00), (0x00, 0x00, 0x00), False),
    ("greencircle_bmp", (0x00, 0x80, 0x00), (0xFF, 0xFF, 0xFF), True),
    ("redcircle_bmp", (0xFF, 0x00, 0x00), (0x00, 0x00, 0x00), True),
    ("bluecircle_bmp", (0x00, 0x00, 0xFF), (0xFF, 0xFF, 0xFF), True),
    ("blackcircle_bmp", (0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF), True),
    ("greycircle_bmp", (0x80, 0x80, 0x80), (0xFF, 0xFF, 0xFF), True),
]


# Simple abilities: (caption, large bitmap, small bitmap, mark colour, glyph).
# Several abilities share a bitmap name; the glyph drawn is that of the first
# ability listed, which is the one a non-mech card shows in its ability slots
# (mechs show their abilities only on the dial).
ABILITIES = [
    ("Repair Click", "blackrepair_bmp", "repairclick_sm_bmp", BLACK, "wrench"),
    ("Repair", "greenattack_bmp", "greenattack_sm_bmp", GREEN, "repair"),
    ("ByPass", "redattack_bmp", "redattack_sm_bmp", RED, "bypass"),
    ("Improved Targeting", "blueattack_bmp", "blueattack_sm_bmp", BLUE, "reticle"),
    ("Salvage", "blackattack_bmp", "blackattack_sm_bmp", BLACK, "gear"),
    ("Command", "greyattack_bmp", "greyattack_sm_bmp", GREY, "flag"),
    ("Ballistic", "damage_ballistic", "damage_ballistic_bmp", BLACK, "bullet"),
    ("Energy", "damage_energy", "damage_energy_bmp", BLACK, "bolt"),
    ("Melee", "damage_melee", "damage_melee_bmp", BLACK, "blade"),
    ("Artillery", "damage_artillery", "artillery_sm_bmp", BLACK, "shellarc"),
    ("Armor Piercing", "reddamage_b_bmp", "reddamage_b_sm_bmp", RED, "piercing"),
    ("Anti-Personnel", "bluedamage_b_bmp", "bluedamage_b_sm_bmp", BLUE, "shrapnel"),
    ("Streak Missiles", "blackdamage_b_bmp", "blackdamage_b_sm_bmp", BLACK, "missile"),
    ("Point Defense System", "greydamage_b_bmp", "greydamage_b_sm_bmp", GREY, "pointdef"),
    ("Pulse", "reddamage_e_bmp", "reddamage_e_sm_bmp", RED, "pulse"),
    ("Grapple", "bluedamage_e_bmp", "bluedamage_e_sm_bmp", BLUE, "hook"),
    ("AlphaStrike", "blackdamage_e_bmp", "blackdamage_e_sm_bmp", BLACK, "alpha"),
    ("Flamers", "greydamage_e_bmp", "greydamage_e_sm_bmp", GREY, "flame"),
    ("Hand To Hand", "reddamage_m_bmp", "reddamage_m_sm_bmp", RED, "fist"),
    ("Rapid Strike", "bluedamage_m_bmp", "bluedamage_m_sm_bmp", BLUE, "rapid"),
    ("Agility", "blackdamage_m_bmp", "blackdamage_m_sm_bmp", BLACK, "agility"),
    ("Brawling", "greydamage_m_bmp", "greydamage_m_sm_bmp", GREY, "impact"),
    ("Camouflage", "greenmove_bmp", "greenmove_sm_bmp", GREEN, "camo"),
    ("Evade", "redmove_bmp", "redmove_sm_bmp", RED, "evade"),
    ("Jump Jets", "bluemove_bmp", "bluemove_sm_bmp", BLUE, "jumpjet"),
    ("Electronic Camouflage", "blackmove_bmp", "blackmove_sm_bmp", BLACK, "ecm"),
    ("Infiltrate", "greymove_bmp", "greymove_sm_bmp", GREY, "infiltrate"),
    ("Decoy", "greendefense_bmp", "greendefense_sm_bmp", GREEN, "decoy"),
    ("Reflective Armor", "reddefense_bmp", "reddefense_sm_bmp", RED, "reflect"),
    ("Reactive Armor", "bluedefense_bmp", "bluedefense_sm_bmp", BLUE, "reactive"),
    ("Hardened Armor", "blackdefense_bmp", "blackdefense_sm_bmp", BLACK, "hardened"),
    ("Heavy Armor", "greydefense_bmp", "greydefense_sm_bmp", GREY, "heavy"),
    ("Ammunition Jam", "blackdamage_b_bmp", "blackdamage_b_sm_bmp", BLACK, "missile"),
    ("Avoid Ammo Explosion", "yellowdamage_b_bmp", "yellowdamage_b_sm_bmp", YELLOW, "ammobox"),
    ("Avoid Ammo Explosion: Critical", "reddamage_b_bmp", "reddamage_b_sm_bmp", RED, "piercing"),
    ("Weapons Offline", "blackdamage_e_bmp", "blackdamage_e_sm_bmp", BLACK, "alpha"),
    ("Avoid Heat Sink Overload", "yellowdamage_e_bmp", "yellowdamage_e_sm_bmp", YELLOW, "thermo"),
    ("Avoid Heat Sink Overload Critical", "reddamage_e_bmp", "reddamage_e_sm_bmp", RED, "pulse"),
    ("Engine Overheat", "blackmove_bmp", "blackmove_sm_bmp", BLACK, "ecm"),
    ("Avoid Shutdown", "yellowmove_bmp", "yellowmove_sm_bmp", YELLOW, "power"),
    ("Avoid Shutdown Critical", "redmove_bmp", "redmove_sm_bmp", RED, "evade"),
]

WEAPON_TYPES = ["ballistic", "energy", "melee"]  # the order the dial tests them
RANKS = ["Green", "Veteran", "Elite", "Unique", "LE Unique"]
RANK_COLOURS = [(0x1E, 0x8C, 0x2E), (0xC8, 0x96, 0x00), (0xC0, 0x1C, 0x1C),
                (0x6A, 0x2A, 0xBF), (0xD4, 0xA0, 0x10)]
ARCS = ["90", "135", "180", "270", "360"]


def clean_picture_name(text):
    """The card's picture-name cleaning: trim, then blank ' - . become _."""
    t = text.strip("".join(chr(c) for c in range(33)))
    for ch in " '-.":
        t = t.replace(ch, "_")
    return t


def figure_picture_name(number):
    name = clean_picture_name(number) + "_jpg"
    if name[:1] in ("C", "c") and "l" in name:
        i = name.index("l")
        name = name[:i] + name[i + 1:]
    return name


def faction_index(text):
    for i, f in enumerate(FACTIONS):
        if f[0].lower() == text.lower():
            return i
    return None
