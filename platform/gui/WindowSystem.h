// Which of Qt's platforms the program's windows go to, chosen before the
// application object exists. A run that draws into an X window it is given
// needs Qt's X11 platform whatever else the session offers (inside XWayland
// both DISPLAY and WAYLAND_DISPLAY are set); every other run follows the
// session: Wayland where it runs, else X11.
#pragma once

#include <functional>
#include <string>

namespace diradev {

// The variables that name the session's displays; empty when unset.
struct TSessionDisplays {
    std::string Display;        // DISPLAY
    std::string WaylandDisplay; // WAYLAND_DISPLAY
    std::string QtPlatform;     // QT_QPA_PLATFORM
};
TSessionDisplays SessionDisplaysFromEnvironment();

struct TWindowSystemChoice {
    std::string QtPlatform; // what QT_QPA_PLATFORM is to hold; empty: leave it
    std::string Error;      // why no window can be shown; empty when one can
};

// `xWindowRun` names a run that draws into an X window ("the preview",
// "-window-id"), empty for the others. `canOpenX` answers whether the X
// display named by DISPLAY opens.
TWindowSystemChoice ChooseWindowSystem(const TSessionDisplays& session,
                                       const std::string& xWindowRun,
                                       const std::function<bool()>& canOpenX);

// Puts the choice into QT_QPA_PLATFORM; before the application object exists.
void ApplyWindowSystem(const TWindowSystemChoice& choice);

// Once the application object exists: whether its windows are Wayland
// surfaces, which a client can neither place nor stack on its own.
bool OnWayland();

} // namespace diradev
