/*
 * Keeps one maker function for the whole program and forwards each request for a draw manager to
 * it, with an error when none is installed.
 */
#include "game/DrawManagerFactory.h"

#include "core/Exception.h"

#include <utility>

namespace diradev {

namespace {
TFigureDrawManagerMaker& Maker() {
    // Built on first use, so another static initialiser may install a maker before main starts.
    static TFigureDrawManagerMaker maker;
    return maker;
}
} // namespace

void SetFigureDrawManagerMaker(TFigureDrawManagerMaker maker) {
    Maker() = std::move(maker);
}

bool HasFigureDrawManagerMaker() {
    return static_cast<bool>(Maker());
}

RefPtr<IFigureDrawManager> MakeFigureDrawManager(TForm* owner, int32_t left,
                                                 TFigureMouseMoveHandler handler, int32_t gap,
                                                 int32_t cellSize, int32_t extra) {
    if (!Maker())
        throw Exception("No draw manager for a stat card: the card module is not installed");
    return Maker()(owner, left, std::move(handler), gap, cellSize, extra);
}

} // namespace diradev
