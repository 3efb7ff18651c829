// The built saver on a real X server of the test's own: the full-screen run,
// the preview, a second instance, the settings dialog, the installation, the
// password change and the run inside a window as XScreenSaver gives one.
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/gui/SmoothScale.h"

#include "SaverOnX.h"
#include "tests/support/ScopedEnv.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

TEST_F(SaverOnX, FullScreenRunShowsAMovingCardAndEndsOnlyOnRealInput) {
    TChild saver = Start({"/s"}, {{"DIRADEV_PAGE_INTERVAL_MS", "1000"}});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);

    // Black with the card on it.
    TRect r1 = WindowRect(Dpy(), card);
    ASSERT_TRUE(WaitFor([&] {
        TShot shot = Screenshot(Dpy(), Root());
        TRect now = WindowRect(Dpy(), card);
        int light = shot.Count(now, IsLight);
        int black = shot.Count({0, 0, 1024, 768}, IsBlack);
        int outside = 1024 * 768 - now.w * now.h;
        return light > now.w * now.h / 2 && black >= outside * 95 / 100;
    })) << "no white card on a black screen";
    // Its design width, or smaller when it is taller than the screen: then
    // it fills the screen's height less a margin of a twenty-fifth.
    EXPECT_TRUE(r1.w == 508 || (r1.w < 508 && r1.h == 768 - 768 / 25)) << r1.w << "x" << r1.h;

    // It drifts: two screenshots apart, the card is elsewhere.
    TShot before = Screenshot(Dpy(), Root());
    TRect rb = WindowRect(Dpy(), card);
    EXPECT_TRUE(WaitFor(
        [&] {
            TRect r2 = WindowRect(Dpy(), card);
            return r2.x != rb.x && r2.y != rb.y;
        },
        5000));
    EXPECT_TRUE(WaitFor([&] { return Screenshot(Dpy(), Root()).pixels != before.pixels; }, 5000));

    // Its caption names rank, name and number; another figure follows.
    std::string first = WindowName(Dpy(), card);
    EXPECT_TRUE(std::regex_match(first, std::regex(kCardName))) << first;
    EXPECT_TRUE(WaitFor([&] { return WindowName(Dpy(), card) != first; }, 30000))
        << "the card kept " << first;

    // Jitter within ten pixels, clicks and Alt leave it running.
    MovePointer(Dpy(), 510, 410);
    Sleep(300);
    MovePointer(Dpy(), 490, 390);
    Sleep(300);
    Click(Dpy());
    Sleep(300);
    PressKey(Dpy(), XK_Alt_L);
    Sleep(700);
    ASSERT_TRUE(saver.Running());

    // Eleven pixels end it.
    MovePointer(Dpy(), 511, 400);
    EXPECT_EQ(saver.Wait(15000), std::optional<int>(0));
    EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kSaverTitle)).empty());
}

TEST_F(SaverOnX, TheBlackScreenHidesTheDesktopWhereverTheCardHasBeen) {
    // A white desktop under the saver: none of it may show, neither at once
    // nor where the card has drifted away from.
    XSetWindowBackground(Dpy(), Root(), WhitePixel(Dpy(), DefaultScreen(Dpy())));
    XClearWindow(Dpy(), Root());
    XSync(Dpy(), False);
    TChild saver = Start({"/s"}, {{"DIRADEV_PAGE_INTERVAL_MS", "1000"}});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);
    auto blackOutsideCard = [&] {
        TShot shot = Screenshot(Dpy(), Root());
        TRect now = WindowRect(Dpy(), card);
        int outside = 1024 * 768 - now.w * now.h;
        // The card may move a little between the picture and its place.
        return shot.Count({0, 0, 1024, 768}, IsBlack) >= outside * 98 / 100;
    };
    EXPECT_TRUE(WaitFor(blackOutsideCard)) << "the desktop shows";
    TRect before = WindowRect(Dpy(), card);
    ASSERT_TRUE(WaitFor(
        [&] {
            TRect r = WindowRect(Dpy(), card);
            return std::abs(r.x - before.x) > 40 || std::abs(r.y - before.y) > 40;
        },
        10000));
    EXPECT_TRUE(WaitFor(blackOutsideCard)) << "the desktop shows where the card was";
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
}

TEST_F(SaverOnX, KeyPressEndsTheRun) {
    TChild saver = Start({"-S"});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);
    Sleep(300);
    ASSERT_TRUE(saver.Running());
    PressKey(Dpy(), XK_a);
    EXPECT_EQ(saver.Wait(15000), std::optional<int>(0));
}

TEST_F(SaverOnX, SigtermEndsTheRunCleanly) {
    TChild saver = Start({"/s"});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
}

// A seed in the environment gives the same figures in the same order, run
// after run, so that measurements compare like with like; another seed gives
// others.
TEST_F(SaverOnX, ASeedGivesTheSameFiguresInTheSameOrder) {
    auto firstFigures = [&](const std::string& seed) {
        TChild saver =
            Start({"/s"}, {{"DIRADEV_RANDOM_SEED", seed}, {"DIRADEV_PAGE_INTERVAL_MS", "1500"}});
        std::vector<std::string> names;
        auto [window, card] = WaitForRun();
        if (card != 0) {
            EXPECT_TRUE(WaitFor(
                [&, card = card] {
                    const std::string name = WindowName(Dpy(), card);
                    if (!name.empty() && (names.empty() || names.back() != name))
                        names.push_back(name);
                    return names.size() >= 2;
                },
                30000))
                << "no second page";
        }
        saver.Signal(SIGTERM);
        EXPECT_EQ(saver.Wait(15000), std::optional<int>(0));
        return names;
    };
    const std::vector<std::string> first = firstFigures("20261221");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(firstFigures("20261221"), first);
    // Two seeds could meet the same two figures by chance: one in 65 000.
    EXPECT_NE(firstFigures("7"), first);
}

