/*
 * Exercises a configuration store that reads brconfig.xml from the current directory and answers
 * for list names, integer settings, highlight colours and form placements. GetConfig hands out one
 * shared store and builds it on first use; after ReleaseConfig the next call reads the file again,
 * so a test that rewrites the file has to release or Reload to see the change. Game facts and
 * screen size are global hooks, set before the store is used and withdrawn after each test.
 * Setters change the store in memory only, never the file.
 */
#include "foundation/config.h"

#include "core/Exception.h"
#include "foundation/tavXMLTree.h"
#include "tests/support/FakePlaceableForm.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace diradev;

namespace {

// The game's answers as the store asks for them.
class TConfigTestFacts final : public TConfigGameFacts {
  public:
    std::string ConfigFileName() override { return "brconfig.xml"; }
    int32_t DefaultHighlightBy() override { return 0; }
    // Masking and remainder keep the index inside the tables of eight factions and five ranks.
    // Index 7 is the last faction in mode 0 and wraps to 2, Elite, in mode 1; a colour test below
    // depends on that.
    std::string HighlightName(int32_t by, uint8_t index) override {
        static const char* const factions[] = {
            "Ashen Throne", "Crimson Vow",         "Verdant Compact",    "Obsidian League",
            "Mercenary",    "Sky-Reach Syndicate", "Tidewater Dominion", "St. Orran's Watch"};
        static const char* const ranks[] = {"Green", "Veteran", "Elite", "Unique", "LE Unique"};
        return by == 0 ? factions[index & 7] : ranks[index % 5];
    }
    // Each mode and each kind of colour has a base of its own, so a result shows which question
    // was asked: 0x102 is the font colour of mode 1, index 2.
    TColour DefaultFontColour(int32_t by, uint8_t index) override {
        return TColour{(by == 0 ? 0x300u : 0x100u) + index};
    }
    TColour DefaultBackColour(int32_t by, uint8_t index) override {
        return TColour{(by == 0 ? 0x400u : 0x200u) + index};
    }
};

using TTestForm = test::TFakePlaceableForm;

// Each test runs in a directory of its own, with a fresh store and game.
class ConfigTest : public ::testing::Test {
  protected:
    // The folder is entered first, since the configuration file is named by a relative path. Any
    // store still held is released, so the first GetConfig of the test builds a new one.
    void SetUp() override {
        m_dir.Enter();
        ReleaseConfig();
        SetScreenSizeFunction({});
        InstallConfigGameFacts(std::make_shared<TConfigTestFacts>());
    }
    void TearDown() override {
        ReleaseConfig();
        SetScreenSizeFunction({});
        InstallConfigGameFacts({});
    }
    static void WriteFile(const std::string& text) { test::WriteText("brconfig.xml", text); }
    static std::string ReadFile() { return test::ReadText("brconfig.xml"); }

