// The game singleton of Brontar.
#include "game/GlobalSingletons_BR.h"

#include "game/DrawManagerFactory.h"

#include "core/Exception.h"
#include "core/ScopeExit.h"
#include "foundation/StringList.h"
#include "foundation/config.h"
#include "game/FigureDef_BR.h"
#include "game/GameDialogs.h"
#include "game/brconsts.h"
#include "platform/Files.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace diradev {

namespace {

// Enumeration arguments index their tables by their low seven bits.
constexpr uint8_t Low7(uint8_t value) {
    // Clearing the top bit maps 0x83 to 3 and 0x80 to 0. The result can still be as high as 127,
    // past the end of the tables here, and then the table's operator[] raises ERangeError.
    return value & 0x7F;
}

} // namespace

TGame::TGame(std::string baseFolder) : m_baseFolder(std::move(baseFolder)) {}

TGame::~TGame() {
    m_army.reset();
    m_inventory.reset();
    m_master.reset();
    m_trade.reset();
}

std::string TGame::BaseFolder() const {
    std::string folder = m_baseFolder.empty() ? GetExecutableDir() : m_baseFolder;
    // The empty test must come first, since back() on an empty string is undefined. A folder given
    // as "/data/br" comes out as "/data/br/", so callers append names to it directly.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string TGame::GetGameTitle() {
    return "Quillmark: Brontar";
}

RefPtr<IArmyQuickStats> TGame::GetArmyQuickStats(int32_t index) {
    // The list exists once a scan has begun, even one stopped early, so a later call does not scan
    // again and sees just the armies read so far. The index is a position in the sorted list of
    // paths, which adding an army can shift.
    if (!m_armyQuickStats)
        ScanArmies(true);
    return m_armyQuickStats->GetInterface(index).Query<IArmyQuickStats>();
}

int32_t TGame::GetArmyCount() {
    if (!m_armyQuickStats)
        ScanArmies(true);
    return m_armyQuickStats->Count();
}

RefPtr<TFigListArmy> TGame::ArmyList() {
    // Only the first call reads a file here, the one the configuration names. Later calls hand out
    // the same object, and OpenArmy loads into it, so a pointer kept by a caller follows the newly
    // opened army.
    if (!m_army) {
        // A list's indexes are those of the master's number index.
        GetMasterList();
        m_army = TFigList::CreateFromFile<TFigListArmy>(GetArmyFolder() +
                                                        MakeFileName(GetConfig()->GetLastArmy()));
    }
    return m_army;
}

RefPtr<TFigListInventory> TGame::InventoryList() {
    if (!m_inventory) {
        GetMasterList();
        m_inventory = TFigList::CreateFromFile<TFigListInventory>(
            GetInventoryFolder() + MakeFileName(GetConfig()->GetDefaultInventory()));
    }
    return m_inventory;
}

RefPtr<TFigListTrade> TGame::TradeList() {
    if (!m_trade) {
        GetMasterList();
        m_trade = TFigList::CreateFromFile<TFigListTrade>(
            GetTradesFolder() + MakeFileName(GetConfig()->GetLastTrade()));
    }
    return m_trade;
}

RefPtr<TFigListMaster> TGame::MasterList() {
    GetMasterList();
    return m_master;
}

RefPtr<IFigList> TGame::GetArmyList() {
    return ArmyList();
}

RefPtr<IFigList> TGame::GetInventoryList() {
    return InventoryList();
}

RefPtr<IFigList> TGame::GetTradeList() {
    return TradeList();
}

std::string TGame::GetConfigFileName() {
    return "brconfig.xml";
}

std::string TGame::GetDefaultFigureNumber() {
    return "D097";
}

std::string TGame::GetHistoryFileName() {
    std::string path = BaseFolder() + "history.html";
    try {
        WriteFileAtomic(path, ResourceData("history"));
    } catch (const std::exception&) {
        // The page is a courtesy; its path is answered all the same.
    }
    return path;
}

