#include "card/formFigureStatsDef.h"

#include "card/CardRandom.h"
#include "card/DeathQuotes.h"
#include "card/DrawManagerDef.h"
#include "card/DrawManagerDef_BR.h"
#include "card/PictureNames.h"
#include "card/PictureShow.h"
#include "card/RichHint.h"
#include "card/StatsInfo.h"
#include "core/Checked.h"
#include "core/ScopeExit.h"
#include "game/brconsts.h"
#include "platform/TickCount.h"

#include <QPainter>

#include <algorithm>

namespace diradev {

namespace {

const std::string CRLF = "\r\n";
const char InchMark = '"';

std::string Trim(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

// A leading "*" counts as "V" when numbers are compared.
std::string FacingNumber(std::string number) {
    if (!number.empty() && number[0] == '*')
        number[0] = 'V';
    return number;
}

bool HasFacings(const std::string& number) {
    return !number.empty() && (number[0] == '*' || number[0] == 'V');
}

// The bottom of the lowest visible control among the given ones.
int LowestBottom(const TWinControl& parent, int floor) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (c->Visible() && dynamic_cast<TPaintBox*>(c))
            floor = std::max(floor, c->Bottom());
    }
    return floor;
}

} // namespace

std::string RankBadgeName(uint8_t rank) {
    switch (rank) {
    case 0:
        return "Chev1_bmp";
    case 1:
        return "chev2_bmp";
    case 2:
        return "chev3_bmp";
    case 3:
        return "ustar_bmp";
    default:
        return "leustar_bmp";
    }
}

TColor AbilityHintBackground(TColor accent) {
    switch (accent) {
    case 0x000000:
        return 0x808080;
    case 0x0000FF:
        return 0xB0B0FF;
    case 0x0066FF:
        return 0x9FD6FD;
    case 0x008000:
        return 0xC0DCC0;
    case 0x1F758D:
        return 0xABD6D6;
    case 0x800000:
        return 0xFFB3B3;
    case 0x800080:
        return 0xFFC4FF;
    case 0x808080:
        return 0xD7D7D7;
    case 0xFF0000:
        return 0xF0CAA6;
    default:
        return 0xC6FFFF;
    }
}

TformFigureStats::TformFigureStats(TComponent* owner) : TForm(owner) {
    if (!Game)
        throw Exception("The stat card needs the game");
    CreateControls();
    m_busy = false;
    m_updating = true;
    ShowJpegResource(*imgBackground, "DASKBG1_JPG");
    m_background = imgBackground->Picture().Image();
    m_showPlayTip = true;
    InstallFigureDrawManager_BR();
    m_drawManager = Game->CreateFigureDrawManager(
        this, 240,
        [this](TControl& sender, unsigned shift, int x, int y) {
            FigureMouseMove(sender, shift, x, y);
        },
        5, 24, 0);
    m_facingBusy = false;
    CreateAbilitySlots();
    RefreshTexts();
    RequestShow(nullptr);
    m_wide = false;
    m_updating = false;
    ShowFigure(Game->GetMasterList()->FigureAt(0), true);
}

TformFigureStats::~TformFigureStats() {
    // The grid's cells must not reach the draw manager once it is gone.
    m_drawManager.reset();
}

const TformFigureStats::TAbilitySlot& TformFigureStats::AbilitySlot(int index) const {
    return m_slots[CheckedIndex(index, m_slots.size())];
}

void TformFigureStats::RequestShow(const RefPtr<IFigure>& figure) {
    m_pendingFigure = figure;
    m_pendingTime = GetTickCount64();
}

void TformFigureStats::RefreshTexts() {
    if (m_busy || m_updating || !m_drawManager)
        return;
    m_drawManager->FillTexts(m_current, m_shown);
}

void TformFigureStats::ShowFigure(const RefPtr<IFigure>& figure, bool force) {
    if (!figure || (!Visible() && !force))
        return;
    m_pendingForce = false;
    m_lastAsked = figure;
    // A figure shown directly answers any request still waiting.
    m_pendingFigure = figure;
    const std::string newNumber = FacingNumber(figure->GetNumber());
    const std::string currentNumber = m_current ? FacingNumber(m_current->GetNumber()) : "";
    if (newNumber == currentNumber && !force)
        return;
    m_updating = true;
    // No scroll bar while the card is filled: one that shows for the old
    // sizes would take width from the text as it is measured, and the card
    // would keep the taller text's height.
    const bool autoScroll = AutoScroll();
    SetAutoScroll(false);
    {
        ScopeExit filled([&] {
            m_updating = false;
            SetAutoScroll(autoScroll);
        });
        FillFigure(figure, newNumber, currentNumber);
    }
    // Every control that changed asked to be painted again: one paint on the
    // next turn of the loop takes all of the page's changes together, and
    // what did not change is not drawn again.
}

