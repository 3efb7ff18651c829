#include "platform/NamedMutex.h"

#include "core/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diradev {

namespace {

constexpr size_t MaxEncodedName = 200; // well inside NAME_MAX with the prefix

std::string EncodeName(const std::string& name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Opens the lock file without following links and checks that it is ours.
int OpenLockFile(const std::string& path, bool create) {
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    int fd;
    do {
        fd = open(path.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

} // namespace

std::string TNamedMutex::LockFilePath(const std::string& name) {
    std::string encoded = EncodeName(name);
    if (encoded.size() > MaxEncodedName)
        throw EFileError("Mutex name too long: " + name);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        return std::string(runtime) + "/diradev-mutex-" + encoded + ".lock";
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    // The temporary folder is shared: the user id keeps each user's mutexes apart.
    return dir + "/diradev-" + std::to_string(geteuid()) + "-mutex-" + encoded + ".lock";
}

TNamedMutex::TNamedMutex(const std::string& name) : m_name(name) {
    std::string path = LockFilePath(name);
    m_fd = OpenLockFile(path, true);
    if (m_fd < 0)
        throw EFileError("Cannot create mutex " + name + " (" + path +
                         "): " + std::strerror(errno));
    // Holders share the lock; OpenExisting probes with an exclusive one.
    int rc;
    do {
        rc = flock(m_fd, LOCK_SH);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        close(m_fd);
        throw EFileError("Cannot create mutex " + name + ": " + std::strerror(err));
    }
}

TNamedMutex::~TNamedMutex() {
    if (m_fd >= 0)
        close(m_fd); // drops the lock
}

bool TNamedMutex::OpenExisting(const std::string& name) {
    std::string path = LockFilePath(name);
    int fd = OpenLockFile(path, false);
    if (fd < 0)
        return false;
    bool held = false;
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        held = errno == EWOULDBLOCK;
    close(fd);
    return held;
}

} // namespace diradev
