// A small figure data file and a fixture that runs a game on it in a folder of
// its own, so that list files, scans and the history page stay apart per test.
#pragma once

#include "foundation/config.h"
#include "game/ConfigGameFacts.h"
#include "game/GameDialogs.h"
#include "game/GlobalSingletons_BR.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace diradev::test {

// D001 is the sculpt of D002, D004 (a pilot) and D005 (whose sculpt is the
// pilot figure); D010 has a derived variant V001 (two clicks in) and an
// independent copy "V002"; F011 is a second-release figure; one element has
// no number.
inline const char* const SmallData = R"xml(<brontar ver="1">
  <fig num="D001" name="Rifles" rank="Green" points="9" faction="Ashen Throne" mount="Foot" keywords="rifle">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
    <stats hits="1" speed="6" attack="8" defense="14" primarydamage="2"/>
    <stats hits="2" speed="6" attack="7" defense="13" primarydamage="1"/>
  </fig>
  <fig num="D002" name="Rifles" rank="Veteran" points="12" faction="Ashen Throne" mount="Foot" sculpt="D001">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
  </fig>
  <fig num="D004" name="Rifles" pilot="Sergeant Voss" rank="Unique" points="22" faction="Ashen Throne" mount="Foot" sculpt="D001">
    <stats hits="0" speed="7" attack="10" defense="16" primarydamage="3"/>
  </fig>
  <fig num="D005" name="Voss Guard" rank="Green" points="5" faction="Ashen Throne" mount="Foot" sculpt="D004">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
  </fig>
  <fig num="D010" name="Bell Tank" rank="Green" points="40" faction="Crimson Vow" mount="Tracked">
    <stats hits="0" speed="8" attack="9" defense="17" primarydamage="3"/>
    <stats hits="1" speed="8" attack="9" defense="17" primarydamage="3"/>
    <stats hits="2" speed="7" attack="8" defense="16" primarydamage="2"/>
    <stats hits="3" speed="6" attack="8" defense="16" primarydamage="2"/>
    <variant name="Bell Tank (battered)" num="V001" points="30" clicks="2" rank="Veteran"/>
    <variant name="Bell Tank Copy" num="V002" points="35" clicks="0"/>
  </fig>
  <fig name="Nameless" rank="Green" points="1"/>
  <fig num="F011" name="Sky Skiff" rank="Elite" points="17" faction="Sky-Reach Syndicate" mount="Hover">
    <stats hits="0" speed="10" attack="8" defense="15" primarydamage="2"/>
  </fig>
</brontar>
)xml";

// The names in the folder, sorted, to see that a failed save leaves no scrap
// behind.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A game on SmallData (or other data) stored in Game, its lists in a fresh folder.
class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        m_folder = m_scratch.Path() + "/";
        for (const char* sub : {"Lances", "BRInventories", "BRTrades"})
            std::filesystem::create_directory(m_folder + sub);
        m_game = MakeRef<TGame>(m_folder);
        m_game->SetFigureData(Data());
        Game = m_game;
        LinkConfigToGame(m_game);
        GetConfig()->SetStatType(1);
    }

    void TearDown() override {
        InstallConfirmSaveDifferences({});
        InstallShowProgress({});
        LinkConfigToGame(RefPtr<IGame>());
        Game = nullptr;
        m_game = nullptr;
        ReleaseConfig();
        ClearFigurePool();
    }

    virtual std::string Data() const { return SmallData; }

    RefPtr<TFigListMaster> Master() { return m_game->MasterList(); }

    ScratchFolder m_scratch{"diradev-lists"};
    std::string m_folder; // with a final slash
    RefPtr<TGame> m_game;
};

} // namespace diradev::test
