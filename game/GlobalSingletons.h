// The contract through which every layer reaches the game singleton: the
// interface IGame, the global reference Game, and the two small interfaces the
// singleton hands to its neighbours. The singleton itself implements it later;
// keeping the contract apart lets figures and the configuration store be built
// and tested before it.
#pragma once

#include "core/Colour.h"
#include "core/Interface.h"
#include "foundation/Forward.h"
#include "game/Forward.h"

#include <cstdint>
#include <functional>
#include <string>

namespace diradev {

// Named for the draw-manager contract only: the game does not link the form
// framework, whose classes the card's draw managers take.
class TForm;
class TControl;

// A read-only summary of one army file.
class IArmyQuickStats : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{1181DEFE-8002-4A0A-A69A-E80453F59BB9}");

    virtual bool HasShortfall() = 0;
    virtual std::string GetFileName() = 0;
    virtual bool IsValid() = 0;
    virtual std::string GetArmyName() = 0;
    virtual int32_t GetTotalPoints() = 0;
};

// What the layers below the figure lists ask of a list: its size, the figure at
// an index of the number index, and the figure of a number (none when the list
// has no entry for it). The list classes of FigureListDef implement it.
class IFigList : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{2613428F-2E1B-4BCC-B6DF-64963CCC8EE9}");

    virtual int32_t Count() = 0;
    virtual RefPtr<IFigure> FigureAt(int32_t index) = 0;
    virtual RefPtr<IFigure> Find(const std::string& number) = 0;
};

// The stat card's dial and text drawer; its classes live with the card.
class IFigureDrawManager : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{317394DA-D3A3-435A-8848-EE2A1C344028}");

    // Fills (show) or clears the dial grid; answers how far down the filled dial reaches.
    virtual int32_t DrawDial(bool show, const RefPtr<IFigure>& figure) = 0;
    virtual void FillTexts(const RefPtr<IFigure>& figure, const RefPtr<IFigure>& shownFigure) = 0;
    virtual void ArrangeDial(bool wide) = 0;
};

// The card's shared mouse-move handler, passed on to every cell of the dial:
// the form framework's mouse-move event (sender, shift state, x, y).
using TFigureMouseMoveHandler = std::function<void(TControl& sender, unsigned shift, int x, int y)>;

class IGame : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{7237A289-0BF7-488B-B225-36823FB54BED}");

    virtual std::string GetGameTitle() = 0;
    virtual RefPtr<IArmyQuickStats> GetArmyQuickStats(int32_t index) = 0;
    virtual int32_t GetArmyCount() = 0;
    virtual RefPtr<IFigList> GetArmyList() = 0;
    virtual std::string GetConfigFileName() = 0;
    virtual std::string GetDefaultFigureNumber() = 0;
    virtual std::string GetHistoryFileName() = 0;
    virtual RefPtr<IFigList> GetInventoryList() = 0;
    // The same list object for the whole run.
    virtual RefPtr<IFigList> GetMasterList() = 0;
    virtual RefPtr<IFigList> GetTradeList() = 0;
    virtual bool QueryFlag() = 0;
    virtual std::string GetArmyFolder() = 0;
    virtual void ScanArmies(bool showProgress) = 0;
    virtual void DeleteCurrentArmy() = 0;
    virtual void UpdateArmyQuickStats() = 0;
    virtual bool QueryFlagFor(int32_t value) = 0;
    virtual std::string GetInventoryFolder() = 0;
    virtual void OpenArmy(const std::string& name) = 0;
    virtual void OpenInventory(const std::string& name) = 0;
    virtual void OpenTrade(const std::string& name) = 0;
    virtual bool QueryOtherFlagFor(int32_t value) = 0;
    virtual std::string GetRealmsName() = 0;
    virtual std::string GetTradesFolder() = 0;
    virtual std::string GetAbilityBitmapName(uint8_t ability) = 0;
    virtual std::string GetAbilitySmallBitmapName(uint8_t ability) = 0;
    virtual bool GetAbilityCircle(uint8_t ability) = 0;
    virtual std::string GetReleaseBannerName(uint8_t release, bool small) = 0;
    virtual std::string GetFactionBitmapName(uint8_t faction) = 0;
    virtual std::string GetFactionName(uint8_t faction) = 0;
    virtual std::string GetMountBitmapName(uint8_t mount) = 0;
    virtual std::string GetRankBitmapName(uint8_t rank) = 0;
    virtual std::string GetRankName(uint8_t rank) = 0;
    virtual TColour GetAbilityBackColour(uint8_t ability) = 0;
    virtual std::string GetAbilityStatName(uint8_t ability) = 0;
    virtual std::string GetAbilityRuleText(uint8_t ability) = 0;
    virtual int32_t GetDefaultHighlightBy() = 0;
    virtual TColour GetDefaultRankFontColour(uint8_t rank) = 0;
    virtual TColour GetDefaultRankBackColour(uint8_t rank) = 0;
    virtual TColour GetDefaultFactionFontColour(uint8_t faction) = 0;
    virtual TColour GetDefaultFactionBackColour(uint8_t faction) = 0;
    // A new game figure, fully read and recalculated, from a `fig` element.
    virtual RefPtr<IFigure> CreateFigure(TtavXMLNode* element) = 0;
    // A new game draw manager constructed with exactly these arguments.
    virtual RefPtr<IFigureDrawManager> CreateFigureDrawManager(TForm* owner, int32_t left,
                                                               TFigureMouseMoveHandler handler,
                                                               int32_t gap, int32_t cellSize,
                                                               int32_t extra) = 0;
};

// The game singleton: empty until the entry point stores the object CreateGame
// makes, cleared when the process ends. Everything else only reads it. Defined
// in the header so that the layers below the game (the configuration store)
// reach the contract without linking the game library.
inline RefPtr<IGame> Game;

// The game-independent part of the singleton: the answers every game shares
// and the army quick statistics, filled by the first army scan.
class TGameBase : public TInterfacedObject<IGame> {
  public:
    bool QueryFlagFor(int32_t value) override;
    bool QueryFlag() override;
    bool QueryOtherFlagFor(int32_t value) override;
    TColour GetDefaultFactionBackColour(uint8_t faction) override;
    TColour GetDefaultFactionFontColour(uint8_t faction) override;
    TColour GetDefaultRankBackColour(uint8_t rank) override;
    TColour GetDefaultRankFontColour(uint8_t rank) override;

    // Blanks trimmed at both ends, then blanks, apostrophes, hyphens and full
    // stops made underscores, as resource names are spelt.
    static std::string CleanResourceName(const std::string& text);

  protected:
    TGameBase();
    ~TGameBase() override;

    // Army file paths, each with its IArmyQuickStats; none until the first scan.
    RefPtr<IStringList> m_armyQuickStats;
};

// The summary of one army list, taken when it is made.
class TArmyQuickStats final : public TInterfacedObject<IArmyQuickStats> {
  public:
    // Validates the army to take its summary.
    explicit TArmyQuickStats(TFigListArmy& army);

    bool HasShortfall() override { return m_hasShortfall; }
    std::string GetFileName() override { return m_fileName; }
    bool IsValid() override { return m_valid; }
    std::string GetArmyName() override { return m_armyName; }
    int32_t GetTotalPoints() override { return m_totalPoints; }

  private:
    ~TArmyQuickStats() override = default;

    bool m_hasShortfall = false;
    std::string m_fileName;
    bool m_valid = false;
    std::string m_armyName;
    int32_t m_totalPoints = 0;
};

// A file name without its folder and its last extension.
std::string FileNameStem(const std::string& path);

} // namespace diradev
