// The saver window in one process (offscreen): the run's lifecycle with
// the running flag, capture and pointer count, the message hook's rules,
// the bounce rules and the page turn; the preview without a window.
#include "card/formFigureStatsDef.h"
#include "game/GameStartup.h"
#include "platform/ScreenSaverFlag.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MouseCapture.h"
#include "platform/gui/WindowPlacement.h"
#include "saver/ScreenSaverUtils.h"
#include "saver/ssMain.h"
#include "tests/support/QtApplication.h"

#include <gtest/gtest.h>

#include <regex>

namespace diradev {
namespace {

intptr_t Pos(int x, int y) {
    return static_cast<intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                 ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16));
}

class SaverWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartGame();
        SaverMode = smRun;
        ParentWindow = 0;
        HostWindow = 0;
        m_count = CursorDisplayCount();
    }
    void TearDown() override {
        m_fixture.End();
        StopGame();
    }
    // Creates and shows the run's window, as the dispatch and the loop do.
    TScrnFrm* Start() {
        TScrnFrm* form = m_fixture.App().CreateForm<TScrnFrm>();
        form->Show();
        m_fixture.App().ProcessMessages();
        return form;
    }
    test::ScopedApplication m_fixture;
    int m_count = 0;
};

TEST_F(SaverWindowTest, RunSetsAndRestoresFlagCaptureAndPointer) {
    EXPECT_FALSE(IsScreenSaverRunning());
    TScrnFrm* form = m_fixture.App().CreateForm<TScrnFrm>();
    EXPECT_TRUE(IsScreenSaverRunning());
    EXPECT_EQ(GetCapture(), form->Widget());
    EXPECT_EQ(CursorDisplayCount(), m_count - 1);
    EXPECT_EQ(form->Caption(), "Quillmark: Brontar Screen Saver");
    EXPECT_EQ(m_fixture.App().Title(), "Quillmark: Brontar Screen Saver");

    form->Show();
    m_fixture.App().ProcessMessages();
    EXPECT_EQ(CursorDisplayCount(), m_count - 2);
    EXPECT_TRUE(IsCursorHidden());
    ASSERT_NE(form->Card(), nullptr);
    EXPECT_TRUE(form->Card()->Visible());
    EXPECT_TRUE(std::regex_match(form->Card()->Caption(), std::regex(".+ \\([A-Z]+[0-9]+\\)")))
        << form->Card()->Caption();
    for (int d : {form->DeltaX(), form->DeltaY()}) {
        EXPECT_NE(d, 0);
        EXPECT_GE(d, -3);
        EXPECT_LE(d, 2);
    }
    EXPECT_TRUE(form->tmrMove->Enabled());
    EXPECT_EQ(form->tmrMove->Interval(), 25);
    EXPECT_TRUE(form->tmrPage->Enabled());
    EXPECT_EQ(form->tmrPage->Interval(), 10000);
    // Maximised: the form covers the primary screen.
    EXPECT_EQ(form->Width(), ScreenWidth());
    EXPECT_EQ(form->Height(), ScreenHeight());

    m_fixture.End();
    EXPECT_FALSE(IsScreenSaverRunning());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(CursorDisplayCount(), m_count);
    EXPECT_FALSE(IsCursorHidden());
}

TEST_F(SaverWindowTest, FirstCardPlaceUsesTheDesignSizeOrKeepsAScaledCardInSight) {
    // A card at its design size is placed before the form is maximised:
    // rr(0, screen - 579) and rr(0, screen - 704). One larger than the
    // screen is shown smaller, wholly on the screen from the start.
    int w = ScreenWidth(), h = ScreenHeight();
    m_fixture.End();
    for (int i = 0; i < 20; ++i) {
        test::ScopedApplication fixture;
        TScrnFrm* form = fixture.App().CreateForm<TScrnFrm>();
        form->Show();
        TForm* card = form->Card();
        ASSERT_NE(card, nullptr);
        // Where it was placed: a frame that only shows up with the window
        // moves the outer rectangle, not the client area.
        QPoint placed = card->Widget()->geometry().topLeft();
        SCOPED_TRACE(::testing::Message() << "screen " << w << "x" << h << ", card at "
                                          << placed.x() << "," << placed.y());
        if (form->CardScale() < 1.0) {
            EXPECT_TRUE(card->Width() > w || card->Height() > h || form->StatCard()->Width() > w ||
                        form->StatCard()->Height() > h)
                << "shown smaller though it fits";
            EXPECT_GE(placed.x(), 0);
            EXPECT_GE(placed.y(), 0);
            EXPECT_LE(placed.x() + card->Width(), w);
            EXPECT_LE(placed.y() + card->Height(), h);
            continue;
        }
        EXPECT_EQ(card->Width(), form->StatCard()->Width());
        if (w - 579 >= 0) {
            EXPECT_GE(placed.x(), 0);
            EXPECT_LE(placed.x(), std::max(0, w - 580));
        }
        if (h < 704) {
            EXPECT_GE(placed.y(), h - 704);
            EXPECT_LE(placed.y(), -1);
        } else {
            EXPECT_GE(placed.y(), 0);
            EXPECT_LE(placed.y(), std::max(0, h - 705));
        }
    }
}