// Where the X server has the card, sampled as fast as the server answers:
// the place was true at some moment between the question and the answer.
struct TSample {
    Clock::time_point at;
    Clock::time_point answered;
    TRect rect;
};

// How often the card was elsewhere than one sample before, at the same size.
int Moves(const std::vector<TSample>& samples) {
    int moves = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const TRect& a = samples[i - 1].rect;
        const TRect& b = samples[i].rect;
        moves += a.w == b.w && a.h == b.h && (a.x != b.x || a.y != b.y);
    }
    return moves;
}

// Samples for `ms`, and on until `enough` holds of the samples: a slow
// machine takes longer for the same drift. At most half a minute more.
std::vector<TSample>
SampleCard(Display* d, Window card, int ms,
           const std::function<bool(const std::vector<TSample>&)>& enough = nullptr) {
    std::vector<TSample> samples;
    const auto start = Clock::now();
    const auto least = start + std::chrono::milliseconds(ms);
    const auto most = least + std::chrono::milliseconds(Scaled(30000));
    for (;;) {
        const auto now = Clock::now();
        if (now >= most ||
            (now >= least && (!enough || (samples.size() % 20 == 0 && enough(samples)))))
            break;
        TSample sample{now, now, WindowRect(d, card)};
        sample.answered = Clock::now();
        samples.push_back(sample);
        Sleep(5);
    }
    return samples;
}

// No step longer than the ticks that can have passed allow: a card that
// jumped back to an older place, or one whose window stayed behind, fails.
// Only a new page that changes the card's size may move it further.
void ExpectSteadyPath(const std::vector<TSample>& samples, int areaW) {
    for (size_t i = 1; i < samples.size(); ++i) {
        const TRect& a = samples[i - 1].rect;
        const TRect& b = samples[i].rect;
        // From the first question to the second answer: a server slow to
        // answer may show more of the card's ticks than the questions' gap.
        // A loaded server also carries out moves the saver sent before, a
        // few at once, between two questions: six ticks of them are allowed.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(samples[i].answered -
                                                                        samples[i - 1].at)
                      .count();
        const int most = 3 * static_cast<int>(ms / 20 + 6);
        if (b.w != a.w || b.h != a.h)
            continue; // a new page, which may move a card shown smaller into sight
        EXPECT_LE(std::abs(b.x - a.x), most) << "step " << i << " after " << ms << " ms";
        EXPECT_LE(std::abs(b.y - a.y), most) << "step " << i << " after " << ms << " ms";
        EXPECT_GE(b.x, -3);
        EXPECT_LE(b.x + b.w, areaW + 3);
    }
    EXPECT_GT(Moves(samples), 20) << "the card hardly moved";
}

bool Moved20(const std::vector<TSample>& samples) {
    return Moves(samples) > 20;
}

// How often the card's vertical step changed its sign.
int VerticalTurns(const std::vector<TSample>& samples) {
    int turns = 0, lastStep = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const int step = samples[i].rect.y - samples[i - 1].rect.y;
        if (step == 0)
            continue;
        turns += lastStep != 0 && (step > 0) != (lastStep > 0);
        lastStep = step;
    }
    return turns;
}

TEST_F(SaverOnX, TheCardTurnsAtTheEdgesWithoutBeingPaintedAgain) {
    // No page for the length of the test: what the server asks the card to
    // paint could only come from its drift.
    TChild saver = Start({"--page-seconds", "120", "/s"});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);
    // The first place follows from the saver window's design size, so a
    // card taller than that may start past the bottom edge: counted from
    // when it is wholly on the screen.
    ASSERT_TRUE(WaitFor([&] {
        TRect r = WindowRect(Dpy(), card);
        return r.x >= 0 && r.y >= 0 && r.x + r.w <= 1024 && r.y + r.h <= 768;
    }));
    XSelectInput(Dpy(), card, ExposureMask);
    XSync(Dpy(), False);
    // Long enough to meet the top or bottom edge (the card is nearly as tall
    // as the screen) more than once.
    std::vector<TSample> samples =
        SampleCard(Dpy(), card, 6000, [](const auto& s) { return VerticalTurns(s) >= 1; });
    XSync(Dpy(), False);
    for (const TSample& s : samples) {
        EXPECT_GE(s.rect.y, 0) << "the card left the screen";
        EXPECT_LE(s.rect.y + s.rect.h, 768) << "the card left the screen";
    }
    const int turns = VerticalTurns(samples);
    EXPECT_GE(turns, 1) << "the card met no edge";
    int exposes = 0;
    XEvent event;
    while (XCheckWindowEvent(Dpy(), card, ExposureMask, &event))
        ++exposes;
    EXPECT_EQ(exposes, 0) << "the drift uncovered parts of the card to be painted again";
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
}

