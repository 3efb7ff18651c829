#include "card/DrawManagerDef_BR.h"

#include "game/DrawManagerFactory.h"
#include "game/FigureDef.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"

#include <utility>

namespace diradev {

namespace {

// The card arrangement's click numbers stand in a 25 pixel column right of
// the picture, on the repair column. When the repair column is used they
// move left of it, narrowed to the 23 pixels between the picture and it.
constexpr int ClickLeft = 200, ClickWidth = 25;
constexpr int ClickLeftOfRepair = 177, ClickWidthLeftOfRepair = 23;
constexpr int ClickHeight = 20;
// The card arrangement's overheat columns; the block ends at 185, so beside
// click numbers moved left of the repair column it moves 8 pixels left too.
constexpr int HeatLefts[3] = {99, 128, 157};
constexpr int HeatShiftBesideRepair = HeatLefts[2] + StatCellBox - ClickLeftOfRepair;

// The wide arrangement: the repair line moves up above the click numbers
// (which stand on it at 29), and the overheat lines, which the design runs
// leftwards across the badges and the picture, form a block of their own
// below the hover labels: speed, primary and secondary overheat.
constexpr int WideRepairTop = 1;
constexpr int WideSpeedHeatTop = 232;
constexpr int WidePrimaryHeatTop = 261;
constexpr int WideSecondaryHeatTop = 290;

} // namespace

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
            click.SetBounds(ClickLeft, 79 + 29 * r, ClickWidth, ClickHeight);
            click.SetAlignment(taRightJustify);
        }
        // The header row's cells sit 2 pixels lower in the wide arrangement.
        const int headerDrop = wide && r == FirstRow ? 2 : 0;
        for (int j = 0; j < StatCount; ++j) {
            int left, top;
            if (wide) {
                switch (j) {
                case 0:
                    left = 375 + 29 * r;
                    top = WideRepairTop;
                    break;
                case 6:
                    left = 288 - 29 * r;
                    top = WidePrimaryHeatTop;
                    break;
                case 7:
                    left = 288 - 29 * r;
                    top = WideSecondaryHeatTop;
                    break;
                case 8:
                    left = 288 - 29 * r;
                    top = WideSpeedHeatTop;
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
                case 7:
                case 8:
                    left = HeatLefts[j - 6];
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

int32_t TFigureDrawManager_BR::DrawDial(bool show, const RefPtr<IFigure>& figure) {
    const int32_t bottom = TFigureDrawManager::DrawDial(show, figure);
    bool repairUsed = false;
    if (show && !Wide())
        for (int r = FirstRow; r <= LastRow && !repairUsed; ++r)
            repairUsed = Row(r).Cell(0).Box().Visible();
    if (!Wide())
        PlaceBesideRepair(repairUsed);
    return bottom;
}

void TFigureDrawManager_BR::PlaceBesideRepair(bool clearOfRepair) {
    const int left = clearOfRepair ? ClickLeftOfRepair : ClickLeft;
    const int width = clearOfRepair ? ClickWidthLeftOfRepair : ClickWidth;
    const int heatShift = clearOfRepair ? HeatShiftBesideRepair : 0;
    for (int r = FirstRow; r <= LastRow; ++r) {
        TLabel& click = Row(r).ClickLabel();
        if (click.Left() != left || click.Width() != width)
            click.SetBounds(left, click.Top(), width, ClickHeight);
        for (int j = 6; j < StatCount; ++j) {
            TPaintBox& box = Row(r).Cell(j).Box();
            if (box.Left() != HeatLefts[j - 6] - heatShift)
                box.SetLeft(HeatLefts[j - 6] - heatShift);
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
