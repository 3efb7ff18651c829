// Pointer, capture, window placement and the text boundary.
#include "platform/gui/Cursor.h"
#include "platform/gui/MouseCapture.h"
#include "platform/gui/QtText.h"
#include "platform/gui/WindowPlacement.h"

#include "tests/support/QtApplication.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

using namespace diradev;
using namespace diradev::test;

namespace {

// Exercises the pointer counter, mouse capture, window geometry and text conversion on live Qt
// objects, so the fixture calls TestQApplication before each test. The counter and the capture
// outlive a single test, so the tests that change them undo it: the pointer test starts and ends
// at 0, and the capture test releases what it takes.
class WindowServices : public ::testing::Test {
  protected:
    void SetUp() override { TestQApplication(); }
};

TEST_F(WindowServices, PointerHiddenWhileTheCounterIsBelowZero) {
    const int start = CursorDisplayCount();
    // The counts below are absolute, so an unbalanced ShowCursor from an earlier test must stop
    // the run here.
    ASSERT_EQ(start, 0);
    // overrideCursor() is null while no override is set, hence the check before shape().
    auto blank = [] {
        return QGuiApplication::overrideCursor() &&
               QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
    };
    EXPECT_EQ(ShowCursor(false), -1); // the saver window's creation
    EXPECT_TRUE(IsCursorHidden());
    EXPECT_TRUE(blank());
    EXPECT_EQ(ShowCursor(false), -2); // its show
    EXPECT_EQ(ShowCursor(true), -1);  // its hide
    EXPECT_TRUE(blank());
    EXPECT_EQ(ShowCursor(true), 0); // its destruction
    EXPECT_FALSE(IsCursorHidden());
    EXPECT_FALSE(blank());
    EXPECT_EQ(ShowCursor(true), 1);
    EXPECT_FALSE(blank());
    // Back to the starting 0 for the next test.
    EXPECT_EQ(ShowCursor(false), 0);
}

TEST_F(WindowServices, CaptureTakenAtShowWhenSetBefore) {
    QWidget w;
    w.resize(50, 50);
    // Still hidden here, so GetCapture names the widget before Qt's own grab is checked after
    // show().
    SetCapture(&w); // as the saver window does in its creation handler
    EXPECT_EQ(GetCapture(), &w);
    w.show();
    EXPECT_EQ(QWidget::mouseGrabber(), &w);
    ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    SetCapture(&w); // already visible: at once
    EXPECT_EQ(QWidget::mouseGrabber(), &w);
    ReleaseCapture();
    {
        // Dies while holding the capture, so a pointer kept past its destruction would dangle.
        QWidget gone;
        SetCapture(&gone);
    }
    EXPECT_EQ(GetCapture(), nullptr); // a destroyed window holds nothing
    ReleaseCapture();
}

TEST_F(WindowServices, MoveWindowAndScreenSize) {
    QSize screen = PrimaryScreenSize();
    EXPECT_GT(screen.width(), 0);
    EXPECT_GT(screen.height(), 0);
    EXPECT_EQ(ScreenWidth(), screen.width());
    EXPECT_EQ(ScreenHeight(), screen.height());

    QWidget w;
    w.setGeometry(10, 20, 300, 200);
    w.show();
    QRect before = GetWindowRect(&w);
    // Moves from the rectangle read back, not from 10,20, so the check holds wherever the window
    // was placed.
    MoveWindow(&w, before.left() - 3, before.top() + 2, before.width(), before.height(), true);
    QRect after = GetWindowRect(&w);
    EXPECT_EQ(after.topLeft(), before.topLeft() + QPoint(-3, 2));
    EXPECT_EQ(after.size(), before.size());
    // Off the screen's edge is allowed, as the card drifts one step past it.
    MoveWindow(&w, -5, -7, before.width(), before.height(), true);
    EXPECT_EQ(GetWindowRect(&w).topLeft(), QPoint(-5, -7));

    QWidget child(&w);
    MoveWindow(&child, 4, 5, 30, 40, false);
    // A child is placed in its parent's coordinates: 4,5 although the parent sits at -5,-7.
    EXPECT_EQ(child.geometry(), QRect(4, 5, 30, 40));
}

TEST_F(WindowServices, CursorPosition) {
    SetCursorPos(QPoint(33, 44));
    EXPECT_EQ(GetCursorPos(), QPoint(33, 44));
}

TEST_F(WindowServices, Windows1252MeetsQtUnchanged) {
    const std::string all = [] {
        std::string s;
        // Starts at 1, leaving out the zero byte, so byte i lands at index i - 1.
        for (int i = 1; i < 256; ++i)
            s += static_cast<char>(i);
        return s;
    }();
    QString q = ToQString(all);
    EXPECT_EQ(q.size(), 255);
    EXPECT_EQ(q[0x80 - 1], QChar(0x20AC)); // the euro sign
    EXPECT_EQ(q[0xE9 - 1], QChar(0xE9));
    // The round trip includes bytes to which Windows-1252 assigns no character, such as 0x81.
    EXPECT_EQ(FromQString(q), all);
    // The three UTF-8 bytes are one character outside Windows-1252, so one question mark replaces
    // them.
    EXPECT_EQ(FromQString(QString::fromUtf8("\xE2\x98\x83 snow")), "? snow");
}

} // namespace