TEST_F(SaverOnX, TheCardOnScreenFollowsItsPathThroughPagesAndLeavesNoTrail) {
    // Short pages: the card is sized anew several times while it drifts.
    TChild saver = Start({"/s"}, {{"DIRADEV_PAGE_INTERVAL_MS", "400"}});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);
    ExpectSteadyPath(SampleCard(Dpy(), card, 3000, Moved20), 1024);

    // With the server held still, the screen shows the card where the server
    // has it, and black everywhere else: what the card uncovered was painted.
    for (int i = 0; i < 3; ++i) {
        Sleep(150);
        XGrabServer(Dpy());
        TRect r = WindowRect(Dpy(), card);
        TShot shot = Screenshot(Dpy(), Root());
        XUngrabServer(Dpy());
        XSync(Dpy(), False);
        int lit = shot.Count({0, 0, 1024, 768}, [](std::uint32_t p) { return p != 0; });
        int litInCard = shot.Count(r, [](std::uint32_t p) { return p != 0; });
        EXPECT_EQ(lit - litInCard, 0) << "pixels left beside the card at " << r.x << "," << r.y;
        EXPECT_GT(shot.Count(r, IsLight), r.w * std::min(r.h, 768) / 3) << "no card in its window";
    }
    EXPECT_TRUE(saver.Running());
}

TEST_F(SaverOnX, SecondInstanceShowsNothingAndEnds) {
    TChild first = Start({"/s"});
    auto [window, card] = WaitForRun();
    ASSERT_NE(card, 0u);
    for (std::vector<std::string> args : {std::vector<std::string>{"/s"}, {"/c"}}) {
        TChild second = Start(args);
        EXPECT_EQ(second.Wait(20000), std::optional<int>(0)) << args[0];
        EXPECT_EQ(FindWindows(Dpy(), Root(), std::regex(kSaverTitle)).size(), 1u) << args[0];
        EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kDialogTitle)).empty()) << args[0];
    }
    EXPECT_TRUE(first.Running());
    PressKey(Dpy(), XK_Escape);
    EXPECT_EQ(first.Wait(15000), std::optional<int>(0));
}

// The four lines of the preview: bands of light pixels at h/5 steps.
void ExpectPreviewLines(const TShot& shot) {
    int step = shot.h / 5;
    EXPECT_EQ(shot.Count({0, 0, shot.w, step - 1}, IsLight), 0) << "drawn above the first line";
    for (int line = 1; line <= 4; ++line) {
        TRect band{0, line * step, shot.w, 16};
        EXPECT_GT(shot.Count(band, IsLight), 20) << "line " << line;
        int minX = shot.w, maxX = -1;
        for (int y = band.y; y < band.y + band.h; ++y)
            for (int x = 0; x < shot.w; ++x)
                if (IsLight(shot.At(x, y))) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        // Centred, give or take a character's spare pixels.
        EXPECT_NEAR((minX + maxX) / 2.0, shot.w / 2.0, 6.0) << "line " << line;
    }
}

TEST_F(SaverOnX, PreviewDrawsFourCentredLinesIntoTheWindow) {
    Window win = CreateWindow(Dpy(), 400, 300);
    std::string id = std::to_string(win);
    for (std::vector<std::string> args :
         {std::vector<std::string>{"/p", id}, {"/p:" + id}, {"/l", id}}) {
        XClearWindow(Dpy(), win);
        XSync(Dpy(), False);
        TChild preview = Start(args);
        EXPECT_EQ(preview.Wait(20000), std::optional<int>(0)) << args[0];
        TShot shot = Screenshot(Dpy(), win);
        ExpectPreviewLines(shot);
        EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kSaverTitle)).empty());
    }
}

TEST_F(SaverOnX, PreviewWaitsForTheWindowToBeVisible) {
    Window win = XCreateSimpleWindow(Dpy(), Root(), 0, 0, 320, 240, 0, 0, 0);
    XSync(Dpy(), False);
    TChild preview = Start({"/p", std::to_string(win)});
    Sleep(1500);
    EXPECT_TRUE(preview.Running());
    XMapWindow(Dpy(), win);
    XSync(Dpy(), False);
    EXPECT_EQ(preview.Wait(20000), std::optional<int>(0));
    ExpectPreviewLines(Screenshot(Dpy(), win));
}

TEST_F(SaverOnX, PreviewWithoutAUsableWindowEndsAtOnce) {
    Window mine = CreateWindow(Dpy(), 200, 150);
    Window dead = XCreateSimpleWindow(Dpy(), Root(), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(Dpy(), dead);
    XSync(Dpy(), False);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string noWindow = "diradev: /p: no window to draw the preview into";
    const Case cases[] = {
        {{"/p", "0"}, noWindow},
        {{"/p"}, noWindow},
        {{"/p", "0x3a00007"}, noWindow}, // xwininfo's form: not decimal
        {{"/p", std::to_string(dead)}, "diradev: /p: there is no window " + std::to_string(dead)},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Log());
        TChild preview = Start(c.args);
        EXPECT_EQ(preview.Wait(10000), std::optional<int>(0)) << c.args.back();
        EXPECT_NE(ReadText(Log()).find(c.says), std::string::npos)
            << c.args.back() << ": " << ReadText(Log());
    }
    TShot shot = Screenshot(Dpy(), mine);
    EXPECT_EQ(shot.Count({0, 0, shot.w, shot.h}, IsLight), 0);
}

TEST_F(SaverOnX, SettingsDialogForEveryOtherSwitchEndsOnEnter) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"/c"}, {}, {"/x"}, {"-/s"}, {"/c:5678"}}) {
        std::string shown = args.empty() ? "(none)" : args[0];
        TChild dialog = Start(args);
        std::optional<Window> w = WaitForWindow(Dpy(), Root(), kDialogTitle);
        ASSERT_TRUE(w) << shown;
        TRect r = WindowRect(Dpy(), *w);
        // Centred on the screen.
        EXPECT_NEAR(r.x + r.w / 2, 512, 2) << shown;
        EXPECT_NEAR(r.y + r.h / 2, 384, 2) << shown;
        MovePointer(Dpy(), r.x + r.w / 2, r.y + r.h / 2);
        Focus(Dpy(), *w);
        Sleep(200);
        PressKey(Dpy(), XK_Return);
        EXPECT_EQ(dialog.Wait(15000), std::optional<int>(0)) << shown;
    }
}

