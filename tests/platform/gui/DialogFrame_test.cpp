// A form that draws its own dialog frame: the client area keeps its size and
// sits inside the frame, no window manager decoration is asked for, and the
// caption bar shows the form's caption.
#include "platform/gui/DialogFrame.h"
#include "platform/gui/FormSnapshot.h"
#include "tests/support/FormsTest.h"

#include <QWidget>

using namespace diradev;
using diradev::test::FormsTest;

namespace {

using DialogFrameTest = FormsTest;

TEST_F(DialogFrameTest, TheClientAreaKeepsItsSizeInsideTheDrawnFrame) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetClientSize(300, 200);
    form->SetDrawnFrame(true);
    EXPECT_TRUE(form->DrawnFrame());
    EXPECT_TRUE(form->Widget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Widget()->width(), 300 + 2 * DialogFrameWidth);
    EXPECT_EQ(form->Widget()->height(), 200 + 2 * DialogFrameWidth + DialogCaptionHeight);
    // The outer size counts the frame, as the framework's forms do.
    form->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(form->ClientWidth(), 400 - 2 * DialogFrameWidth);
    EXPECT_EQ(form->ClientHeight(), 300 - 2 * DialogFrameWidth - DialogCaptionHeight);

    form->SetDrawnFrame(false);
    EXPECT_FALSE(form->DrawnFrame());
    EXPECT_EQ(form->ClientWidth(), 400 - 2 * DialogFrameWidth);
    form->Free();
}

TEST_F(DialogFrameTest, TheCaptionBarIsPaintedAboveTheClientArea) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(0);
    form->SetColor(0x00FFFFFF);
    form->SetClientSize(200, 100);
    form->SetDrawnFrame(true);
    form->SetCaption("Veteran Sample (D001)");
    const QImage shot = form->Widget()->grab().toImage();
    ASSERT_EQ(shot.width(), 200 + 2 * DialogFrameWidth);
    // Dark blue at the left of the caption bar, the client's white below it.
    const QColor bar = shot.pixelColor(DialogFrameWidth + 1, DialogFrameWidth + 2);
    EXPECT_LT(bar.red(), 60);
    EXPECT_GT(bar.blue(), 80);
    const QColor client =
        shot.pixelColor(DialogFrameWidth + 100, DialogFrameWidth + DialogCaptionHeight + 50);
    EXPECT_EQ(client, QColor(255, 255, 255));
    form->Free();
}

} // namespace
