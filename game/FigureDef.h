// One figure of the game: identity, 45 text fields, the combat dial click by
// click and the special abilities on it. Other modules reach a figure only
// through IFigure; TFigure is the shared base of the game's own figure class.
#pragma once

#include "core/Interface.h"
#include "foundation/StringList.h"
#include "game/Forward.h"
#include "game/GlobalSingletons.h"
#include "game/brconsts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace diradev {

// Dial markers; they lie far below any real dial value.
constexpr int32_t StatNoValue = -2147483647;
constexpr int32_t StatEndOfDial = -2147483646;
constexpr int32_t StatEmptyCell = -2147483645;

inline bool IsStatMarker(int32_t v) {
    return v == StatNoValue || v == StatEndOfDial || v == StatEmptyCell;
}

// Everything needed to paint one cell of the dial.
struct TDialCell {
    std::string Bitmap;
    std::string AbilityName;
    std::string ValueText;
    int32_t Ability = StatNoValue; // ordinal + 1 of the marked simple ability, or a marker
    TColour FontColour = colourBlack;
    TColour BackColour = colourWhite;
    bool Circle = false;
};

class IFigure : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{2C0582C2-A65A-4ABD-B8F4-0B48F1CAD2EE}");

    virtual void AfterLoad() = 0;
    virtual std::string GetFieldText(uint8_t field) = 0;
    virtual int32_t GetClickCount() = 0;
    virtual uint8_t GetRelease() = 0;
    virtual uint8_t GetFactions() = 0;
    virtual std::string GetFlavorText() = 0;
    virtual std::string GetNumber() = 0;
    virtual bool IsUnique() = 0;
    virtual std::string GetKeywords() = 0;
    virtual uint8_t GetMount() = 0;
    virtual std::string GetName() = 0;
    virtual RefPtr<IFigure> GetBaseFigure() = 0;
    virtual int32_t GetPoints() = 0;
    virtual uint8_t GetRank() = 0;
    virtual std::string GetRankAndName() = 0;
    virtual std::string GetTitle() = 0;
    virtual int32_t GetRarity() = 0;
    virtual std::string GetImageCode() = 0;
    virtual TColour GetHighlightBackColour() = 0;
    virtual TColour GetHighlightFontColour() = 0;
    virtual std::string GetStatCaption(uint8_t stat) = 0;
    virtual std::string GetSculpt() = 0;
    virtual std::string GetSculptOrNumber() = 0;
    virtual RefPtr<IStringList> GetSculptFamily() = 0;
    virtual std::string GetSearchText() = 0;
    virtual int32_t GetStatValue(int32_t click, uint8_t stat) = 0;
    virtual std::string GetStatText(int32_t click, uint8_t stat) = 0;
    virtual std::string GetTip() = 0;
    virtual std::string GetTip2() = 0;
    virtual TSimpleStatAbilitiesSet GetAllAbilities() = 0;
    virtual TSimpleStatAbilitiesSet GetAbilities() = 0;
    virtual TSimpleStatAbilitiesSet GetClickAbilities(int32_t click) = 0;
    virtual bool IsDerived() = 0;
    virtual RefPtr<IStringList> GetDerivedFigures() = 0;
    virtual void SetFieldText(uint8_t field, const std::string& text) = 0;
    virtual void SetNumber(const std::string& text) = 0;
    virtual void SetMount(uint8_t mount) = 0;
    virtual void SetName(const std::string& text) = 0;
    virtual void SetBaseFigure(const RefPtr<IFigure>& figure) = 0;
    virtual void SetPoints(int32_t points) = 0;
    virtual void SetRank(uint8_t rank) = 0;
    virtual void Recalculate() = 0;
    virtual void AddDerivedFigure(const std::string& number, const RefPtr<IFigure>& figure) = 0;
    // Copies this figure into target (a blank object of the game class; none lets
    // the game class make one) and answers the copy.
    virtual RefPtr<IFigure> Clone(TFigure* target) = 0;
    virtual void Merge(const RefPtr<IFigure>& other) = 0;
    virtual void SetStartClick(int32_t click) = 0;
    virtual TDialCell GetDialCell(uint8_t stat, int32_t click) = 0;
    virtual bool IsListed() = 0;
    virtual bool HasStat(uint8_t stat) = 0;
};

// Nine dial values of one click, indexed by stat.
using TClickStats = std::array<int32_t, StatCount>;