class InstallOnX : public SaverOnX {
  protected:
    std::string CopyAs(const std::string& name) {
        std::string path = m_tmp / name;
        fs::copy_file(DIRADEV_SAVER_PATH, path);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    Window Answer(const std::string& title, KeySym key) {
        std::optional<Window> w = WaitForWindow(Dpy(), Root(), title);
        EXPECT_TRUE(w) << "no window " << title;
        if (!w)
            return 0;
        TRect r = WindowRect(Dpy(), *w);
        MovePointer(Dpy(), r.x + r.w / 2, r.y + r.h / 2);
        Focus(Dpy(), *w);
        Sleep(300);
        PressKey(Dpy(), key);
        return *w;
    }
    std::string Registered() {
        ScopedEnv env;
        env.Set("DIRADEV_REGISTRY", m_tmp / "registry.ini");
        TRegistry registry;
        if (!registry.OpenKey("\\Control Panel\\Desktop", false))
            return "(no key)";
        return registry.ReadString("SCRNSAVE.EXE");
    }
    std::string SystemIni() {
        return GetPrivateProfileString("System", "SCRNSAVE.EXE", "(none)",
                                       m_tmp / "win/system.ini");
    }
};

TEST_F(InstallOnX, InstallCopiesRegistersAndTheCopyShowsTheSettings) {
    std::string exe = CopyAs("diradev.exe");
    TChild install = Start({}, {}, exe);
    Answer("Install " + std::string(kDialogTitle), XK_Return);
    Answer("Diradev", XK_Return); // make it the default screen saver: Yes
    EXPECT_EQ(install.Wait(20000), std::optional<int>(0));

    std::string target = m_tmp / "win/diradev.scr";
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), fs::file_size(exe));
    EXPECT_TRUE((fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_EQ(Registered(), target);
    EXPECT_EQ(SystemIni(), "diradev.scr");

    // The installed copy, started without arguments, shows the settings.
    TChild installed = Start({}, {}, target);
    Answer(kDialogTitle, XK_Return);
    EXPECT_EQ(installed.Wait(15000), std::optional<int>(0));
}

TEST_F(InstallOnX, NoToTheQuestionCopiesButRegistersNothing) {
    TChild install = Start({}, {}, CopyAs("diradev.exe"));
    Answer("Install " + std::string(kDialogTitle), XK_Return);
    Answer("Diradev", XK_Escape);
    EXPECT_EQ(install.Wait(20000), std::optional<int>(0));
    EXPECT_TRUE(fs::exists(m_tmp / "win/diradev.scr"));
    EXPECT_FALSE(fs::exists(m_tmp / "registry.ini"));
    EXPECT_FALSE(fs::exists(m_tmp / "win/system.ini"));
}

TEST_F(InstallOnX, ClosingTheDialogWritesNothing) {
    TChild install = Start({}, {}, CopyAs("DIRADEV.EXE")); // the case of .exe does not matter
    std::optional<Window> w = WaitForWindow(Dpy(), Root(), "Install " + std::string(kDialogTitle));
    ASSERT_TRUE(w);
    Sleep(300);
    CloseBox(Dpy(), *w);
    EXPECT_EQ(install.Wait(15000), std::optional<int>(0));
    EXPECT_FALSE(fs::exists(m_tmp / "win/diradev.scr"));
    EXPECT_FALSE(fs::exists(m_tmp / "registry.ini"));
    EXPECT_FALSE(fs::exists(m_tmp / "win/system.ini"));
}

TEST_F(InstallOnX, FailedCopyShowsAnErrorAndWritesNothing) {
    fs::create_directories(m_tmp / "win/diradev.scr"); // a folder where the file should go
    TChild install = Start({}, {}, CopyAs("diradev.exe"));
    Answer("Install " + std::string(kDialogTitle), XK_Return);
    Answer("Diradev", XK_Return); // the error box
    EXPECT_EQ(install.Wait(20000), std::optional<int>(0));
    EXPECT_TRUE(fs::is_directory(m_tmp / "win/diradev.scr"));
    EXPECT_FALSE(fs::exists(m_tmp / "registry.ini"));
    EXPECT_FALSE(fs::exists(m_tmp / "win/system.ini"));
}

// Past the file-size limit the copy fails with its reason, where SIGXFSZ
// would end the process; nothing is left in the Windows folder.
TEST_F(InstallOnX, ACopyPastTheFileSizeLimitShowsAnErrorAndLeavesNothing) {
    std::string exe = CopyAs("diradev.exe");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 1 << 20; // far below the executable's size
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TChild install = Start({}, {}, exe); // inherits the limit
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    Answer("Install " + std::string(kDialogTitle), XK_Return);
    Answer("Diradev", XK_Return); // the error box
    EXPECT_EQ(install.Wait(20000), std::optional<int>(0));
    EXPECT_TRUE(!fs::exists(m_tmp / "win") || fs::is_empty(m_tmp / "win"));
    EXPECT_FALSE(fs::exists(m_tmp / "registry.ini"));
}

TEST_F(SaverOnX, PasswordChangeShowsTheErrorBoxWithoutTheLibrary) {
    TChild password = Start({"/a", "1234"});
    std::optional<Window> box = WaitForWindow(Dpy(), Root(), "Diradev");
    ASSERT_TRUE(box);
    TRect r = WindowRect(Dpy(), *box);
    MovePointer(Dpy(), r.x + r.w / 2, r.y + r.h / 2);
    Focus(Dpy(), *box);
    Sleep(300);
    PressKey(Dpy(), XK_Return);
    EXPECT_EQ(password.Wait(15000), std::optional<int>(0));
}

TEST_F(SaverOnX, PasswordChangeCallsTheLibraryWithTheWindow) {
    fs::copy_file(DIRADEV_RECORDING_MPR, m_tmp / "system/MPR.DLL");
    std::string record = m_tmp / "record.txt";
    TChild password = Start({"/a", "1234"}, {{"DIRADEV_PASSWORD_RECORD", record}});
    EXPECT_EQ(password.Wait(20000), std::optional<int>(0));
    EXPECT_EQ(ReadText(record), "SCRSAVE 1234 0 0\n");
}

TEST_F(SaverOnX, RunsInsideAGivenWindowUntilSigterm) {
    Window host = CreateWindow(Dpy(), 640, 480);
    for (bool byEnvironment : {false, true}) {
        TChild saver = byEnvironment ? Start({"--root"}, {{"XSCREENSAVER_WINDOW", Hex(host)}})
                                     : Start({"-window-id", Hex(host)});
        std::optional<Window> card = WaitForWindow(Dpy(), host, kCardName);
        ASSERT_TRUE(card) << byEnvironment;
        std::optional<Window> inner = WaitForWindow(Dpy(), host, kSaverTitle);
        ASSERT_TRUE(inner);
        EXPECT_TRUE(WaitFor([&] {
            TRect r = WindowRect(Dpy(), *inner);
            TRect h = WindowRect(Dpy(), host);
            return r.x == h.x && r.y == h.y && r.w == 640 && r.h == 480;
        })) << "not sized to the host";
        EXPECT_TRUE(WaitFor([&] {
            TShot shot = Screenshot(Dpy(), host);
            return shot.Count({0, 0, shot.w, shot.h}, IsLight) > 20000;
        })) << "no card in the host window";

        // Input belongs to the daemon: none of it ends the run.
        MovePointer(Dpy(), 100, 100);
        PressKey(Dpy(), XK_a);
        Click(Dpy());
        Sleep(700);
        ASSERT_TRUE(saver.Running());

        // It follows the host's size.
        XResizeWindow(Dpy(), host, 800, 600);
        XSync(Dpy(), False);
        EXPECT_TRUE(WaitFor([&] { return WindowRect(Dpy(), *inner).w == 800; }, 10000));
        XResizeWindow(Dpy(), host, 640, 480);
        XSync(Dpy(), False);

        saver.Signal(SIGTERM);
        auto begin = Clock::now();
        EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
        // Promptly; under the sanitizers the leak check at exit takes its time.
        EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(Scaled(1000)));
    }
}

