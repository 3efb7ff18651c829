#include "platform/Files.h"

#include "core/Exception.h"
#include "platform/Guid.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace diradev {

namespace {

// Closes a descriptor on every path out.
class TFd {
  public:
    explicit TFd(int fd) : m_fd(fd) {}
    ~TFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int m_fd;
};

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Where the bytes really go: the target of a symbolic link, else the name itself.
std::string ResolveTarget(const std::string& fileName) {
    struct stat st;
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(fileName.c_str(), nullptr),
                                                         &std::free);
        if (real)
            return real.get();
    }
    return fileName;
}

} // namespace

std::string ReadFile(const std::string& fileName) {
    int raw;
    do {
        raw = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0)
        throw EFileError(Format("Cannot open file %s", fileName.c_str()));
    TFd fd(raw);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw EFileError(Format("Cannot open file %s", fileName.c_str()));
    std::string out;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError(Format("Cannot read file %s", fileName.c_str()));
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

void WriteFileAtomic(const std::string& fileName, std::string_view data) {
    const std::string target = ResolveTarget(fileName);
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        throw EFileError(Format("Cannot create file %s", fileName.c_str()));

    const std::string folder = FolderOf(target);
    size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // A hidden name of our own beside the target; O_EXCL so nothing else is clobbered.
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        std::string tag = NewGuid().ToString().substr(1, 8);
        temp = folder + "/." + base + "." + tag + ".tmp";
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (raw < 0)
        throw EFileError(Format("Cannot create file %s", fileName.c_str()));
    TFd fd(raw);
    auto fail = [&](const char* message) {
        ::unlink(temp.c_str());
        throw EFileError(Format(message, fileName.c_str()));
    };
    if (existed)
        (void)::fchmod(fd.get(), old.st_mode & 07777);
    if (!WriteAll(fd.get(), data) || ::fsync(fd.get()) != 0 || !fd.Close())
        fail("Cannot write file %s");
    if (::rename(temp.c_str(), target.c_str()) != 0)
        fail("Cannot create file %s");
    // Make the rename itself durable; not every file system can sync a folder.
    TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
}

bool FileExists(const std::string& fileName) {
    struct stat st;
    return ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetCurrentDir() {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd)
        throw EFileError("Cannot determine the current folder");
    return cwd.get();
}

std::string GetExecutablePath() {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            throw EFileError("Cannot determine the executable's path");
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        if (buffer.size() > (1u << 20))
            throw EFileError("Cannot determine the executable's path");
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetExecutableDir() {
    return FolderOf(GetExecutablePath());
}

} // namespace diradev
