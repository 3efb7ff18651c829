#include "platform/NamedMutex.h"

#include "core/Exception.h"
#include "platform/FileDescriptor.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace diradev {

namespace {

constexpr size_t MaxEncodedName = 200; // well inside NAME_MAX with the prefix

// Two bytes of the lock file carry the mutex: holders keep a shared lock on
// HoldByte; a creator keeps an exclusive lock on GateByte while it looks for
// holders and takes its own lock, so that no two creators both find none.
constexpr off_t GateByte = 0;
constexpr off_t HoldByte = 1;

// A creator holds the gate for a moment; one that is stopped while it holds
// it must not stop every later start for good.
constexpr auto GateWait = std::chrono::seconds(2);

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

std::string LockFileName(const std::string& name) {
    std::string encoded = EncodeName(name);
    if (encoded.size() > MaxEncodedName)
        throw EFileError("Mutex name too long: " + name);
    return "diradev-mutex-" + encoded + ".lock";
}

int OpenNoLink(int dir, const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(dir, path, flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder of this user's that nobody else may enter: no one else can put a
// name in it, so nothing in it can be made to block or mislead the lock.
bool Private(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

struct TFolder {
    std::string Path;
    int Fd; // open on the folder, or -1
};

// The private folder, open, with its path. The folder is opened first and
// checked through that descriptor, so what is checked is what is used.
TFolder OpenPrivateFolder(bool create) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        TFd fd(OpenNoLink(AT_FDCWD, runtime, O_RDONLY | O_DIRECTORY));
        if (fd.get() >= 0 && Private(fd.get()))
            return {runtime, fd.release()};
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    // The temporary folder is shared: the user id keeps each user's folder apart.
    const std::string folder = base + "/diradev-" + std::to_string(::geteuid());
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw EFileError("Cannot create the lock folder " + folder + ": " + SystemErrorText(errno));
    TFd fd(OpenNoLink(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (fd.get() < 0) {
        if (!create && errno == ENOENT)
            return {folder, -1};
        throw EFileError("Cannot open the lock folder " + folder + ": " + SystemErrorText(errno));
    }
    if (!Private(fd.get()))
        throw EFileError("The lock folder " + folder +
                         " is not a folder of the user's own that only the user may enter");
    return {folder, fd.release()};
}

// The lock file of the mutex in the private folder, checked to be a regular
// file of the user's own; -1 with errno ENOENT when it does not exist and
// create is false.
int OpenLockFile(const std::string& name, bool create, std::string* pathOut = nullptr) {
    const std::string file = LockFileName(name);
    TFolder folder = OpenPrivateFolder(create);
    TFd dir(folder.Fd);
    const std::string path = folder.Path + "/" + file;
    if (pathOut)
        *pathOut = path;
    if (dir.get() < 0) {
        errno = ENOENT;
        return -1;
    }
    TFd fd(OpenNoLink(dir.get(), file.c_str(), O_RDWR | (create ? O_CREAT : 0), 0600));
    if (fd.get() < 0) {
        if (!create && errno == ENOENT)
            return -1;
        throw EFileError("Cannot open the lock file " + path + ": " + SystemErrorText(errno));
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        throw EFileError("The lock file " + path + " is not a file of the user's own");
    return fd.release();
}

struct flock ByteLock(short type, off_t byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

// Locks of open file descriptions: each TNamedMutex counts as a holder of its
// own, also within one process, and the locks go with the descriptor.
bool SetLock(int fd, short type, off_t byte) {
    struct flock lock = ByteLock(type, byte);
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool HeldByOthers(int fd) {
    struct flock lock = ByteLock(F_WRLCK, HoldByte);
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        throw EFileError(std::string("Cannot test the lock: ") + SystemErrorText(errno));
    return lock.l_type != F_UNLCK;
}

} // namespace

std::string TNamedMutex::LockFilePath(const std::string& name) {
    const std::string file = LockFileName(name);
    TFolder folder = OpenPrivateFolder(false);
    if (folder.Fd >= 0)
        ::close(folder.Fd);
    return folder.Path + "/" + file;
}

TNamedMutex::TNamedMutex(const std::string& name) : m_name(name) {
    std::string path;
    TFd fd(OpenLockFile(name, true, &path));
    auto fail = [&](int error) {
        return EFileError("Cannot create mutex " + name + " (" + path +
                          "): " + SystemErrorText(error));
    };
    const auto until = std::chrono::steady_clock::now() + GateWait;
    while (!SetLock(fd.get(), F_WRLCK, GateByte)) {
        const int error = errno;
        if ((error != EAGAIN && error != EACCES) || std::chrono::steady_clock::now() > until)
            throw fail(error);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_existed = HeldByOthers(fd.get());
    if (!SetLock(fd.get(), F_RDLCK, HoldByte))
        throw fail(errno);
    (void)SetLock(fd.get(), F_UNLCK, GateByte);
    m_fd = fd.release();
}

TNamedMutex::~TNamedMutex() {
    if (m_fd >= 0)
        ::close(m_fd); // drops the lock
}

bool TNamedMutex::OpenExisting(const std::string& name) {
    try {
        TFd fd(OpenLockFile(name, false));
        return fd.get() >= 0 && HeldByOthers(fd.get());
    } catch (const EFileError&) {
        return false;
    }
}

} // namespace diradev
