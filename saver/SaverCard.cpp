#include "saver/SaverCard.h"

#include "card/formFigureStatsDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"

namespace diradev {

TformFigureStats* NewStatCard() {
    // The master list is read before the card is built: the reading's
    // temporary memory is then reused by the card instead of lying on top of
    // it, which keeps the start-up peak lower.
    if (Game)
        ReadMasterList();
    return TComponent::Create<TformFigureStats>(nullptr);
}

} // namespace diradev
