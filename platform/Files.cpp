/*
 * Reads and writes whole files and answers questions about paths through POSIX calls; a failed
 * read or write raises EFileError. Reading checks the opened descriptor, not the name, so the file
 * tested is the file read. Writing resolves links first, fills a new file in the target's own
 * folder, flushes and closes it, and only then renames it into place; that order keeps the old
 * content whole until the new is complete. A scope guard removes the new file if a step before
 * that raises.
 */
#include "platform/Files.h"

#include "core/Exception.h"
#include "core/ScopeExit.h"
#include "platform/FileDescriptor.h"
#include "platform/Guid.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace diradev {

namespace {

// "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// write may take only part of the data, so the loop goes on from where it stopped. On false, errno
// still holds the reason, which the caller reads at once.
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
    // Renaming over a symbolic link would replace the link itself, so its real path serves as the
    // target and decides the temporary file's folder.
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(fileName.c_str(), nullptr),
                                                         &std::free);
        if (real)
            return real.get();
    }
    return fileName;
}

} // namespace

std::string ReadFile(const std::string& fileName, size_t limit) {
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
    int raw;
    do {
        raw = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0)
        throw EFileError(Format("Cannot open file %s", fileName.c_str()));
    TFd fd(raw);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        throw EFileError(Format("Cannot open file %s", fileName.c_str()));
    if (!S_ISREG(st.st_mode))
        throw EFileError(Format("Cannot open file %s: not a regular file", fileName.c_str()));
    if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > limit)
        throw EFileError(
            Format("Cannot read file %s: larger than %zu bytes", fileName.c_str(), limit));
    // The flag was only for opening; the reads themselves go back to blocking mode.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    // The size when opened bounds the read: a file that grows meanwhile gives
    // what it held then.
    std::string out(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError(Format("Cannot read file %s: %s", fileName.c_str(),
                                    SystemErrorText(errno).c_str()));
        }
        // The file shrank after its size was taken; the result is cut to the bytes that came.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return out;
}

namespace {

// Whether the permission bits let this process write the file. Root passes
// every access check, but a read-only file stays read-only for it too, as on
// the platform the programs come from.
bool Writable(const std::string& target, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

void WriteFileAtomic(const std::string& fileName, std::string_view data) {
    WriteFileAtomic(fileName, [data](const TFileChunkWriter& write) { write(data); });
}

void WriteFileAtomic(const std::string& fileName,
                     const std::function<void(const TFileChunkWriter& write)>& produce) {
    const std::string target = ResolveTarget(fileName);
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // Checked here because rename needs write access only to the folder and would replace a
    // read-only file.
    if (existed && (S_ISDIR(old.st_mode) || !Writable(target, old)))
        throw EFileError(Format("Cannot create file %s", fileName.c_str()));

    const std::string folder = FolderOf(target);
    size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // A hidden name of our own beside the target; O_EXCL so nothing else is clobbered.
    std::string temp;
    // However the write fails, the new file does not stay.
    ScopeFail removeTemp([&temp] {
        if (!temp.empty())
            ::unlink(temp.c_str());
    });
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        // ToString begins with a brace, so this takes the first 8 hex digits: "/d/a.ini" gives a
        // name like "/d/.a.ini.1A2B3C4D.tmp". A name already taken or an interrupted open leads to
        // another try, up to 16 in all.
        std::string tag = NewGuid().ToString().substr(1, 8);
        std::string name = folder + "/." + base + "." + tag + ".tmp";
        raw = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw >= 0)
            temp = std::move(name);
        else if (errno != EEXIST && errno != EINTR)
            break;
    }
    if (raw < 0)
        throw EFileError(Format("Cannot create file %s", fileName.c_str()));
    // Declared after the guard, so on an error the descriptor is closed before the file is
    // unlinked.
    TFd fd(raw);
    auto writeFailed = [&](int error) {
        return EFileError(
            Format("Cannot write file %s: %s", fileName.c_str(), SystemErrorText(error).c_str()));
    };
    // fchmod ignores the umask, so the old bits arrive exactly; a new file gets 0666 less the
    // umask.
    if (existed)
        (void)::fchmod(fd.get(), old.st_mode & 07777);
    // The writer refers to local variables here, so produce must not keep it after returning.
    produce([&](std::string_view chunk) {
        if (!WriteAll(fd.get(), chunk))
            throw writeFailed(errno);
    });
    if (::fsync(fd.get()) != 0)
        throw writeFailed(errno);
    // Closed before the rename, because close can be the call that reports a failed write.
    if (!fd.Close())
        throw writeFailed(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        throw EFileError(Format("Cannot create file %s", fileName.c_str()));
    // Make the rename itself durable; not every file system can sync a folder.
    TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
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
    // With a null buffer getcwd allocates the result with malloc, hence std::free.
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
        // readlink cuts a long path without an error, so a result that fills the buffer may be
        // incomplete. The buffer doubles from 256 bytes, and the last try is at 2 MiB.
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
