// The game singleton: names and lookups, the master list, the folders, the
// history page, the game's own lists and the army scan.
#include "game/GlobalSingletons_BR.h"

#include "GameTestSupport.h"
#include "core/Exception.h"
#include "foundation/tavXMLTree.h"
#include "game/GameStartup.h"
#include "game/brconsts.h"
#include "platform/Files.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

namespace diradev::test {
namespace {

class GameNamesTest : public GameFixture {};

TEST_F(GameNamesTest, FixedAnswers) {
    EXPECT_EQ(m_game->GetGameTitle(), "Quillmark: Brontar");
    EXPECT_EQ(m_game->GetConfigFileName(), "brconfig.xml");
    EXPECT_EQ(m_game->GetDefaultFigureNumber(), "D097");
    EXPECT_EQ(m_game->GetRealmsName(), "brrealms");
    EXPECT_FALSE(m_game->QueryFlag());
    EXPECT_TRUE(m_game->QueryFlagFor(-5));
    EXPECT_TRUE(m_game->QueryOtherFlagFor(12345));
    EXPECT_EQ(m_game->GetDefaultHighlightBy(), 0);
}

TEST_F(GameNamesTest, ResourceNamesOfReleasesRanksAndMounts) {
    // Releases 0 and 1 have a banner in two sizes; 2 and 255 give an empty name, not an error.
    std::tuple<uint8_t, bool, const char*> banners[] = {
        {0, false, "emberfall_bmp"},
        {0, true, "emberfall_sm_bmp"},
        {1, false, "ASV_BMP"},
        {1, true, "ASV_sm_BMP"},
        {2, false, ""},
        {255, true, ""},
    };
    for (auto [release, small, name] : banners)
        EXPECT_EQ(m_game->GetReleaseBannerName(release, small), name) << int(release) << small;

    const char* ranks[] = {"star1_bmp",  "star2_bmp",    "star3_bmp",
                           "unique_bmp", "leunique_bmp", "leunique_bmp"};
    for (uint8_t rank = 0; rank < 6; ++rank)
        EXPECT_EQ(m_game->GetRankBitmapName(rank), ranks[rank]);
    // A rank past the table is answered like 4 and 5, with the last bitmap, whereas a mount out of
    // range throws below.
    EXPECT_EQ(m_game->GetRankBitmapName(200), "leunique_bmp");

    const char* mounts[] = {"speed_foot",    "speed_hover",   "speed_hover",
                            "speed_wheeled", "speed_tracked", "speed_mech"};
    for (uint8_t mount = 0; mount < 6; ++mount)
        EXPECT_EQ(m_game->GetMountBitmapName(mount), mounts[mount]);
    // The low seven bits index the table.
    EXPECT_EQ(m_game->GetMountBitmapName(0x81), "speed_hover");
    // 6 is the first index past the six mounts. Masking to seven bits leaves it at 6, so it
    // throws, while 0x81 above became 1.
    EXPECT_THROW(m_game->GetMountBitmapName(6), ERangeError);
}

TEST_F(GameNamesTest, FactionNamesAndBadges) {
    for (uint8_t f = 0; f < FactionCount; ++f)
        EXPECT_EQ(m_game->GetFactionName(f), FactionNames[f]);
    EXPECT_EQ(m_game->GetFactionBitmapName(0), "Ashen_Throne_bmp");
    EXPECT_EQ(m_game->GetFactionBitmapName(5), "Sky_Reach_Syndicate_bmp");
    // The two underscores in a row show that neighbouring replaced characters are not merged into
    // one.
    EXPECT_EQ(m_game->GetFactionBitmapName(7), "St__Orran_s_Watch_bmp");
    // Blanks at both ends are dropped first; then the inner space, hyphen, dot and apostrophe each
    // become one underscore. Text of nothing but blanks therefore ends up empty.
    EXPECT_EQ(TGameBase::CleanResourceName("  A b-c.d'e  "), "A_b_c_d_e");
    EXPECT_EQ(TGameBase::CleanResourceName("   "), "");
    EXPECT_EQ(m_game->GetRankName(4), RankNames[4]);
}

TEST_F(GameNamesTest, DefaultColours) {
    const TColour purple = TColour::FromRGB(128, 0, 128);
    EXPECT_EQ(m_game->GetDefaultFactionFontColour(4), purple);
    EXPECT_EQ(m_game->GetDefaultFactionFontColour(8), purple);
    // 255 gets the same purple as 4 and 8, so callers receive a colour here and not a range error.
    EXPECT_EQ(m_game->GetDefaultFactionFontColour(255), purple);
    EXPECT_EQ(m_game->GetDefaultFactionFontColour(1), FactionColours[1]);
    EXPECT_EQ(m_game->GetDefaultFactionBackColour(3), colourWhite);
    EXPECT_EQ(m_game->GetDefaultRankFontColour(2), colourBlack);
    EXPECT_EQ(m_game->GetDefaultRankBackColour(2), colourWhite);
}

TEST_F(GameNamesTest, AbilityLookupsFollowTheTables) {
    for (uint8_t a = 0; a < StatAbilitiesSimpleCount; ++a) {
        const auto& detail = StatAbilitiesSimpleDetails[a];
        EXPECT_EQ(m_game->GetAbilityBitmapName(a), detail.BitmapName);
        EXPECT_EQ(m_game->GetAbilitySmallBitmapName(a), detail.SmallBitmapName);
        EXPECT_EQ(m_game->GetAbilityRuleText(a), detail.RuleText);
        // The circle and the back colour are not stored with the ability: its Mark is an index
        // into StatMarks, so a change to one mark shows in each ability that uses it.
        EXPECT_EQ(m_game->GetAbilityCircle(a), StatMarks[detail.Mark].Circle);
        EXPECT_EQ(m_game->GetAbilityBackColour(a), StatMarks[detail.Mark].BackColour);
        std::string caption;
        // The caption comes from the first row that names the ability, hence the break; later rows
        // for the same ability do not count. An ability without a row has an empty stat name.
        for (const auto& ex : StatAbilitiesExhaustiveDetails)
            if (ex.Ability == a) {
                caption = StatCaptions[ex.Row];
                break;
            }
        EXPECT_EQ(m_game->GetAbilityStatName(a), caption) << int(a);
    }
    // The count itself is the first index past the table and must throw, not read beyond the end.
    EXPECT_THROW(m_game->GetAbilityBitmapName(StatAbilitiesSimpleCount), ERangeError);
}

TEST_F(GameNamesTest, DrawManagerIsNotInThisBuild) {
    // The call must fail with an exception; a null manager returned quietly would not pass.
    EXPECT_THROW(m_game->CreateFigureDrawManager(nullptr, 240, {}, 5, 24, 0), Exception);
}

TEST_F(GameNamesTest, FoldersLieBelowTheBaseFolder) {
    EXPECT_EQ(m_game->GetArmyFolder(), m_folder + "Lances/");
    EXPECT_EQ(m_game->GetInventoryFolder(), m_folder + "BRInventories/");
    EXPECT_EQ(m_game->GetTradesFolder(), m_folder + "BRTrades/");
    // Made without a folder, the game falls back to the one of the executable and supplies the
    // slash itself. m_folder already ends with one.
    RefPtr<TGame> plain = MakeRef<TGame>();
    EXPECT_EQ(plain->GetArmyFolder(), GetExecutableDir() + "/Lances/");
}

TEST_F(GameNamesTest, HistoryPageIsWrittenFromTheResource) {
    // Asking for the name is also what writes the page: nothing else in this test creates the file
    // that is read back below.
    std::string path = m_game->GetHistoryFileName();
    EXPECT_EQ(path, m_folder + "history.html");
    EXPECT_EQ(ReadText(path), std::string(ResourceData("history")));
    // A folder that cannot take the file still gets its path answered.
    RefPtr<TGame> nowhere = MakeRef<TGame>(m_folder + "missing/");
    EXPECT_EQ(nowhere->GetHistoryFileName(), m_folder + "missing/history.html");
    // The missing folder is not created either, so a caller can be given a path at which there is
    // no file.
    EXPECT_FALSE(FileExists(m_folder + "missing/history.html"));
}

// ---------------------------------------------------------------------------

class MasterOfGameTest : public GameFixture {};

TEST_F(MasterOfGameTest, BuiltOnceAndAnsweredAgain) {
    RefPtr<IFigList> first = m_game->GetMasterList();
    ASSERT_TRUE(first);
    // Changing the data later does not rebuild it.
    m_game->SetFigureData("<brontar/>");
    EXPECT_EQ(m_game->GetMasterList(), first);
    // Eight from SmallData: D001, D002, D004, D005, D010 and F011, plus the variants V001 and
    // V002. The element without a number is left out.
    EXPECT_EQ(first->Count(), 8);
    EXPECT_EQ(first->Find("D001")->GetName(), "Rifles");
}

TEST_F(MasterOfGameTest, DataEndsAtTheFirstZeroByte) {
    m_game = MakeRef<TGame>(m_folder);
    std::string data = "<brontar><fig num=\"D001\" name=\"A\" points=\"1\"/></brontar>";
    // Appended as a single char because a zero inside a literal would end the text there. The
    // std::string keeps it, so the game receives the D002 element too and must stop before it: one
    // figure, not two.
    data += '\0';
    data += "<fig num=\"D002\"/>";
    m_game->SetFigureData(data);
    Game = m_game;
    EXPECT_EQ(m_game->GetMasterList()->Count(), 1);
}

TEST_F(MasterOfGameTest, TheEmbeddedDataFileLoads) {
    // This game gets no SetFigureData call, which is what makes it read the embedded data in place
    // of the fixture's SmallData.
    m_game = MakeRef<TGame>(m_folder);
    Game = m_game;
    RefPtr<IFigList> master = m_game->GetMasterList();
    // A lower bound, so the data file can gain figures without a change here.
    EXPECT_GE(master->Count(), 256);
    for (int32_t i = 0; i < master->Count(); ++i)
        ASSERT_TRUE(master->FigureAt(i)) << i;
}

// A game whose figure factory fails on one element as a mech with invalid data does.
class FailingMechGame final : public TGame {
  public:
    using TGame::TGame;
    // Lets the same game object fail on the first load and succeed on the second, so that the
    // retry is tested and not a fresh start.
    bool failing = true;
    RefPtr<IFigure> CreateFigure(TtavXMLNode* element) override {
        // Thrown before the base class sees the element, so no figure is made for it; elements
        // ahead of it have already been through the factory.
        if (failing && element->GetChildValue("mount") == "Mech")
            throw Exception("Invalid data for " + element->GetChildValue("name").AsString());
        return TGame::CreateFigure(element);
    }

