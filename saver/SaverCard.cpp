#include "saver/SaverCard.h"

#include "card/formFigureStatsDef.h"

namespace diradev {

TForm* NewStatCard() {
    return TComponent::Create<TformFigureStats>(nullptr);
}

void StatCardSetWideLayout(TForm* card, bool wide) {
    static_cast<TformFigureStats*>(card)->SetWideLayout(wide);
}

void StatCardShowFigure(TForm* card, const RefPtr<IInterface>& figure, bool force) {
    static_cast<TformFigureStats*>(card)->ShowFigure(figure.Query<IFigure>(), force);
}

} // namespace diradev
