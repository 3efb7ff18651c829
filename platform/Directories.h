// The Windows directory and the system directory, as settings.
#pragma once

#include <string>

namespace diradev {

// Setting DIRADEV_WINDOWS_DIR; default $XDG_DATA_HOME/diradev, else
// ~/.local/share/diradev. Created when missing (as Windows always has one).
// No trailing "/".
std::string GetWindowsDirectory();

// Setting DIRADEV_SYSTEM_DIR; default the folder the C library was loaded
// from. No trailing "/".
std::string GetSystemDirectory();

} // namespace diradev