  private:
    // Private, so an instance cannot stand on the stack or be deleted directly. It lives through
    // MakeRef and goes when its last reference is released.
    ~FailingMechGame() override = default;
};

TEST_F(MasterOfGameTest, InvalidDataFailsAndTheNextCallTriesAgain) {
    RefPtr<FailingMechGame> game = MakeRef<FailingMechGame>(m_folder);
    game->SetFigureData(R"(<brontar>
  <fig num="D001" name="Rifles" points="9"/>
  <fig num="D012" name="Ashwing Strider" mount="Mech" points="88"/>
</brontar>)");
    Game = game;
    try {
        game->GetMasterList();
        // FAIL returns from the test, so the retry below is reached only after the expected error.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid data for Ashwing Strider");
    }
    // D001 was read before the mech failed, yet neither the index nor the pool may keep it. The
    // second load has to start from the same empty state as the first.
    EXPECT_EQ(FigureNumberIndex()->Count(), 0);
    EXPECT_EQ(FigurePool()->GetKeys()->Count(), 0);

    game->failing = false;
    RefPtr<IFigList> master = game->GetMasterList();
    ASSERT_TRUE(master);
    // Both figures are there, and the call after this one gives the same list: a failed load is
    // not remembered, a successful one is.
    EXPECT_EQ(master->Count(), 2);
    EXPECT_EQ(game->GetMasterList(), master);
}

TEST_F(MasterOfGameTest, StartGameReadsADataFileOrFailsClearly) {
    // The fixture has already stored a game and set up the config. Both are dropped so that what
    // is seen after StartGame is its own work.
    Game = nullptr;
    ReleaseConfig();
    EXPECT_FALSE(Game);
    WriteText(m_folder + "data.xml",
              "<brontar><fig num=\"Q001\" name=\"Q\" points=\"1\"/></brontar>");
    StartGame(m_folder + "data.xml");
    ASSERT_TRUE(Game);
    EXPECT_EQ(GetConfig()->GetStatType(), 1);
    EXPECT_EQ(Game->GetMasterList()->Count(), 1);
    EXPECT_TRUE(Game->GetMasterList()->Find("Q001"));
    StopGame();
    EXPECT_FALSE(Game);
    EXPECT_THROW(StartGame(m_folder + "absent.xml"), EFileError);
    // A start that fails on its data file must leave Game null, not a half-made game.
    EXPECT_FALSE(Game);
}

TEST_F(MasterOfGameTest, ReadMasterListReadsTheListOnceAndNeedsAGame) {
    Game = nullptr;
    ReleaseConfig();
    // Without a game there is nothing to read from, and the call throws instead of returning a
    // null list.
    EXPECT_THROW(ReadMasterList(), Exception);
    StartGame();
    RefPtr<IFigList> master = ReadMasterList();
    ASSERT_TRUE(master);
    EXPECT_GE(master->Count(), 256);
    // The game and ReadMasterList share one list object, whichever of them is asked and however
    // often.
    EXPECT_EQ(Game->GetMasterList(), master);
    EXPECT_EQ(ReadMasterList(), master);
    StopGame();
}

// ---------------------------------------------------------------------------

class GameListsTest : public GameFixture {
  protected:
    // Takes the file name with its extension, unlike OpenArmy and SetLastArmy, which take the bare
    // name.
    std::string Army(const std::string& name) { return m_folder + "Lances/" + name; }
};

TEST_F(GameListsTest, ListsComeFromTheConfiguredFilesAndStayTheSame) {
    // The three names have to be set before the lists are first asked for, since each list is then
    // kept. strike.xml alone is written: the inventory and trade files do not exist, and their
    // lists are still given, with the path they belong to.
    GetConfig()->SetLastArmy("strike");
    GetConfig()->SetDefaultInventory("shelf");
    GetConfig()->SetLastTrade("swap");
    WriteText(Army("strike.xml"), "<army><figure id=\"D001\" count=\"2\"/></army>");
    RefPtr<IFigList> army = m_game->GetArmyList();
    EXPECT_EQ(AsFigList(army).FileName(), Army("strike.xml"));
    EXPECT_EQ(AsFigList(army).CountOf("D001"), 2);
    // Read against the master's index, which the game built first.
    EXPECT_NE(AsFigList(army).SavedText().find("id=\"D001\""), std::string::npos);
    EXPECT_EQ(m_game->GetArmyList(), army);
    EXPECT_EQ(AsFigList(m_game->GetInventoryList()).FileName(),
              m_folder + "BRInventories/shelf.xml");
    EXPECT_EQ(AsFigList(m_game->GetTradeList()).FileName(), m_folder + "BRTrades/swap.xml");
    EXPECT_EQ(m_game->GetTradeList(), m_game->GetTradeList());
}

TEST_F(GameListsTest, OpenArmyLoadsAndSavesTheNamedFile) {
    WriteText(Army("raid.xml"), "<army><figure id=\"042\" count=\"1\"/><figure id=\"D001\" "
                                "count=\"3\"/></army>");
    // One call makes raid the last army in the config, loads its file and writes it back; no
    // separate Save follows, yet the text below has changed.
    m_game->OpenArmy("raid");
    EXPECT_EQ(GetConfig()->GetLastArmy(), "raid");
    EXPECT_EQ(m_game->ArmyList()->CountOf("D001"), 3);
    // Saved in today's form; "042" (R042), which this figure set lacks, is
    // kept as it was read, where its number sorts.
    EXPECT_EQ(ReadText(Army("raid.xml")), "<army>\r\n  <figure count=\"3\" id=\"D001\"/>\r\n"
                                          "  <figure count=\"1\" id=\"042\"/>\r\n</army>\r\n");
}

TEST_F(GameListsTest, ScanArmiesSummarisesEveryArmyFileWithProgress) {
    WriteText(Army("alpha.xml"), "<army><figure id=\"D001\" count=\"2\"/></army>");
    WriteText(Army("beta.xml"), "<army><figure id=\"D004\" count=\"2\"/></army>");
    WriteText(Army("odd.name.xml"), "<army/>"); // cannot be opened by its name
    WriteText(Army("notes.txt"), "x");
    // A folder whose name ends in .xml must not be taken for an army file; like notes.txt it is
    // missing from the count of 2.
    std::filesystem::create_directory(Army("folder.xml"));
    // The stock for the shortfall check. Its five D001 cover the two in alpha, but it holds no
    // D004, so beta falls short by both of its figures.
    WriteText(m_folder + "BRInventories/myinventoryxml.xml",
              "<army><figure id=\"D001\" count=\"5\"/></army>");
    GetConfig()->SetLastArmy("beta");

    std::vector<std::tuple<int32_t, int32_t, std::string>> progress;
    InstallShowProgress([&](int32_t position, int32_t max, const std::string& caption) {
        progress.emplace_back(position, max, caption);
        // False lets the scan go on; true would cancel it.
        return false;
    });
    // No scan was asked for before this line: the first request for the count runs it, and the
    // progress calls checked next come from here.
    EXPECT_EQ(m_game->GetArmyCount(), 2);
    EXPECT_EQ(progress,
              (std::vector<std::tuple<int32_t, int32_t, std::string>>{
                  {0, 2, "Parsing Armies"}, {1, 2, "Parsing Armies"}, {-1, 0, "Progress"}}));
    // The army that was current is current again.
    EXPECT_EQ(GetConfig()->GetLastArmy(), "beta");
    EXPECT_EQ(m_game->ArmyList()->FileName(), Army("beta.xml"));

    RefPtr<IArmyQuickStats> alpha = m_game->GetArmyQuickStats(0);
    EXPECT_EQ(alpha->GetArmyName(), "alpha");
    EXPECT_EQ(alpha->GetFileName(), Army("alpha.xml"));
    // Two D001 at 9 points each make 18; beta below has two D004 at 22, which make 44.
    EXPECT_EQ(alpha->GetTotalPoints(), 18);
    EXPECT_TRUE(alpha->IsValid());
    EXPECT_FALSE(alpha->HasShortfall());
    RefPtr<IArmyQuickStats> beta = m_game->GetArmyQuickStats(1);
    EXPECT_EQ(beta->GetArmyName(), "beta");
    EXPECT_FALSE(beta->IsValid()); // two of a unique
    EXPECT_TRUE(beta->HasShortfall());
    EXPECT_EQ(beta->GetTotalPoints(), 44);
    // With two summaries the valid indexes are 0 and 1, so 2 is an error and not a null result.
    EXPECT_THROW(m_game->GetArmyQuickStats(2), EListError);
    // The name with its inner dot dropped must not turn up as a new file, as it could if the scan
    // opened odd.name under an altered name and saved it.
    EXPECT_FALSE(FileExists(Army("oddname.xml")));
}

TEST_F(GameListsTest, AnUnreadableArmyEndsTheScanAndClosesTheProgress) {
    WriteText(Army("a.xml"), "<army/>");
    // "many" is no number, so reading this army raises the conversion error that ends the scan.
    WriteText(Army("b.xml"), "<army><figure id=\"D001\" count=\"many\"/></army>");
    GetConfig()->SetLastArmy("a");
    std::vector<int32_t> positions;
    InstallShowProgress([&](int32_t position, int32_t, const std::string&) {
        positions.push_back(position);
        return false;
    });
    EXPECT_THROW(m_game->ScanArmies(true), EConvertError);
    // 0 and 1 announce a and b, and -1 closes the progress although b failed. Without that last
    // call the display would stay open after the error.
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, -1}));
    // Opening an army normally writes it back. One that could not be read must keep its bytes, or
    // the user's list would be lost.
    EXPECT_EQ(ReadText(Army("b.xml")), "<army><figure id=\"D001\" count=\"many\"/></army>");
}

