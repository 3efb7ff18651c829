// The preview window services against a real X server of the test's own.
#include "platform/gui/ForeignWindow.h"

#include "tests/support/ScopedEnv.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace diradev;
using namespace diradev::test;

namespace {

// Xvfb on a display number it picks itself, for the tests of this suite.
class XServer : public ::testing::Test {
  protected:
    // Runs once for the suite. Xvfb inherits the write end of the pipe as its -displayfd and
    // writes the display number there once it is ready, so reading a line also waits for the
    // server. When the server cannot be started, s_display stays empty and SetUp skips the tests.
    static void SetUpTestSuite() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        s_pid = fork();
        if (s_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            // Reached only when Xvfb could not be run. The child's write end closes with it, so
            // the parent reads end of file instead of a number.
            _exit(127);
        }
        // With this end still open in the parent, a server that died without writing would leave
        // the read loop waiting forever.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            s_display = ":" + number;
    }
    static void TearDownTestSuite() {
        // A failed fork leaves -1 here, and kill(-1) would signal every process the user may
        // signal, so only a real child is ended and reaped.
        if (s_pid > 0) {
            kill(s_pid, SIGTERM);
            waitpid(s_pid, nullptr, 0);
        }
        s_pid = -1;
    }
    void SetUp() override {
        if (s_display.empty())
            GTEST_SKIP() << "Xvfb did not start";
        env.Set("DISPLAY", s_display);
        d = XOpenDisplay(s_display.c_str());
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override {
        // The framework calls TearDown after a skipped or failed SetUp too, when no display was
        // opened.
        if (d)
            XCloseDisplay(d);
    }

    // A plain window of ours, grey, standing in for the display settings' preview.
    Window MakeWindow(int x, int y, int w, int h, bool map, Window parent = 0) {
        Window win =
            XCreateSimpleWindow(d, parent ? parent : DefaultRootWindow(d), x, y,
                                static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0, 0x808080);
        if (map)
            XMapWindow(d, win);
        // Xlib buffers requests. The window must exist on the server before a TForeignWindow asks
        // about it by its id.
        XSync(d, False);
        return win;
    }

    unsigned long PixelAt(Window w, int x, int y) {
        XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
        // Only the low 24 bits hold the colour on this 24-bit screen.
        unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

    static inline pid_t s_pid = -1;
    static inline std::string s_display;
    ScopedEnv env;
    Display* d = nullptr;
};

TEST_F(XServer, KnowsWindowsAndTheirVisibility) {
    Window shown = MakeWindow(30, 40, 200, 100, true);
    Window hidden = MakeWindow(0, 0, 50, 50, false);
    Window inHidden = MakeWindow(5, 5, 10, 10, true, hidden);

    TForeignWindow preview(static_cast<std::uint32_t>(shown));
    ASSERT_TRUE(preview.Connected());
    EXPECT_TRUE(preview.IsWindow());
    EXPECT_TRUE(preview.IsVisible());
    EXPECT_EQ(preview.WindowRect(), QRect(30, 40, 200, 100));

    TForeignWindow h(static_cast<std::uint32_t>(hidden));
    EXPECT_TRUE(h.IsWindow());
    EXPECT_FALSE(h.IsVisible());
    TForeignWindow child(static_cast<std::uint32_t>(inHidden));
    EXPECT_TRUE(child.IsWindow());
    EXPECT_FALSE(child.IsVisible()); // mapped, but inside an unmapped parent
    EXPECT_EQ(child.WindowRect(), QRect(5, 5, 10, 10));

    XDestroyWindow(d, shown);
    XSync(d, False);
    EXPECT_FALSE(preview.IsWindow()); // gone without ending our process
    EXPECT_FALSE(preview.IsVisible());
    EXPECT_TRUE(preview.WindowRect().isEmpty());
}

TEST_F(XServer, ReportsChangesOfAWatchedWindowWithoutBeingAsked) {
    Window win = MakeWindow(10, 10, 200, 100, true);
    TForeignWindow host(static_cast<std::uint32_t>(win));
    ASSERT_TRUE(host.WatchChanges());
    EXPECT_GE(host.ConnectionFd(), 0);
    // A change is reported through the server some time after it was made, so this polls in 5 ms
    // steps and returns at the first report. A result of false means that about ms milliseconds
    // passed without one; the checks for silence therefore use a short limit and those for a
    // change a long one.
    auto takeWithin = [&](int ms) {
        for (int waited = 0; waited < ms; waited += 5) {
            if (host.TakeChanges())
                return true;
            usleep(5000);
        }
        return false;
    };
    EXPECT_FALSE(takeWithin(100)) << "nothing changed yet";
    // Changes to other windows are none of its business.
    Window other = MakeWindow(0, 0, 20, 20, true);
    XResizeWindow(d, other, 30, 30);
    XSync(d, False);
    EXPECT_FALSE(takeWithin(100));

    XResizeWindow(d, win, 300, 150);
    XSync(d, False);
    EXPECT_TRUE(takeWithin(2000));
    EXPECT_EQ(host.WindowRect(), QRect(10, 10, 300, 150));
    EXPECT_FALSE(host.TakeChanges()) << "each report is taken once";

    XDestroyWindow(d, win);
    XSync(d, False);
    EXPECT_TRUE(takeWithin(2000));
    EXPECT_TRUE(host.WindowRect().isEmpty());

    TForeignWindow none(0);
    EXPECT_FALSE(none.WatchChanges());
}

TEST_F(XServer, IdsThatAreNoWindowAreHarmless) {
    for (std::uint32_t id : {0u, 1u, 0x1FFFFFFFu, 0xFFFFFFFFu}) {
        TForeignWindow w(id);
        EXPECT_FALSE(w.IsWindow()) << id;
        EXPECT_FALSE(w.IsVisible()) << id;
        EXPECT_TRUE(w.WindowRect().isEmpty()) << id;
        EXPECT_EQ(w.TextWidth("text"), 0);
        w.TextOut(0, 0, "text", clWhite, clBlack); // nothing to draw into
    }
}

TEST_F(XServer, DrawsOpaqueTextWithTheDefaultFont) {
    Window win = MakeWindow(0, 0, 300, 120, true);
    XClearWindow(d, win);
    XSync(d, False);
    TForeignWindow preview(static_cast<std::uint32_t>(win));
    int width = preview.TextWidth("It's free!");
    EXPECT_GT(width, 0);
    EXPECT_GT(preview.TextWidth("For updates visit"), width);

    // White text on black is drawn at 10, 20. The scan covers ten rows over the measured width;
    // finding both colours in it shows that the glyphs and the background behind them were
    // painted.
    preview.TextOut(10, 20, "It's free!", clWhite, clBlack);
    XSync(d, False);
    int white = 0, black = 0;
    for (int y = 20; y < 30; ++y)
        for (int x = 10; x < 10 + width; ++x) {
            unsigned long p = PixelAt(win, x, y);
            white += p == 0xFFFFFF;
            black += p == 0x000000;
        }
    EXPECT_GT(white, 5);
    EXPECT_GT(black, 5);
    // The rest of the preview is not touched.
    EXPECT_EQ(PixelAt(win, 5, 5), 0x808080u);
    // The text ends at x = 10 + width, so this point lies ten pixels to the right of it.
    EXPECT_EQ(PixelAt(win, 20 + width, 25), 0x808080u);
}

TEST(ForeignWindow, NoDisplayMeansNoWindow) {
    ScopedEnv env;
    // A display number on which no server is expected, so the connection fails and the calls below
    // must cope without one.
    env.Set("DISPLAY", ":9999");
    TForeignWindow w(0x400001);
    EXPECT_FALSE(w.Connected());
    EXPECT_FALSE(w.IsWindow());
    EXPECT_FALSE(w.IsVisible());
    EXPECT_FALSE(w.WatchChanges());
    EXPECT_EQ(w.ConnectionFd(), -1);
    EXPECT_FALSE(w.TakeChanges());
}

} // namespace
