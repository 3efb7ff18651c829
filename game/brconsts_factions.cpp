// The eight factions of Brontar: names as the figure data file spells them,
// the descriptions shown on the faction badge, and the default highlight colours.
#include "game/brconsts.h"

#include <algorithm>

namespace diradev {

// The position of a name is the faction's number, and FactionTexts and FactionColours below follow
// the same order: entry 4 is "Mercenary" here, the text marked 4 there and the colour 0x800080.
// Moving or inserting a name in one table alone would pair the factions after it with the wrong
// text and colour. The names also stand at the top of the texts, so a new spelling has to be made
// in both places. The entries are views of string literals, which live as long as the program, so
// nothing has to own or free them.
constexpr TConstTable<std::string_view, FactionCount> FactionNames{{
    "Ashen Throne",
    "Crimson Vow",
    "Verdant Compact",
    "Obsidian League",
    "Mercenary",
    "Sky-Reach Syndicate",
    "Tidewater Dominion",
    "St. Orran's Watch",
}};

// Checked while compiling, so a name that is too long stops the build and costs nothing at run
// time. The limit is inclusive: 30 characters pass and 31 fail. The size counts bytes without a
// closing zero, and the longest name here, "Sky-Reach Syndicate", has 19.
static_assert(std::all_of(FactionNames.begin(), FactionNames.end(),
                          [](std::string_view s) { return s.size() <= 30; }));

// A macro and not a constant, because the compiler joins only neighbouring string literals, and a
// named constant between them would not compile. It stands for two characters, carriage return and
// line feed, and is undefined again right after the table that uses it.
#define DIRADEV_LINE "\r\n"

// An entry is one long literal that the compiler joins from its pieces, and only the comma after
// the last piece ends it. A lost comma would merge two factions into one text and move the later
// ones down a number. The line ends in the source add nothing to the text, so a piece that breaks
// off inside a paragraph keeps its closing space. The entries share one layout: name, leader,
// quote and two paragraphs, parted by DIRADEV_LINE, with no break after the last.
constexpr TConstTable<std::string_view, FactionCount> FactionTexts{{
    // 0
    "Ashen Throne" DIRADEV_LINE "LOCAL LEADER: Regent-Marshal Idris Kaelmont" DIRADEV_LINE
    "QUOTE: \"The throne is ash, and ash remembers the fire.\"" DIRADEV_LINE
    "When the volcano fields of the south buried the old capital in the Emberfall, the court "
    "did not die with it. Its marshals dug the royal foundries out of the cinders and went on "
    "building the heaviest mechs on Brontar, each one stamped with the crest of a king nobody "
    "has seen in forty years." DIRADEV_LINE
    "The Throne fights slowly and does not yield ground. Its lances of assault mechs walk behind "
    "tracked artillery, and every inch they take is held by garrison infantry sworn to a crown "
    "that exists only on their banners.",

    // 1
    "Crimson Vow" DIRADEV_LINE "LOCAL LEADER: Vowmaster Sella Dray" DIRADEV_LINE
    "QUOTE: \"We gave our word in blood. We will not take it back in water.\"" DIRADEV_LINE
    "The Vow began as a pact between seven pilots who survived the fall of the capital and swore "
    "to avenge it. Their children still take that oath at sixteen, and a Vow pilot who breaks it "
    "is stripped of her mech in front of the whole company." DIRADEV_LINE
    "Crimson Vow companies favour fast medium mechs and light hover units that close the "
    "distance before the enemy can bring its guns to bear. They are at their best in close "
    "combat, and they know it.",

    // 2
    "Verdant Compact" DIRADEV_LINE "LOCAL LEADER: Speaker Tomas Ferrow" DIRADEV_LINE
    "QUOTE: \"Every field we hold is a field that feeds someone.\"" DIRADEV_LINE
    "The river farms of the Compact grow most of the grain that Brontar eats, and every other "
    "faction would like to own them. The farming cooperatives answered by arming their harvest "
    "crews, and their militias now know the hedgerows and irrigation dykes better than any "
    "invader." DIRADEV_LINE
    "Compact forces rely on camouflaged infantry, wheeled scout cars and converted agricultural "
    "walkers. They rarely win a stand-up fight, but an army that marches into their fields seldom "
    "marches out whole.",

    // 3
    "Obsidian League" DIRADEV_LINE "LOCAL LEADER: Director Halvard Quine" DIRADEV_LINE
    "QUOTE: \"Stone is patient. So are we, and we bill by the hour.\"" DIRADEV_LINE
    "The mining guilds of the black ridges formed the League to protect their shafts, and found "
    "that the same machines that cut rock also cut armor. Today the League sells ore, fuel and "
    "protection to anyone who can pay, and collects its debts with tracked siege "
    "vehicles." DIRADEV_LINE
    "League commanders are accountants first. They field artillery, heavily armored vehicles "
    "and repair crews, and they will trade a position for a better price before they lose a "
    "machine they cannot replace.",

    // 4
    "Mercenary" DIRADEV_LINE "LOCAL LEADER: Whoever signs the contract" DIRADEV_LINE
    "QUOTE: \"Loyalty is a fine thing. Payment in advance is finer.\"" DIRADEV_LINE
    "Not every pilot on Brontar flies a banner. Free companies, deserters, salvagers and hired "
    "gun crews sell their service from one season to the next, and many of them have fought for "
    "every faction at one time or another." DIRADEV_LINE
    "A mercenary force may field anything it has bought, stolen or dragged out of a wreck, and "
    "any army may hire it.",

    // 5
    "Sky-Reach Syndicate" DIRADEV_LINE "LOCAL LEADER: Chairwoman Lys Abernathe" DIRADEV_LINE
    "QUOTE: \"The high ground is a market like any other. We simply got there first.\"" DIRADEV_LINE
    "The Syndicate runs the skyports on the plateau cities, and with them every cargo that moves "
    "between the continents. Its trading houses buy their soldiers the best sensors, jump jets "
    "and electronic warfare suites that money can build." DIRADEV_LINE
    "Syndicate strike groups are small, quick and hard to find. They strike from the heights, "
    "vanish behind their jamming screens, and leave the slow armies of the lowlands firing at "
    "empty hills.",

    // 6
    "Tidewater Dominion" DIRADEV_LINE "LOCAL LEADER: Admiral Corvin Hask" DIRADEV_LINE
    "QUOTE: \"The sea does not argue. It rises, and the land gives way.\"" DIRADEV_LINE
    "The coastal cities of the Dominion grew rich on the salt marshes and the fishing fleets, "
    "and when the war came they turned their harbours into arsenals. The Dominion holds every "
    "shore from the delta to the northern capes." DIRADEV_LINE
    "No faction fields more hovercraft. Dominion squadrons cross rivers, mudflats and open water "
    "where no tracked vehicle can follow, landing marines and amphibious mechs wherever the "
    "enemy line is thinnest.",

    // 7
    "St. Orran's Watch" DIRADEV_LINE "LOCAL LEADER: Warden-Abbess Maren Tull" DIRADEV_LINE
    "QUOTE: \"We keep the light so that others may sleep.\"" DIRADEV_LINE
    "Saint Orran was a field surgeon who kept a hospital open through the whole of the first "
    "war, treating soldiers of every side. The order that bears his name still guards the "
    "hospitals, shrines and relief roads of Brontar, and it has learned to guard them with "
    "guns." DIRADEV_LINE
    "The Watch fights in defence. Its medics and field mechanics keep damaged units in the line, "
    "its armored knights hold the gate, and its pilots are forbidden to fire on anyone who lays "
    "down arms.",
}};

#undef DIRADEV_LINE

// Indexed like FactionNames, so entry 1, 0x800000, belongs to "Crimson Vow". The digits are
// written in pairs for red, green and blue: 0x133960 in entry 6 is red 19, green 57 and blue 96.
constexpr TConstTable<TColour, FactionCount> FactionColours{{
    TColour::FromHexRGB(0x808000),
    TColour::FromHexRGB(0x800000),
    TColour::FromHexRGB(0x008000),
    TColour::FromHexRGB(0x000000),
    TColour::FromHexRGB(0x800080),
    TColour::FromHexRGB(0xA9A8A9),
    TColour::FromHexRGB(0x133960),
    TColour::FromHexRGB(0x000080),
}};

} // namespace diradev
