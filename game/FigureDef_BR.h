// The game's own figure class: exhaustive ability sets per click, mounts and
// their movement rules, the heat dial of mechs, artillery, and the painting of
// every dial cell.
#pragma once

#include "game/FigureDef.h"

#include <vector>

namespace diradev {

class TFigureBR final : public TFigure {
  public:
    // A blank figure, as Clone fills it.
    TFigureBR() = default;

    // A new figure read from a `fig` element and recalculated; what the
    // game's CreateFigure answers. A mech with invalid data fails with
    // "Invalid data for " and its name.
    static RefPtr<IFigure> CreateFromElement(TtavXMLNode* element);

    void Create(TtavXMLNode* element) override;
    uint8_t ReleaseFromNumber(const std::string& number) override;
    bool IsUnique() override;
    std::string GetImageCode() override;
    std::string GetStatCaption(uint8_t stat) override;
    int32_t GetStatValue(int32_t click, uint8_t stat) override;
    bool HasStat(uint8_t stat) override;
    void Recalculate() override;
    RefPtr<IFigure> Clone(TFigure* target) override;
    void SetStartClick(int32_t click) override;
    TDialCell GetDialCell(uint8_t stat, int32_t click) override;

    TExhaustiveStatAbilitiesSet GetClickExhaustive(int32_t click) const;
    TExhaustiveStatAbilitiesSet GetFixedExhaustive() const { return FixedExhaustive; }

  private:
    ~TFigureBR() override = default;

    void ReadDial(TtavXMLNode* element);
    void ReadArtillery(const TtavXMLNode& artillery);
    void ApplyMechRules();
    // "damage_ballistic_" and its kin for the primary (or secondary) weapon type.
    std::string WeaponPrefix(bool primary) const;
    std::string RowIcon(uint8_t stat);

    std::vector<TExhaustiveStatAbilitiesSet> ClickExhaustive;
    TExhaustiveStatAbilitiesSet FixedExhaustive;
};

} // namespace diradev
