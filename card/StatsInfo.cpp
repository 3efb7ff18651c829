#include "card/StatsInfo.h"

#include "card/PictureCache.h"
#include "core/Checked.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <QPainter>

#include <map>
#include <tuple>
#include <unordered_map>

namespace diradev {

namespace {

void SetCellFont(TBitmap& picture) {
    picture.Canvas().Font.SetSize(12);
    picture.Canvas().Font.Style = fsBold;
    picture.Canvas().Brush.Style = bsClear;
}

// The width of a value in the cells' font. The values are few (the dial's
// numbers), so each is measured once.
int ValueWidth(const TCanvas& canvas, const std::string& text) {
    static std::unordered_map<std::string, int> widths;
    auto it = widths.find(text);
    if (it == widths.end())
        it = widths.emplace(text, canvas.TextWidth(text)).first;
    return it->second;
}

// A value as the cells show it: its glyphs in the cells' font and the
// colour, drawn once onto a transparent picture of the cell bitmap's size,
// which is laid over the bitmap wherever the value is shown. Laid over a
// bitmap it gives the pixels that drawing the value onto it gives (the
// tests hold every value on every mark of the figure data to it). The
// dial's values are few; an empty text has no picture.
const QImage& ValueStamp(QSize size, TColor colour, const std::string& text) {
    static std::map<std::tuple<int, int, TColor, std::string>, QImage> stamps;
    static const QImage none;
    if (text.empty())
        return none;
    const auto key = std::make_tuple(size.width(), size.height(), colour, text);
    auto it = stamps.find(key);
    if (it == stamps.end()) {
        // More would only come from other data than the figures': start over.
        if (stamps.size() >= 256)
            stamps.clear();
        QImage stamp(size, QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        TBitmap picture(stamp);
        SetCellFont(picture);
        TCanvas& canvas = picture.Canvas();
        canvas.Font.Color = colour;
        canvas.TextOut((size.width() - ValueWidth(canvas, text)) / 2, 4, text);
        it = stamps.emplace(key, picture.Image()).first;
    }
    return it->second;
}

// The grid's handler has the controls' own mouse-move signature.
TMouseMoveEvent Forward(const TFigureMouseMoveHandler& handler) {
    return handler;
}

} // namespace

TStatsInfo::TStatsInfo(TForm& form, const TFigureMouseMoveHandler& handler, int top, int size,
                       int left)
    : m_background(LoadBitmapResource("blank_bmp").Image) {
    m_box = TComponent::Create<TPaintBox>(form.Owner());
    m_boxAlive = m_box->Alive();
    m_box->SetParent(&form);
    m_box->SetBounds(left + size / 2 - StatCellBox / 2, top - 4, StatCellBox, StatCellBox);
    m_box->OnMouseMove = Forward(handler);
    m_box->OnPaint = [this](TPaintBox&, QPainter& canvas) {
        canvas.drawImage(0, 0, m_background);
        if (!m_value.isNull())
            canvas.drawImage(0, 0, m_value);
    };
    m_box->SetShowHint(true);
    m_box->SetHint(StatHintPrefix);
    ClearCell();
}

TStatsInfo::~TStatsInfo() {
    // The box stays with the form; it must no longer reach this cell.
    if (!m_boxAlive.expired()) {
        m_box->OnPaint = nullptr;
        m_box->OnMouseMove = nullptr;
    }
}

void TStatsInfo::ClearCell() {
    m_box->Hide();
    m_box->SetHint("");
    m_box->SetTag(StatEmptyCell);
}

void TStatsInfo::SetCell(const std::string& bitmap, const std::string& hint, TColor fontColour,
                         int32_t tag, const std::string& text) {
    if (bitmap.empty()) {
        ClearCell();
        return;
    }
    const QImage background = LoadBitmapResource(bitmap).Image;
    // The same value on the same background is not painted again.
    if (!m_drawn.Valid || m_drawn.Background != background.cacheKey() ||
        m_drawn.Colour != fontColour || m_drawn.Text != text) {
        m_drawn = {};
        m_value = ValueStamp(background.size(), fontColour, text);
        m_background = background;
        m_drawn = {true, background.cacheKey(), fontColour, text};
        m_box->Invalidate();
    }
    m_box->SetHint(StatHintPrefix + hint);
    m_box->SetTag(tag);
    ShowCell();
}

TBitmap TStatsInfo::Picture() const {
    QImage picture = m_background.copy();
    if (!m_value.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, m_value);
    }
    return TBitmap(picture);
}

void TStatsInfo::SetCell(const TDialCell& cell) {
    SetCell(cell.Bitmap, cell.AbilityName, cell.FontColour.Value, cell.Ability, cell.ValueText);
}

void TStatsInfo::ShowCell() {
    if (!m_box->Visible())
        m_box->Show();
}

TStatsInfoArray::TStatsInfoArray(TForm& form, const TFigureMouseMoveHandler& handler, int row,
                                 int gap, int size, int top, int left) {
    // Named for the layout dump: "lblClick[r]", "Cell[r][j]", "lblNote[r]".
    const std::string index = "[" + std::to_string(row) + "]";
    m_clickLabel = TComponent::Create<TLabel>(form.Owner());
    m_clickLabel->SetName("lblClick" + index);
    m_clickLabel->SetParent(&form);
    m_clickLabel->SetAutoSize(false);
    // One change: the label resolves only the font it ends with.
    TFont font(m_clickLabel->Font());
    font.SetSize(12);
    font.SetStyle(fsBold);
    font.SetColor(clBlack);
    m_clickLabel->Font().Assign(font);
    m_clickLabel->SetAlignment(taRightJustify);
    m_clickLabel->SetTransparent(true);
    m_clickLabel->SetBounds(left - 30, top, 25, 20);
    m_clickLabel->SetCaption(row < 0 ? std::string(" ") : std::to_string(row));
    m_clickLabel->OnMouseMove = Forward(handler);

    const int pitch = CheckedAdd(size, gap);
    for (int j = 0; j < StatCount; ++j) {
        m_cells[j] = std::make_unique<TStatsInfo>(form, handler, top, size,
                                                  CheckedAdd(left, CheckedMul(j, pitch)));
        m_cells[j]->Box().SetName("Cell" + index + "[" + std::to_string(j) + "]");
    }

    m_noteLabel = TComponent::Create<TLabel>(form.Owner());
    m_noteLabel->SetName("lblNote" + index);
    m_noteLabel->SetParent(&form);
    m_noteLabel->Font().SetSize(8);
    m_noteLabel->SetWordWrap(true);
    m_noteLabel->SetCaption("");
    m_noteLabel->SetLeft(CheckedAdd(left, CheckedMul(4, pitch)));
    m_noteLabel->SetTop(top - 2);
    m_noteLabel->OnMouseMove = Forward(handler);
    ClearRow();
}

TStatsInfoArray::~TStatsInfoArray() = default;

TStatsInfo& TStatsInfoArray::Cell(int stat) const {
    return *m_cells[CheckedIndex(stat, m_cells.size())];
}

void TStatsInfoArray::ClearRow() {
    m_clickLabel->Hide();
    for (auto& cell : m_cells)
        cell->ClearCell();
    m_noteLabel->SetCaption("");
    m_noteLabel->SetTag(StatEmptyCell);
}

void TStatsInfoArray::ShowRow() {
    if (m_clickLabel->Visible())
        return;
    m_clickLabel->Show();
    for (auto& cell : m_cells)
        cell->ShowCell();
}

} // namespace diradev