void TformFigureStats::FillFigure(const RefPtr<IFigure>& figure, const std::string& newNumber,
                                  const std::string& currentNumber) {
    m_current = figure;
    SetCaption("Figure Statistics");
    lblPoints->SetCaption("");
    // The ability slots end hidden unless filled below; those filled again
    // are not hidden and shown in between.
    size_t filled = 0;
    struct HideUnfilled {
        std::array<TAbilitySlot, AbilitySlotCount>& all;
        const size_t& filled;
        ~HideUnfilled() {
            for (size_t i = filled; i < all.size(); ++i) {
                all[i].Icon->Hide();
                all[i].Caption->Hide();
            }
        }
    } hideUnfilled{m_slots, filled};

    RefPtr<IFigure> shown;
    if (HasFacings(figure->GetFieldText(3))) {
        if (newNumber != currentNumber) {
            sbfront->SetDown(true);
            m_facing = 0;
            m_frontFigure = figure;
        }
        RefPtr<IFigList> master = Game->GetMasterList();
        shown = master->Find(OffsetFigureNumber(newNumber, m_facing));
        // A button whose facing is no figure would lead to a broken card.
        for (TSpeedButton* b : {sbfront, sbLeft, sbBack, sbRight})
            b->SetVisible(master->Find(OffsetFigureNumber(newNumber, b->Tag())) != nullptr);
    } else {
        shown = figure;
        for (TSpeedButton* b : {sbfront, sbLeft, sbBack, sbRight})
            b->Hide();
    }
    if (!shown)
        return;
    m_shown = shown;

    for (TControl* c : std::initializer_list<TControl*>{ImgFigure, ImgStars, ImgExpansion,
                                                        ImgFaction, ImgArrow, lblNumber, lblRange})
        c->Show();
    SetCaption(Format("%s %s (%s)", shown->GetFieldText(6).c_str(), shown->GetFieldText(4).c_str(),
                      shown->GetFieldText(3).c_str()));
    ShowFigurePicture(*ImgFigure, figure);
    PlaceFacingButtons();
    ShowBitmapResource(*ImgFaction, CleanPictureName(shown->GetFieldText(7)) + "_bmp");
    const uint8_t release = shown->GetRelease();
    ShowBitmapResource(*ImgExpansion, Game->GetReleaseBannerName(release, false));
    ImgExpansion->SetHint("_Exp^" + std::to_string(release));
    ImgExpansion->SetShowHint(true);

    const std::string asked = figure->GetNumber();
    lblNumber->SetCaption(asked.size() > 1 ? asked.substr(1, 3) : std::string());
    const std::string points = shown->GetFieldText(11);
    lblPoints->SetCaption(points.empty() ? points : points + " Pts");
    ShowBitmapResource(*ImgStars, RankBadgeName(shown->GetRank()));

    const std::string ranges = shown->GetFieldText(21) + "/" + shown->GetFieldText(22) + InchMark;
    lblRange->SetCaption(ranges);
    ShowExtraValue(shown, ranges);
    lblRange->SetAlignment(taRightJustify);
    lblRange->SetAutoSize(true);
    lblRange->AdjustBounds();
    lblRange->SetLeft(316 - lblRange->Width());

    const int dialBottom = m_drawManager->DrawDial(true, shown);
    const std::string arc = shown->GetFieldText(34);
    if (!arc.empty())
        ShowBitmapResource(*ArcImage, arc + "base_bmp");
    else
        ArcImage->Hide();
    ClearHeaderOverlaps();

    if (figure->GetMount() != MountMech)
        filled = FillAbilitySlots(shown);
    for (size_t i = filled; i < m_slots.size(); ++i) {
        m_slots[i].Icon->Hide();
        m_slots[i].Caption->Hide();
    }
    PlaceText(figure, dialBottom);

    std::string tipHint = shown->GetTip().empty() ? std::string() : "Play Tip: " + shown->GetTip();
    if (!shown->GetTip2().empty())
        tipHint = Trim(tipHint) + CRLF + shown->GetTip2();
    lblPlayTips->SetHint(tipHint);
    lblInTheWorld->SetHint(Trim(shown->GetFlavorText()));
    ShowTextLabels();
    FitText();
}

