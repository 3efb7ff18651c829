#include "platform/RuntimeFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diradev {

bool RestoreRuntimeFolder(const std::string& base) {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && set[0] != '\0')
        return false;
    const std::string folder = base + "/" + std::to_string(::geteuid());
    // Checked through a descriptor of the folder itself, not followed
    // through a link: a folder somebody else could put names into would let
    // them stand in for the session's sockets.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool own = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                     (st.st_mode & 077) == 0;
    ::close(fd);
    return own && ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) == 0;
}

} // namespace diradev