// The shared figure base. Objects are made blank and then either read from a
// `fig` element with Create or filled by Clone; the game class supplies the
// operations left abstract here.
class TFigure : public TInterfacedObject<IFigure> {
  public:
    void AfterLoad() override {}
    std::string GetFieldText(uint8_t field) override;
    int32_t GetClickCount() override;
    uint8_t GetRelease() override { return ReleaseIndex; }
    uint8_t GetFactions() override { return Factions; }
    std::string GetFlavorText() override;
    std::string GetNumber() override { return Fields[3]; }
    std::string GetKeywords() override { return Keywords; }
    uint8_t GetMount() override { return Mount; }
    std::string GetName() override { return Fields[4]; }
    RefPtr<IFigure> GetBaseFigure() override;
    int32_t GetPoints() override;
    uint8_t GetRank() override { return Rank; }
    std::string GetRankAndName() override;
    std::string GetTitle() override;
    int32_t GetRarity() override;
    TColour GetHighlightBackColour() override;
    TColour GetHighlightFontColour() override;
    std::string GetStatCaption(uint8_t stat) override;
    std::string GetSculpt() override;
    std::string GetSculptOrNumber() override;
    RefPtr<IStringList> GetSculptFamily() override { return SculptFamily; }
    std::string GetSearchText() override;
    int32_t GetStatValue(int32_t click, uint8_t stat) override;
    std::string GetStatText(int32_t click, uint8_t stat) override;
    std::string GetTip() override;
    std::string GetTip2() override;
    TSimpleStatAbilitiesSet GetAllAbilities() override { return AllAbilities; }
    TSimpleStatAbilitiesSet GetAbilities() override { return ShownAbilities; }
    TSimpleStatAbilitiesSet GetClickAbilities(int32_t click) override;
    bool IsDerived() override { return Derived; }
    RefPtr<IStringList> GetDerivedFigures() override { return DerivedFigures; }
    void SetFieldText(uint8_t field, const std::string& text) override;
    void SetNumber(const std::string& text) override { Fields[3] = text; }
    void SetMount(uint8_t mount) override { Mount = mount; }
    void SetName(const std::string& text) override { Fields[4] = text; }
    void SetBaseFigure(const RefPtr<IFigure>& figure) override { BaseFigure = figure; }
    void SetPoints(int32_t points) override;
    void SetRank(uint8_t rank) override;
    void Recalculate() override;
    void AddDerivedFigure(const std::string& number, const RefPtr<IFigure>& figure) override;
    RefPtr<IFigure> Clone(TFigure* target) override;
    void Merge(const RefPtr<IFigure>& other) override;
    void SetStartClick(int32_t click) override;
    bool IsListed() override { return Fields[3] != "X004"; }
    bool HasStat(uint8_t stat) override;

    // The abilities that hold on every click, for inspection.
    TSimpleStatAbilitiesSet GetFixedAbilities() const { return FixedAbilities; }

    // Release index of a figure number; the game class decides.
    virtual uint8_t ReleaseFromNumber(const std::string& number) = 0;
    // Reads the figure's values from a `fig` element (the dial is the game class's).
    virtual void Create(TtavXMLNode* element);

  protected:
    TFigure();
    ~TFigure() override;

    // The stat type setting of the configuration store.
    static uint8_t StatType();

    std::array<std::string, FigureFieldCount> Fields;
    uint8_t ReleaseIndex = 0;
    uint8_t Factions = 0;
    TSimpleStatAbilitiesSet FixedAbilities{};
    std::string FlavorText;
    std::string Keywords;
    uint8_t Mount = 0;
    RefPtr<IFigure> BaseFigure;
    uint8_t Rank = 0;
    std::string Sculpt;
    RefPtr<IStringList> SculptFamily;
    std::string SearchText;
    TSimpleStatAbilitiesSet AllAbilities{};
    TSimpleStatAbilitiesSet ShownAbilities{};
    std::vector<TSimpleStatAbilitiesSet> ClickAbilities;
    std::vector<TClickStats> ClickStats;
    std::string Tip;
    std::string Tip2;
    bool Derived = false;
    RefPtr<IStringList> DerivedFigures;

    // The figure of a number in the master list, or none.
    static RefPtr<IFigure> FindInMaster(const std::string& number);

  private:
    std::string Inherit(std::string TFigure::*own, std::string (IFigure::*ask)());
};

} // namespace diradev