TEST_F(SaverOnX, TheCardDriftsAcrossAHostWindowAndFollowsItsSize) {
    Window host = CreateWindow(Dpy(), 1000, 760);
    TChild saver = Start({"-window-id", Hex(host)});
    std::optional<Window> card = WaitForWindow(Dpy(), host, kCardName);
    ASSERT_TRUE(card);
    std::optional<Window> inner = WaitForWindow(Dpy(), host, kSaverTitle);
    ASSERT_TRUE(inner);
    // The host stays where it is: the card's span is the same in the
    // screen's coordinates.
    auto across = [](const std::vector<TSample>& samples) {
        auto [low, high] = std::minmax_element(
            samples.begin(), samples.end(),
            [](const TSample& a, const TSample& b) { return a.rect.x < b.rect.x; });
        return samples.empty() ? 0 : high->rect.x - low->rect.x;
    };
    std::vector<TSample> samples = SampleCard(
        Dpy(), *card, 2500, [&](const auto& s) { return Moved20(s) && across(s) >= 40; });
    TRect h = WindowRect(Dpy(), host);
    for (TSample& s : samples) {
        s.rect.x -= h.x;
        s.rect.y -= h.y;
    }
    ExpectSteadyPath(samples, 1000);
    int lowest = 100000, highest = -100000;
    for (const TSample& s : samples) {
        lowest = std::min(lowest, s.rect.x);
        highest = std::max(highest, s.rect.x);
    }
    // 25 ms steps of one to three pixels over two and a half seconds (or
    // longer, where the machine is slow).
    EXPECT_GE(highest - lowest, 40) << "the card stays at " << lowest << ".." << highest;

    // A host grown or shrunk is followed without asking it every tick.
    XResizeWindow(Dpy(), host, 700, 500);
    XSync(Dpy(), False);
    EXPECT_TRUE(WaitFor([&] { return WindowRect(Dpy(), *inner).w == 700; }, 10000));
    EXPECT_TRUE(WaitFor([&] {
        TRect c = WindowRect(Dpy(), *card);
        TRect hr = WindowRect(Dpy(), host);
        return c.x - hr.x + c.w <= 700 + 3;
    })) << "the card does not turn at the new edge";
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
}

TEST_F(SaverOnX, EndsWhenTheHostWindowGoes) {
    Window host = CreateWindow(Dpy(), 320, 240);
    TChild saver = Start({"-window-id", std::to_string(host)});
    ASSERT_TRUE(WaitForWindow(Dpy(), host, kCardName));
    XDestroyWindow(Dpy(), host);
    XSync(Dpy(), False);
    EXPECT_EQ(saver.Wait(15000), std::optional<int>(0));
}

