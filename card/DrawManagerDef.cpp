#include "card/DrawManagerDef.h"

#include "card/formFigureStatsDef.h"
#include "core/Checked.h"
#include "core/Exception.h"
#include "game/FigureDef.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"

#include <utility>

namespace diradev {

TDrawManager::TDrawManager(TForm* owner, TFigureMouseMoveHandler handler)
    : m_handler(std::move(handler)), m_owner(owner) {}

TFigureDrawManager::TFigureDrawManager(TForm* owner, TFigureMouseMoveHandler handler, int gap,
                                       int cellSize, int left)
    : TDrawManager(owner, std::move(handler)), m_card(dynamic_cast<TformFigureStats*>(owner)) {
    if (!m_card)
        throw Exception("A figure draw manager needs a stat card as its owner");
    m_rows.reserve(RowCount);
    for (int r = FirstRow; r <= LastRow; ++r)
        m_rows.push_back(std::make_unique<TStatsInfoArray>(*m_card, MouseMoveHandler(), r, gap,
                                                           cellSize, r * 32 + 44, left));
    ArrangeInitially();
}

TFigureDrawManager::~TFigureDrawManager() = default;

void TFigureDrawManager::ArrangeInitially() {
    m_wide = true;
    ArrangeDial(false);
}

TStatsInfoArray& TFigureDrawManager::Row(int row) const {
    return *m_rows[CheckedIndex(row - FirstRow, m_rows.size())];
}

void TFigureDrawManager::ArrangeDial(bool wide) {
    if (wide == m_wide)
        return;
    m_wide = wide;
    PlaceDial(wide);
}

void TFigureDrawManager::PlaceDial(bool wide) {
    for (int r = FirstRow; r <= LastRow; ++r) {
        TStatsInfoArray& row = Row(r);
        TLabel& click = row.ClickLabel();
        if (wide) {
            click.SetLeft(330 + 29 * r);
            click.SetTop(6);
            click.SetAlignment(taCenter);
            row.NoteLabel().Hide();
        } else {
            click.SetLeft(209);
            click.SetTop(42 + 29 * r);
            click.SetAlignment(taRightJustify);
        }
        for (int j = 0; j < StatCount; ++j) {
            TPaintBox& box = row.Cell(j).Box();
            if (wide)
                box.SetBounds(330 + 29 * r, 29 + 29 * j, box.Width(), box.Height());
            else
                box.SetBounds(240 + 29 * j, 38 + 29 * r, box.Width(), box.Height());
        }
    }
}

int32_t TFigureDrawManager::DrawDial(bool show, const RefPtr<IFigure>& figure) {
    if (!show) {
        for (auto& row : m_rows)
            row->ClearRow();
        return 0;
    }
    int32_t n = figure->GetClickCount();
    for (int r = FirstRow; r <= LastRow; ++r) {
        TStatsInfoArray& row = Row(r);
        if (r > n) {
            row.ClearRow();
            continue;
        }
        // Every cell is shown or emptied by its SetCell below, so showing the
        // row comes down to its click label; cells are not shown to be
        // hidden again at once.
        row.ClickLabel().Show();
        for (int j = 0; j < StatCount; ++j) {
            row.Cell(j).SetCell(figure->GetDialCell(static_cast<uint8_t>(j), r));
            row.NoteLabel().SetShowHint(true);
            row.Cell(j).Box().SetShowHint(true);
        }
    }
    // A dial longer than the grid has its bottom taken from the last row.
    TPaintBox& attack = Row(n < LastRow ? n : LastRow).Cell(2).Box();
    return attack.Top() + attack.Height();
}

void TFigureDrawManager::FillTexts(const RefPtr<IFigure>& figure,
                                   const RefPtr<IFigure>& shownFigure) {
    static const std::string crlf = "\r\n";
    // The parts of the text (tips, flavour, each faction's text) stand one
    // blank line apart. Joined as the design joins them, a figure without
    // flavour text would show three blank lines between its tips and its
    // faction text, and a figure without tips would start with blank lines.
    std::string joined;
    auto add = [&](const std::string& part) {
        if (part.empty())
            return;
        if (!joined.empty())
            joined += crlf + crlf;
        joined += part;
    };
    if (figure && !figure->GetTip().empty()) {
        std::string tips = "Play Tips:" + crlf + figure->GetTip();
        if (!figure->GetTip2().empty())
            tips += crlf + crlf + figure->GetTip2();
        add(tips);
    }
    if (figure && !figure->GetFlavorText().empty())
        add(figure->GetFieldText(4) + ":" + crlf + figure->GetFlavorText());
    if (figure) {
        uint8_t factions = figure->GetFactions();
        for (int i = 0; i < FactionCount; ++i)
            if (factions & (1u << i))
                add(std::string(FactionTexts[i]));
    }
    TLabel& text = m_card->PlaytipLabel();
    text.SetWidth(m_card->ClientWidth() - 26);
    text.SetCaption(joined);
    text.AdjustBounds();
    if (figure && shownFigure && m_wide) {
        int32_t clicks = shownFigure->GetClickCount();
        for (int r = 0; r < clicks && r <= LastRow; ++r)
            Row(r).NoteLabel().Hide();
    }
}

} // namespace diradev
