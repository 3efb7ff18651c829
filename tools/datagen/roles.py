"""Kinds of unit: the usual mount, arc, weapons, dial and marks of each.

rows: dial row -> (first value, last value) for a falling curve, or a string of
one value per click. marks: ability mark -> clicks ("0-2", "last", ...), given
for a dial of n clicks and cut to shorter dials. primary and secondary:
(weapon type, targets, minimum range, maximum range[, type as written]).
heat (mechs): (primary, secondary, speed) overheat per click from click 0; the
click after the last is the shutdown position. heatmarks are counted within
the heat clicks.
"""

MISS_LONG = [(17, 19, 1), (14, 16, 3), (10, 13, 5)]
MISS_SHORT = [(12, 14, 1), (9, 11, 2), (6, 8, 4)]

ROLES = {
    # Infantry.
    "rifles": dict(mount="Foot", arc="180", primary=("ballistic", 1, 0, 6), n=6,
                   rows=dict(speed=(8, 6), attack=(9, 7), defense=(15, 13), primarydamage=(2, 1)),
                   marks={"antipersonnel": "0-1"}),
    "lancers": dict(mount="Foot", arc="180", primary=("energy", 1, 0, 8), n=6,
                    rows=dict(speed=(8, 6), attack=(9, 7), defense=(14, 12), primarydamage=(2, 1)),
                    marks={"pulse": "0"}),
    "assault": dict(mount="Foot", arc="180", primary=("melee", 1, 0, 0), n=7,
                    rows=dict(speed=(10, 7), attack=(10, 8), defense=(16, 13),
                              primarydamage=(3, 1)),
                    marks={"handtohand": "0-1", "brawling": "2-3"}),
    "medics": dict(mount="Foot", arc="180", primary=("energy", 1, 0, 4), n=5,
                   rows=dict(speed=(8, 6), attack=(8, 6), defense=(14, 12), primarydamage=(1, 1)),
                   marks={"repair": "all"}),
    "scouts": dict(mount="Foot", arc="180", primary=("ballistic", 1, 0, 6), n=5,
                   rows=dict(speed=(10, 7), attack=(8, 7), defense=(14, 12), primarydamage=(1, 1)),
                   marks={"infiltrate": "0-2", "camouflage": "0-1"}),
    "heavyweapons": dict(mount="Foot", arc="135", primary=("ballistic", 2, 0, 8), n=6,
                         rows=dict(speed=(6, 4), attack=(9, 8), defense=(15, 13),
                                   primarydamage=(2, 1)),
                         marks={"armorpiercing": "0-1"}),
    "jumpers": dict(mount="InfantryHover", arc="180", primary=("energy", 1, 0, 6), n=6,
                    rows=dict(speed=(12, 9), attack=(9, 7), defense=(14, 12),
                              primarydamage=(2, 1)),
                    marks={"evade": "0-1"}),
    # Hover.
    "skimmer": dict(mount="Hover", arc="90", primary=("energy", 1, 0, 8), n=7,
                    rows=dict(speed=(16, 10), attack=(9, 7), defense=(15, 13),
                              primarydamage=(2, 1)),
                    marks={"evade": "0-2"}),
    "hovertank": dict(mount="Hover", arc="135", primary=("ballistic", 2, 0, 10), n=9,
                      rows=dict(speed=(14, 9), attack=(10, 8), defense=(16, 14),
                                primarydamage=(3, 2)),
                      marks={"reactive": "0-1"}),
    "hovertransport": dict(mount="Hover", arc="90", primary=("energy", 1, 0, 6), n=7,
                           capacity=2,
                           rows=dict(speed=(14, 10), attack=(8, 7), defense=(15, 13),
                                     primarydamage=(2, 1)),
                           marks={}),
    # Wheeled.
    "buggy": dict(mount="Wheeled", arc="135", primary=("ballistic", 1, 0, 8), n=7,
                  rows=dict(speed=(14, 9), attack=(9, 8), defense=(15, 13), primarydamage=(2, 1)),
                  marks={}),
    "apc": dict(mount="Wheeled", arc="135", primary=("ballistic", 1, 0, 6), n=8, capacity=2,
                rows=dict(speed=(12, 8), attack=(8, 7), defense=(16, 14), primarydamage=(2, 1)),
                marks={"heavy": "0-1"}),
    # Tracked.
    "tank": dict(mount="Tracked", arc="360", primary=("ballistic", 2, 0, 10), n=10,
                 rows=dict(speed=(10, 6), attack=(10, 8), defense=(17, 14), primarydamage=(3, 2)),
                 marks={"armorpiercing": "0-2"}),
    "beamtank": dict(mount="Tracked", arc="270", primary=("energy", 3, 0, 12), n=10,
                     rows=dict(speed=(9, 6), attack=(10, 8), defense=(16, 14),
                               primarydamage=(2, 1)),
                     marks={"pulse": "0-1"}),
    "artillery": dict(mount="Tracked", arc="90", primary=("ballistic", 1, 0, 6), n=8,
                      rows=dict(speed=(8, 5), attack=(8, 7), defense=(15, 13),
                                primarydamage=(2, 1)),
                      artillery=dict(range=20, attack=9, damage=3, target=1, blast=2,
                                     dial="642135", miss=MISS_LONG),
                      marks={}),
    "recovery": dict(mount="Tracked", arc="180", primary=("ballistic", 1, 0, 4), n=9,
                     rows=dict(speed=(9, 6), attack=(8, 6), defense=(16, 14),
                               primarydamage=(1, 1)),
                     repair_at="3,6", marks={"salvage": "0-2"}),
    # Mechs.
    "lightmech": dict(mount="Mech", arc="180", primary=("energy", 1, 0, 8),
                      secondary=("ballistic", 1, 0, 6), vents=2, n=12,
                      rows=dict(speed=(12, 6), attack=(10, 7), defense=(17, 13),
                                primarydamage=(3, 1), secondarydamage=(2, 1)),
                      heat=[(0, 0, 0), (0, 0, -1), (-1, -1, -1), (-2, -1, -2)],
                      marks={"jumpjets": "0-3"}, heatmarks={}),
    "mediummech": dict(mount="Mech", arc="180", primary=("ballistic", 2, 0, 10),
                       secondary=("energy", 1, 0, 8), vents=2, n=14,
                       rows=dict(speed=(10, 5), attack=(11, 8), defense=(17, 13),
                                 primarydamage=(3, 1), secondarydamage=(3, 1)),
                       heat=[(0, 0, 0), (0, 0, 0), (-1, 0, -1), (-1, -1, -1), (-2, -2, -2)],
                       marks={}, heatmarks={}),
    "heavymech": dict(mount="Mech", arc="270", primary=("ballistic", 2, 0, 12),
                      secondary=("melee", 1, 0, 0), vents=3, n=16,
                      rows=dict(speed=(8, 3), attack=(11, 8), defense=(18, 14),
                                primarydamage=(4, 1), secondarydamage=(3, 1)),
                      heat=[(0, 0, 0), (0, 0, 0), (0, -1, 0), (-1, -1, -1), (-2, -2, -1),
                            (-3, -3, -2)],
                      marks={"heavy": "0-4"}, heatmarks={}),
    "assaultmech": dict(mount="Mech", arc="270", primary=("energy", 3, 0, 14),
                        secondary=("ballistic", 2, 0, 12), vents=3, n=17,
                        rows=dict(speed=(7, 3), attack=(12, 8), defense=(19, 14),
                                  primarydamage=(4, 2), secondarydamage=(3, 1)),
                        heat=[(0, 0, 0), (0, 0, 0), (-1, 0, 0), (-1, -1, -1), (-2, -2, -1),
                              (-3, -2, -2)],
                        marks={"hardened": "0-3"}, heatmarks={}),
}
