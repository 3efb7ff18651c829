#include "platform/gui/WindowSystem.h"

#include <QGuiApplication>

#include <cstdlib>

namespace diradev {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Qt's X11 platform needs a display that opens; saying why beats Qt's abort.
// Only reached without WAYLAND_DISPLAY or with X11 chosen by the user.
std::string XDisplayProblem(const TSessionDisplays& session,
                            const std::function<bool()>& canOpenX) {
    if (session.Display.empty())
        return session.QtPlatform.empty()
                   ? "no display to show the screen saver on (DISPLAY is not set, nor "
                     "WAYLAND_DISPLAY)"
                   : "no display to show the screen saver on (DISPLAY is not set)";
    if (!canOpenX())
        return "cannot open the X display " + session.Display;
    return {};
}

} // namespace

TSessionDisplays SessionDisplaysFromEnvironment() {
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

TWindowSystemChoice ChooseWindowSystem(const TSessionDisplays& session,
                                       const std::string& xWindowRun,
                                       const std::function<bool()>& canOpenX) {
    TWindowSystemChoice choice;
    if (!xWindowRun.empty()) {
        // Only Qt's X11 platform takes a foreign X window; any other one
        // would open a window of its own and leave the given one empty.
        if (session.Display.empty())
            choice.Error = xWindowRun + " draws into an X window and needs an X display, " +
                           "but DISPLAY is not set";
        else if (!canOpenX())
            choice.Error = xWindowRun + " draws into an X window: cannot open the X display " +
                           session.Display;
        else
            choice.QtPlatform = "xcb";
        return choice;
    }
    if (!session.QtPlatform.empty()) {
        // The user's own choice stands; X11 still needs its display.
        if (StartsWith(session.QtPlatform, "xcb"))
            choice.Error = XDisplayProblem(session, canOpenX);
        return choice;
    }
    if (!session.WaylandDisplay.empty()) {
        // XWayland, where there is one, stands in for a missing Wayland plugin.
        choice.QtPlatform = session.Display.empty() ? "wayland" : "wayland;xcb";
        return choice;
    }
    choice.Error = XDisplayProblem(session, canOpenX);
    if (choice.Error.empty())
        choice.QtPlatform = "xcb";
    return choice;
}

void ApplyWindowSystem(const TWindowSystemChoice& choice) {
    if (!choice.QtPlatform.empty())
        setenv("QT_QPA_PLATFORM", choice.QtPlatform.c_str(), 1);
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace diradev
