// The game's own draw manager: the general one with Brontar's arrangements of
// the dial grid. In the card arrangement the three overheat columns form a
// block of their own lower left; in the wide one clicks run across and the
// overheat lines lie below the main block, under the hover labels.
#pragma once

#include "card/DrawManagerDef.h"

namespace diradev {

class TFigureDrawManager_BR final : public TFigureDrawManager {
  public:
    TFigureDrawManager_BR(TForm* owner, TFigureMouseMoveHandler handler, int gap, int cellSize,
                          int left);

  protected:
    ~TFigureDrawManager_BR() override = default;
    void PlaceDial(bool wide) override;

  public:
    // Fills the grid, then moves the click numbers of the card arrangement
    // left of the repair column when the figure uses it.
    int32_t DrawDial(bool show, const RefPtr<IFigure>& figure) override;

  private:
    // The click numbers, and with them the overheat block, left of the
    // repair column or where the design has them.
    void PlaceBesideRepair(bool clearOfRepair);
};

// Lets the game singleton's CreateFigureDrawManager make TFigureDrawManager_BR
// (game/DrawManagerFactory.h). The stat card calls it before it asks; calling
// it again does nothing.
void InstallFigureDrawManager_BR();

} // namespace diradev
