#include "card/DrawManagerDef_BR.h"

#include "game/DrawManagerFactory.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"

#include <utility>

namespace diradev {

TFigureDrawManager_BR::TFigureDrawManager_BR(TForm* owner, TFigureMouseMoveHandler handler, int gap,
                                             int cellSize, int left)
    : TFigureDrawManager(owner, std::move(handler), gap, cellSize, left) {
    // The base's first arrangement ran before this class was complete.
    ArrangeInitially();
}

void TFigureDrawManager_BR::PlaceDial(bool wide) {
    for (int r = FirstRow; r <= LastRow; ++r) {
        TStatsInfoArray& row = Row(r);
        TLabel& click = row.ClickLabel();
        row.NoteLabel().Hide();
        if (wide) {
            click.SetLeft(375 + 29 * r);
            click.SetTop(29);
            click.SetAlignment(taCenter);
        } else {
            click.SetLeft(200);
            click.SetTop(79 + 29 * r);
            click.SetAlignment(taRightJustify);
        }
        // The header row's cells sit 2 pixels lower in the wide arrangement.
        const int headerDrop = wide && r == FirstRow ? 2 : 0;
        for (int j = 0; j < StatCount; ++j) {
            int left, top;
            if (wide) {
                switch (j) {
                case 6:
                    left = 288 - 29 * r;
                    top = 141;
                    break;
                case 7:
                    left = 288 - 29 * r;
                    top = 170;
                    break;
                case 8:
                    left = 288 - 29 * r;
                    top = 54;
                    break;
                default:
                    left = 375 + 29 * r;
                    top = 25 + 29 * j;
                    break;
                }
                top += headerDrop;
            } else {
                switch (j) {
                case 6:
                    left = 99;
                    top = 307 + 29 * r;
                    break;
                case 7:
                    left = 128;
                    top = 307 + 29 * r;
                    break;
                case 8:
                    left = 157;
                    top = 307 + 29 * r;
                    break;
                default:
                    left = 200 + 29 * j;
                    top = 75 + 29 * r;
                    break;
                }
            }
            TPaintBox& box = row.Cell(j).Box();
            box.SetBounds(left, top, box.Width(), box.Height());
        }
    }
}

void InstallFigureDrawManager_BR() {
    if (HasFigureDrawManagerMaker())
        return;
    SetFigureDrawManagerMaker([](TForm* owner, int32_t left, TFigureMouseMoveHandler handler,
                                 int32_t gap, int32_t cellSize,
                                 int32_t) -> RefPtr<IFigureDrawManager> {
        return MakeRef<TFigureDrawManager_BR>(owner, std::move(handler), gap, cellSize, left);
    });
}

} // namespace diradev
