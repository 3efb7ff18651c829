// The choice of Qt's platform before the application exists: runs that draw
// into an X window stay on X11 in every session; the others follow it.
#include "platform/gui/WindowSystem.h"

#include <gtest/gtest.h>

#include <string>

using namespace diradev;

namespace {

TEST(WindowSystem, RunsThatDrawIntoAnXWindowStayOnXAndTheOthersFollowTheSession) {
    struct TCase {
        const char* what;
        TSessionDisplays session;
        const char* xRun; // "" for a run with windows of its own
        bool xOpens;
        const char* platform;
        const char* error; // a part of the message, "" for none
    };
    const TCase cases[] = {
        {"X11 session", {":1", "", ""}, "", true, "xcb", ""},
        {"Wayland session", {"", "wayland-1", ""}, "", true, "wayland", ""},
        {"XWayland session: Wayland, X11 where Qt has no Wayland plugin",
         {":1", "wayland-1", ""},
         "",
         true,
         "wayland;xcb",
         ""},
        {"the user's platform stands", {":1", "wayland-1", "offscreen"}, "", true, "", ""},
        {"the user's X11 needs its display",
         {"", "wayland-1", "xcb"},
         "",
         true,
         "",
         "(DISPLAY is not set)"},
        {"no display at all",
         {"", "", ""},
         "",
         true,
         "",
         "DISPLAY is not set, nor WAYLAND_DISPLAY"},
        {"an X display that does not open",
         {":9999", "", ""},
         "",
         false,
         "",
         "cannot open the X display :9999"},
        {"-window-id inside XWayland", {":1", "wayland-1", ""}, "-window-id", true, "xcb", ""},
        {"-window-id whatever platform the user named",
         {":1", "wayland-1", "wayland"},
         "-window-id",
         true,
         "xcb",
         ""},
        {"the preview in a Wayland session without XWayland",
         {"", "wayland-1", ""},
         "the preview",
         true,
         "",
         "the preview draws into an X window and needs an X display, "
         "but DISPLAY is not set"},
        {"-window-id on an X display that does not open",
         {":9999", "wayland-1", ""},
         "-window-id",
         false,
         "",
         "-window-id draws into an X window: cannot open the X "
         "display :9999"},
    };
    for (const TCase& c : cases) {
        bool asked = false;
        TWindowSystemChoice choice = ChooseWindowSystem(c.session, c.xRun, [&] {
            asked = true;
            return c.xOpens;
        });
        EXPECT_EQ(choice.QtPlatform, c.platform) << c.what;
        if (*c.error) {
            EXPECT_NE(choice.Error.find(c.error), std::string::npos)
                << c.what << ": " << choice.Error;
        } else {
            EXPECT_EQ(choice.Error, "") << c.what;
        }
        // A Wayland run never opens the X display to find out.
        if (std::string(c.platform).rfind("wayland", 0) == 0) {
            EXPECT_FALSE(asked) << c.what;
        }
    }
}

} // namespace
