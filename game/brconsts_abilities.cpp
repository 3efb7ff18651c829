// The simple abilities with their marks, bitmaps and rule texts, and the
// exhaustive abilities of the figure data file.
#include "game/brconsts.h"

namespace diradev {

// The list macros take this macro as an argument and apply it to their members, so one list can
// serve several purposes. The # operator turns the argument into a string literal exactly as it is
// spelled: an argument saRepair yields "saRepair" followed by a comma. That comma separates the
// entries, and the one left after the last entry is legal in a braced initializer. The macro is
// needed only for the two name tables, so it is undefined right after them and does not leak into
// the detail tables or later code.
#define DIRADEV_ENUM_NAME(name) #name,

// The list macro fills the table in list order, so a name's position comes from the list and not
// from a written index. StatAbilitiesSimpleDetails has the same count but is typed by hand, so a
// member inserted in the list needs its row at the same position there. The number opening a
// detail row is not that position: saBallistic is entry 6 but carries 41, and saArmorPiercing,
// saPulse and saHandToHand all carry 11. These names cannot stand in for the Ids either, since
// saReflective has the Id "reflectivearmor". The views point at string literals, which live as
// long as the program.
constexpr TConstTable<std::string_view, StatAbilitiesSimpleCount> StatAbilitiesSimpleNames{
    {DIRADEV_STAT_ABILITIES_SIMPLE(DIRADEV_ENUM_NAME)}};

// Order matters here too: entry n belongs with row n of StatAbilitiesExhaustiveDetails, numbered 0
// to 99. One simple ability can fill several rows; saPulse has entries 19, 20, 46 and 47, for
// primary and secondary, each with a single-shot form. Row and mark together do not identify an
// entry: 4 and 11 fit entries 11, 19 and 27. The single-shot mark is not a fixed step above the
// normal one: 1 becomes 6, 11 becomes 16 and 31 becomes 36, but 14 becomes 18 and 20 becomes 26.
constexpr TConstTable<std::string_view, StatAbilitiesExhaustiveCount> StatAbilitiesExhaustiveNames{
    {DIRADEV_STAT_ABILITIES_EXHAUSTIVE(DIRADEV_ENUM_NAME)}};

#undef DIRADEV_ENUM_NAME

// Several Ids are not the lower-cased member name ("streakmissile",
// "pointdefense"), and the heat abilities are written in mixed case; every
// lookup ignores case, so they stay as the figure data file has them.
constexpr TConstTable<TStatAbilitySimpleDetail, StatAbilitiesSimpleCount>
    StatAbilitiesSimpleDetails{{{
        // 0 saRepairClick
        {0, "repairclick", "Repair Click", "blackrepair_bmp", "repairclick_sm_bmp",
         "A click with this mark is a repair point of the dial. A repair order can turn the dial "
         "back to the nearest repair point above the current click, but never past it."},
        // 1 saRepair
        {1, "repair", "Repair", "greenattack_bmp", "greenattack_sm_bmp",
         "Give this figure a repair order instead of an attack: choose a damaged friendly figure "
         "in base contact and roll one die. On a 3 or more, turn its dial back one click, never "
         "past a repair point; a figure cannot repair itself."},
        // 2 saByPass
        {2, "bypass", "ByPass", "redattack_bmp", "redattack_sm_bmp",
         "In close combat this figure slips past its target's plating: the attack ignores "
         "Reflective, Reactive, Hardened and Heavy Armor."},
        // 3 saImprovedTargeting
        {3, "improvedtargeting", "Improved Targeting", "blueattack_bmp", "blueattack_sm_bmp",
         "Add 2 to this figure's attack value when it makes a ranged attack."},
        // 4 saSalvage
        {4, "salvage", "Salvage", "blackattack_bmp", "blackattack_sm_bmp",
         "When a mech or vehicle within 4 inches is destroyed, this figure may strip it for parts: "
         "turn its own dial back one click, never past a repair point."},
        // 5 saCommand
        {5, "command", "Command", "greyattack_bmp", "greyattack_sm_bmp",
         "Once per turn this figure may give a free order to one friendly figure of its own "
         "faction within 8 inches. The ordered figure must cost fewer points than this one."},
        // 6 saBallistic
        {41, "ballistic", "Ballistic", "damage_ballistic", "damage_ballistic_bmp",
         "The weapon fires shells, slugs or missiles. Ballistic damage is reduced by Reactive "
         "Armor."},
        // 7 saEnergy
        {42, "energy", "Energy", "damage_energy", "damage_energy_bmp",
         "The weapon fires lasers, particle beams or plasma. Energy damage is reduced by "
         "Reflective Armor."},
        // 8 saMelee
        {43, "melee", "Melee", "damage_melee", "damage_melee_bmp",
         "The weapon strikes with fists, claws, blades or a ram. Melee damage is dealt only in "
         "close combat."},
        // 9 saArtillery
        {44, "artillery", "Artillery", "damage_artillery", "artillery_sm_bmp",
         "Give this figure an artillery order against a point within its artillery range that a "
         "friendly figure can see. Roll on the artillery miss table for the range band; a miss "
         "drifts the blast that many inches, and every figure under the blast takes the artillery "
         "damage."},
        // 10 saArmorPiercing
        {11, "armorpiercing", "Armor Piercing", "reddamage_b_bmp", "reddamage_b_sm_bmp",
         "Damage dealt by this weapon ignores Reactive Armor and Hardened Armor."},
        // 11 saAntiPersonnel
        {12, "antipersonnel", "Anti-Personnel", "bluedamage_b_bmp", "bluedamage_b_sm_bmp",
         "When this weapon hits an infantry figure, add 2 to the damage dealt."},
        // 12 saStreakMissiles
        {14, "streakmissile", "Streak Missiles", "blackdamage_b_bmp", "blackdamage_b_sm_bmp",
         "Streak missiles lock on before launch: if an attack with this weapon misses, reroll the "
         "attack once and keep the second result."},
        // 13 saPointDefenseSystem
        {15, "pointdefense", "Point Defense System", "greydamage_b_bmp", "greydamage_b_sm_bmp",
         "When this figure is hit by a ballistic or artillery attack, roll one die. On a 5 or 6 "
         "the damage against it is reduced by 2."},
        // 14 saPulse
        {11, "pulse", "Pulse", "reddamage_e_bmp", "reddamage_e_sm_bmp",
         "When this weapon attacks a single target, double its damage value for that attack."},
        // 15 saGrapple
        {12, "grapple", "Grapple", "bluedamage_e_bmp", "bluedamage_e_sm_bmp",
         "A figure hit by this weapon is held: it cannot be given a move order on its controller's "
         "next turn."},
        // 16 saAlphaStrike
        {14, "alphastrike", "AlphaStrike", "blackdamage_e_bmp", "blackdamage_e_sm_bmp",
         "Give this mech one ranged attack order to fire its primary and secondary weapons "
         "together, at one target or two. After an alpha strike the heat dial advances one extra "
         "click."},
        // 17 saFlamers
        {15, "flamers", "Flamers", "greydamage_e_bmp", "greydamage_e_sm_bmp",
         "Add 1 to this weapon's damage. A mech damaged by flamers also advances its heat dial one "
         "click."},
        // 18 saHandToHand
        {11, "handtohand", "Hand To Hand", "reddamage_m_bmp", "reddamage_m_sm_bmp",
         "In close combat this weapon's damage value is 6, whatever the dial shows."},
        // 19 saRapidStrike
        {12, "rapidstrike", "Rapid Strike", "bluedamage_m_bmp", "bluedamage_m_sm_bmp",
         "In close combat this weapon strikes twice in quick succession: double its damage value "
         "for the attack."},
        // 20 saAgility
        {14, "agility", "Agility", "blackdamage_m_bmp", "blackdamage_m_sm_bmp",
         "This figure may make a close attack in the same turn it was given a move order, and may "
         "leave base contact afterwards without a break-away roll."},
        // 21 saBrawling
        {15, "brawling", "Brawling", "greydamage_m_bmp", "greydamage_m_sm_bmp",
         "Add 1 to this figure's damage in close combat."},
        // 22 saCamouflage
        {20, "camouflage", "Camouflage", "greenmove_bmp", "greenmove_sm_bmp",
         "While this figure stands in light or heavy cover, add 2 to its defense against ranged "
         "attacks."},
        // 23 saEvade
        {21, "evade", "Evade", "redmove_bmp", "redmove_sm_bmp",
         "When this figure is the target of a ranged attack, add 2 to its defense. Evade cannot be "
         "used in a turn in which the figure was given a run order."},
        // 24 saJumpJets
        {22, "jumpjets", "Jump Jets", "bluemove_bmp", "bluemove_sm_bmp",
         "This figure may jump instead of moving: it passes over blocking terrain and other "
         "figures and lands anywhere within its speed value. A mech that jumps advances its heat "
         "dial one click."},
        // 25 saElectronicCamouflage
        {23, "electroniccamouflage", "Electronic Camouflage", "blackmove_bmp", "blackmove_sm_bmp",
         "Enemy figures more than 10 inches away cannot draw a line of fire to this figure. "
         "Artillery can still target the ground it stands on."},
        // 26 saInfiltrate
        {24, "infiltrate", "Infiltrate", "greymove_bmp", "greymove_sm_bmp",
         "Before the first turn, this figure may be placed anywhere on the battlefield at least 12 "
         "inches from every enemy figure."},
        // 27 saDecoy
        {31, "decoy", "Decoy", "greendefense_bmp", "greendefense_sm_bmp",
         "When an enemy figure makes a ranged attack against a friendly figure within 6 inches of "
         "this one, this figure may become the target instead."},
        // 28 saReflective
        {32, "reflectivearmor", "Reflective Armor", "reddefense_bmp", "reddefense_sm_bmp",
         "Reduce energy damage dealt to this figure by 2, to no less than 1."},
        // 29 saReactive
        {33, "reactivearmor", "Reactive Armor", "bluedefense_bmp", "bluedefense_sm_bmp",
         "Reduce ballistic damage dealt to this figure by 2, to no less than 1."},
        // 30 saHardened
        {34, "hardenedarmor", "Hardened Armor", "blackdefense_bmp", "blackdefense_sm_bmp",
         "Reduce all damage dealt to this figure by 1, to no less than 1. Armor Piercing ignores "
         "Hardened Armor."},
        // 31 saHeavy
        {35, "heavyarmor", "Heavy Armor", "greydefense_bmp", "greydefense_sm_bmp",
         "Reduce damage from ranged attacks against this figure by 1, to no less than 1. A figure "
         "in Heavy Armor cannot be held by Grapple."},
        // 32 saAmmunitionJam
        {14, "AmmunitionJam", "Ammunition Jam", "blackdamage_b_bmp", "blackdamage_b_sm_bmp",
         "While the heat dial stands on this click, the ballistic weapon of this row is jammed and "
         "cannot fire until the mech is vented below it."},
        // 33 saAvoidAmmunitionExplosion
        {13, "AvoidAmmunitionExplosion", "Avoid Ammo Explosion", "yellowdamage_b_bmp",
         "yellowdamage_b_sm_bmp",
         "When the heat dial reaches this click, roll one die. On a 1 the mech's ammunition cooks "
         "off and it takes 1 click of damage."},
        // 34 saAvoidAmmunitionExplosionCritical
        {11, "AvoidAmmunitionExplosionCritical", "Avoid Ammo Explosion: Critical",
         "reddamage_b_bmp", "reddamage_b_sm_bmp",
         "When the heat dial reaches this click, roll one die. On a 1 or 2 the ammunition store "
         "explodes and the mech takes 3 clicks of damage."},
        // 35 saWeaponsOffline
        {14, "WeaponsOffline", "Weapons Offline", "blackdamage_e_bmp", "blackdamage_e_sm_bmp",
         "While the heat dial stands on this click, the energy weapon of this row is offline and "
         "cannot fire until the mech is vented below it."},
        // 36 saAvoidHeatSinkOverload
        {13, "AvoidHeatSinkOverload", "Avoid Heat Sink Overload", "yellowdamage_e_bmp",
         "yellowdamage_e_sm_bmp",
         "When the heat dial reaches this click, roll one die. On a 1 the heat sinks overload and "
         "the mech cannot be given a vent order next turn."},
        // 37 saAvoidHeatSinkOverloadCritical
        {11, "AvoidHeatSinkOverloadCritical", "Avoid Heat Sink Overload Critical",
         "reddamage_e_bmp", "reddamage_e_sm_bmp",
         "When the heat dial reaches this click, roll one die. On a 1 or 2 the heat sinks burn "
         "out: the heat dial advances one more click and the mech cannot vent next turn."},
        // 38 saEngineOverheat
        {23, "EngineOverheat", "Engine Overheat", "blackmove_bmp", "blackmove_sm_bmp",
         "While the heat dial stands on this click, the mech's speed value is halved, rounding "
         "down."},
        // 39 saAvoidShutdown
        {25, "AvoidShutdown", "Avoid Shutdown", "yellowmove_bmp", "yellowmove_sm_bmp",
         "When the heat dial reaches this click, roll one die. On a 1 the reactor shuts down and "
         "the mech takes no orders until it is vented below this click."},
        // 40 saAvoidShutdownCritical
        {21, "AvoidShutdownCritical", "Avoid Shutdown Critical", "redmove_bmp", "redmove_sm_bmp",
         "When the heat dial reaches this click, roll one die. On a 1, 2 or 3 the reactor shuts "
         "down and the mech takes no orders until it is vented below this click."},
    }}};

// Row, mark and simple ability of every member follow from its name; the
// tests derive each entry and compare. The engine-heat members borrow the
// damage group's squares because the heat dial has no speed colours.
constexpr TConstTable<TStatAbilitiesExhaustiveDetail, StatAbilitiesExhaustiveCount>
    StatAbilitiesExhaustiveDetails{{{
        /*  0 */ {0, 0, saRepairClick, 0, "repairclick"},
        /*  1 */ {2, 1, saRepair, 0, "saexrepair"},
        /*  2 */ {2, 6, saRepair, 0, "saexrepairsingleshot"},
        /*  3 */ {2, 2, saByPass, 0, "saexbypass"},
        /*  4 */ {2, 7, saByPass, 0, "saexbypasssingleshot"},
        /*  5 */ {2, 3, saImprovedTargeting, 0, "saeximprovedtargeting"},
        /*  6 */ {2, 8, saImprovedTargeting, 0, "saeximprovedtargetingsingleshot"},
        /*  7 */ {2, 4, saSalvage, 0, "saexsalvage"},
        /*  8 */ {2, 9, saSalvage, 0, "saexsalvagesingleshot"},
        /*  9 */ {2, 5, saCommand, 0, "saexcommand"},
        /* 10 */ {2, 10, saCommand, 0, "saexcommandsingleshot"},
        /* 11 */ {4, 11, saArmorPiercing, 0, "saexprimaryarmorpiercing"},
        /* 12 */ {4, 16, saArmorPiercing, 0, "saexprimaryarmorpiercingsingleshot"},
        /* 13 */ {4, 12, saAntiPersonnel, 0, "saexprimaryantipersonnel"},
        /* 14 */ {4, 17, saAntiPersonnel, 0, "saexprimaryantipersonnelsingleshot"},
        /* 15 */ {4, 14, saStreakMissiles, 0, "saexprimarystreakmissiles"},
        /* 16 */ {4, 18, saStreakMissiles, 0, "saexprimarystreakmissilessingleshot"},
        /* 17 */ {4, 15, saPointDefenseSystem, 0, "saexprimarypointdefensesystem"},
        /* 18 */ {4, 19, saPointDefenseSystem, 0, "saexprimarypointdefensesystemsingleshot"},
        /* 19 */ {4, 11, saPulse, 0, "saexprimarypulse"},
        /* 20 */ {4, 16, saPulse, 0, "saexprimarypulsesingleshot"},
        /* 21 */ {4, 12, saGrapple, 0, "saexprimarygrapple"},
        /* 22 */ {4, 17, saGrapple, 0, "saexprimarygrapplesingleshot"},
        /* 23 */ {4, 14, saAlphaStrike, 0, "saexprimaryalphastrike"},
        /* 24 */ {4, 18, saAlphaStrike, 0, "saexprimaryalphastrikesingleshot"},
        /* 25 */ {4, 15, saFlamers, 0, "saexprimaryflamers"},
        /* 26 */ {4, 19, saFlamers, 0, "saexprimaryflamerssingleshot"},
        /* 27 */ {4, 11, saHandToHand, 0, "saexprimaryhandtohand"},
        /* 28 */ {4, 16, saHandToHand, 0, "saexprimaryhandtohandsingleshot"},
        /* 29 */ {4, 12, saRapidStrike, 0, "saexprimaryrapidstrike"},
        /* 30 */ {4, 17, saRapidStrike, 0, "saexprimaryrapidstrikesingleshot"},
        /* 31 */ {4, 14, saAgility, 0, "saexprimaryagility"},
        /* 32 */ {4, 18, saAgility, 0, "saexprimaryagilitysingleshot"},
        /* 33 */ {4, 15, saBrawling, 0, "saexprimarybrawling"},
        /* 34 */ {4, 19, saBrawling, 0, "saexprimarybrawlingsingleshot"},
        /* 35 */ {4, 41, saBallistic, 0, "saexprimaryballistic"},
        /* 36 */ {4, 42, saEnergy, 0, "saexprimaryenergy"},
        /* 37 */ {4, 43, saMelee, 0, "saexprimarymelee"},
        /* 38 */ {5, 11, saArmorPiercing, 0, "saexsecondaryarmorpiercing"},
        /* 39 */ {5, 16, saArmorPiercing, 0, "saexsecondaryarmorpiercingsingleshot"},
        /* 40 */ {5, 12, saAntiPersonnel, 0, "saexsecondaryantipersonnel"},
        /* 41 */ {5, 17, saAntiPersonnel, 0, "saexsecondaryantipersonnelsingleshot"},
        /* 42 */ {5, 14, saStreakMissiles, 0, "saexsecondarystreakmissiles"},
        /* 43 */ {5, 18, saStreakMissiles, 0, "saexsecondarystreakmissilessingleshot"},
        /* 44 */ {5, 15, saPointDefenseSystem, 0, "saexsecondarypointdefensesystem"},
        /* 45 */ {5, 19, saPointDefenseSystem, 0, "saexsecondarypointdefensesystemsingleshot"},
        /* 46 */ {5, 11, saPulse, 0, "saexsecondarypulse"},
        /* 47 */ {5, 16, saPulse, 0, "saexsecondarypulsesingleshot"},
        /* 48 */ {5, 12, saGrapple, 0, "saexsecondarygrapple"},
        /* 49 */ {5, 17, saGrapple, 0, "saexsecondarygrapplesingleshot"},
        /* 50 */ {5, 14, saAlphaStrike, 0, "saexsecondaryalphastrike"},
        /* 51 */ {5, 18, saAlphaStrike, 0, "saexsecondaryalphastrikesingleshot"},
        /* 52 */ {5, 15, saFlamers, 0, "saexsecondaryflamers"},
        /* 53 */ {5, 19, saFlamers, 0, "saexsecondaryflamerssingleshot"},
        /* 54 */ {5, 11, saHandToHand, 0, "saexsecondaryhandtohand"},
        /* 55 */ {5, 16, saHandToHand, 0, "saexsecondaryhandtohandsingleshot"},
        /* 56 */ {5, 12, saRapidStrike, 0, "saexsecondaryrapidstrike"},
        /* 57 */ {5, 17, saRapidStrike, 0, "saexsecondaryrapidstrikesingleshot"},
        /* 58 */ {5, 14, saAgility, 0, "saexsecondaryagility"},
        /* 59 */ {5, 18, saAgility, 0, "saexsecondaryagilitysingleshot"},
        /* 60 */ {5, 15, saBrawling, 0, "saexsecondarybrawling"},
        /* 61 */ {5, 19, saBrawling, 0, "saexsecondarybrawlingsingleshot"},
        /* 62 */ {5, 41, saBallistic, 0, "saexsecondaryballistic"},
        /* 63 */ {5, 42, saEnergy, 0, "saexsecondaryenergy"},
        /* 64 */ {5, 43, saMelee, 0, "saexsecondarymelee"},
        /* 65 */ {1, 20, saCamouflage, 0, "saexcamouflage"},
        /* 66 */ {1, 26, saCamouflage, 0, "saexcamouflagesingleshot"},
        /* 67 */ {1, 21, saEvade, 0, "saexevade"},
        /* 68 */ {1, 27, saEvade, 0, "saexevadesingleshot"},
        /* 69 */ {1, 22, saJumpJets, 0, "saexjumpjets"},
        /* 70 */ {1, 28, saJumpJets, 0, "saexjumpjetssingleshot"},
        /* 71 */ {1, 23, saElectronicCamouflage, 0, "saexelectroniccamouflage"},
        /* 72 */ {1, 29, saElectronicCamouflage, 0, "saexelectroniccamouflagesingleshot"},
        /* 73 */ {1, 24, saInfiltrate, 0, "saexinfiltrate"},
        /* 74 */ {1, 30, saInfiltrate, 0, "saexinfiltratesingleshot"},
        /* 75 */ {3, 31, saDecoy, 0, "saexdecoy"},
        /* 76 */ {3, 36, saDecoy, 0, "saexdecoysingleshot"},
        /* 77 */ {3, 32, saReflective, 0, "saexreflective"},
        /* 78 */ {3, 37, saReflective, 0, "saexreflectivesingleshot"},
        /* 79 */ {3, 33, saReactive, 0, "saexreactive"},
        /* 80 */ {3, 38, saReactive, 0, "saexreactivesingleshot"},
        /* 81 */ {3, 34, saHardened, 0, "saexhardened"},
        /* 82 */ {3, 39, saHardened, 0, "saexhardenedsingleshot"},
        /* 83 */ {3, 35, saHeavy, 0, "saexheavy"},
        /* 84 */ {3, 40, saHeavy, 0, "saexheavysingleshot"},
        /* 85 */ {6, 14, saAmmunitionJam, 0, "saexprimaryammunitionjam"},
        /* 86 */ {6, 13, saAvoidAmmunitionExplosion, 0, "saexprimaryavoidammunitionexplosion"},
        /* 87 */
        {6, 11, saAvoidAmmunitionExplosionCritical, 0,
         "saexprimaryavoidammunitionexplosioncritical"},
        /* 88 */ {6, 14, saWeaponsOffline, 0, "saexprimaryweaponsoffline"},
        /* 89 */ {6, 13, saAvoidHeatSinkOverload, 0, "saexprimaryavoidheatsinkoverload"},
        /* 90 */
        {6, 11, saAvoidHeatSinkOverloadCritical, 0, "saexprimaryavoidheatsinkoverloadcritical"},
        /* 91 */ {7, 14, saAmmunitionJam, 0, "saexsecondaryammunitionjam"},
        /* 92 */ {7, 13, saAvoidAmmunitionExplosion, 0, "saexsecondaryavoidammunitionexplosion"},
        /* 93 */
        {7, 11, saAvoidAmmunitionExplosionCritical, 0,
         "saexsecondaryavoidammunitionexplosioncritical"},
        /* 94 */ {7, 14, saWeaponsOffline, 0, "saexsecondaryweaponsoffline"},
        /* 95 */ {7, 13, saAvoidHeatSinkOverload, 0, "saexsecondaryavoidheatsinkoverload"},
        /* 96 */
        {7, 11, saAvoidHeatSinkOverloadCritical, 0, "saexsecondaryavoidheatsinkoverloadcritical"},
        /* 97 */ {8, 14, saEngineOverheat, 0, "saexengineoverheat"},
        /* 98 */ {8, 13, saAvoidShutdown, 0, "saexavoidshutdown"},
        /* 99 */ {8, 11, saAvoidShutdownCritical, 0, "saexavoidshutdowncritical"},
    }}};

} // namespace diradev
