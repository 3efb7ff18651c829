// The full-screen run on an X server with two monitors side by side: the saver
// window and its card stay on the primary monitor and the other one is covered
// in black. Xvfb has one monitor only, so these tests start Xorg with the dummy
// video driver, whose outputs RandR can switch on; without it they are skipped.
// The server shares the current console rather than taking a console of its
// own, so a run on a desktop does not switch away from it.
#include "XTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <set>
#include <string>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

class SaverOnTwoMonitors : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        m_x = TwoMonitorServer(m_tmp / "xorg", why);
        if (!m_x)
            GTEST_SKIP() << why;
        MovePointer(Dpy(), 500, 400);
    }
    void TearDown() override {
        if (HasFailure() && fs::exists(Log()))
            std::cerr << "saver output:\n" << ReadText(Log());
    }

    Display* Dpy() const { return m_x->Dpy(); }
    Window Root() const { return m_x->Root(); }
    std::string Log() const { return m_tmp / "saver.log"; }

    bool Xrandr(std::vector<std::string> args) { return test::Xrandr(m_x->Name(), args); }

    TChild StartSaver() {
        std::map<std::string, std::string> env = SaverEnvironment(m_tmp.Path(), m_x->Name());
        env["DIRADEV_PAGE_INTERVAL_MS"] = "500";
        return TChild({DIRADEV_SAVER_PATH, "/s"}, env, {"XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY"},
                      Log());
    }

    // The mapped windows that cover exactly the given rectangle.
    std::vector<Window> WindowsCovering(const TRect& want) {
        std::vector<Window> found;
        for (Window w : FindWindows(Dpy(), Root(), std::regex(".*"))) {
            TRect r = WindowRect(Dpy(), w);
            if (r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h)
                found.push_back(w);
        }
        return found;
    }

    ScratchFolder m_tmp;
    std::unique_ptr<TXServer> m_x;
};

TEST_F(SaverOnTwoMonitors, SecondMonitorIsBlackAndTheCardStaysOnThePrimary) {
    const TRect primary{0, 0, 1024, 768}, second{1024, 0, 1024, 768};
    TChild saver = StartSaver();
    std::optional<Window> window = WaitForWindow(Dpy(), Root(), kSaverTitle);
    std::optional<Window> card = WaitForWindow(Dpy(), Root(), kCardName);
    ASSERT_TRUE(window && card) << "no saver window or card";
    EXPECT_TRUE(WaitFor([&] {
        TRect r = WindowRect(Dpy(), *window);
        return r.x == primary.x && r.y == primary.y && r.w == primary.w && r.h == primary.h;
    })) << "the saver window does not cover the primary monitor";
    ASSERT_TRUE(WaitFor([&] { return !WindowsCovering(second).empty(); }))
        << "nothing covers the second monitor";
    ASSERT_TRUE(WaitFor([&] {
        TRect c = WindowRect(Dpy(), *card);
        return Screenshot(Dpy(), Root()).Count(c, IsLight) > c.w * c.h / 2;
    })) << "the card is not painted";

    // The second monitor stays black while the card drifts and pages turn:
    // three seconds, and on until two pages have turned. The server is held
    // still while it is looked at, so the card is where the picture has it.
    auto start = Clock::now();
    int samples = 0;
    std::set<std::string> pages;
    while (Clock::now() - start < std::chrono::seconds(3) || pages.size() < 3) {
        ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(Scaled(30000)))
            << "no pages turn: " << pages.size();
        XGrabServer(Dpy());
        TShot shot = Screenshot(Dpy(), Root());
        TRect c = WindowRect(Dpy(), *card);
        pages.insert(WindowName(Dpy(), *card));
        XUngrabServer(Dpy());
        XSync(Dpy(), False);
        ASSERT_EQ(shot.w, 2048);
        EXPECT_EQ(shot.Count(second, IsBlack), second.w * second.h) << "sample " << samples;
        // It may pass an edge by one step (at most 3 pixels) before it turns.
        EXPECT_GE(c.x, -3);
        EXPECT_LE(c.x + c.w, primary.w + 3) << "the card left the primary monitor";
        EXPECT_GT(shot.Count(c, IsLight), c.w * c.h / 2) << "sample " << samples;
        ++samples;
        Sleep(250);
    }
    EXPECT_GE(samples, 3);

    // Input ends the run and takes the cover with it.
    MovePointer(Dpy(), 520, 400);
    EXPECT_EQ(saver.Wait(15000), std::optional<int>(0));
    EXPECT_TRUE(WindowsCovering(second).empty());
}

TEST_F(SaverOnTwoMonitors, TheCoversFollowMonitorsSwitchedOnAndOff) {
    const TRect second{1024, 0, 1024, 768};
    ASSERT_TRUE(Xrandr({"--output", "DUMMY1", "--off"}));
    TChild saver = StartSaver();
    std::optional<Window> card = WaitForWindow(Dpy(), Root(), kCardName);
    ASSERT_TRUE(card) << "no card";
    Sleep(500);
    EXPECT_TRUE(WindowsCovering(second).empty());

    ASSERT_TRUE(Xrandr({"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"}));
    EXPECT_TRUE(WaitFor(
        [&] {
            return !WindowsCovering(second).empty() &&
                   Screenshot(Dpy(), Root()).Count(second, IsBlack) == second.w * second.h;
        },
        10000))
        << "the monitor switched on is not covered";
    TRect c = WindowRect(Dpy(), *card);
    EXPECT_LE(c.x + c.w, 1024 + 3) << "the card left the primary monitor";

    ASSERT_TRUE(Xrandr({"--output", "DUMMY1", "--off"}));
    EXPECT_TRUE(WaitFor([&] { return WindowsCovering(second).empty(); }, 10000))
        << "a cover stays where no monitor is";
    EXPECT_TRUE(saver.Running());
    MovePointer(Dpy(), 520, 400);
    EXPECT_EQ(saver.Wait(15000), std::optional<int>(0));
}

} // namespace
} // namespace diradev
