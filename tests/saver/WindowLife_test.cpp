// The full-screen run among other X clients: it ends when another client
// closes or destroys its window or the card's, and a new run can start after.
#include "SaverOnX.h"

namespace diradev {
namespace {

using namespace test;

TEST_F(SaverOnX, TheRunEndsWithItsWindowOrTheCards) {
    struct TCase {
        const char* what;
        bool card;
        bool destroy;
    };
    const TCase cases[] = {
        {"the saver window destroyed", false, true},
        {"the saver window closed", false, false},
        {"the card's window destroyed", true, true},
        {"the card's window closed", true, false},
    };
    for (const TCase& c : cases) {
        TChild saver = Start({"/s"});
        auto [window, card] = WaitForRun();
        ASSERT_NE(card, 0u) << c.what;
        Sleep(300);
        Window target = c.card ? card : window;
        if (c.destroy) {
            // As `xdotool windowclose` does it.
            XDestroyWindow(Dpy(), target);
            XSync(Dpy(), False);
        } else {
            CloseBox(Dpy(), target);
        }
        EXPECT_EQ(saver.Wait(5000), std::optional<int>(0)) << c.what;
        EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kSaverTitle)).empty()) << c.what;
    }

    // Nothing holds the single-instance guard: the next run shows itself.
    TChild next = Start({"/s"});
    auto [window, card] = WaitForRun();
    EXPECT_NE(card, 0u) << "no run after the closed ones";
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Wait(5000), std::optional<int>(0));
}

} // namespace
} // namespace diradev

namespace diradev {
namespace {

using namespace test;

const char* const kXrandr = "/usr/bin/xrandr";

// An Xvfb of 1600x1200 that RandR turns into a 1024x768 screen and back.
class SaverOnResizedScreen : public SaverOnX {
  protected:
    std::string ScreenSpec() const override { return "1600x1200x24"; }
    void SetUp() override {
        if (access(kXrandr, X_OK) != 0)
            GTEST_SKIP() << "no xrandr on this machine";
        SaverOnX::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(Xrandr({"--newmode", "1024x768", "65", "1024", "1048", "1184", "1344", "768",
                            "771", "777", "806"}));
        ASSERT_TRUE(Xrandr({"--addmode", "screen", "1024x768"}));
        ASSERT_TRUE(Resize(1024, 768));
    }
    bool Xrandr(std::vector<std::string> args) {
        args.insert(args.begin(), kXrandr);
        TChild child(args, {{"DISPLAY", m_x->Name()}});
        return child.Wait(20000) == std::optional<int>(0);
    }
    bool Resize(int w, int h) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        return Xrandr({"--output", "screen", "--mode", size, "--fb", size});
    }
};

TEST_F(SaverOnResizedScreen, TheBlackWindowAndTheCardFollowTheScreensSize) {
    // A white desktop: any of it that shows is seen.
    XSetWindowBackground(Dpy(), Root(), WhitePixel(Dpy(), DefaultScreen(Dpy())));
    XClearWindow(Dpy(), Root());
    XSync(Dpy(), False);
    TChild saver = Start({"/s"});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);

    auto covers = [&](int w, int h) {
        return WaitFor(
            [&] {
                TRect r = WindowRect(Dpy(), window);
                if (r.x != 0 || r.y != 0 || r.w != w || r.h != h)
                    return false;
                TShot shot = Screenshot(Dpy(), Root());
                TRect c = WindowRect(Dpy(), card);
                return shot.w == w &&
                       shot.Count({0, 0, w, h}, IsBlack) >= (w * h - c.w * c.h) * 98 / 100;
            },
            10000);
    };
    ASSERT_TRUE(Resize(1600, 1200));
    EXPECT_TRUE(covers(1600, 1200)) << "the desktop shows on the larger screen";

    ASSERT_TRUE(Resize(1024, 768));
    EXPECT_TRUE(covers(1024, 768)) << "the saver window keeps the larger size";
    // The card drifts back into the smaller screen and stays in it.
    EXPECT_TRUE(WaitFor(
        [&] {
            TRect c = WindowRect(Dpy(), card);
            return c.x + c.w <= 1024 + 3;
        },
        20000))
        << "the card stays out of the screen";
    auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until) {
        TRect c = WindowRect(Dpy(), card);
        EXPECT_GE(c.x, -3);
        EXPECT_LE(c.x + c.w, 1024 + 3);
        Sleep(50);
    }
    EXPECT_TRUE(saver.Running());
    PressKey(Dpy(), XK_a);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
}

} // namespace
} // namespace diradev
