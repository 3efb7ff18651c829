// A small stand-in for the game singleton: a master list the tests fill by
// hand, the look-ups figures ask of the game, and a test directory of its own
// so that no stray configuration file is read.
#pragma once

#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/ConfigGameFacts.h"
#include "game/FigureDef.h"
#include "game/FigureDef_BR.h"
#include "game/GlobalSingletons.h"
#include "game/brconsts.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diradev::test {

class TFakeMasterList final : public TInterfacedObject<IFigList> {
  public:
    // Holds strong references and is filled directly by the tests. Entries must not be null, since
    // Find calls GetNumber on them without a check.
    std::vector<RefPtr<IFigure>> figures;
    // Counts calls to Find, hits and misses alike.
    int finds = 0;

    int32_t Count() override { return static_cast<int32_t>(figures.size()); }
    // An index outside 0 to Count() - 1 gives an empty reference instead of an exception; with two
    // figures, index 2 is already outside.
    RefPtr<IFigure> FigureAt(int32_t index) override {
        if (index < 0 || index >= Count())
            return {};
        return figures[static_cast<size_t>(index)];
    }
    // Linear search by exact number. With duplicates the figure added first wins, and a miss gives
    // an empty reference.
    RefPtr<IFigure> Find(const std::string& number) override {
        ++finds;
        for (auto& f : figures)
            if (f->GetNumber() == number)
                return f;
        return {};
    }
};

// Answers come from constants, from the game's tables or from the master list. The remaining
// members throw through Unused, so a test that strays into them fails with a message instead of
// working with an invented value.
class TFakeGame final : public TInterfacedObject<IGame> {
  public:
    RefPtr<TFakeMasterList> master = MakeRef<TFakeMasterList>();

    // Being noreturn, it lets overrides with a return type call it without a return statement of
    // their own.
    [[noreturn]] static void Unused() { throw Exception("not part of the fake game"); }

    std::string GetGameTitle() override { return "Quillmark: Brontar"; }
    RefPtr<IArmyQuickStats> GetArmyQuickStats(int32_t) override { Unused(); }
    int32_t GetArmyCount() override { Unused(); }
    RefPtr<IFigList> GetArmyList() override { Unused(); }
    // A name without a folder is resolved against the current directory, which is why the fixture
    // enters its scratch folder first.
    std::string GetConfigFileName() override { return "brconfig.xml"; }
    std::string GetDefaultFigureNumber() override { return "D097"; }
    std::string GetHistoryFileName() override { Unused(); }
    RefPtr<IFigList> GetInventoryList() override { Unused(); }
    RefPtr<IFigList> GetMasterList() override { return master; }
    RefPtr<IFigList> GetTradeList() override { Unused(); }
    bool QueryFlag() override { return false; }
    std::string GetArmyFolder() override { Unused(); }
    void ScanArmies(bool) override { Unused(); }
    void DeleteCurrentArmy() override { Unused(); }
    void UpdateArmyQuickStats() override { Unused(); }
    bool QueryFlagFor(int32_t) override { return true; }
    std::string GetInventoryFolder() override { Unused(); }
    void OpenArmy(const std::string&) override { Unused(); }
    void OpenInventory(const std::string&) override { Unused(); }
    void OpenTrade(const std::string&) override { Unused(); }
    bool QueryOtherFlagFor(int32_t) override { return true; }
    std::string GetRealmsName() override { return "brrealms"; }
    std::string GetTradesFolder() override { Unused(); }
    // The ability is used as a table index without a check, so it must be below
    // StatAbilitiesSimpleCount. The same holds for the other look-ups that index this table.
    std::string GetAbilityBitmapName(uint8_t a) override {
        return std::string(StatAbilitiesSimpleDetails[a].BitmapName);
    }
    std::string GetAbilitySmallBitmapName(uint8_t a) override {
        return std::string(StatAbilitiesSimpleDetails[a].SmallBitmapName);
    }
    bool GetAbilityCircle(uint8_t a) override {
        // Goes through two tables: the ability's Mark picks the row of StatMarks that holds the
        // circle flag. GetAbilityBackColour takes the same way.
        return StatMarks[StatAbilitiesSimpleDetails[a].Mark].Circle;
    }
    std::string GetReleaseBannerName(uint8_t, bool) override { Unused(); }
    std::string GetFactionBitmapName(uint8_t) override { Unused(); }
    // The mask drops the top bit, so 0x83 and 3 give the same name. What remains must still lie
    // within the table; GetRankName works alike.
    std::string GetFactionName(uint8_t f) override { return std::string(FactionNames[f & 0x7F]); }
    std::string GetMountBitmapName(uint8_t mount) override {
        static const char* const names[] = {"speed_foot",    "speed_hover",   "speed_hover",
                                            "speed_wheeled", "speed_tracked", "speed_mech"};
        // The remainder keeps the index within the six names: 7 gives entry 1, "speed_hover".
        // Entries 1 and 2 share a name on purpose of the table's order, so the position of each
        // entry matters.
        return names[mount % 6];
    }
    std::string GetRankBitmapName(uint8_t) override { Unused(); }
    std::string GetRankName(uint8_t r) override { return std::string(RankNames[r & 0x7F]); }
    TColour GetAbilityBackColour(uint8_t a) override {
        return StatMarks[StatAbilitiesSimpleDetails[a].Mark].BackColour;
    }
    std::string GetAbilityStatName(uint8_t) override { Unused(); }
    std::string GetAbilityRuleText(uint8_t) override { Unused(); }
    int32_t GetDefaultHighlightBy() override { return 0; }
    TColour GetDefaultRankFontColour(uint8_t) override { return colourBlack; }
    TColour GetDefaultRankBackColour(uint8_t) override { return colourWhite; }
    TColour GetDefaultFactionFontColour(uint8_t f) override {
        // Values from FactionCount upwards have no table entry and get this fixed colour, so the
        // array is not read past its end.
        return f < FactionCount ? FactionColours[f] : TColour::FromRGB(128, 0, 128);
    }
    TColour GetDefaultFactionBackColour(uint8_t) override { return colourWhite; }
    RefPtr<IFigure> CreateFigure(TtavXMLNode* element) override {
        return TFigureBR::CreateFromElement(element);
    }
    RefPtr<IFigureDrawManager> CreateFigureDrawManager(TForm*, int32_t, TFigureMouseMoveHandler,
                                                       int32_t, int32_t, int32_t) override {
        Unused();
    }
};

