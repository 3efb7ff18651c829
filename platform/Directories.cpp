/*
 * Works out two folders from environment settings, falling back to the user's data folder for one
 * and to where the C library was loaded from for the other.
 */
#include "platform/Directories.h"

#include "platform/Folders.h"

#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

namespace diradev {

namespace {

// An unset variable and one set to nothing both give empty text, so callers test only for empty.
std::string Setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string StripTrailingSlashes(std::string p) {
    // A lone "/" survives, since the size must exceed 1: "/a//" becomes "/a".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string HomeFolder() {
    std::string home = Setting("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

} // namespace

std::string GetWindowsDirectory() {
    std::string dir = Setting("DIRADEV_WINDOWS_DIR");
    if (dir.empty()) {
        // Relative XDG folders are to be ignored.
        std::string data = Setting("XDG_DATA_HOME");
        if (data.empty() || data[0] != '/')
            data = HomeFolder() + "/.local/share";
        dir = data + "/diradev";
    }
    dir = StripTrailingSlashes(dir);
    try {
        MakeFolders(dir);
    } catch (const std::exception&) {
        // Left to the caller: writing into it fails with its own message.
    }
    return dir;
}

std::string GetSystemDirectory() {
    std::string dir = Setting("DIRADEV_SYSTEM_DIR");
    if (!dir.empty())
        return StripTrailingSlashes(dir);
    Dl_info info{};
    // dladdr names the loaded file that holds getpid's address; "/lib/x/libc.so.6" gives "/lib/x".
    if (dladdr(reinterpret_cast<void*>(&getpid), &info) && info.dli_fname) {
        std::string lib = info.dli_fname;
        auto slash = lib.rfind('/');
        if (slash != std::string::npos && slash > 0)
            return lib.substr(0, slash);
    }
    return "/usr/lib";
}

} // namespace diradev
