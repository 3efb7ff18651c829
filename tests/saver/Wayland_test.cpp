// The built saver in a Wayland session: full screen on sway started headless
// by the test (every output black, the card drifting and turning on the
// primary one, outputs that come and go, the input that ends the run), the
// settings dialog and -window as ordinary windows, and the runs that draw
// into an X window, which stay on X11 while WAYLAND_DISPLAY is set.
#include "SaverOnCompositor.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace diradev {
namespace {

using namespace test;

const char* const kPrimary = "HEADLESS-1";
const char* const kSecond = "HEADLESS-2";

class SaverOnWayland : public SaverOnCompositor {
  protected:
    void SetUp() override {
        std::string missing = TSway::Missing();
        if (!missing.empty())
            GTEST_SKIP() << "no Wayland compositor to test on: " << missing;
        try {
            m_sway = std::make_unique<TSway>();
        } catch (const std::exception& error) {
            GTEST_SKIP() << "the Wayland compositor cannot start here: " << error.what();
        }
        UseCompositor("sway", m_sway->Socket());
    }
    std::string CompositorLog() const override { return m_sway ? m_sway->Log() : ""; }

    // The pointer's place on the desktop, before the saver starts.
    void PointerAt(int x, int y) {
        ASSERT_TRUE(
            m_sway->Command("seat - cursor set " + std::to_string(x) + " " + std::to_string(y)));
    }
    // Waits until the primary output shows the card on black; its box.
    TRect WaitForCard() {
        return WaitForCardOn([&] { return m_sway->Shot(kPrimary); }, "primary");
    }

