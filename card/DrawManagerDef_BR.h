// The game's own draw manager: the general one with Brontar's arrangements of
// the dial grid. In the card arrangement the three overheat columns form a
// block of their own lower left; in the wide one clicks run across.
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
};

// Lets the game singleton's CreateFigureDrawManager make TFigureDrawManager_BR
// (game/DrawManagerFactory.h). The stat card calls it before it asks; calling
// it again does nothing.
void InstallFigureDrawManager_BR();

} // namespace diradev