  private:
    test::ScratchFolder m_dir{"diradev-config"};
};

TEST_F(ConfigTest, WithoutAFileStartsFromTheDefaults) {
    RefPtr<IConfig> config = GetConfig();
    EXPECT_EQ(config->GetDefaultInventory(), "myinventory.xml");
    EXPECT_EQ(config->GetLastArmy(), "myarmy.xml");
    EXPECT_EQ(config->GetLastTrade(), "");
    EXPECT_EQ(config->GetStatType(), 255);
    EXPECT_TRUE(config->GetModified());
    EXPECT_EQ(config->GetHighlightBy(), 0);
    EXPECT_EQ(GetConfig(), config);
    EXPECT_EQ(config->GetConfigObject(), static_cast<TConfig*>(config.get()));
}

TEST_F(ConfigTest, NeverWritesTheFile) {
    {
        // The inner scope drops this reference before ReleaseConfig, so that a write made when the
        // store goes away would show as well.
        RefPtr<IConfig> config = GetConfig();
        config->SetStatType(1);
        config->SetLastArmy("x");
    }
    ReleaseConfig();
    EXPECT_FALSE(std::filesystem::exists("brconfig.xml"));

    const std::string text = "<config version=\"4\"><lastarmy>a.xml</lastarmy></config>";
    WriteFile(text);
    RefPtr<IConfig> config = GetConfig();
    config->SetLastArmy("b.xml");
    config->WriteString("main", "x", "1");
    ReleaseConfig();
    EXPECT_EQ(ReadFile(), text);
}

TEST_F(ConfigTest, ListNamesAreSetAndRead) {
    RefPtr<IConfig> config = GetConfig();
    config->SetDefaultInventory("inv.xml");
    config->SetLastArmy("army.xml");
    config->SetLastTrade("trade.xml");
    EXPECT_EQ(config->GetDefaultInventory(), "inv.xml");
    EXPECT_EQ(config->GetLastArmy(), "army.xml");
    EXPECT_EQ(config->GetLastTrade(), "trade.xml");
}

TEST_F(ConfigTest, SectionAndKeyNamesAreCleaned) {
    EXPECT_EQ(CleanConfigName("main window"), "main_window");
    // Every character outside ASCII letters and digits becomes one underscore, without merging:
    // the dot and the blank after St give two.
    EXPECT_EQ(CleanConfigName("cbforeground-St. Orran's Watch"), "cbforeground_St__Orran_s_Watch");
    EXPECT_EQ(CleanConfigName("Az09\xE9"), "Az09_");

    RefPtr<IConfig> config = GetConfig();
    config->WriteString("main window", "left-pos", "5");
    EXPECT_EQ(config->ReadString("main window", "left-pos"), "5");
    EXPECT_EQ(config->ReadString("main_window", "left_pos"), "5");
    std::string xml = config->GetConfigObject()->AsXML();
    EXPECT_NE(xml.find("<main_window>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<left_pos>5</left_pos>"), std::string::npos) << xml;
}

TEST_F(ConfigTest, IntegersReadAsMinusOneUnlessTheyAreDecimalNumbers) {
    RefPtr<IConfig> config = GetConfig();
    // The whole text must be a decimal number within 32 bits: 2147483647 is the last one accepted
    // and 2147483648 reads as -1. A stored -1 therefore cannot be told from an absent or bad
    // value.
    struct Case {
        const char* stored;
        int32_t read;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", -1},
        {"99999999999999999999", -1},
        {"abc", -1},
        {"", -1},
        {"1x", -1},
        {"0x10", -1},
    };
    for (const Case& c : cases) {
        config->WriteString("s", "k", c.stored);
        EXPECT_EQ(config->ReadInteger("s", "k"), c.read) << c.stored;
    }
    EXPECT_EQ(config->ReadInteger("nosuch", "k"), -1);
    config->WriteInteger("s", "n", -42);
    EXPECT_EQ(config->ReadString("s", "n"), "-42");
}

TEST_F(ConfigTest, SetStatTypeWritesTheSetting) {
    RefPtr<IConfig> config = GetConfig();
    config->SetStatType(1);
    EXPECT_EQ(config->GetStatType(), 1);
    EXPECT_EQ(config->ReadInteger("main", "stattype"), 1);
}

TEST_F(ConfigTest, AStoredFileIsReadAndItsVersionInspected) {
    WriteFile("<config version=\"4\">\r\n  <lastarmy>lance.xml</lastarmy>\r\n"
              "  <main stattype=\"2\"/>\r\n</config>\r\n");
    RefPtr<IConfig> config = GetConfig();
    EXPECT_EQ(config->GetLastArmy(), "lance.xml");
    // The built-in list names apply only when there is no file; a name the file lacks reads as
    // empty.
    EXPECT_EQ(config->GetDefaultInventory(), "");
    EXPECT_EQ(config->GetStatType(), 2);
    EXPECT_FALSE(config->GetModified());
}

// A file saved from an XML editor: its declaration is skipped, so the
// settings under the document element are read (and Reload reads them too).
TEST_F(ConfigTest, ALeadingXmlDeclarationIsSkipped) {
    const std::string body = "<config version=\"4\">\r\n  <lastarmy>lance.xml</lastarmy>\r\n"
                             "  <main stattype=\"2\"/>\r\n</config>\r\n";
    for (const std::string declaration :
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<?xml version=\"1.0\"?>",
          "\r\n  <?xml version='1.0' standalone=\"yes\" ?>\r\n"}) {
        WriteFile(declaration + body);
        ReleaseConfig();
        RefPtr<IConfig> config = GetConfig();
        EXPECT_EQ(config->GetLastArmy(), "lance.xml") << declaration;
        EXPECT_EQ(config->GetStatType(), 2) << declaration;
        EXPECT_FALSE(config->GetModified()) << declaration;
        WriteFile(declaration + "<config><lastarmy>again.xml</lastarmy></config>");
        config->Reload();
        EXPECT_EQ(config->GetLastArmy(), "again.xml") << declaration;
    }
}