    std::unique_ptr<TSway> m_sway;
};

TEST_F(SaverOnWayland, EveryOutputIsBlackButTheCardWhichDriftsOnThePrimaryOne) {
    // Over the second output, where the pointer, were it shown, would be
    // the only thing that is not black.
    PointerAt(1400, 300);
    TChild saver = Start({"/s"});
    TRect first = WaitForCard();
    ASSERT_GT(first.w, 0);

    // Black apart from a card-sized box, and the card lies inside it.
    TShot shot = m_sway->Shot(kPrimary);
    TRect box = NotBlackBox(shot);
    EXPECT_GT(box.w, 300);
    EXPECT_LE(box.w, 620);
    EXPECT_GT(box.h, 300);
    EXPECT_LE(box.h, 768);
    EXPECT_GT(shot.Count(box, [](std::uint32_t p) { return !IsBlack(p); }), box.w * box.h * 3 / 4);
    EXPECT_TRUE(WaitFor([&] { return AllBlack(m_sway->Shot(kSecond, true)); }, 10000))
        << "the second output is not all black, or shows the pointer";

    // The card moves between two pictures.
    EXPECT_TRUE(WaitFor(
        [&] {
            TRect now = NotBlackBox(m_sway->Shot(kPrimary));
            return now.w > 0 && (now.x != first.x || now.y != first.y);
        },
        5000, 200))
        << "the card does not drift";
    EXPECT_TRUE(saver.Running());
}

// Outputs are added and removed on a sway nested in the headless one, whose
// outputs are windows of the outer sway that can be closed.
TEST_F(SaverOnWayland, OutputsThatComeAndGoAreCoveredAndTheCardStaysOnThePrimary) {
    std::unique_ptr<TSway> inner;
    try {
        inner = std::make_unique<TSway>(m_sway.get());
    } catch (const std::exception& error) {
        GTEST_SKIP() << "sway cannot run nested here: " << error.what();
    }
    m_env["WAYLAND_DISPLAY"] = inner->Socket();
    TChild saver = Start({"/s"});
    auto cardOnPrimary = [&] {
        return WaitFor(
            [&] {
                TShot shot = inner->Shot(inner->Output(1));
                TRect box = NotBlackBox(shot);
                return box.w > 0 && shot.Count(box, IsLight) > box.w * box.h / 3;
            },
            30000, 100);
    };
    ASSERT_TRUE(cardOnPrimary()) << "no card on the primary output";
    ASSERT_TRUE(WaitFor([&] { return AllBlack(inner->Shot(inner->Output(2))); }, 10000));

    // An output that goes takes its cover along: Qt would otherwise move it
    // to the primary output, over the card.
    ASSERT_TRUE(m_sway->Command("[title=\"wlroots - " + inner->Output(2) + "\"] kill"));
    ASSERT_TRUE(WaitFor([&] { return inner->ActiveOutputs() == 1; }, 10000));
    Sleep(500);
    EXPECT_TRUE(cardOnPrimary()) << "the card is gone from the primary output";

    // A new output shows sway's grey until the saver covers it.
    ASSERT_TRUE(inner->Command("create_output"));
    ASSERT_TRUE(WaitFor([&] { return inner->ActiveOutputs() == 2; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return AllBlack(inner->Shot("WL-3")); }, 10000))
        << "the added output is not covered";
    EXPECT_TRUE(saver.Running());
    if (HasFailure())
        std::cerr << "nested sway output:\n" << inner->Log();
}

TEST_F(SaverOnWayland, TurnsToAnotherFigureAfterThePageTime) {
    PointerAt(1400, 300);
    TChild saver = Start({"--page-seconds", "2", "/s"});
    ASSERT_GT(WaitForCard().w, 0);
    // The same figure until the page turns (the card only moves), then
    // another one; the same figure may come twice, so allow a few pages.
    auto card = [&] {
        TShot shot = m_sway->Shot(kPrimary);
        TRect box = NotBlackBox(shot);
        return std::make_pair(box, Cut(shot, box));
    };
    // The card fills in a moment after it appears: its picture first
    // stands still once two pictures in a row agree.
    std::vector<std::uint32_t> first;
    ASSERT_TRUE(WaitFor(
        [&] {
            auto [box1, pixels1] = card();
            Sleep(300);
            auto [box2, pixels2] = card();
            first = pixels2;
            return box1.w == box2.w && box1.h == box2.h && pixels1 == pixels2;
        },
        5000, 0))
        << "the card changes all the time";
    EXPECT_TRUE(WaitFor(
        [&] {
            auto [box, pixels] = card();
            return box.w > 0 && pixels != first;
        },
        9000, 200))
        << "no new figure after the page time";
    EXPECT_TRUE(saver.Running());
}

TEST_F(SaverOnWayland, TheToleranceCountsFromTheFirstPointerPositionAndInputEndsTheRun) {
    struct TCase {
        const char* what;
        std::vector<std::string> moves; // dx dy each, after the card is up
        std::string keys;               // typed after the moves
        bool click;
        bool ends;
    };
    const TCase cases[] = {
        {"10 px on each axis, and back", {"10 0", "-10 10", "0 -10", "-10 0"}, "", false, false},
        {"11 px on one axis", {"10 0", "1 0"}, "", false, true},
        {"11 px up", {"0 -11"}, "", false, true},
        {"a key", {}, "a", false, true},
        {"a click", {}, "", true, true},
    };
    for (const TCase& c : cases) {
        PointerAt(500, 400);
        // A real seat's keyboard is always there: one held from before the
        // start gives the saver its own at once, so no key press is lost.
        TChild keyboard;
        if (!c.keys.empty()) {
            keyboard = m_sway->HoldKeyboard();
            ASSERT_TRUE(keyboard.Running()) << c.what << ": no keyboard on the seat";
        }
        TChild saver = Start({"/s"});
        ASSERT_GT(WaitForCard().w, 0) << c.what;
        // The pointer is known from the moment it enters the saver's window,
        // which the compositor may tell only at the pointer's next event:
        // set in place again, the saver's window has it at its start before
        // anything moves or clicks.
        PointerAt(500, 400);
        for (const std::string& move : c.moves) {
            ASSERT_TRUE(m_sway->Command("seat - cursor move " + move)) << c.what;
            Sleep(100);
        }
        if (!c.keys.empty()) {
            ASSERT_TRUE(m_sway->Type(c.keys)) << c.what;
        }
        if (c.click) {
            ASSERT_TRUE(m_sway->Command("seat - cursor press button1")) << c.what;
            ASSERT_TRUE(m_sway->Command("seat - cursor release button1")) << c.what;
        }
        ExpectRunEnds(saver, c.ends, c.what);
    }
}

// In the sway tree: a shown window of that title, and whether it is full
// screen. A leaf's keys come in this order, with no object between them.
std::optional<bool> FullScreenWindow(TSway& sway, const std::string& title) {
    std::string tree = sway.Query("get_tree");
    std::smatch found;
    std::regex window("\"name\":\\s*\"" + title +
                      "\"[^{}]*?\"fullscreen_mode\":\\s*([0-9])[^{}]*?\"visible\":\\s*true");
    if (std::regex_search(tree, found, window))
        return found[1] != "0";
    return std::nullopt;
}

TEST_F(SaverOnWayland, SettingsAndOwnWindowAreOrdinaryWindows) {
    struct TCase {
        std::vector<std::string> args;
        const char* title;
    };
    const TCase cases[] = {
        {{"/c"}, "Quillmark: Brontar Screen Saver 3\\.05"},
        {{"-window"}, "Quillmark: Brontar Screen Saver"},
    };
    for (const TCase& c : cases) {
        TChild saver = Start(c.args);
        std::optional<bool> full;
        EXPECT_TRUE(WaitFor(
            [&] {
                full = FullScreenWindow(*m_sway, c.title);
                return full.has_value();
            },
            30000, 100))
            << c.args[0] << ": no window";
        EXPECT_EQ(full, std::optional<bool>(false)) << c.args[0];
        // The compositor's close request ends the program.
        ASSERT_TRUE(m_sway->Command("[app_id=\"diradev\"] kill"));
        EXPECT_EQ(saver.Wait(10000), std::optional<int>(0)) << c.args[0];
    }
}

// Inside XWayland both DISPLAY and WAYLAND_DISPLAY are set: a run given an X
// window must draw into it. With a compositor the test has one of its own;
// without, a socket name that leads nowhere stands for it, which Qt's Wayland
// platform would fail on just as surely.
TEST(SaverInXWayland, WindowIdRunDrawsIntoItsXWindow) {
    if (!TXServer::Available())
        GTEST_SKIP() << "no Xvfb on this machine";
    std::unique_ptr<TSway> sway;
    if (TSway::Missing().empty()) {
        try {
            sway = std::make_unique<TSway>();
        } catch (const std::exception&) {
        }
    }
    TXServer x;
    ScratchFolder tmp;
    std::map<std::string, std::string> env = SaverEnvironment(tmp.Path(), x.Name());
    env.erase("QT_QPA_PLATFORM");
    env["WAYLAND_DISPLAY"] = sway ? sway->Socket() : tmp / "no-compositor";
    env["XDG_SESSION_TYPE"] = "wayland";
    Window host = CreateWindow(x.Dpy(), 640, 480);
    std::string log = tmp / "saver.log";
    TChild saver({DIRADEV_SAVER_PATH, "-window-id", Hex(host)}, env,
                 {"QT_QPA_PLATFORM", "XSCREENSAVER_WINDOW"}, log);
    EXPECT_TRUE(WaitFor(
        [&] {
            TShot shot = Screenshot(x.Dpy(), host);
            return shot.Count({0, 0, shot.w, shot.h}, IsLight) > 200 * 200;
        },
        30000, 100))
        << "nothing drawn into the X window\n"
        << ReadText(log);
    EXPECT_TRUE(saver.Running()) << ReadText(log);
    if (sway) {
        EXPECT_EQ(FullScreenWindow(*sway, "Quillmark: Brontar Screen Saver"), std::nullopt)
            << "a Wayland window of its own";
    }
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(10000), std::optional<int>(0));
}

} // namespace
} // namespace diradev
