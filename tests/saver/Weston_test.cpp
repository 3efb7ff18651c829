// The built saver under weston: full screen on the headless backend (black
// over the shell's panel, the card drifting, the end on SIGTERM, a second run
// that ends at once, the settings dialog and -window as ordinary windows), and
// on the x11 backend, which has two outputs and a seat, every output black and
// the input that ends the run.

// Qt before the X headers, which define names Qt uses.
#include "WestonTestSupport.h"

#include "SaverOnCompositor.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace diradev {
namespace {

using namespace test;

// The shell's panel along the top of the output, less its clock at the
// right, which changes by the minute, and the desktop below the panel.
const TRect kPanel = {0, 0, 600, 32};
const TRect kBelowPanel = {0, 32, TWeston::kWidth, TWeston::kHeight - 32};

class SaverOnWeston : public SaverOnCompositor {
  protected:
    // Starts weston, on an X server of the test's own when asked; skips the
    // test with the reason when it cannot.
    void StartWeston(bool onX) {
        std::string missing = TWeston::Missing();
        if (!missing.empty())
            GTEST_SKIP() << "no weston to test on: " << missing;
        if (onX && !TXServer::Available())
            GTEST_SKIP() << "no Xvfb for weston's x11 backend";
        try {
            if (onX)
                m_x = std::make_unique<TXServer>(TWeston::Screen());
            m_weston = std::make_unique<TWeston>(m_x.get());
        } catch (const std::exception& error) {
            GTEST_SKIP() << "weston cannot start here: " << error.what();
        }
        UseCompositor("weston", m_weston->Socket());
    }
    std::string CompositorLog() const override { return m_weston ? m_weston->Log() : ""; }

    // Waits until the first output shows the card on black; its box.
    TRect WaitForCard() {
        return WaitForCardOn([&] { return m_weston->Shot(1); }, "first");
    }

    std::unique_ptr<TXServer> m_x;
    std::unique_ptr<TWeston> m_weston;
};

class SaverOnWestonHeadless : public SaverOnWeston {
  protected:
    void SetUp() override { StartWeston(false); }
};

// Two outputs and a seat: the x11 backend's windows on Xvfb, where XTest's
// pointer and keys reach weston.
class SaverOnWestonWithInput : public SaverOnWeston {
  protected:
    void SetUp() override { StartWeston(true); }
    Display* X() const { return m_x->Dpy(); }
};

TEST_F(SaverOnWestonHeadless, CoversTheShellWithBlackTheCardDriftsAndSigtermEndsTheRun) {
    TChild saver = Start({"/s"});
    TRect first = WaitForCard();
    ASSERT_GT(first.w, 0);

    // Black apart from a card-sized box, over the panel too.
    TShot shot = m_weston->Shot(1);
    TRect box = NotBlackBox(shot);
    EXPECT_GT(box.w, 300);
    EXPECT_LE(box.w, 620);
    EXPECT_GT(box.h, 300);
    EXPECT_LE(box.h, TWeston::kHeight);
    EXPECT_GT(shot.Count(box, [](std::uint32_t p) { return !IsBlack(p); }), box.w * box.h * 3 / 4);

    EXPECT_TRUE(WaitFor(
        [&] {
            TRect now = NotBlackBox(m_weston->Shot(1));
            return now.w > 0 && (now.x != first.x || now.y != first.y);
        },
        5000, 200))
        << "the card does not drift";
    EXPECT_TRUE(saver.Running());
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(10000), std::optional<int>(0));
    // The shell's desktop is back.
    EXPECT_TRUE(WaitFor([&] { return !AllBlack(m_weston->Shot(1)); }, 10000));
}

TEST_F(SaverOnWestonHeadless, ASecondRunEndsAtOnceAndLeavesTheFirstGoing) {
    TChild saver = Start({"/s"});
    ASSERT_GT(WaitForCard().w, 0);
    TChild second = Start({"/s"});
    EXPECT_EQ(second.Wait(10000), std::optional<int>(0));
    EXPECT_TRUE(saver.Running());
    EXPECT_GT(NotBlackBox(m_weston->Shot(1)).w, 0) << "the first run's card is gone";
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(10000), std::optional<int>(0));
}