void TformFigureStats::ShowExtraValue(const RefPtr<IFigure>& shown, const std::string& ranges) {
    auto show = [this](const std::string& value, const char* icon, const std::string& hint) {
        MiscInfoLabel->SetCaption(value);
        ShowBitmapResource(*MiscInfoImage, icon);
        MiscInfoImage->SetHint(hint);
        MiscInfoLabel->SetHint(hint);
        MiscInfoImage->Show();
        MiscInfoLabel->Show();
    };
    if (shown->GetMount() == MountMech) {
        lblRange->SetCaption("Primary " + ranges + CRLF + "Secondary " + shown->GetFieldText(24) +
                             "/" + shown->GetFieldText(25) + InchMark);
        const std::string vents = shown->GetFieldText(26);
        show(vents, "ventrating", "Vent Rating: " + vents);
    } else if (const std::string range = shown->GetFieldText(35); !range.empty()) {
        show(range, "artillery", "Artillery Range: " + range);
    } else if (const std::string capacity = shown->GetFieldText(44); !capacity.empty()) {
        show(capacity, "APC_capacity", "Transport Capacity: " + capacity);
    } else {
        MiscInfoImage->Hide();
        MiscInfoLabel->Hide();
    }
}

void TformFigureStats::PlaceFacingButtons() {
    // The design puts the buttons on the picture's edges, over the picture;
    // they stand in a row under it instead, in the order of their tags.
    int left = ImgFigure->Left();
    for (TSpeedButton* b : {sbfront, sbLeft, sbRight, sbBack}) {
        if (b->Left() != left || b->Top() != ImgFigure->Bottom() + 2)
            b->SetBounds(left, ImgFigure->Bottom() + 2, b->Width(), b->Height());
        left += b->Width() + 4;
    }
}

void TformFigureStats::ClearHeaderOverlaps() {
    auto meets = [](const TControl* a, const TControl* b) {
        return a->Visible() && b->Visible() && a->Left() < b->Right() && b->Left() < a->Right() &&
               a->Top() < b->Bottom() && b->Top() < a->Bottom();
    };
    if (!m_wide) {
        // A mech's two range lines reach left under the arc badge: they
        // move right until they clear it.
        if (meets(lblRange, ArcImage))
            lblRange->SetLeft(ArcImage->Right());
        return;
    }
    // The wide arrangement's range lines clear the extra value by moving
    // down; the arc badge clears the number by moving right.
    for (const TControl* extra :
         {static_cast<TControl*>(MiscInfoImage), static_cast<TControl*>(MiscInfoLabel)})
        if (meets(lblRange, extra))
            lblRange->SetTop(extra->Bottom());
    ArcImage->SetLeft(std::max(WideArcLeft, lblNumber->Right()));
}

bool TformFigureStats::OnDial(int left, int top, int width, int height) const {
    const auto& manager = dynamic_cast<const TFigureDrawManager&>(*m_drawManager);
    auto meets = [&](const TControl& c) {
        return c.Visible() && c.Left() < left + width && left < c.Right() &&
               c.Top() < top + height && top < c.Bottom();
    };
    for (int r = TFigureDrawManager::FirstRow; r <= TFigureDrawManager::LastRow; ++r) {
        const TStatsInfoArray& row = manager.Row(r);
        if (!row.ClickLabel().Visible())
            continue;
        if (meets(row.ClickLabel()))
            return true;
        for (int j = 0; j < StatCount; ++j)
            if (meets(row.Cell(j).Box()))
                return true;
    }
    return false;
}