RefPtr<IFigList> TGame::GetMasterList() {
    // m_master is tested before the flag, and the two differ during a load: while Create parses
    // the text a caller gets null, but once AfterLoad runs the pointer is set and a figure gets
    // the real list.
    if (m_master)
        return m_master;
    // A figure asking for the master while it is being read gets none.
    if (m_buildingMaster)
        return {};
    m_buildingMaster = true;
    ScopeExit built([this] { m_buildingMaster = false; });
    // A master that fails to load leaves no half-built list or pool.
    ScopeFail discard([this] {
        m_master.reset();
        ClearFigurePool();
    });
    std::string_view text =
        m_figureData ? std::string_view(*m_figureData) : ResourceData("DEREDURUVO");
    // The text ends at the first zero byte, as a zero-terminated buffer would.
    if (const void* zero = std::memchr(text.data(), 0, text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
    m_master = TFigListMaster::Create(text);
    // AfterLoad waits until the whole list is built and stored in m_master, so a figure can reach
    // the others through GetMasterList, whatever their order in the file.
    for (int32_t i = 0; i < m_master->Count(); ++i)
        m_master->FigureAt(i)->AfterLoad();
    return m_master;
}

std::string TGame::GetArmyFolder() {
    return BaseFolder() + "Lances/";
}

std::string TGame::GetInventoryFolder() {
    return BaseFolder() + "BRInventories/";
}

std::string TGame::GetTradesFolder() {
    return BaseFolder() + "BRTrades/";
}

void TGame::ScanArmies(bool showProgress) {
    RefPtr<IConfig> config = GetConfig();
    const std::string remembered = config->GetLastArmy();
    // A fresh list is set before the first file is opened, because UpdateArmyQuickStats returns at
    // once when there is none. It also drops the entries of files that have since gone.
    m_armyQuickStats = NewStringList();

    // Only files that opening by name finds again: a name that the file-name
    // cleaning changes would open (and save) another file.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetArmyFolder(), error)) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError))
            continue;
        std::string fileName = entry.path().filename().string();
        // "My Lance.xml" passes, since its stem cleans to the same name. "notes.txt" fails because
        // MakeFileName ends its result in ".xml", and "A.B.xml" fails because the inner dot is
        // removed.
        if (MakeFileName(FileNameStem(fileName)) == fileName)
            names.push_back(std::move(fileName));
    }
    std::sort(names.begin(), names.end());

    const int32_t total = static_cast<int32_t>(names.size());
    bool shown = false;
    {
        // The progress window closes however the scan ends.
        ScopeExit closeProgress([&shown] {
            if (shown)
                ShowProgress(-1, 0, "Progress");
        });
        for (int32_t i = 0; i < total; ++i) {
            if (showProgress) {
                shown = true;
                if (ShowProgress(i, total, "Parsing Armies"))
                    break;
            }
            // The armies go one after another through the single shared list object, and OpenArmy
            // also changes the remembered name and saves the file after loading it. That is why
            // the name was kept at the start and is opened again below.
            OpenArmy(FileNameStem(names[static_cast<size_t>(i)]));
            UpdateArmyQuickStats();
        }
    }
    if (config->GetLastArmy() != remembered)
        OpenArmy(remembered);
}

void TGame::DeleteCurrentArmy() {
    RefPtr<TFigListArmy> army = ArmyList();
    const std::string path = army->FileName();
    // An army that has no file yet is no error. A failed removal throws before the quick stats and
    // the configuration are touched, so they still agree with the disk.
    if (FileExists(path) && std::remove(path.c_str()) != 0)
        throw EFileError(Format("Cannot delete file %s", path.c_str()));
    if (m_armyQuickStats) {
        int32_t index = m_armyQuickStats->IndexOf(path);
        if (index >= 0)
            m_armyQuickStats->Delete(index);
    }
    // Just the remembered name is cleared; the list object in m_army is kept and serves the next
    // OpenArmy.
    GetConfig()->SetLastArmy("");
}

void TGame::UpdateArmyQuickStats() {
    // Before the first scan there is no list to keep up; the scan reads every file.
    if (!m_armyQuickStats)
        return;
    RefPtr<TFigListArmy> army = ArmyList();
    const std::string path = army->FileName();
    int32_t index = m_armyQuickStats->IndexOf(path);
    if (index < 0) {
        m_armyQuickStats->Add(path);
        m_armyQuickStats->Sort();
        index = m_armyQuickStats->IndexOf(path);
    }
    m_armyQuickStats->SetInterface(index, MakeRef<TArmyQuickStats>(*army));
}

void TGame::OpenArmy(const std::string& name) {
    // The name is stored first because ArmyList, on its very first call, creates the list from the
    // configured name; otherwise it would read the previously remembered army before this one.
    GetConfig()->SetLastArmy(name);
    RefPtr<TFigListArmy> army = ArmyList();
    army->Load(GetArmyFolder() + MakeFileName(name));
    army->Save();
}

void TGame::OpenInventory(const std::string& name) {
    GetConfig()->SetDefaultInventory(name);
    RefPtr<TFigListInventory> inventory = InventoryList();
    inventory->Load(GetInventoryFolder() + MakeFileName(name));
    inventory->Save();
}

void TGame::OpenTrade(const std::string& name) {
    GetConfig()->SetLastTrade(name);
    RefPtr<TFigListTrade> trade = TradeList();
    trade->Load(GetTradesFolder() + MakeFileName(name));
    trade->Save();
}

std::string TGame::GetRealmsName() {
    return "brrealms";
}

std::string TGame::GetAbilityBitmapName(uint8_t ability) {
    return std::string(StatAbilitiesSimpleDetails[Low7(ability)].BitmapName);
}

std::string TGame::GetAbilitySmallBitmapName(uint8_t ability) {
    return std::string(StatAbilitiesSimpleDetails[Low7(ability)].SmallBitmapName);
}

bool TGame::GetAbilityCircle(uint8_t ability) {
    return StatMarks[StatAbilitiesSimpleDetails[Low7(ability)].Mark].Circle;
}

std::string TGame::GetReleaseBannerName(uint8_t release, bool small) {
    switch (release) {
    case 0:
        return small ? "emberfall_sm_bmp" : "emberfall_bmp";
    case 1:
        return small ? "ASV_sm_BMP" : "ASV_BMP";
    // Releases 2 and up give an empty name instead of an error. The value is not masked, so 0x80
    // lands here too rather than at release 0.
    default:
        return {};
    }
}

std::string TGame::GetFactionBitmapName(uint8_t faction) {
    return CleanResourceName(std::string(FactionNames[Low7(faction)])) + "_bmp";
}

std::string TGame::GetFactionName(uint8_t faction) {
    return std::string(FactionNames[Low7(faction)]);
}

std::string TGame::GetMountBitmapName(uint8_t mount) {
    // The two hover mounts share one bitmap.
    static constexpr TConstTable<std::string_view, MountCount> names{
        {"speed_foot", "speed_hover", "speed_hover", "speed_wheeled", "speed_tracked",
         "speed_mech"}};
    return std::string(names[Low7(mount)]);
}

std::string TGame::GetRankBitmapName(uint8_t rank) {
    switch (rank) {
    case 0:
        return "star1_bmp";
    case 1:
        return "star2_bmp";
    case 2:
        return "star3_bmp";
    case 3:
        return "unique_bmp";
    default:
        return "leunique_bmp";
    }
}

std::string TGame::GetRankName(uint8_t rank) {
    return std::string(RankNames[Low7(rank)]);
}

TColour TGame::GetAbilityBackColour(uint8_t ability) {
    return StatMarks[StatAbilitiesSimpleDetails[Low7(ability)].Mark].BackColour;
}

std::string TGame::GetAbilityStatName(uint8_t ability) {
    const uint8_t wanted = Low7(ability);
    // Several exhaustive entries can carry one simple ability; the first in table order decides
    // the row. An ability with no entry gives the empty string, not an error.
    for (const TStatAbilitiesExhaustiveDetail& detail : StatAbilitiesExhaustiveDetails)
        if (detail.Ability == wanted)
            return std::string(StatCaptions[detail.Row]);
    return {};
}

std::string TGame::GetAbilityRuleText(uint8_t ability) {
    return std::string(StatAbilitiesSimpleDetails[Low7(ability)].RuleText);
}

int32_t TGame::GetDefaultHighlightBy() {
    return 0;
}

TColour TGame::GetDefaultFactionFontColour(uint8_t faction) {
    if (faction < FactionCount)
        return FactionColours[faction];
    return TColour::FromRGB(128, 0, 128);
}

RefPtr<IFigure> TGame::CreateFigure(TtavXMLNode* element) {
    return TFigureBR::CreateFromElement(element);
}

// The draw manager's classes live with the card, which installs their maker.
RefPtr<IFigureDrawManager> TGame::CreateFigureDrawManager(TForm* owner, int32_t left,
                                                          TFigureMouseMoveHandler handler,
                                                          int32_t gap, int32_t cellSize,
                                                          int32_t extra) {
    return MakeFigureDrawManager(owner, left, std::move(handler), gap, cellSize, extra);
}

RefPtr<IGame> CreateGame(std::optional<std::string> figureData) {
    RefPtr<TGame> game = MakeRef<TGame>();
    // The data is handed over before anyone can ask for the master list, which is read once and
    // then kept. The base folder is left empty, so the executable's folder is used.
    game->SetFigureData(std::move(figureData));
    return game;
}

} // namespace diradev