TEST_F(ConfigTest, AnOlderVersionMarksTheStoreModified) {
    for (const char* text :
         {"<config version=\"3\"/>", "<config/>", "<config><version>3</version></config>"}) {
        WriteFile(text);
        ReleaseConfig();
        EXPECT_TRUE(GetConfig()->GetModified()) << text;
    }
    // A child element wins over an attribute of the same name, so this file counts as version 4.
    WriteFile("<config version=\"3\"><version>4</version></config>");
    ReleaseConfig();
    EXPECT_FALSE(GetConfig()->GetModified());
}

TEST_F(ConfigTest, StatTypeKeepsTheLowEightBits) {
    // 300 is 256 + 44 and keeps 44. abc reads as -1, which has all bits set and leaves 255, and -2
    // leaves 254.
    for (auto [stored, type] : {std::pair{"300", 44}, {"abc", 255}, {"-2", 254}, {"0", 0}}) {
        WriteFile(std::string("<config version=\"4\"><main><stattype>") + stored +
                  "</stattype></main></config>");
        ReleaseConfig();
        EXPECT_EQ(GetConfig()->GetStatType(), type) << stored;
    }
}

TEST_F(ConfigTest, AnUnreadableFileFailsAndLeavesNoStore) {
    WriteFile("  \r\n ");
    try {
        GetConfig();
        FAIL() << "an empty configuration file was accepted";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "brconfig.xml: List index out of bounds (0)");
    }
    // Text but no element: nothing to hold settings.
    WriteFile("just words");
    EXPECT_THROW(GetConfig(), EParseError);
    // The next call tries again.
    WriteFile("<config version=\"4\"><lasttrade>t.xml</lasttrade></config>");
    // No ReleaseConfig is needed before this call: a failed GetConfig leaves no store behind that
    // would hide the new file.
    EXPECT_EQ(GetConfig()->GetLastTrade(), "t.xml");
}

TEST_F(ConfigTest, MalformedButReadableFilesGiveAStore) {
    for (const char* text :
         {"<config><lastarmy>a", "<config><a></b></c></d></config>", "<config x=\"1\" y=2 z=\"3\"",
          "</x><config/>", "<><config/>", "<config><![CDATA[never closed", "\xff\xfe<\x01>"}) {
        WriteFile(text);
        ReleaseConfig();
        // Either outcome passes. What fails the test is a crash, or an exception not derived from
        // Exception, while the store is opened, read or changed.
        try {
            RefPtr<IConfig> config = GetConfig();
            config->GetLastArmy();
            config->ReadInteger("main", "stattype");
            config->WriteString("a", "b", "c");
        } catch (const Exception&) {
            // A clear error is as good as a store.
        }
    }
}

TEST_F(ConfigTest, ReloadReadsTheFileAgainOrFailsKeepingTheStore) {
    RefPtr<IConfig> config = GetConfig();
    config->SetLastArmy("kept.xml");
    // GetConfig starts from defaults when there is no file, but Reload throws. The new content has
    // to be read successfully before the old is given up, so both failures here leave kept.xml in
    // place.
    EXPECT_THROW(config->Reload(), EFileError);
    EXPECT_EQ(config->GetLastArmy(), "kept.xml");

    WriteFile("");
    EXPECT_THROW(config->Reload(), EListError);
    EXPECT_EQ(config->GetLastArmy(), "kept.xml");

    WriteFile("<config><lastarmy>file.xml</lastarmy></config>");
    config->Reload();
    EXPECT_EQ(config->GetLastArmy(), "file.xml");
    // Reload replaces everything: the file has no default inventory, so the earlier
    // myinventory.xml is gone and not merged in.
    EXPECT_EQ(config->GetDefaultInventory(), "");
}

