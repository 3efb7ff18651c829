#include "saver/SaverCard.h"

#include "card/formFigureStatsDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"

namespace diradev {

TForm* NewStatCard() {
    // The master list is read before the card is built: the reading's
    // temporary memory is then reused by the card instead of lying on top of
    // it, which keeps the start-up peak lower.
    if (Game)
        ReadMasterList();
    return TComponent::Create<TformFigureStats>(nullptr);
}

void StatCardSetWideLayout(TForm* card, bool wide) {
    static_cast<TformFigureStats*>(card)->SetWideLayout(wide);
}

void StatCardShowFigure(TForm* card, const RefPtr<IInterface>& figure, bool force) {
    static_cast<TformFigureStats*>(card)->ShowFigure(figure.Query<IFigure>(), force);
}

} // namespace diradev