// Without a seat nothing can close a window: SIGTERM ends these runs.
TEST_F(SaverOnWestonHeadless, SettingsAndOwnWindowAreOrdinaryWindows) {
    for (const char* arg : {"/c", "-window"}) {
        const TShot desktop = m_weston->Shot(1);
        ASSERT_GT(desktop.w, 0);
        // How many pixels of the rectangle differ from the desktop's; -1
        // for a shot that failed.
        auto changed = [&](const TShot& shot, const TRect& r) {
            if (shot.w != desktop.w || shot.h != desktop.h)
                return -1;
            int n = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    n += shot.At(x, y) != desktop.At(x, y) ? 1 : 0;
            return n;
        };
        TChild saver = Start({arg});
        // A window shows, and the panel and much of the desktop still do.
        const TRect whole = {0, 0, desktop.w, desktop.h};
        TShot shot;
        EXPECT_TRUE(WaitFor(
            [&] {
                shot = m_weston->Shot(1);
                return shot.w > 0 && changed(shot, whole) > 200 * 150;
            },
            30000, 100))
            << arg << ": no window";
        if (shot.w > 0) {
            EXPECT_EQ(changed(shot, kPanel), 0) << arg << ": the panel is covered";
            EXPECT_LT(changed(shot, whole), desktop.w * desktop.h * 3 / 4)
                << arg << ": the window covers the output";
        }
        EXPECT_TRUE(saver.Running()) << arg;
        saver.Signal(SIGTERM);
        EXPECT_EQ(saver.Wait(10000), std::optional<int>(0)) << arg;
        ASSERT_TRUE(WaitFor([&] { return changed(m_weston->Shot(1), kBelowPanel) == 0; }, 10000))
            << arg << ": the window stays";
    }
}

TEST_F(SaverOnWestonWithInput, EveryOutputIsBlackAndThePointerHidden) {
    // Over the second output, where the pointer, were it shown, would be
    // the only thing that is not black.
    MovePointer(X(), TWeston::kWidth + 400, 300);
    TChild saver = Start({"/s"});
    ASSERT_GT(WaitForCard().w, 0);
    EXPECT_TRUE(WaitFor([&] { return AllBlack(m_weston->Shot(2)); }, 10000))
        << "the second output is not all black, or shows the pointer";
    EXPECT_TRUE(saver.Running());
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(10000), std::optional<int>(0));
}

TEST_F(SaverOnWestonWithInput, TheToleranceCountsFromTheFirstPointerPositionAndInputEndsTheRun) {
    struct TCase {
        const char* what;
        std::vector<std::pair<int, int>> moves; // to, from the start, after the card is up
        bool key;
        bool click;
        bool ends;
    };
    // The first position seen is the start or a pixel below it (see the
    // nudge below): the moves keep their verdict either way, and the
    // horizontal ones test the tolerance to the pixel.
    const TCase cases[] = {
        {"10 px on each axis, and back",
         {{10, 0}, {-10, 0}, {0, 10}, {0, -9}, {0, 0}},
         false,
         false,
         false},
        {"11 px on one axis", {{10, 0}, {11, 0}}, false, false, true},
        {"11 px up", {{0, -11}}, false, false, true},
        {"a key", {}, true, false, true},
        {"a click", {}, false, true, true},
    };
    const int x0 = 500, y0 = 400;
    for (const TCase& c : cases) {
        // weston has the X pointer's move by the time a picture it takes
        // afterwards is done: the saver's windows find the pointer there.
        MovePointer(X(), x0, y0);
        ASSERT_GT(m_weston->Shot(1).w, 0) << c.what;
        TChild saver = Start({"/s"});
        ASSERT_GT(WaitForCard().w, 0) << c.what;
        // weston tells the saver's window of the pointer when it repicks
        // after the window shows, or else at the pointer's next move: a
        // nudge of a pixel makes sure it knows before the moves.
        MovePointer(X(), x0, y0 + 1);
        for (auto [dx, dy] : c.moves) {
            MovePointer(X(), x0 + dx, y0 + dy);
            Sleep(100);
        }
        if (c.key)
            PressKey(X(), XK_a);
        if (c.click)
            Click(X());
        ExpectRunEnds(saver, c.ends, c.what);
    }
}

} // namespace
} // namespace diradev
