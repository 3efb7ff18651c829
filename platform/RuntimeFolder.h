// The user's runtime folder, named by XDG_RUNTIME_DIR in a login session.
// Screen-saver daemons start their display modules with a few variables
// only (MATE's leaves this one out), and Qt then complains on standard error
// at every start and makes a folder of its own under /tmp.
#pragma once

#include <string>

namespace diradev {

// When XDG_RUNTIME_DIR is unset or empty, sets it to the folder the login
// manager makes for the user, `base`/<uid>, provided that it is a folder of
// the user's own that nobody else may enter; else leaves the environment as
// it is. Answers whether it set the variable. Call it before any thread
// starts, since it changes the environment.
bool RestoreRuntimeFolder(const std::string& base = "/run/user");

} // namespace diradev