TEST_F(ConfigTest, ColoursForAnUnknownModeAreBlackOnWhite) {
    RefPtr<IConfig> config = GetConfig();
    // This stores a colour for index 0 of mode 0, so black and white below show that an unknown
    // mode does not fall back to it.
    config->WriteInteger("preferences", "cbforeground-Ashen Throne", 5);
    for (int by : {2, 7, -2}) {
        EXPECT_EQ(config->GetFontColour(0, by).Value, 0x000000u);
        EXPECT_EQ(config->GetBackColour(0, by).Value, 0xFFFFFFu);
    }
}

TEST_F(ConfigTest, ColoursComeFromTheStoreOrTheGamesDefaults) {
    RefPtr<IConfig> config = GetConfig();
    EXPECT_EQ(config->GetFontColour(1, 0).Value, 0x301u);
    EXPECT_EQ(config->GetBackColour(1, 0).Value, 0x401u);
    EXPECT_EQ(config->GetFontColour(2, 1).Value, 0x102u);
    EXPECT_EQ(config->GetBackColour(2, 1).Value, 0x202u);

    // The key is a prefix plus the name the game gives for the index, cleaned like any other key.
    // 255 + 256 * 2 is 767, found again below as index 7 of mode 0.
    config->WriteInteger("preferences", "cbforeground-St. Orran's Watch", 255 + 256 * 2);
    config->WriteInteger("preferences", "cbbackground-Elite", 65536 * 7);
    EXPECT_EQ(config->ReadInteger("preferences", "cbforeground_St__Orran_s_Watch"), 767);
    EXPECT_EQ(config->GetFontColour(7, 0).Value, 767u);
    EXPECT_EQ(config->GetBackColour(2, 1).Value, 65536u * 7);

    // -1 follows the highlight mode.
    EXPECT_EQ(config->GetFontColour(7, -1).Value, 767u);
    config->SetHighlightBy(1);
    EXPECT_EQ(config->GetHighlightBy(), 1);
    EXPECT_EQ(config->GetBackColour(2, -1).Value, 65536u * 7);
    // Index 7 in mode 1 is Elite, as 7 % 5 is 2, but only a background is stored for it, so the
    // font colour is the default 0x100 + 7.
    EXPECT_EQ(config->GetFontColour(7, -1).Value, 0x107u);
}

TEST_F(ConfigTest, AStoredColourOutsideTwentyFourBitsCountsAsAbsent) {
    RefPtr<IConfig> config = GetConfig();
    // The largest 24-bit colour is 16777215, one below the second entry. blue reads as -1 and is
    // refused like the negative number, so the game's default shows.
    for (const char* stored : {"-5", "16777216", "2147483647", "blue"}) {
        config->WriteString("preferences", "cbbackground-Ashen Throne", stored);
        EXPECT_EQ(config->GetBackColour(0, 0).Value, 0x400u) << stored;
    }
    config->WriteString("preferences", "cbbackground-Ashen Throne", "16777215");
    EXPECT_EQ(config->GetBackColour(0, 0).Value, 0xFFFFFFu);
}

TEST_F(ConfigTest, ColoursWithoutAGameAreTheDefaults) {
    InstallConfigGameFacts({});
    RefPtr<IConfig> config = GetConfig();
    EXPECT_EQ(config->GetFontColour(1, 0).Value, 0u);
    EXPECT_EQ(config->GetBackColour(1, 1).Value, 0xFFFFFFu);
    EXPECT_EQ(config->GetHighlightBy(), 0);
}

