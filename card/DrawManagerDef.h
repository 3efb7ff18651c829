// The draw manager of a stat card: it owns the combat-dial grid (32 stat rows
// on the card form), places it in the card or the wide arrangement, fills it
// from a figure's dial and writes the card's long text.
#pragma once

#include "card/Forward.h"
#include "card/StatsInfo.h"
#include "game/GlobalSingletons.h"
#include "platform/gui/Forward.h"

#include <memory>
#include <vector>

namespace diradev {

// What every draw manager keeps: the handler the grid reports mouse movement
// to, and the form it lives on.
class TDrawManager : public TInterfacedObject<IFigureDrawManager> {
  public:
    const TFigureMouseMoveHandler& MouseMoveHandler() const { return m_handler; }
    TForm* Owner() const { return m_owner; }

  protected:
    TDrawManager(TForm* owner, TFigureMouseMoveHandler handler);
    ~TDrawManager() override = default;

  private:
    TFigureMouseMoveHandler m_handler;
    TForm* m_owner;
};

class TFigureDrawManager : public TDrawManager {
  public:
    // Row -1 is the header row; rows 0..30 are the clicks.
    static constexpr int FirstRow = -1;
    static constexpr int LastRow = 30;
    static constexpr int RowCount = LastRow - FirstRow + 1;

    // `owner` must be a stat card; anything else raises an error.
    TFigureDrawManager(TForm* owner, TFigureMouseMoveHandler handler, int gap, int cellSize,
                       int left);

    int32_t DrawDial(bool show, const RefPtr<IFigure>& figure) override;
    void FillTexts(const RefPtr<IFigure>& figure, const RefPtr<IFigure>& shownFigure) override;
    // Nothing happens when `wide` is the arrangement in force.
    void ArrangeDial(bool wide) override;

    bool Wide() const { return m_wide; }
    // Row -1..30; raises ERangeError outside.
    TStatsInfoArray& Row(int row) const;
    TformFigureStats& Card() const { return *m_card; }

  protected:
    ~TFigureDrawManager() override;
    // Runs the construction's first arrangement; derived classes call it
    // once they are complete, because ArrangeDial is virtual.
    void ArrangeInitially();
    // Places the grid; `wide` is already stored.
    virtual void PlaceDial(bool wide);

  private:
    std::vector<std::unique_ptr<TStatsInfoArray>> m_rows;
    TformFigureStats* m_card;
    bool m_wide = true;
};

} // namespace diradev
