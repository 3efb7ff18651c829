// The full-screen run among other X clients: it ends when another client
// closes or destroys its window or the card's, and a new run can start after.
#include "SaverOnX.h"

namespace diradev {
namespace {

using namespace xtest;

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