// Installs a fresh fake game and configuration store (stat type 1, as the
// saver sets it) in a directory of its own.
class FigureTest : public ::testing::Test {
  protected:
    // The order matters: the folder is entered and an old store dropped before GetConfig is
    // called, and the game is linked before the stat type is set.
    void SetUp() override {
        m_scratch.Enter();
        ReleaseConfig();
        game = MakeRef<TFakeGame>();
        Game = game;
        LinkConfigToGame(game);
        GetConfig()->SetStatType(1);
    }
    void TearDown() override {
        // Derived figures and their bases hold each other; let go of both sides.
        for (auto& f : game->master->figures)
            f->SetBaseFigure(nullptr);
        // The loop above cuts the base links while the list still reaches the figures; after this
        // clear they could no longer be found from here.
        game->master->figures.clear();
        LinkConfigToGame(RefPtr<IGame>());
        Game.reset();
        game.reset();
        ReleaseConfig();
    }

    // A figure read from the text of one `fig` element.
    static RefPtr<IFigure> Read(const std::string& xml) {
        // The tree is freed on return, so the element pointer must not be used after this
        // function.
        auto tree = TtavXMLTree::CreateFromText(xml);
        return TFigureBR::CreateFromElement(tree->FirstChild());
    }
    // The same, put into the master list.
    RefPtr<IFigure> Add(const std::string& xml) {
        // Figures obtained through Read alone are not in the master list, so TearDown does not cut
        // their base links.
        RefPtr<IFigure> f = Read(xml);
        game->master->figures.push_back(f);
        return f;
    }
    // Throws std::bad_cast for another kind of figure. The reference does not keep the figure
    // alive; the caller's RefPtr must.
    static TFigureBR& BR(const RefPtr<IFigure>& f) { return dynamic_cast<TFigureBR&>(*f); }
    static void SetStatType(uint8_t t) { GetConfig()->SetStatType(t); }

    RefPtr<TFakeGame> game;

  private:
    ScratchFolder m_scratch{"diradev-figure"};
};

} // namespace diradev::test
