/*
 * Makes each leading part of a path in turn, parents first, and checks the final result once at
 * the end.
 */
#include "platform/Folders.h"

#include "core/Exception.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace diradev {

void MakeFolders(const std::string& path) {
    if (path.empty())
        return;
    // Starts at 1 so that a leading "/" is not a part: "/a/b" makes "/a", then "/a/b".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw EFileError("Cannot create folder " + part + ": " + SystemErrorText(errno));
    }
    // EEXIST also covers a plain file of that name, so the end result is checked.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EFileError("Cannot create folder " + path + ": not a folder");
}

} // namespace diradev
