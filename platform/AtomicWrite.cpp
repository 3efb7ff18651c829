/*
 * Replaces files through a temporary neighbour, reads whole files and creates chains of folders,
 * straight on POSIX calls. A write follows symbolic links to the real target, then creates the
 * temporary file, sets its mode, fills, flushes and closes it, and renames it over the target.
 * Until that rename the old file is untouched, and a failure on the way removes the temporary
 * file.
 */
#include "platform/AtomicWrite.h"

#include "foundation/Exception.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diradev {

namespace {

std::string ErrorText(int err) {
    return std::strerror(err);
}

// The file a write to `path` should replace: the target of a symbolic link
// (resolved one level at a time, relative links against their folder).
std::string ResolveTarget(const std::string& path) {
    std::string p = path;
    // The limit ends a ring of links that point at each other. A path that does not exist counts
    // as no link and is returned, so writing through a dangling link creates its target.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        char buf[PATH_MAX];
        ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            return p;
        std::string link(buf, static_cast<size_t>(n));
        // A relative link is joined to the folder of the link itself: "/etc/app.conf" pointing at
        // "conf/app.conf" gives "/etc/conf/app.conf".
        if (link.empty() || link[0] != '/') {
            auto slash = p.rfind('/');
            link = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + link;
        }
        p = link;
    }
    throw EFileError("Cannot write " + path + ": too many levels of symbolic links");
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view data, unsigned newFileMode) {
    std::string target = ResolveTarget(path);
    auto slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // Kept in the target's folder, because rename cannot cross file systems.
    std::string tmp = (slash == std::string::npos ? std::string() : dir) + "." + base + ".XXXXXX";

    int fd = mkstemp(tmp.data());
    if (fd < 0)
        throw EFileError("Cannot create " + path + ": " + ErrorText(errno));

    // Saves errno first, since close and unlink may change it.
    auto fail = [&](const char* what) {
        int err = errno;
        close(fd);
        unlink(tmp.c_str());
        throw EFileError(std::string("Cannot ") + what + " " + path + ": " + ErrorText(err));
    };

    struct stat st;
    mode_t mode;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so the old value is put back at once. A mode
        // of 0666 under a mask of 022 gives 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode = static_cast<mode_t>(newFileMode) & ~mask;
    }
    if (fchmod(fd, mode) != 0)
        fail("write");

    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data has to reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (fsync(fd) != 0)
        fail("write");
    // close can still report a write error. It must not be called twice, so this path cleans up
    // without fail.
    if (close(fd) != 0) {
        int err = errno;
        unlink(tmp.c_str());
        throw EFileError("Cannot write " + path + ": " + ErrorText(err));
    }
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        unlink(tmp.c_str());
        throw EFileError("Cannot replace " + path + ": " + ErrorText(err));
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EFileError("Cannot open " + path + ": " + ErrorText(errno));
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            close(fd);
            throw EFileError("Cannot read " + path + ": " + ErrorText(err));
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return out;
}

void MakeFolders(const std::string& path) {
    if (path.empty())
        return;
    // Starts at 1 so that the leading slash of an absolute path is not taken for a folder: "/a/b"
    // makes "/a", then "/a/b".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw EFileError("Cannot create folder " + part + ": " + ErrorText(errno));
    }
    // EEXIST also comes back for a plain file of that name, so the end result is checked.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EFileError("Cannot create folder " + path + ": not a folder");
}

} // namespace diradev
