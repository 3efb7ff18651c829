// The game singleton of Brontar: its names, lookups and factories, and the
// figure lists it owns, above all the master list read once from the figure
// data file.
#pragma once

#include "game/FigureListDef.h"
#include "game/GlobalSingletons.h"

#include <optional>
#include <string>

namespace diradev {

class TGame : public TGameBase {
  public:
    // baseFolder: where the list folders and the history page live, ending in
    // "/"; empty means the running executable's folder.
    explicit TGame(std::string baseFolder = {});

    std::string GetGameTitle() override;
    RefPtr<IArmyQuickStats> GetArmyQuickStats(int32_t index) override;
    int32_t GetArmyCount() override;
    RefPtr<IFigList> GetArmyList() override;
    std::string GetConfigFileName() override;
    std::string GetDefaultFigureNumber() override;
    std::string GetHistoryFileName() override;
    RefPtr<IFigList> GetInventoryList() override;
    RefPtr<IFigList> GetMasterList() override;
    RefPtr<IFigList> GetTradeList() override;
    std::string GetArmyFolder() override;
    void ScanArmies(bool showProgress) override;
    void DeleteCurrentArmy() override;
    void UpdateArmyQuickStats() override;
    std::string GetInventoryFolder() override;
    void OpenArmy(const std::string& name) override;
    void OpenInventory(const std::string& name) override;
    void OpenTrade(const std::string& name) override;
    std::string GetRealmsName() override;
    std::string GetTradesFolder() override;
    std::string GetAbilityBitmapName(uint8_t ability) override;
    std::string GetAbilitySmallBitmapName(uint8_t ability) override;
    bool GetAbilityCircle(uint8_t ability) override;
    std::string GetReleaseBannerName(uint8_t release, bool small) override;
    std::string GetFactionBitmapName(uint8_t faction) override;
    std::string GetFactionName(uint8_t faction) override;
    std::string GetMountBitmapName(uint8_t mount) override;
    std::string GetRankBitmapName(uint8_t rank) override;
    std::string GetRankName(uint8_t rank) override;
    TColour GetAbilityBackColour(uint8_t ability) override;
    std::string GetAbilityStatName(uint8_t ability) override;
    std::string GetAbilityRuleText(uint8_t ability) override;
    int32_t GetDefaultHighlightBy() override;
    TColour GetDefaultFactionFontColour(uint8_t faction) override;
    RefPtr<IFigure> CreateFigure(TtavXMLNode* element) override;
    // Not in this build yet: raises an error that says so.
    RefPtr<IFigureDrawManager> CreateFigureDrawManager(TForm* owner, int32_t left,
                                                       TFigureMouseMoveHandler handler, int32_t gap,
                                                       int32_t cellSize, int32_t extra) override;

    // The figure data file's bytes to read instead of the embedded resource
    // (for checking a data file); takes effect at the next master load.
    void SetFigureData(std::optional<std::string> data) { m_figureData = std::move(data); }

    // The lists as their own classes; each is created on its first request.
    RefPtr<TFigListArmy> ArmyList();
    RefPtr<TFigListInventory> InventoryList();
    RefPtr<TFigListMaster> MasterList();
    RefPtr<TFigListTrade> TradeList();

  protected:
    ~TGame() override;

  private:
    std::string BaseFolder() const;

    std::string m_baseFolder;
    std::optional<std::string> m_figureData;
    bool m_buildingMaster = false;
    RefPtr<TFigListArmy> m_army;
    RefPtr<TFigListInventory> m_inventory;
    RefPtr<TFigListMaster> m_master;
    RefPtr<TFigListTrade> m_trade;
};

// A new game singleton; with figureData, the master list is read from those
// bytes instead of the embedded "DEREDURUVO".
RefPtr<IGame> CreateGame(std::optional<std::string> figureData = std::nullopt);

} // namespace diradev
