// The stat card: the small window that shows one figure with its picture,
// badges, ranges, extra value, combat dial (through its draw manager),
// ability icons and long text. The saver uses the card arrangement; the wide
// one is the planner's. The mouse handlers feed the rich-hint store.
#pragma once

#include "foundation/config.h"
#include "game/FigureDef.h"
#include "game/GlobalSingletons.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <array>
#include <cstdint>
#include <string>

namespace diradev {

inline constexpr int AbilitySlotCount = 16;
// The ability slots' places: two columns of icons with their captions 32
// pixels right of them, one row every 32 pixels. The right column stands 1
// pixel right of the design's 112, clear of the left column's captions.
constexpr int AbilitySlotLeft(int column) {
    return column == 0 ? 8 : 113;
}
constexpr int AbilitySlotTop(int row) {
    return 316 + 32 * row;
}
inline constexpr int AbilityCaptionOffset = 32;
// The wide arrangement's arc badge, or further right when the number is wide.
inline constexpr int WideArcLeft = 275;
inline constexpr int AbilityCaptionWidth = 73;
inline constexpr int AbilityCaptionHeight = 30;
// How long a deferred show waits after the last request, in ms.
inline constexpr int DeferredShowDelay = 200;

// The hint background that goes with an ability's accent colour.
TColor AbilityHintBackground(TColor accent);

// The card's rank badge for a rank byte (any rank above 3 is limited edition).
std::string RankBadgeName(uint8_t rank);

class TformFigureStats : public TForm, public TPlaceableForm {
  public:
    // Builds the card and shows the master list's first figure; needs Game.
    explicit TformFigureStats(TComponent* owner);
    ~TformFigureStats() override;

    void ShowFigure(const RefPtr<IFigure>& figure, bool force);
    void SetWideLayout(bool wide);
    void RefreshTexts();
    void RequestShow(const RefPtr<IFigure>& figure);

    // The handlers, as the controls call them.
    void FigureMouseMove(TControl& sender, unsigned shift, int x, int y);
    void ImgFactionMouseMove();
    void ImgFigureMouseMove();
    void sbfrontClick(TComponent& sender);
    void aeMainIdle(bool& done);
    // Takes a waiting deferred refresh at once, as the idle turn would take it
    // once the delay is over; nothing when none is waiting.
    void FlushPendingShow();

    struct TAbilitySlot {
        TImage* Icon = nullptr;
        TLabel* Caption = nullptr;
    };
    const TAbilitySlot& AbilitySlot(int index) const;
    TLabel& PlaytipLabel() const { return *lblPlaytip; }
    const RefPtr<IFigureDrawManager>& DrawManager() const { return m_drawManager; }
    RefPtr<IFigure> CurrentFigure() const { return m_current; }
    RefPtr<IFigure> ShownFigure() const { return m_shown; }
    bool WideLayout() const { return m_wide; }
    int LastAbility() const { return m_lastAbility; }
    int Facing() const { return m_facing; }

    // TPlaceableForm
    std::string GetName() const override { return "formFigureStats"; }
    int32_t GetLeft() const override { return Left(); }
    int32_t GetTop() const override { return Top(); }
    int32_t GetWidth() const override { return Width(); }
    int32_t GetHeight() const override { return Height(); }
    int32_t GetWindowState() const override { return WindowState(); }
    void SetLeft(int32_t value) override { TForm::SetLeft(value); }
    void SetTop(int32_t value) override { TForm::SetTop(value); }
    void SetWidth(int32_t value) override { TForm::SetWidth(value); }
    void SetHeight(int32_t value) override { TForm::SetHeight(value); }
    void SetWindowState(int32_t value) override {
        TForm::SetWindowState(value == wsMinimized   ? wsMinimized
                              : value == wsMaximized ? wsMaximized
                                                     : wsNormal);
    }

    // The designed controls.
    TImage* imgBackground;
    TImage* ImgFigure;
    TImage* ImgExpansion;
    TImage* ImgFaction;
    TImage* ImgStars;
    TImage* ImgArrow;
    TLabel* lblRange;
    TLabel* lblNumber;
    TLabel* lblPoints;
    TSpeedButton* sbfront;
    TSpeedButton* sbLeft;
    TSpeedButton* sbBack;
    TSpeedButton* sbRight;
    TImage* ArcImage;
    TLabel* lblHover;
    TLabel* lblPlayTips;
    TLabel* lblInTheWorld;
    TImage* MiscInfoImage;
    TLabel* MiscInfoLabel;
    TLabel* lblPlaytip;
    TApplicationEvents* aeMain;

  private:
    // The controls where the design puts them (FigureStatsLayout.cpp).
    void CreateControls();
    void CreateAbilitySlots();
    void FillFigure(const RefPtr<IFigure>& figure, const std::string& newNumber,
                    const std::string& currentNumber);
    void ShowExtraValue(const RefPtr<IFigure>& shown, const std::string& ranges);
    // Moves the range lines and the arc badge off the controls the design
    // puts them on for some figures.
    void ClearHeaderOverlaps();
    void PlaceFacingButtons();
    // Whether a rectangle meets a visible click number or cell of the dial.
    bool OnDial(int left, int top, int width, int height) const;
    // Fills the slots from the first on; answers how many it filled.
    size_t FillAbilitySlots(const RefPtr<IFigure>& shown);
    void PlaceText(const RefPtr<IFigure>& figure, int dialBottom);
    void ShowTextLabels();
    void FitText();
    void FitBackground();
    void ExtendBackground(int width, int height);
    void DeathHint();
    void AbilityHint(int ability);
    // A picture control of the card showing the named bitmap, for a hint.
    void HintWithBitmap(const std::string& bitmap, const std::string& title,
                        const std::string& text, TColor accent, TColor background);

    std::array<TAbilitySlot, AbilitySlotCount> m_slots{};
    // The background picture as designed, and the size made of it so far.
    QImage m_background;
    QSize m_extendedSize;
    RefPtr<IFigure> m_current;
    RefPtr<IFigure> m_shown;
    bool m_busy = false;
    bool m_updating = false;
    bool m_showPlayTip = false;
    int m_facing = 0;
    RefPtr<IFigure> m_frontFigure;
    bool m_facingBusy = false;
    bool m_pendingForce = false;
    int m_lastAbility = 0;
    RefPtr<IFigureDrawManager> m_drawManager;
    bool m_wide = false;
    int m_placedHeight = 0;
    uint64_t m_pendingTime = 0;
    RefPtr<IFigure> m_lastAsked;
    RefPtr<IFigure> m_pendingFigure;
};

} // namespace diradev