size_t TformFigureStats::FillAbilitySlots(const RefPtr<IFigure>& shown) {
    const TSimpleStatAbilitiesSet abilities = shown->GetAllAbilities();
    size_t slot = 0;
    // A long dial reaches down beside the slots: a place where a slot would
    // lie on it is passed over, and the slots go on at the next free place.
    int place = 0;
    for (int a = 0; a < StatAbilitiesSimpleCount && slot < m_slots.size(); ++a) {
        if (!abilities.ContainsOrdinal(a))
            continue;
        int left = 0, top = 0;
        for (;; ++place) {
            left = AbilitySlotLeft(place % 2);
            top = AbilitySlotTop(place / 2);
            if (!OnDial(left, top, AbilityCaptionOffset + AbilityCaptionWidth,
                        AbilityCaptionHeight))
                break;
        }
        ++place;
        TAbilitySlot& s = m_slots[slot++];
        if (s.Icon->Left() != left || s.Icon->Top() != top) {
            s.Icon->SetBounds(left, top, s.Icon->Width(), s.Icon->Height());
            s.Caption->SetBounds(left + AbilityCaptionOffset, top, AbilityCaptionWidth,
                                 AbilityCaptionHeight);
        }
        ShowBitmapResource(*s.Icon, Game->GetAbilityBitmapName(static_cast<uint8_t>(a)));
        s.Icon->SetTag(a + 1);
        s.Caption->SetCaption(std::string(StatAbilitiesSimpleDetails[a].Caption));
        s.Caption->Show();
        s.Caption->SetTag(a + 1);
    }
    return slot;
}

void TformFigureStats::PlaceText(const RefPtr<IFigure>& figure, int dialBottom) {
    int top = ImgFigure->Top() + ImgFigure->Height() + 20;
    for (const auto& slot : m_slots)
        if (slot.Icon->Visible() && slot.Icon->Tag() != 0)
            top = std::max(top, slot.Icon->Bottom());
    top = std::max(top, dialBottom);
    if (figure->GetMount() == MountMech)
        top = std::max(top, 444);
    // The overheat block lies outside the dial bottom; the text goes below it.
    top = LowestBottom(*this, top);
    top += 20;
    lblPlaytip->SetTop(top);
    // The outer height the text's place gives; FitText sets it together
    // with what the text needs, so that the window changes its size at most
    // once a page (each change paints the whole card again).
    m_placedHeight = top + 20;
    lblPlaytip->SetCaption("");
    m_drawManager->FillTexts(m_current, m_shown);
}

void TformFigureStats::FitText() {
    if (m_wide) {
        // The wide dial runs to the right; the card widens to hold it, and
        // narrows again for a shorter dial.
        int right = 508;
        for (int i = 0; i < ControlCount(); ++i)
            if (Controls(i)->Visible() && Controls(i) != imgBackground)
                right = std::max(right, Controls(i)->Right() + 8);
        if (right != Width())
            SetWidth(right);
    } else if (Width() != 508) {
        SetWidth(508);
    }
    // The whole text shows: the client area reaches 20 pixels below it. A
    // card whose width changed since the text was laid out (its frame came
    // or went) has it laid out again for the final client width.
    int height = m_placedHeight;
    if (lblPlaytip->Visible() && !lblPlaytip->Caption().empty()) {
        if (lblPlaytip->Width() != ClientWidth() - 26)
            m_drawManager->FillTexts(m_current, m_shown);
        const int frame = Height() - ClientHeight();
        height = std::max(height, lblPlaytip->Bottom() + 20 + frame);
    }
    if (height != Height())
        SetHeight(height);
    FitBackground();
}

void TformFigureStats::FitBackground() {
    // The background covers the client area exactly: past its edge it
    // would only bring a scroll bar. Its old size may have held a scroll bar
    // that goes with the new one, so it is fitted again to the final area.
    for (int pass = 0; pass < 2; ++pass)
        imgBackground->SetBounds(0, 0, ClientWidth(), ClientHeight());
    ExtendBackground(ClientWidth(), ClientHeight());
}