TEST_F(SaverWindowTest, HookEndsOnMovesBeyondTenPixelsAndKeysOnly) {
    struct TCase {
        const char* what;
        std::vector<std::pair<uint32_t, std::pair<int, int>>> messages; // message, offset
        bool ends;
    };
    const TCase cases[] = {
        {"jitter of ten",
         {{WM_MOUSEMOVE, {10, 10}}, {WM_MOUSEMOVE, {-10, -10}}, {WM_MOUSEMOVE, {10, -10}}},
         false},
        {"eleven right", {{WM_MOUSEMOVE, {11, 0}}}, true},
        {"eleven up", {{WM_MOUSEMOVE, {0, -11}}}, true},
        {"click",
         {{WM_LBUTTONDOWN, {0, 0}}, {WM_LBUTTONUP, {0, 0}}, {WM_RBUTTONDOWN, {0, 0}}},
         false},
        {"system key", {{WM_SYSKEYDOWN, {0, 0}}, {WM_SYSKEYUP, {0, 0}}}, false},
        {"key up", {{WM_KEYUP, {0, 0}}}, false},
        {"key", {{WM_KEYDOWN, {0, 0}}}, true},
        {"activate", {{WM_ACTIVATE, {0, 0}}}, true},
        {"activate app", {{WM_ACTIVATEAPP, {0, 0}}}, true},
        {"non-client activate", {{WM_NCACTIVATE, {0, 0}}}, true},
    };
    m_fixture.End();
    for (const TCase& c : cases) {
        test::ScopedApplication fixture;
        TScrnFrm* form = fixture.App().CreateForm<TScrnFrm>();
        form->Show();
        fixture.App().ProcessMessages();
        QPoint start = form->StartPoint();
        QPoint origin = form->Widget()->geometry().topLeft();
        for (auto& [message, offset] : c.messages) {
            QPoint p = start - origin + QPoint(offset.first, offset.second);
            fixture.App().PostMessage(form, message, 0,
                                      message == WM_MOUSEMOVE ? Pos(p.x(), p.y()) : 0);
        }
        fixture.App().ProcessMessages();
        EXPECT_EQ(fixture.App().Terminated(), c.ends) << c.what;
    }
    EXPECT_EQ(CursorDisplayCount(), m_count);
    EXPECT_FALSE(IsScreenSaverRunning());
}

TEST_F(SaverWindowTest, CardBouncesAtTheEdges) {
    TScrnFrm* form = Start();
    TForm* card = form->Card();
    ASSERT_NE(card, nullptr);
    int w = ScreenWidth(), h = ScreenHeight();
    // A size that fits the screen, so that one axis at a time meets an edge.
    const int cw = 300, ch = 200;
    struct TCase {
        int left, top, dx, dy;
        int minDx, maxDx, minDy, maxDy;
    };
    const TCase cases[] = {
        // A step that would cross the left edge: turns right at 1 or 2 first.
        {1, 100, -2, 1, 1, 2, 1, 1},
        // The top edge: turns down at 1 or 2; x keeps its step.
        {100, 1, 2, -3, 2, 2, 1, 2},
        // The right edge: turns left at 2 or 3.
        {w - cw - 1, 100, 2, 1, -3, -2, 1, 1},
        // The bottom edge.
        {100, h - ch - 1, -1, 3, -1, -1, -3, -2},
        // A step that ends on the edge keeps its step.
        {2, 100, -2, 1, -2, -2, 1, 1},
        {w - cw - 2, h - ch - 3, 2, 3, 2, 2, 3, 3},
        // Moving away from an edge it is already beyond keeps the step.
        {-5, 100, 1, 1, 1, 1, 1, 1},
        {w - cw + 10, 100, -1, 1, -1, -1, 1, 1},
    };
    for (const TCase& c : cases) {
        for (int i = 0; i < 20; ++i) {
            card->SetBounds(c.left, c.top, cw, ch);
            ASSERT_EQ(card->Height(), ch);
            form->SetDeltas(c.dx, c.dy);
            form->tmrMoveTimer(*form);
            // The step it takes is the one it has after turning.
            EXPECT_EQ(card->Left(), c.left + form->DeltaX());
            EXPECT_EQ(card->Top(), c.top + form->DeltaY());
            EXPECT_GE(form->DeltaX(), c.minDx) << c.left << "," << c.top;
            EXPECT_LE(form->DeltaX(), c.maxDx) << c.left << "," << c.top;
            EXPECT_GE(form->DeltaY(), c.minDy) << c.left << "," << c.top;
            EXPECT_LE(form->DeltaY(), c.maxDy) << c.left << "," << c.top;
        }
    }
}

