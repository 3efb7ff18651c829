// The inspection subcommands of diradev-tool, run as a user runs them.
#include "RunTool.h"
#include "game/brconsts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace diradev::test;

// A final line end adds no empty last entry and an empty text gives an empty vector, but a blank
// line in the middle is kept. The tests can therefore compare or count the result directly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        out.push_back(line);
    return out;
}

// In a folder of this process: CTest runs the tests of this file side by
// side, and a file they shared would be rewritten under another test's feet.
std::string TempFile(const std::string& name, const std::string& text) {
    // Static, so the folder outlives the call and the returned path stays usable until the process
    // ends. RunTool changes into a folder of its own first, so the path must also hold from there.
    // A second call with the same name replaces the first text.
    static const ScratchFolder folder("diradev-tool-input");
    const std::string path = folder / name;
    WriteText(path, text);
    return path;
}

// D010 stands before D001 so that sorting shows in the output. V001 is derived from D010 and gives
// neither mount nor faction, and D001 has a pilot but no stats at all.
const char* const SmallData = R"xml(<brontar>
  <fig num="D010" name="Bell Tank" rank="Green" points="40" faction="Crimson Vow" mount="Tracked">
    <stats hits="0" speed="8" attack="9" defense="17" primarydamage="3"/>
    <stats hits="1" speed="8" attack="9" defense="17" primarydamage="3"/>
    <stats hits="2" speed="7" attack="8" defense="16" primarydamage="2"/>
    <variant name="Bell Tank (battered)" num="V001" points="30" clicks="1" rank="Veteran"/>
  </fig>
  <fig num="D001" name="Rifles" pilot="Voss" rank="Unique" points="9" faction="Ashen Throne" mount="Foot"/>
</brontar>
)xml";

// The columns are index, number, name, rank, click count and a flag for derived figures. D001 is
// listed by its pilot Voss rather than as Rifles, and has 0 clicks for want of stats. V001 starts
// at click 1 of its parent's three, which leaves it 2.
TEST(FiguresCommand, OneLinePerMasterIndex) {
    TRun run = RunTool({"figures", "--data", TempFile("small.xml", SmallData)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "0\tD001\tVoss\tUnique\t0\t0", "1\tD010\tBell Tank\tGreen\t3\t0",
                                  "2\tV001\tBell Tank (battered)\tVeteran\t2\t1"}));
}

// Control characters in a data file's names (an escape sequence, a bell,
// DEL, a byte Windows-1252 leaves undefined, which becomes a C1 control)
// reach the terminal as visible escapes, never as commands to it.
const char* const HostileData = "<brontar>\n"
                                "  <fig num=\"D0\x1B"
                                "1\" name=\"Evil\x1B[31mRed\x07\x7F\x9D\\End\" "
                                "rank=\"Green\" mount=\"Foot\"/>\n"
                                "</brontar>\n";

// No byte that a terminal takes for a command: C0 but for the line ends
// (and tabs, where allowed), DEL, and C1 in UTF-8.
bool Harmless(const std::string& text, bool tabs) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and would
        // pass for a C0 control.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && !(tabs && c == '\t')) || c == 0x7F)
            return false;
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, and the mask keeps the top three bits,
        // which are 100 for just that range. So C2 9D is caught, while C2 A0, a no-break space,
        // gives 0xA0 and passes.
        if (c == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
            return false;
    }
    return true;
}

TEST(FiguresCommand, ControlCharactersInNamesAreEscaped) {
    TRun run = RunTool({"figures", "--data", TempFile("hostile.xml", HostileData)});
    ASSERT_EQ(run.status, 0) << run.err;
    // Tabs are allowed here because they separate the columns.
    EXPECT_TRUE(Harmless(run.out, true)) << run.out;
    EXPECT_EQ(run.out, "0\tD0\\x1b1\tEvil\\x1b[31mRed\\x07\\x7f\\u009d\\\\End\tGreen\t0\t0\n");
}