TEST_F(SaverOnX, WindowRunsGoSideBySideWithEachOtherAndTheWindowsModes) {
    // The settings dialog holds the one-at-a-time guard of the Windows modes.
    TChild dialog = Start({"/c"});
    ASSERT_TRUE(WaitForWindow(Dpy(), Root(), kDialogTitle));
    Window left = CreateWindow(Dpy(), 480, 360);
    Window right = CreateWindow(Dpy(), 480, 360);
    XMoveWindow(Dpy(), right, 520, 10);
    XSync(Dpy(), False);
    TChild one = Start({"-window-id", Hex(left)});
    TChild two = Start({"--root"}, {{"XSCREENSAVER_WINDOW", Hex(right)}});
    for (Window host : {left, right}) {
        EXPECT_TRUE(WaitForWindow(Dpy(), host, kCardName)) << "no card in " << Hex(host);
        EXPECT_TRUE(WaitFor([&] {
            TShot shot = Screenshot(Dpy(), host);
            return shot.Count({0, 0, shot.w, shot.h}, IsLight) > 10000;
        })) << "no card painted in "
            << Hex(host);
    }
    Sleep(1000);
    EXPECT_TRUE(one.Running());
    EXPECT_TRUE(two.Running());
    EXPECT_TRUE(dialog.Running());
    for (TChild* run : {&one, &two}) {
        run->Signal(SIGTERM);
        EXPECT_EQ(run->Wait(5000), std::optional<int>(0));
    }
    dialog.Signal(SIGTERM);
    dialog.Wait(5000);
}

TEST_F(SaverOnX, OwnWindowRunIsAnOrdinaryWindowThatItsCloseBoxEnds) {
    for (const char* option : {"-window", "--window"}) {
        TChild saver = Start({option}, {{"DIRADEV_PAGE_INTERVAL_MS", "500"}});
        std::optional<Window> window = WaitForWindow(Dpy(), Root(), kSaverTitle);
        ASSERT_TRUE(window) << option;
        std::optional<Window> card = WaitForWindow(Dpy(), *window, kCardName);
        ASSERT_TRUE(card) << option;
        TRect r = WindowRect(Dpy(), *window);
        EXPECT_EQ(r.w, 768) << option;
        EXPECT_EQ(r.h, 576) << option;
        // Not past the window manager, and it takes no input.
        XWindowAttributes a;
        XGetWindowAttributes(Dpy(), *window, &a);
        EXPECT_FALSE(a.override_redirect);
        EXPECT_EQ(XGrabKeyboard(Dpy(), Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                  GrabSuccess);
        XUngrabKeyboard(Dpy(), CurrentTime);
        EXPECT_TRUE(WaitFor([&] {
            TShot shot = Screenshot(Dpy(), *window);
            return shot.Count({0, 0, shot.w, shot.h}, IsLight) > 20000;
        })) << "no card in the window";
        MovePointer(Dpy(), 10, 10);
        PressKey(Dpy(), XK_a);
        Sleep(700);
        ASSERT_TRUE(saver.Running()) << option;
        CloseBox(Dpy(), *window);
        EXPECT_EQ(saver.Wait(10000), std::optional<int>(0)) << option;
    }
}

// The figure number in a card's caption, "Rank Name (D001)".
std::string CaptionNumber(const std::string& caption) {
    std::smatch m;
    std::regex_search(caption, m, std::regex("\\(([A-Z]+[0-9]+)\\)$"));
    return m.size() > 1 ? m[1].str() : std::string();
}

TEST_F(SaverOnX, ASmallWindowShowsTheWholeCardSmaller) {
    Window host = CreateWindow(Dpy(), 320, 240);
    TChild saver = Start({"-window-id", Hex(host)}, {{"DIRADEV_PAGE_INTERVAL_MS", "700"}});
    std::optional<Window> card = WaitForWindow(Dpy(), host, kCardName);
    ASSERT_TRUE(card);
    std::set<std::string> seen;
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(4) || seen.size() < 2) {
        ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(Scaled(30000)))
            << "no second figure";
        XGrabServer(Dpy());
        TRect c = WindowRect(Dpy(), *card);
        TRect h = WindowRect(Dpy(), host);
        std::string caption = WindowName(Dpy(), *card);
        TShot shot = Screenshot(Dpy(), *card);
        XUngrabServer(Dpy());
        XSync(Dpy(), False);
        c.x -= h.x;
        c.y -= h.y;
        // Wholly inside, with room to drift.
        EXPECT_GE(c.x, -3);
        EXPECT_GE(c.y, -3);
        EXPECT_LE(c.x + c.w, 320 + 3);
        EXPECT_LE(c.y + c.h, 240 + 3);
        EXPECT_LT(c.h, 240);
        if (seen.count(caption)) {
            Sleep(100);
            continue;
        }
        // A new page is painted before the window takes its name, the first
        // one when the window comes on show. The picture counts once two
        // looks in a row find it the same and not black, under the same name
        // and with the card wholly inside the host (the server has no pixels
        // for a part beyond its edge).
        std::optional<TShot> settled;
        TShot previous;
        const auto named = Clock::now();
        while (!settled && Clock::now() - named < std::chrono::milliseconds(Scaled(5000))) {
            XGrabServer(Dpy());
            const bool same = WindowName(Dpy(), *card) == caption;
            c = WindowRect(Dpy(), *card);
            h = WindowRect(Dpy(), host);
            const bool inside =
                c.x >= h.x && c.y >= h.y && c.x + c.w <= h.x + h.w && c.y + c.h <= h.y + h.h;
            shot = inside ? Screenshot(Dpy(), *card) : TShot{};
            XUngrabServer(Dpy());
            XSync(Dpy(), False);
            if (!same)
                break; // the next page came first
            const bool painted =
                shot.Count({0, 0, shot.w, shot.h}, [](std::uint32_t p) { return !IsBlack(p); });
            if (painted && shot.pixels == previous.pixels)
                settled = shot;
            previous = shot;
            Sleep(50);
        }
        if (!settled)
            continue;
        shot = *settled;
        seen.insert(caption);
        // What is on show is the whole card, caption bar, dial and text:
        // the card as the render tool draws it, made as small.
        std::string number = CaptionNumber(caption);
        ASSERT_FALSE(number.empty()) << caption;
        std::string png = m_tmp / (number + ".png");
        TChild render({DIRADEV_TOOL_PATH, "render", number, png, "--frame"}, {}, {}, Log());
        ASSERT_EQ(render.Wait(30000), std::optional<int>(0));
        QImage full(QString::fromStdString(png));
        ASSERT_FALSE(full.isNull());
        // The saver lays the card out for its own frame, a pixel or two
        // narrower than the tool's, so its text may end a line lower: the
        // shapes agree closely, the top (caption bar, picture, dial) agrees
        // laid over the tool's at the same width, and the card ends as a
        // card does, in the white margin below its text and the grey frame.
        EXPECT_NEAR(static_cast<double>(c.w) / c.h,
                    static_cast<double>(full.width()) / full.height(), 0.05)
            << caption << ": not the card's shape";
        const int tall = full.height() * shot.w / full.width();
        QImage want = ScaleSmooth(full, QSize(shot.w, tall));
        double sum = 0;
        const int top = std::min(tall, shot.h) * 2 / 5;
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < shot.w; ++x) {
                QRgb a = want.pixel(x, y);
                std::uint32_t b = shot.At(x, y);
                sum += std::abs(qRed(a) - static_cast<int>(b >> 16)) +
                       std::abs(qGreen(a) - static_cast<int>((b >> 8) & 0xFF)) +
                       std::abs(qBlue(a) - static_cast<int>(b & 0xFF));
            }
        // They differ only in how the text's edges are smoothed; a part of
        // the card, or another card, differs several times as much.
        EXPECT_LT(sum / (3.0 * shot.w * top), 12.0) << caption << ": not the card's top";
        auto rowGrey = [&](int y) {
            double g = 0;
            for (int x = 2; x < shot.w - 2; ++x)
                g += (shot.At(x, y) >> 8) & 0xFF;
            return g / (shot.w - 4);
        };
        const int margin = std::max(1, 10 * shot.h / full.height());
        EXPECT_GT(rowGrey(shot.h - 1 - margin), 240) << caption << ": no margin below the text";
        EXPECT_LT(rowGrey(shot.h - 1), 225) << caption << ": no frame at the bottom";
    }
    // It drifts: half a second on, at one to three pixels every 25 ms, it
    // is elsewhere.
    const TRect before = WindowRect(Dpy(), *card);
    EXPECT_TRUE(WaitFor(
        [&] {
            TRect now = WindowRect(Dpy(), *card);
            return std::abs(now.x - before.x) + std::abs(now.y - before.y) >= 10;
        },
        5000))
        << "the card does not drift";
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
}