void TformFigureStats::ExtendBackground(int width, int height) {
    // The picture is drawn for the designed size; a card wider or taller has
    // its last column and row carried on to the edges, which the picture
    // keeps plain for it, so nothing shows where the picture ends. It is
    // made for the widest and tallest card so far and shown from its top
    // left (an image clips what lies beyond it): cards of other heights
    // need no new one.
    if (m_background.isNull() ||
        (width <= m_extendedSize.width() && height <= m_extendedSize.height()))
        return;
    const QSize source = m_background.deviceIndependentSize().toSize();
    const QSize size(std::max({width, m_extendedSize.width(), source.width()}),
                     std::max({height, m_extendedSize.height(), source.height()}));
    const qreal ratio = m_background.devicePixelRatio();
    QImage extended(size * ratio, QImage::Format_RGB32);
    extended.setDevicePixelRatio(ratio);
    {
        QPainter p(&extended);
        const int pixelsW = m_background.width(), pixelsH = m_background.height();
        p.drawImage(QPoint(0, 0), m_background);
        p.drawImage(QRectF(source.width(), 0, size.width() - source.width(), source.height()),
                    m_background, QRectF(pixelsW - 1, 0, 1, pixelsH));
        // The last row, with its carried-on part, down to the bottom.
        const QImage lastRow = extended.copy(0, pixelsH - 1, extended.width(), 1);
        p.drawImage(QRectF(0, source.height(), size.width(), size.height() - source.height()),
                    lastRow, QRectF(0, 0, lastRow.width(), 1));
    }
    m_extendedSize = size;
    imgBackground->Picture().Assign(extended);
}

void TformFigureStats::ShowTextLabels() {
    lblPlayTips->Hide();
    lblInTheWorld->Hide();
    lblHover->Hide();
    if (m_wide && m_showPlayTip) {
        lblPlayTips->SetVisible(!lblPlayTips->Hint().empty());
        lblInTheWorld->SetVisible(!lblInTheWorld->Hint().empty());
        lblHover->SetVisible(lblPlayTips->Visible() || lblInTheWorld->Visible());
    } else if (m_showPlayTip) {
        lblPlaytip->SetVisible(!lblPlaytip->Caption().empty());
    } else {
        lblPlaytip->Hide();
        lblPlaytip->SetCaption("");
    }
}

void TformFigureStats::SetWideLayout(bool wide) {
    if (m_busy)
        return;
    m_busy = true;
    if (wide == m_wide) {
        m_busy = false;
        return;
    }
    m_wide = wide;
    if (wide) {
        ImgFigure->SetBounds(8, 8, ImgFigure->Width(), ImgFigure->Height());
        if (m_showPlayTip) {
            lblPlayTips->SetVisible(!lblPlayTips->Hint().empty());
            lblInTheWorld->SetVisible(!lblInTheWorld->Hint().empty());
            lblHover->SetVisible(lblPlayTips->Visible() || lblInTheWorld->Visible());
        }
        lblPlaytip->Hide();
        auto at = [](TControl* c, int left, int top) {
            c->SetBounds(left, top, c->Width(), c->Height());
        };
        // As the card arrangement's, the badges and the number move off
        // the expansion badge: the faction badge 1 left, the rank badge 2
        // down, the number 3 right.
        at(ImgFaction, 164, 8);
        at(ImgExpansion, 229, 7);
        at(ImgArrow, 229, 88);
        at(lblRange, 251, 107);
        at(ImgStars, 229, 32);
        at(lblNumber, 254, 11);
        at(lblPoints, 237, 87);
        at(ArcImage, WideArcLeft, 10);
        at(MiscInfoImage, 173, 90);
        at(MiscInfoLabel, 198, 91);
        for (auto& slot : m_slots) {
            slot.Icon->Hide();
            slot.Caption->Hide();
        }
        m_drawManager->ArrangeDial(true);
    } else {
        lblPlayTips->Hide();
        lblInTheWorld->Hide();
        lblHover->Hide();
        lblPlaytip->SetVisible(m_showPlayTip);
        auto at = [](TControl* c, int left, int top) {
            c->SetBounds(left, top, c->Width(), c->Height());
        };
        at(ImgFigure, 24, 72);
        at(ImgFaction, 7, 7);
        at(ImgExpansion, 72, 7);
        at(ImgArrow, 152, 7);
        at(lblRange, 174, 11);
        at(ImgStars, 72, 32);
        at(lblNumber, 97, 11);
        at(lblPoints, 80, 51);
        at(ArcImage, 152, 7);
        at(MiscInfoImage, 8, 278);
        at(MiscInfoLabel, 33, 279);
        for (auto& slot : m_slots) {
            slot.Icon->Show();
            slot.Caption->Show();
        }
        m_drawManager->ArrangeDial(false);
    }
    m_busy = false;
    RefreshTexts();
    m_pendingForce = true;
    RequestShow(m_shown);
}