// The number is passed with its raw escape byte, so the lookup works on the real text and the
// escaping is a matter of output alone. The literal is split because \x1B1 would be read as one
// hex escape.
TEST(FigureCommand, ControlCharactersInTextsAreEscaped) {
    TRun run = RunTool({"figure", "--data", TempFile("hostile.xml", HostileData),
                        "D0\x1B"
                        "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Stricter than for the list: a raw tab would fail too.
    EXPECT_TRUE(Harmless(run.out, false)) << run.out;
    // The same texts when the JSON is read.
    nlohmann::json figure = nlohmann::json::parse(run.out);
    // Parsing undoes the JSON escapes, so the controls are back as they were in the data, with
    // byte 9D now the UTF-8 pair C2 9D.
    EXPECT_EQ(figure["fields"]["name"], "Evil\x1B[31mRed\x07\x7F\xC2\x9D\\End");
    EXPECT_EQ(figure["fields"]["num"], "D0\x1B"
                                       "1");
    // The unknown number comes from the command line and holds a sequence that clears a screen.
    // The error output must escape it just as the figure's own texts are escaped.
    TRun missing = RunTool({"figure", "--data", TempFile("hostile.xml", HostileData), "Z\x1B[2J"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Harmless(missing.err, false)) << missing.err;
}

TEST(FiguresCommand, EmbeddedDataHasEveryFigure) {
    TRun run = RunTool({"figures"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    EXPECT_GE(lines.size(), 256u);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // first line has index 0.
    EXPECT_EQ(lines[0].rfind("0\t", 0), 0u);
}

// Status 1 means that the call was well formed but its data could not be used, status 2 that the
// call itself was wrong.
TEST(FiguresCommand, BadDataOrOptionsFail) {
    TRun missing = RunTool({"figures", "--data", "/nonexistent/data.xml"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot open file /nonexistent/data.xml"), std::string::npos)
        << missing.err;
    EXPECT_EQ(RunTool({"figures", "--data"}).status, 2);
    EXPECT_EQ(RunTool({"figures", "--bogus"}).status, 2);
    // What is wrong in the data names the file, for every command that reads it.
    const std::string badFile = TempFile("bad.xml", "<b><fig num=\"D1\"><variant num=\"V1\" "
                                                    "points=\"x\" clicks=\"1\"/></fig></b>");
    // The bad points belong to V1, yet figure and layout ask for D1: one bad value anywhere in the
    // file fails the whole read. The message must start with the file's path, as the conversion
    // error alone does not tell where the value came from.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"figures", "--data", badFile},
                                               {"figure", "--data", badFile, "D1"},
                                               {"layout", "D1", "--data", badFile}}) {
        TRun bad = RunTool(args);
        EXPECT_EQ(bad.status, 1) << args[0];
        EXPECT_NE(bad.err.find(badFile + ": 'x' is not a valid integer value"), std::string::npos)
            << args[0] << ": " << bad.err;
    }
}

TEST(FigureCommand, DescribesTheFigureAsJson) {
    TRun run = RunTool({"figure", "--data", TempFile("small.xml", SmallData), "V001"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    for (const char* key : {"fields",       "rank",
                            "mount",        "release",
                            "factions",     "clicks",
                            "derived",      "unique",
                            "listed",       "imageCode",
                            "title",        "rankAndName",
                            "sculpt",       "sculptOrNumber",
                            "sculptFamily", "flavor",
                            "tip",          "tip2",
                            "keywords",     "fixedAbilities",
                            "allAbilities", "shownAbilities",
                            "statCaptions", "hasStat",
                            "values",       "dial"})
        EXPECT_TRUE(j.contains(key)) << key;
    // Pins the number of fields, so a field added to or dropped from the JSON has to be matched
    // here.
    EXPECT_EQ(j["fields"].size(), 45u);
    EXPECT_EQ(j["fields"]["num"], "V001");
    EXPECT_EQ(j["fields"]["name"], "Bell Tank (battered)");
    // The sculpt among the fields is the parent's name, while the sculpt at the top level, checked
    // below, is the parent's number D010.
    EXPECT_EQ(j["fields"]["sculpt"], "Bell Tank");
    EXPECT_EQ(j["rank"], 1);
    // V001 states no faction of its own, so this is the index of Crimson Vow, taken over from
    // D010.
    EXPECT_EQ(j["factions"], nlohmann::json::array({1}));
    EXPECT_EQ(j["clicks"], 2);
    EXPECT_EQ(j["derived"], true);
    EXPECT_EQ(j["sculpt"], "D010");
    EXPECT_EQ(j["statCaptions"].size(), 9u);
    EXPECT_EQ(j["hasStat"].size(), 9u);
    // Clicks -1 to the click count.
    ASSERT_EQ(j["values"].size(), 4u);
    // Two clicks plus one row before the dial and one past it make 4 rows. Row r therefore holds
    // click r - 1.
    ASSERT_EQ(j["dial"].size(), 4u);
    // Row 0 is click -1, where a stat has the text NoValue instead of a number.
    EXPECT_EQ(j["values"][0][3], "NoValue");
    EXPECT_EQ(j["values"][1][3], 17); // the derived dial starts one click in
    // Column 2 is the attack and column 3 the defense. Row 1 is the variant's click 0, which is
    // the parent's hits="1" with attack 9 and defense 17.
    EXPECT_EQ(j["values"][1][2], 9);
    for (const auto& row : j["dial"]) {
        ASSERT_EQ(row.size(), 9u);
        for (const auto& cell : row) {
            for (const char* key : {"bitmap", "abilityName", "valueText", "ability", "fontColour",
                                    "backColour", "circle"})
                EXPECT_TRUE(cell.contains(key)) << key;
            // Seven characters with a leading # is the #RRGGBB form.
            EXPECT_EQ(cell["backColour"].get<std::string>().size(), 7u);
            EXPECT_EQ(cell["backColour"].get<std::string>()[0], '#');
        }
    }
}

TEST(FigureCommand, MechOfTheEmbeddedDataPaintsItsHeatDial) {
    TRun run = RunTool({"figure", "D012"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["mount"], 5);
    EXPECT_EQ(j["fields"]["num"], "D012");
    const int clicks = j["clicks"];
    // Asserted before the rows are indexed, since clicks + 1 below is the last valid row.
    ASSERT_EQ(j["values"].size(), static_cast<size_t>(clicks + 2));
    // Before the first click and past the last one no row has a number.
    for (int at : {0, clicks + 1})
        for (const auto& v : j["values"][at])
            EXPECT_TRUE(v.is_string()) << at << " " << v;
    EXPECT_TRUE(j["values"][1][2].is_number());
    // Column 6 has to show the end mark in at least one row; which row it is depends on the figure
    // and is left open.
    bool endOfDial = false;
    for (const auto& row : j["values"])
        endOfDial = endOfDial || row[6] == "EndOfDial";
    EXPECT_TRUE(endOfDial);
}

TEST(FigureCommand, UnknownNumberExitsWithOne) {
    TRun run = RunTool({"figure", "--data", TempFile("small.xml", SmallData), "Z999"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Z999"), std::string::npos);
    // Nothing goes to standard output on failure, so a caller that reads JSON from it never gets a
    // partial figure.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(RunTool({"figure"}).status, 2);
}

TEST(CountsCommand, ReadsTheLegacyFileSortedByNumber) {
    TRun run = RunTool({"counts", DIRADEV_SOURCE_DIR "/tests/data/army_legacy.xml"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Numbers sort as text, so V001 comes before the longer V001 Lite, and the two stay separate
    // entries.
    EXPECT_EQ(run.out, "D004\t2\nF011\t1\nR042\t3\nV001\t2\nV001 Lite\t1\n");
}

TEST(CountsCommand, CountThatIsNoIntegerExitsWithTheConversionError) {
    TRun run = RunTool({"counts", TempFile("badcount.xml", "<army><figure id=\"D001\" "
                                                           "count=\"1.5\"/></army>")});
    EXPECT_EQ(run.status, 1);
    // The whole error output is compared: unlike errors in the figure data, this one carries no
    // file name.
    EXPECT_EQ(run.err, "'1.5' is not a valid integer value\n");
    EXPECT_EQ(RunTool({"counts", "/nonexistent.xml"}).status, 1);
    EXPECT_EQ(RunTool({"counts"}).status, 2);
}

TEST(VocabCommand, DumpsEveryTableInTheGamesOrder) {
    TRun run = RunTool({"vocab", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    // The expected sizes are the game's own constants, so a table that grows there must grow in
    // the dump as well.
    const std::pair<const char*, int> sizes[] = {
        {"stats", diradev::StatCount},
        {"marks", diradev::StatMarkCount},
        {"simpleAbilities", diradev::StatAbilitiesSimpleCount},
        {"exhaustiveAbilities", diradev::StatAbilitiesExhaustiveCount},
        {"fields", diradev::FigureFieldCount},
        {"ranks", diradev::RankCount},
        {"releases", diradev::ReleaseCount},
        {"mounts", diradev::MountCount},
        {"factions", diradev::FactionCount}};
    for (const auto& [table, size] : sizes) {
        // A table missing from the dump reads as null here, which is no array, so the test stops
        // with the table's name.
        ASSERT_TRUE(j[table].is_array()) << table;
        EXPECT_EQ(j[table].size(), static_cast<size_t>(size)) << table;
        for (const auto& entry : j[table])
            EXPECT_TRUE(entry["name"].is_string()) << table;
    }
    // The far ends of the tables, and the names the game forms from them.
    EXPECT_EQ(j["factions"][7], nlohmann::json({{"name", "St. Orran's Watch"},
                                                {"bitmap", "St__Orran_s_Watch_bmp"},
                                                {"colour", "#000080"},
                                                {"text", j["factions"][7]["text"]}}));
    // The name St. Orran's Watch is 17 characters long, so the line break must follow directly
    // after a first line of that length.
    EXPECT_EQ(j["factions"][7]["text"].get<std::string>().find("\r\nLOCAL LEADER: "), 17u);
    // Whole objects are compared, so an extra or missing key fails too. The token is the name in
    // lower case.
    EXPECT_EQ(j["exhaustiveAbilities"][99], nlohmann::json({{"name", "saexAvoidShutdownCritical"},
                                                            {"token", "saexavoidshutdowncritical"},
                                                            {"row", 8},
                                                            {"mark", 11},
                                                            {"ability", 40}}));
    EXPECT_EQ(j["marks"][13], nlohmann::json({{"name", "yellowdamage"},
                                              {"bitmap", "yellow_bmp"},
                                              {"back", "#999900"},
                                              {"font", "#000000"},
                                              {"circle", false}}));
    EXPECT_EQ(j["simpleAbilities"][12]["id"], "streakmissile");
    EXPECT_EQ(j["simpleAbilities"][12]["name"], "saStreakMissiles");
    EXPECT_EQ(j["releases"][1]["banner"], "ASV_BMP");
    // A release without a banner has an empty string; a missing key would read as null and fail.
    EXPECT_EQ(j["releases"][2]["banner"], "");
    EXPECT_EQ(j["mounts"][1]["bitmap"], "speed_hover");
    EXPECT_EQ(j["ranks"][4]["bitmap"], "leunique_bmp");
    // Order counts in this comparison, and 35 and 38 are left out of the run.
    EXPECT_EQ(j["safeHeatStoppers"], nlohmann::json::array({33, 34, 36, 37, 39, 40}));
    EXPECT_EQ(j["indexes"]["mountMech"], diradev::MountMech);
}

TEST(VocabCommand, TextHasOneLinePerEntryAndOptionsAreChecked) {
    TRun json = RunTool({"vocab", "--json"});
    TRun text = RunTool({"vocab"});
    ASSERT_EQ(text.status, 0) << text.err;
    size_t entries = 0;
    // Kept in a variable because items() only refers to the object: looping over a temporary would
    // leave it dangling.
    const nlohmann::json vocabulary = nlohmann::json::parse(json.out);
    for (const auto& [table, value] : vocabulary.items())
        entries += value.size();
    std::vector<std::string> lines = Lines(text.out);
    EXPECT_EQ(lines.size(), entries);
    EXPECT_EQ(lines.front(), "exhaustiveAbilities\t0\tsaexRepairClick");
    // The line ends on both sides make this match a whole line, not a part of a longer one.
    EXPECT_NE(text.out.find("\nfactions\t7\tSt. Orran's Watch\n"), std::string::npos);
    EXPECT_NE(text.out.find("\nindexes\tfactionMercenary\t4\n"), std::string::npos);
    TRun bad = RunTool({"vocab", "--yaml"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("usage: diradev-tool vocab [--json]"), std::string::npos) << bad.err;
}

} // namespace
