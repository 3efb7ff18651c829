// The stat card as the saver window uses it: creation, the card
// arrangement, showing a figure.
#pragma once

#include "core/Interface.h"
#include "platform/gui/Forms.h"

namespace diradev {

// A new stat card form without owner.
TForm* NewStatCard();
void StatCardSetWideLayout(TForm* card, bool wide);
void StatCardShowFigure(TForm* card, const RefPtr<IInterface>& figure, bool force);

} // namespace diradev
