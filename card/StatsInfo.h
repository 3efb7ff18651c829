// One row of the combat dial on the stat card: a click-number label, nine
// 28 x 28 cells (one per dial stat) and a note label. A cell is a paint box
// showing a background bitmap with the value's glyphs laid over it;
// its tag and hint tell the card's mouse handler what it stands for.
#pragma once

#include "game/FigureDef.h"
#include "game/GlobalSingletons.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Forward.h"

#include <array>
#include <memory>
#include <string>

namespace diradev {

inline constexpr int StatCellBox = 28;
inline constexpr const char* StatHintPrefix = "_sat^";

class TStatsInfo {
  public:
    // A hidden, empty cell on `form`, for a grid cell of `size` at left,top.
    TStatsInfo(TForm& form, const TFigureMouseMoveHandler& handler, int top, int size, int left);
    ~TStatsInfo();
    TStatsInfo(const TStatsInfo&) = delete;
    TStatsInfo& operator=(const TStatsInfo&) = delete;

    void ClearCell();
    // An empty bitmap name empties the cell; otherwise the cell shows a copy
    // of the bitmap with `text` centred on it in `fontColour`.
    void SetCell(const std::string& bitmap, const std::string& hint, TColor fontColour, int32_t tag,
                 const std::string& text);
    void SetCell(const TDialCell& cell);
    void ShowCell();

    TPaintBox& Box() const { return *m_box; }
    // What the cell shows: its bitmap with its value on it.
    TBitmap Picture() const;

  private:
    // What the picture was last drawn from.
    struct TDrawn {
        bool Valid = false;
        qint64 Background = 0;
        TColor Colour = 0;
        std::string Text;
    };

    QImage m_background; // the bitmap, shared with the picture cache
    QImage m_value;      // the value's glyphs, laid over it (ValueStamp)
    TDrawn m_drawn;
    TPaintBox* m_box;
    std::weak_ptr<void> m_boxAlive;
};

class TStatsInfoArray {
  public:
    // Row -1 is the header row (the stat icons).
    TStatsInfoArray(TForm& form, const TFigureMouseMoveHandler& handler, int row, int gap, int size,
                    int top, int left);
    ~TStatsInfoArray();
    TStatsInfoArray(const TStatsInfoArray&) = delete;
    TStatsInfoArray& operator=(const TStatsInfoArray&) = delete;

    void ClearRow();
    // Shows the click label and all nine cells, unless the label shows already.
    void ShowRow();

    TLabel& ClickLabel() const { return *m_clickLabel; }
    TLabel& NoteLabel() const { return *m_noteLabel; }
    TStatsInfo& Cell(int stat) const;

  private:
    TLabel* m_clickLabel;
    std::array<std::unique_ptr<TStatsInfo>, StatCount> m_cells;
    TLabel* m_noteLabel;
};

} // namespace diradev
