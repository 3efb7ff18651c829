"""Game vocabulary the figure data file is written in.

The generator validates the description against these tables and the checker
measures coverage with them, so both agree on what a token means. The tables
repeat the game's (diradev-tool vocab --json prints those) so that the
generator runs without a build; CTest `vocab.agreement` fails when they part.
"""

STAT_NAMES = [
    "repair", "speed", "attack", "defense", "primarydamage", "secondarydamage",
    "primaryoverheat", "secondaryoverheat", "speedoverheat",
]

# Simple abilities by ordinal: (Id as the file writes it, caption).
SIMPLE = [
    ("repairclick", "Repair Click"),
    ("repair", "Repair"),
    ("bypass", "ByPass"),
    ("improvedtargeting", "Improved Targeting"),
    ("salvage", "Salvage"),
    ("command", "Command"),
    ("ballistic", "Ballistic"),
    ("energy", "Energy"),
    ("melee", "Melee"),
    ("artillery", "Artillery"),
    ("armorpiercing", "Armor Piercing"),
    ("antipersonnel", "Anti-Personnel"),
    ("streakmissile", "Streak Missiles"),
    ("pointdefense", "Point Defense System"),
    ("pulse", "Pulse"),
    ("grapple", "Grapple"),
    ("alphastrike", "AlphaStrike"),
    ("flamers", "Flamers"),
    ("handtohand", "Hand To Hand"),
    ("rapidstrike", "Rapid Strike"),
    ("agility", "Agility"),
    ("brawling", "Brawling"),
    ("camouflage", "Camouflage"),
    ("evade", "Evade"),
    ("jumpjets", "Jump Jets"),
    ("electroniccamouflage", "Electronic Camouflage"),
    ("infiltrate", "Infiltrate"),
    ("decoy", "Decoy"),
    ("reflectivearmor", "Reflective Armor"),
    ("reactivearmor", "Reactive Armor"),
    ("hardenedarmor", "Hardened Armor"),
    ("heavyarmor", "Heavy Armor"),
    ("AmmunitionJam", "Ammunition Jam"),
    ("AvoidAmmunitionExplosion", "Avoid Ammo Explosion"),
    ("AvoidAmmunitionExplosionCritical", "Avoid Ammo Explosion: Critical"),
    ("WeaponsOffline", "Weapons Offline"),
    ("AvoidHeatSinkOverload", "Avoid Heat Sink Overload"),
    ("AvoidHeatSinkOverloadCritical", "Avoid Heat Sink Overload Critical"),
    ("EngineOverheat", "Engine Overheat"),
    ("AvoidShutdown", "Avoid Shutdown"),
    ("AvoidShutdownCritical", "Avoid Shutdown Critical"),
]
SIMPLE_IDS = [s[0] for s in SIMPLE]
SIMPLE_INDEX = {s[0].lower(): i for i, s in enumerate(SIMPLE)}

# Exhaustive members by ordinal: (member name without "saex", row, simple ordinal).
_WEAPON = [
    ("ArmorPiercing", 10), ("AntiPersonnel", 11), ("StreakMissiles", 12),
    ("PointDefenseSystem", 13), ("Pulse", 14), ("Grapple", 15), ("AlphaStrike", 16),
    ("Flamers", 17), ("HandToHand", 18), ("RapidStrike", 19), ("Agility", 20),
    ("Brawling", 21),
]
_HEAT = [
    ("AmmunitionJam", 32), ("AvoidAmmunitionExplosion", 33),
    ("AvoidAmmunitionExplosionCritical", 34), ("WeaponsOffline", 35),
    ("AvoidHeatSinkOverload", 36), ("AvoidHeatSinkOverloadCritical", 37),
]


def _members():
    m = [("RepairClick", 0, 0)]
    for name, ab in [("Repair", 1), ("ByPass", 2), ("ImprovedTargeting", 3),
                     ("Salvage", 4), ("Command", 5)]:
        m += [(name, 2, ab), (name + "SingleShot", 2, ab)]
    for prefix, row in [("Primary", 4), ("Secondary", 5)]:
        for name, ab in _WEAPON:
            m += [(prefix + name, row, ab), (prefix + name + "SingleShot", row, ab)]
        m += [(prefix + "Ballistic", row, 6), (prefix + "Energy", row, 7),
              (prefix + "Melee", row, 8)]
    for name, ab in [("Camouflage", 22), ("Evade", 23), ("JumpJets", 24),
                     ("ElectronicCamouflage", 25), ("Infiltrate", 26)]:
        m += [(name, 1, ab), (name + "SingleShot", 1, ab)]
    for name, ab in [("Decoy", 27), ("Reflective", 28), ("Reactive", 29),
                     ("Hardened", 30), ("Heavy", 31)]:
        m += [(name, 3, ab), (name + "SingleShot", 3, ab)]
    for prefix, row in [("Primary", 6), ("Secondary", 7)]:
        for name, ab in _HEAT:
            m.append((prefix + name, row, ab))
    m += [("EngineOverheat", 8, 38), ("AvoidShutdown", 8, 39), ("AvoidShutdownCritical", 8, 40)]
    return m


EXHAUSTIVE = []  # (token, row, simple ordinal)
for _name, _row, _ab in _members():
    _token = "repairclick" if _name == "RepairClick" else "saex" + _name.lower()
    EXHAUSTIVE.append((_token, _row, _ab))
assert len(EXHAUSTIVE) == 100
EX_TOKENS = [e[0] for e in EXHAUSTIVE]
EX_INDEX = {e[0]: i for i, e in enumerate(EXHAUSTIVE)}

# Simple abilities that stop the safe-heat count of a mech.
AVOID_ABILITIES = {33, 34, 36, 37, 39, 40}

RANKS = ["Green", "Veteran", "Elite", "Unique"]
RARITIES = ["1", "2", "3", "4", "5", "6", "LE"]
MOUNTS = ["Foot", "InfantryHover", "Hover", "Wheeled", "Tracked", "Mech"]
# The speed-row icon of each mount, and the card's rank badge of each rank byte.
MOUNT_ICONS = ["speed_foot", "speed_hover", "speed_hover", "speed_wheeled", "speed_tracked",
               "speed_mech"]
RANK_BADGES = ["Chev1_bmp", "chev2_bmp", "chev3_bmp", "ustar_bmp", "leustar_bmp"]
RELEASES = ["Emberfall", "Ashvane"]
FACTIONS = [
    "Ashen Throne", "Crimson Vow", "Verdant Compact", "Obsidian League", "Mercenary",
    "Sky-Reach Syndicate", "Tidewater Dominion", "St. Orran's Watch",
]
ARCS = ["90", "135", "180", "270", "360"]
WEAPON_TYPES = ["ballistic", "energy", "melee"]