TEST_F(ConfigTest, AColourIndexOutsideAByteIsARangeError) {
    RefPtr<IConfig> config = GetConfig();
    // The game takes the index as a uint8_t, where 256 would wrap to 0 and -1 to 255 and give
    // another entry's colour; the store throws instead.
    EXPECT_THROW(config->GetFontColour(256, 0).Value, ERangeError);
    EXPECT_THROW(config->GetBackColour(-1, 1).Value, ERangeError);
}

TEST_F(ConfigTest, SavingAPlacementNeedsANamedForm) {
    RefPtr<IConfig> config = GetConfig();
    TTestForm form;
    // The form's name is the section its placement is stored under, so an empty one has nowhere to
    // go.
    form.name = "";
    try {
        config->SaveFormPlacement(form);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "unnamed form!");
    }
}

TEST_F(ConfigTest, APlacementIsSavedAndRestored) {
    SetScreenSizeFunction([] { return TScreenSize{1920, 1080}; });
    RefPtr<IConfig> config = GetConfig();
    TTestForm form;
    form.left = 100, form.top = 50, form.width = 640, form.height = 480;
    form.state = 2; // maximised
    config->SaveFormPlacement(form);
    EXPECT_EQ(config->ReadInteger("formFigureStats", "LEFT"), 100);
    EXPECT_EQ(config->ReadInteger("formFigureStats", "WINDOWSTATE"), 2);

    TTestForm other;
    config->RestoreFormPlacement(other);
    EXPECT_EQ(other.left, 100);
    EXPECT_EQ(other.top, 50);
    EXPECT_EQ(other.width, 640);
    EXPECT_EQ(other.height, 480);
    EXPECT_EQ(other.state, 2);
}

TEST_F(ConfigTest, ARestoredPlacementStaysOnTheScreen) {
    SetScreenSizeFunction([] { return TScreenSize{1024, 768}; });
    RefPtr<IConfig> config = GetConfig();
    // Size is cut to the screen and the position moved until the whole form shows. In the second
    // case 900 + 300 passes 1024, so left becomes 1024 - 300 = 724, and top 768 - 200 = 568. In
    // the third, left + width would overflow int32_t, so the limit must not depend on that sum.
    struct Case {
        int32_t left, width, top, height;
        int32_t wantLeft, wantWidth, wantTop, wantHeight;
    } cases[] = {
        {-50, 5000, 10, 100, 0, 1024, 10, 100},
        {900, 300, 700, 200, 724, 300, 568, 200},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, 0, 1024, 0, 768},
        {5, 10, 6, 20, 5, 10, 6, 20},
    };
    for (const Case& c : cases) {
        config->WriteInteger("f", "LEFT", c.left);
        config->WriteInteger("f", "WIDTH", c.width);
        config->WriteInteger("f", "TOP", c.top);
        config->WriteInteger("f", "HEIGHT", c.height);
        TTestForm form;
        form.name = "f";
        config->RestoreFormPlacement(form);
        EXPECT_EQ(form.left, c.wantLeft) << c.left;
        EXPECT_EQ(form.width, c.wantWidth) << c.width;
        EXPECT_EQ(form.top, c.wantTop) << c.top;
        EXPECT_EQ(form.height, c.wantHeight) << c.height;
    }
}

TEST_F(ConfigTest, MissingOrBadPlacementValuesKeepTheCurrentOnes) {
    RefPtr<IConfig> config = GetConfig();
    config->WriteString("formFigureStats", "LEFT", "far");
    config->WriteString("formFigureStats", "WINDOWSTATE", "9");
    TTestForm form;
    // The state starts at 1 so that a change shows: the invalid 9 gives 0 and does not keep the
    // current state, whereas a bad LEFT and the absent fields leave the form's initial 10, 20, 300
    // and 400.
    form.state = 1; // minimised
    config->RestoreFormPlacement(form);
    EXPECT_EQ(form.left, 10);
    EXPECT_EQ(form.top, 20);
    EXPECT_EQ(form.width, 300);
    EXPECT_EQ(form.height, 400);
    EXPECT_EQ(form.state, 0);
}

} // namespace
