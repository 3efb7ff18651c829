#include "saver/SaverGame.h"

#include "core/Exception.h"
#include "game/FigureDef.h"
#include "game/GlobalSingletons.h"

namespace diradev {

RefPtr<IFigure> PickSaverFigure(const TRandomBetween& rr) {
    RefPtr<IFigList> list = Game->GetMasterList();
    std::int32_t count = list->Count();
    // The built-in data always holds such a figure; other data may not, and
    // drawing for ever would hang the saver.
    bool any = false;
    for (std::int32_t i = 0; i < count && !any; ++i) {
        RefPtr<IFigure> f = list->FigureAt(i);
        any = f->GetClickCount() > 0 && !f->IsDerived();
    }
    if (!any)
        throw Exception("The figure list holds no figure to show");
    for (;;) {
        RefPtr<IFigure> figure = list->FigureAt(rr(0, count));
        if (figure->GetClickCount() > 0 && !figure->IsDerived())
            return figure;
    }
}

} // namespace diradev