// The bounding box of the light pixels of a picture.
TRect LightBox(const TShot& shot) {
    int x0 = shot.w, y0 = shot.h, x1 = -1, y1 = -1;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x)
            if (IsLight(shot.At(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? TRect{} : TRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(SaverOnX, RootWithoutTheDaemonsWindowDrawsBehindEveryWindowAndGrabsNothing) {
    // A white desktop with one grey window of another program on it.
    const int screen = DefaultScreen(Dpy());
    XSetWindowBackground(Dpy(), Root(), WhitePixel(Dpy(), screen));
    XClearWindow(Dpy(), Root());
    XColor grey{};
    grey.red = grey.green = grey.blue = 0x8080;
    XAllocColor(Dpy(), DefaultColormap(Dpy(), screen), &grey);
    Window other = XCreateSimpleWindow(Dpy(), Root(), 0, 0, 1024, 200, 0, 0, grey.pixel);
    XMapWindow(Dpy(), other);
    XSync(Dpy(), False);
    const TRect covered{0, 0, 1024, 200};
    auto windowsOnRoot = [&] { return FindWindows(Dpy(), Root(), std::regex(".*")).size(); };
    const size_t before = windowsOnRoot();

    TChild saver = Start({"--root"}, {{"DIRADEV_PAGE_INTERVAL_MS", "600"}});
    ASSERT_TRUE(WaitFor([&] {
        TShot shot = Screenshot(Dpy(), Root());
        TRect card = LightBox(shot);
        return card.w > 200 && shot.Count({0, 200, 1024, 568}, IsBlack) > 1024 * 568 / 3;
    })) << "no card on a black root window";
    EXPECT_EQ(windowsOnRoot(), before) << "a window of its own";
    EXPECT_EQ(XGrabKeyboard(Dpy(), Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XUngrabKeyboard(Dpy(), CurrentTime);
    EXPECT_EQ(
        XGrabPointer(Dpy(), Root(), False, 0, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
        GrabSuccess);
    XUngrabPointer(Dpy(), CurrentTime);

    // It drifts and turns pages behind the other window, which stays whole;
    // no input ends it.
    MovePointer(Dpy(), 10, 10);
    PressKey(Dpy(), XK_a);
    Click(Dpy());
    std::set<std::pair<int, int>> places;
    auto start = Clock::now();
    // Three seconds, and on until it has been in six places: a slow machine
    // draws fewer ticks in the time.
    while (Clock::now() - start < std::chrono::seconds(3) || places.size() <= 5) {
        ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(Scaled(30000)))
            << "the card does not move: " << places.size() << " places";
        XGrabServer(Dpy());
        TShot shot = Screenshot(Dpy(), Root());
        XUngrabServer(Dpy());
        XSync(Dpy(), False);
        EXPECT_EQ(shot.Count(covered, [&](std::uint32_t p) { return p == 0x808080; }),
                  covered.w * covered.h)
            << "drawn over another window";
        TRect card = LightBox(shot);
        places.insert({card.x, card.y + card.h});
        // What lies around the card is black, not the white desktop.
        int white = shot.Count({0, 200, 1024, 568}, [](std::uint32_t p) { return p == 0xFFFFFF; });
        EXPECT_LT(white, card.w * card.h) << "the desktop shows beside the card";
        Sleep(150);
    }
    EXPECT_TRUE(saver.Running());

    // Uncovered parts of the root window are black again at once.
    XUnmapWindow(Dpy(), other);
    XSync(Dpy(), False);
    EXPECT_TRUE(WaitFor([&] {
        return Screenshot(Dpy(), Root()).Count(covered, IsBlack) > covered.w * covered.h / 2;
    })) << "the uncovered desktop stays";

    // At its end the desktop has its own background back.
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(5000), std::optional<int>(0));
    EXPECT_TRUE(WaitFor([&] {
        TShot shot = Screenshot(Dpy(), Root());
        return shot.Count({0, 0, 1024, 768}, [](std::uint32_t p) { return p == 0xFFFFFF; }) ==
               1024 * 768;
    })) << "the desktop is not given back";
}

TEST_F(SaverOnX, AWindowThatIsNotThereIsAnError) {
    // One that never was, and one gone before the run could draw into it.
    Window gone = CreateWindow(Dpy(), 320, 240);
    TChild late = Start({"-window-id", Hex(gone)});
    XDestroyWindow(Dpy(), gone);
    XSync(Dpy(), False);
    EXPECT_EQ(late.Wait(15000), std::optional<int>(1));
    TChild never = Start({"-window-id", "0x7777777"});
    EXPECT_EQ(never.Wait(15000), std::optional<int>(1));
    std::string log = ReadText(Log());
    EXPECT_NE(log.find("There is no window 0x7777777 to draw into"), std::string::npos) << log;
    EXPECT_NE(log.find(Hex(gone)), std::string::npos) << log;
}

TEST_F(SaverOnX, HelpAndVersionPrintWithoutAWindow) {
    for (const char* option : {"--help", "-h"}) {
        std::filesystem::remove(Log());
        TChild help = Start({option}, {{"DISPLAY", ""}});
        EXPECT_EQ(help.Wait(10000), std::optional<int>(0)) << option;
        EXPECT_NE(ReadText(Log()).find("--page-seconds N"), std::string::npos) << option;
    }
    std::filesystem::remove(Log());
    TChild version = Start({"--version"});
    EXPECT_EQ(version.Wait(10000), std::optional<int>(0));
    EXPECT_EQ(ReadText(Log()), "diradev 3.05\n");
    std::filesystem::remove(Log());
    TChild bad = Start({"--page-seconds", "0"});
    EXPECT_EQ(bad.Wait(10000), std::optional<int>(1));
    EXPECT_NE(ReadText(Log()).find("--page-seconds takes"), std::string::npos);
    EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kDialogTitle)).empty());
}

TEST_F(SaverOnX, BadWindowIdIsAClearError) {
    TChild saver = Start({"-window-id", "nonsense"});
    EXPECT_EQ(saver.Wait(15000), std::optional<int>(1));
    EXPECT_NE(ReadText(Log()).find("'nonsense' is not a valid window id"), std::string::npos)
        << ReadText(Log());
}

} // namespace
} // namespace diradev

