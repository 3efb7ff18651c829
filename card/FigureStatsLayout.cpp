// The card's controls where the design puts them: this file stands in for
// the form's resource.
#include "card/formFigureStatsDef.h"

#include "card/StatsInfo.h"

#include <climits>

namespace diradev {

namespace {

// Creates a control for the form, with the form as its parent too, and returns it typed, so that
// the caller can go on setting what only that class has. Bounds are in pixels from the form's top
// left corner.
template <class T>
T* Place(TformFigureStats* form, const std::string& name, int left, int top, int width,
         int height) {
    T* control = TComponent::Create<T>(form);
    control->SetName(name);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
}

// Takes a height, whereas the form's font and the ability captions are given a size; the two are
// different measures and their numbers cannot be exchanged.
void SetFont(TControl& control, const std::string& name, int height, TFontStyles style,
             TColor colour) {
    // One change: the control measures and resolves only the font it ends with.
    TFont font(control.Font());
    font.SetName(name);
    font.SetHeight(height);
    font.SetStyle(style);
    font.SetColor(colour);
    control.Font().Assign(font);
}

} // namespace

// Where the design's numbers make two controls overlap, the later one moves
// the least distance that clears it: the faction badge 1 pixel up and left
// (off the expansion badge and the picture), the rank badge 2 down and the
// number 3 right (off the expansion badge), the arc badge 25 up (off the
// picture), the extra value 1 right (off its icon) and the right column of
// ability icons 1 right (off the left column's captions).
void TformFigureStats::CreateControls() {
    SetCaption("Figure Statistics");
    SetColor(clWhite);
    Font().SetName("MS Sans Serif");
    Font().SetSize(8);
    // The positions below are plain pixel numbers that must fit each other, so the form is not to
    // rescale them.
    SetScaled(false);
    SetAutoScroll(true);
    // Keeps the form where it is and fixes only its size. This has to come before the background
    // is placed, which takes its size from the client area.
    SetBounds(Left(), Top(), 508, 357);

    imgBackground = Place<TImage>(this, "imgBackground", 0, 0, ClientWidth(), ClientHeight());
    imgBackground->SetShowHint(true);

    // Covers 24 to 177 across and 72 to 225 down; the facing buttons and the badges above are
    // placed against these edges.
    ImgFigure = Place<TImage>(this, "ImgFigure", 24, 72, 153, 153);
    ImgFigure->SetCenter(true);
    ImgFigure->SetTransparent(true);
    ImgFigure->SetShowHint(true);
    ImgFigure->OnMouseMove = [this](TControl&, TShiftState, int, int) { ImgFigureMouseMove(); };

    ImgExpansion = Place<TImage>(this, "ImgExpansion", 72, 7, 25, 25);
    ImgExpansion->SetTransparent(true);

    // Ends at 7 + 65 = 72 both ways, exactly where the expansion badge begins across and the
    // picture begins down.
    ImgFaction = Place<TImage>(this, "ImgFaction", 7, 7, 65, 65);
    ImgFaction->SetHint("_fac^");
    ImgFaction->SetCenter(true);
    ImgFaction->SetTransparent(true);
    ImgFaction->SetShowHint(true);
    ImgFaction->OnMouseMove = [this](TControl&, TShiftState, int, int) { ImgFactionMouseMove(); };

    ImgStars = Place<TImage>(this, "ImgStars", 72, 32, 41, 17);
    ImgStars->SetCenter(true);
    ImgStars->SetTransparent(true);

    ImgArrow = Place<TImage>(this, "ImgArrow", 152, 7, 25, 25);
    ImgArrow->SetTransparent(true);

    lblRange = Place<TLabel>(this, "lblRange", 174, 11, 41, 16);
    lblNumber = Place<TLabel>(this, "lblNumber", 97, 11, 41, 16);
    lblPoints = Place<TLabel>(this, "lblPoints", 80, 51, 41, 16);
    for (TLabel* label : {lblRange, lblNumber, lblPoints}) {
        SetFont(*label, "MS Sans Serif", -15, fsBold, clWindowText);
        label->SetTransparent(true);
    }

    // The four buttons share one group, so pressing one releases the others, and one click
    // handler, which receives the pressed button as its sender. The tags do not run round the
    // figure: front 0, left 1, right 2, back 3.
    auto facingButton = [this](const char* name, const char* caption, int tag, int left, int top) {
        auto* b = Place<TSpeedButton>(this, name, left, top, 33, 17);
        b->SetCaption(caption);
        b->SetTag(tag);
        b->SetGroupIndex(1);
        b->OnClick = [this](TComponent& sender) { sbfrontClick(sender); };
        return b;
    };
    sbfront = facingButton("sbfront", "Front", 0, 86, 72);
    sbLeft = facingButton("sbLeft", "Left", 1, 4, 140);
    sbBack = facingButton("sbBack", "Back", 3, 86, 208);
    sbRight = facingButton("sbRight", "Right", 2, 168, 140);
    // A speed button stays down only when it belongs to a group, so this follows the group index
    // set in facingButton.
    sbfront->SetDown(true);

    // Starts at the same corner as ImgArrow and ends at 7 + 65 = 72, the picture's top edge.
    ArcImage = Place<TImage>(this, "ArcImage", 152, 7, 65, 65);
    ArcImage->SetHint("Front Arc");
    ArcImage->SetTransparent(true);
    ArcImage->SetShowHint(true);

    lblHover = Place<TLabel>(this, "lblHover", 315, 218, 167, 13);
    lblHover->SetCaption("Hover Cursor for Information");
    lblHover->SetHint("Hover the mouse cursor over the text above to pop up play tips, "
                      "\"in the world\" text and/or faction information");
    lblHover->SetColor(clWhite);
    lblHover->SetTransparent(false);
    SetFont(*lblHover, "MS Sans Serif", -11, fsBold | fsItalic, cl3DDkShadow);
    lblHover->Hide();

    lblPlayTips = Place<TLabel>(this, "lblPlayTips", 328, 202, 53, 13);
    lblPlayTips->SetCaption("Play Tips");
    lblInTheWorld = Place<TLabel>(this, "lblInTheWorld", 396, 202, 75, 13);
    lblInTheWorld->SetCaption("In The World");
    // lblHover is in the loop for its hint behaviour only; it keeps the font and the opaque
    // background given to it above.
    for (TLabel* label : {lblPlayTips, lblInTheWorld, lblHover}) {
        if (label != lblHover) {
            SetFont(*label, "MS Sans Serif", -12, fsBold | fsUnderline, clNavy);
            label->SetTransparent(true);
        }
        label->SetShowHint(true);
        // The pause belongs to the whole application, not to the label. INT_MAX milliseconds, over
        // 24 days, keeps a long hint up while it is being read; leaving the label must set a short
        // pause again, or other hints would stay up as long.
        label->OnMouseEnter = [](TComponent&) { Application().SetHintHidePause(INT_MAX); };
        label->OnMouseLeave = [](TComponent&) { Application().SetHintHidePause(2500); };
    }

    MiscInfoImage = Place<TImage>(this, "MiscInfoImage", 8, 260, 25, 25);
    MiscInfoImage->SetTransparent(true);
    MiscInfoImage->SetShowHint(true);

    // Begins at 33, where the 25 pixel icon placed at 8 ends, so icon and text read as one badge.
    MiscInfoLabel = Place<TLabel>(this, "MiscInfoLabel", 33, 260, 12, 23);
    MiscInfoLabel->SetAlignment(taCenter);
    SetFont(*MiscInfoLabel, "Arial Black", -16, fsBold, clWhite);
    MiscInfoLabel->SetColor(clBlack);
    MiscInfoLabel->SetTransparent(false);
    MiscInfoLabel->SetShowHint(true);

    lblPlaytip = Place<TLabel>(this, "lblPlaytip", 8, 293, 64, 18);
    SetFont(*lblPlaytip, "Arial", -15, fsBold, clWindowText);
    lblPlaytip->SetTransparent(true);
    lblPlaytip->SetWordWrap(true);

    // The done flag is passed on by reference, so aeMainIdle decides whether idle processing is
    // finished.
    aeMain = TComponent::Create<TApplicationEvents>(this);
    aeMain->OnIdle = [this](TComponent&, bool& done) { aeMainIdle(done); };

    // Set only now, when the background and the labels exist, so the sizing at the top of this
    // method cannot reach the handler before there is anything to fit.
    OnResize = [this](TComponent&) {
        FitBackground();
        RefreshTexts();
    };
    // The placement is saved when the card is hidden, but not when the hiding is part of its
    // destruction.
    OnHide = [this](TComponent&) {
        if (!Destroying())
            GetConfig()->SaveFormPlacement(*this);
    };
}

// Fills the slots row by row in two columns: the remainder of i by 2 picks the column and the
// quotient the row, so slot 5 stands in the right column of the third row. Each slot is an icon
// with its caption beside it.
void TformFigureStats::CreateAbilitySlots() {
    for (int i = 0; i < AbilitySlotCount; ++i) {
        const int left = AbilitySlotLeft(i % 2);
        const int top = AbilitySlotTop(i / 2);
        TAbilitySlot& slot = m_slots[static_cast<size_t>(i)];
        const std::string index = "[" + std::to_string(i) + "]";
        slot.Icon = Place<TImage>(this, "imgAbility" + index, left, top, 28, 28);
        slot.Icon->SetCenter(true);
        slot.Caption = Place<TLabel>(this, "lblAbility" + index, left + AbilityCaptionOffset, top,
                                     AbilityCaptionWidth, AbilityCaptionHeight);
        // Without this the label would fit itself to its text; the caption has to keep its fixed
        // box and wrap inside it.
        slot.Caption->SetAutoSize(false);
        slot.Caption->Font().SetSize(6);
        slot.Caption->SetWordWrap(true);
        slot.Caption->SetTransparent(true);
        // Icon and caption get the same hint, tag and mouse handler, so the slot answers alike
        // wherever the cursor is on it. The casts give the braced list one common type, which the
        // loop needs.
        for (TControl* c :
             {static_cast<TControl*>(slot.Icon), static_cast<TControl*>(slot.Caption)}) {
            c->SetShowHint(true);
            c->SetHint(StatHintPrefix);
            c->SetTag(0);
            c->OnMouseMove = [this](TControl& sender, TShiftState shift, int x, int y) {
                FigureMouseMove(sender, shift, x, y);
            };
        }
    }
}

} // namespace diradev