TEST_F(GameListsTest, CancelStopsTheScan) {
    WriteText(Army("a.xml"), "<army/>");
    WriteText(Army("b.xml"), "<army/>");
    GetConfig()->SetLastArmy("a");
    int shown = 0;
    InstallShowProgress([&](int32_t position, int32_t, const std::string&) {
        // The closing call comes with position -1 and is not counted as an army shown.
        if (position >= 0)
            ++shown;
        // Position 1 is announced before b is read, so cancelling there leaves a as the one
        // summary: two positions shown, one army counted.
        return position == 1;
    });
    m_game->ScanArmies(true);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(m_game->GetArmyCount(), 1);
}

TEST_F(GameListsTest, SavingAnArmyRefreshesItsSummaryAndDeletingRemovesIt) {
    WriteText(Army("one.xml"), "<army><figure id=\"D001\" count=\"1\"/></army>");
    GetConfig()->SetLastArmy("one");
    m_game->ScanArmies(false);
    ASSERT_EQ(m_game->GetArmyCount(), 1);
    m_game->OpenArmy("one");
    m_game->ArmyList()->Add("D002", 1);
    m_game->ArmyList()->Save();
    // 9 for D001 and 12 for the added D002 make 21. Save alone brought the summary up to date;
    // there is no second scan.
    EXPECT_EQ(m_game->GetArmyQuickStats(0)->GetTotalPoints(), 21);

    // A new army joins the summaries in order.
    m_game->OpenArmy("new");
    EXPECT_EQ(m_game->GetArmyCount(), 2);
    // "new" sorts before "one", so it takes index 0 and moves the older summary to 1. Code that
    // holds an index across OpenArmy may then point at another army.
    EXPECT_EQ(m_game->GetArmyQuickStats(0)->GetArmyName(), "new");

    // Removes the file and the summary and empties the last army's name in the config, so that
    // nothing still refers to the deleted list.
    m_game->DeleteCurrentArmy();
    EXPECT_FALSE(FileExists(Army("new.xml")));
    EXPECT_EQ(m_game->GetArmyCount(), 1);
    EXPECT_EQ(m_game->GetArmyQuickStats(0)->GetArmyName(), "one");
    EXPECT_EQ(GetConfig()->GetLastArmy(), "");
    // Deleting again finds nothing to remove and is no error.
    m_game->DeleteCurrentArmy();
    EXPECT_EQ(m_game->GetArmyCount(), 1);
}

} // namespace
} // namespace diradev::test