TEST_F(SaverWindowTest, TicksFollowTheBouncePathAndPagesKeepThePlace) {
    TScrnFrm* form = Start();
    TForm* card = form->Card();
    ASSERT_NE(card, nullptr);
    const QSize area = form->AreaSize();
    int left = card->Left(), top = card->Top();
    int turnsX = 0;
    bool insideX = false, insideY = false;
    auto in = [](int d, int low, int high) { return d >= low && d <= high; };
    for (int tick = 0; tick < 3000; ++tick) {
        if (tick % 400 == 200) {
            // A new figure sizes the card anew; it stays where it was, but
            // for a card shown smaller (on this page or the last), which
            // moves in as far as it must to stay wholly in sight.
            const bool wasScaled = form->CardScale() < 1.0;
            form->tmrPageTimer(*form);
            if (wasScaled || form->CardScale() < 1.0) {
                left = std::clamp(left, 0, area.width() - card->Width());
                top = std::clamp(top, 0, area.height() - card->Height());
            }
            ASSERT_EQ(QPoint(card->Left(), card->Top()), QPoint(left, top)) << tick;
            // A taller card may reach past an edge where the last one fitted.
            insideX = insideY = false;
        }
        const int dx = form->DeltaX(), dy = form->DeltaY();
        const int w = card->Width(), h = card->Height();
        form->tmrMoveTimer(*form);
        // It turns before a step would take it past an edge, and then moves.
        if (left + dx < 0 && dx < 0)
            EXPECT_TRUE(in(form->DeltaX(), 1, 2)) << tick;
        else if (area.width() < left + dx + w && dx > 0)
            EXPECT_TRUE(in(form->DeltaX(), -3, -2)) << tick;
        else
            EXPECT_EQ(form->DeltaX(), dx) << tick;
        if (top + dy < 0 && dy < 0)
            EXPECT_TRUE(in(form->DeltaY(), 1, 2)) << tick;
        else if (area.height() < top + dy + h && dy > 0)
            EXPECT_TRUE(in(form->DeltaY(), -3, -2)) << tick;
        else
            EXPECT_EQ(form->DeltaY(), dy) << tick;
        // With less room than a step, a card inside stops at the edge.
        auto step = [](int place, int d, int size, int room) {
            return place >= 0 && place + size <= room ? std::clamp(place + d, 0, room - size)
                                                      : place + d;
        };
        left = step(left, form->DeltaX(), w, area.width());
        top = step(top, form->DeltaY(), h, area.height());
        ASSERT_EQ(QPoint(card->Left(), card->Top()), QPoint(left, top)) << tick;
        turnsX += form->DeltaX() != dx;
        // A card that fits never leaves the area once it is inside: no part
        // of it goes out of sight to be painted again when it comes back.
        if (w <= area.width() && left >= 0 && left + w <= area.width())
            insideX = true;
        if (h <= area.height() && top >= 0 && top + h <= area.height())
            insideY = true;
        if (insideX) {
            EXPECT_GE(left, 0) << tick;
            EXPECT_LE(left + w, area.width()) << tick;
        }
        if (insideY) {
            EXPECT_GE(top, 0) << tick;
            EXPECT_LE(top + h, area.height()) << tick;
        }
    }
    EXPECT_GE(turnsX, 4) << "the card should cross the screen several times";
}

TEST_F(SaverWindowTest, PageTimerShowsAnotherRandomFigure) {
    TScrnFrm* form = Start();
    std::string first = form->Card()->Caption();
    bool changed = false;
    for (int i = 0; i < 50 && !changed; ++i) {
        form->tmrPageTimer(*form);
        changed = form->Card()->Caption() != first;
        EXPECT_TRUE(form->tmrPage->Enabled());
    }
    EXPECT_TRUE(changed);
}

TEST_F(SaverWindowTest, PreviewWithoutAWindowEndsAtOnceUnshown) {
    m_fixture.End();
    for (std::uint32_t parent : {0u, 0x7FFFFFF0u}) {
        test::ScopedApplication fixture;
        SaverMode = smPreview;
        ParentWindow = parent;
        TScrnFrm* form = fixture.App().CreateForm<TScrnFrm>();
        EXPECT_FALSE(fixture.App().ShowMainForm());
        fixture.App().Run();
        EXPECT_TRUE(fixture.App().Terminated());
        EXPECT_FALSE(form->Visible());
        EXPECT_FALSE(IsScreenSaverRunning());
        EXPECT_EQ(CursorDisplayCount(), m_count);
    }
}

} // namespace
} // namespace diradev