void TformFigureStats::aeMainIdle(bool& done) {
    const uint64_t now = GetTickCount64();
    const uint64_t since = now > m_pendingTime ? now - m_pendingTime : m_pendingTime - now;
    if (since < static_cast<uint64_t>(DeferredShowDelay)) {
        done = false;
        return;
    }
    FlushPendingShow();
}

void TformFigureStats::FlushPendingShow() {
    const bool pendingNil = !m_pendingFigure;
    const bool askedNil = !m_lastAsked;
    if (pendingNil != askedNil)
        ShowFigure(m_pendingFigure, m_pendingForce);
    else if (!pendingNil && m_pendingFigure->GetNumber() != m_lastAsked->GetNumber())
        ShowFigure(m_pendingFigure, m_pendingForce);
    else if (m_pendingForce)
        ShowFigure(m_pendingFigure, m_pendingForce);
}

void TformFigureStats::sbfrontClick(TComponent& sender) {
    if (m_facingBusy)
        return;
    m_facingBusy = true;
    m_facing = sender.Tag();
    RequestShow(m_frontFigure);
    m_pendingForce = true;
    m_facingBusy = false;
}

void TformFigureStats::FigureMouseMove(TControl& sender, unsigned, int, int) {
    if (!sender.Visible())
        return;
    const int32_t tag = sender.Tag();
    if (tag == StatEndOfDial) {
        DeathHint();
    } else if (tag >= 1 && tag <= StatAbilitiesSimpleCount) {
        m_lastAbility = tag - 1;
        AbilityHint(tag - 1);
    } else {
        // 0, StatNoValue, StatEmptyCell and anything unknown.
        ClearRichHint();
    }
}

void TformFigureStats::HintWithBitmap(const std::string& bitmap, const std::string& title,
                                      const std::string& text, TColor accent, TColor background) {
    TImage* picture = TComponent::Create<TImage>(this);
    ScopeExit freePicture([picture] { picture->Free(); });
    ShowBitmapResource(*picture, bitmap);
    SetRichHint(title, text, picture, accent, background);
}

void TformFigureStats::DeathHint() {
    const TQuote& q = DeathQuote(CardRandom(DeathQuoteCount));
    const std::string text = std::string("\"") + q.Quotation + "\"\r\r     -" + q.Speaker;
    HintWithBitmap("skull_bmp", "Death", text, 0, clWhite);
}

void TformFigureStats::AbilityHint(int ability) {
    const auto a = static_cast<uint8_t>(ability);
    const TColor accent = Game->GetAbilityBackColour(a).Value;
    HintWithBitmap(Game->GetAbilityBitmapName(a),
                   "  " + std::string(StatAbilitiesSimpleDetails[ability].Caption),
                   Game->GetAbilityRuleText(a), accent, AbilityHintBackground(accent));
}

void TformFigureStats::ImgFactionMouseMove() {
    if (!m_lastAsked)
        return;
    const uint8_t factions = m_lastAsked->GetFactions();
    for (int i = 0; i < FactionCount; ++i) {
        if (!(factions & (1u << i)))
            continue;
        std::string text(FactionTexts[i]);
        if (text.empty())
            text = "*";
        HintWithBitmap(CleanPictureName(std::string(FactionNames[i])) + "_bmp",
                       "  " + FactionsToText(static_cast<TFactionSet>(1u << i)), text, 0, clWhite);
        return;
    }
}

void TformFigureStats::ImgFigureMouseMove() {
    if (!m_lastAsked || !m_shown)
        return;
    static constexpr int skipped[] = {0, 3, 4, 6, 7, 8, 11, 13, 14, 15, 16, 31, 32, 34};
    const std::string title = m_shown->GetName();
    const std::string sculpt = m_shown->GetSculpt();
    std::string text = sculpt.empty() ? std::string() : "(" + sculpt + ")";
    for (int field = 0; field < FigureFieldCount; ++field) {
        if (std::find(std::begin(skipped), std::end(skipped), field) != std::end(skipped))
            continue;
        const std::string value = m_shown->GetFieldText(static_cast<uint8_t>(field));
        if (!value.empty())
            text += "\r" + std::string(FigureFieldCaptions[field]) + ": " + value;
    }
    ImgFigure->SetHint("_fig^");
    SetRichHint(title, text, ImgFigure, 0, clWhite);
}

} // namespace diradev