namespace diradev {
namespace {

TEST(SaverWithoutDisplay, SaysSoAndEnds) {
    ScratchFolder tmp;
    std::string log = tmp / "out.log";
    struct TCase {
        std::map<std::string, std::string> set;
        std::vector<std::string> unset;
        const char* message;
        std::vector<std::string> args = {"/s"};
    };
    const TCase cases[] = {
        {{}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, "DISPLAY is not set"},
        {{{"DISPLAY", ":9999"}},
         {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
         "cannot open the X display :9999"},
        // A Wayland session without XWayland has no window to preview in.
        {{{"WAYLAND_DISPLAY", "wayland-1"}},
         {"DISPLAY", "QT_QPA_PLATFORM"},
         "the preview (/p) draws into an X window and needs an X display, but DISPLAY is not set",
         {"/p", "1234"}},
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":9999"}},
         {"QT_QPA_PLATFORM"},
         "draws into an X window: cannot open the X display :9999",
         {"-window-id", "0x1234"}},
    };
    for (const TCase& c : cases) {
        std::filesystem::remove(log);
        std::vector<std::string> argv = c.args;
        argv.insert(argv.begin(), DIRADEV_SAVER_PATH);
        TChild saver(argv, c.set, c.unset, log);
        EXPECT_EQ(saver.Wait(15000), std::optional<int>(1)) << c.message;
        EXPECT_NE(ReadText(log).find(c.message), std::string::npos) << ReadText(log);
    }
}

} // namespace
} // namespace diradev
