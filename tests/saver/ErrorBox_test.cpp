// The crash reporter's box in the window modes: an error that ends the run
// (here an empty configuration file) shows its message in a box on the
// screen, naming the file, and the process ends with status 1 once the box
// is answered.
#include "SaverOnX.h"

#include <filesystem>
#include <fstream>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

const char* const kMessage = "brconfig.xml: List index out of bounds (0)";

TEST_F(SaverOnX, AnErrorThatEndsTheRunShowsItsBoxInTheWindowModes) {
    fs::create_directories(m_tmp / "here");
    std::ofstream(m_tmp / "here/brconfig.xml").close();
    const std::string exe = m_tmp / "diradev.exe";
    fs::copy_file(DIRADEV_SAVER_PATH, exe);
    struct TCase {
        const char* what;
        std::string program;
        std::vector<std::string> args;
    };
    const TCase cases[] = {
        {"the settings dialog", DIRADEV_SAVER_PATH, {"/c"}},
        {"the full-screen run", DIRADEV_SAVER_PATH, {"/s"}},
        {"the installation", exe, {}},
    };
    for (const TCase& c : cases) {
        fs::remove(Log());
        // Started in the folder of the configuration file.
        std::vector<std::string> args = {"-C", m_tmp / "here", c.program};
        args.insert(args.end(), c.args.begin(), c.args.end());
        TChild saver = Start(args, {}, "/usr/bin/env");
        std::optional<Window> box = WaitForWindow(Dpy(), Root(), "Diradev", 20000);
        ASSERT_TRUE(box) << "no error box for " << c.what;
        EXPECT_TRUE(saver.Running()) << c.what;
        EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kSaverTitle)).empty()) << c.what;
        TRect r = WindowRect(Dpy(), *box);
        MovePointer(Dpy(), r.x + r.w / 2, r.y + r.h / 2);
        Focus(Dpy(), *box);
        Sleep(300);
        PressKey(Dpy(), XK_Return);
        EXPECT_EQ(saver.Wait(10000), std::optional<int>(1)) << c.what;
        EXPECT_NE(ReadText(Log()).find(kMessage), std::string::npos)
            << c.what << ": " << ReadText(Log());
    }
}

} // namespace
} // namespace diradev
