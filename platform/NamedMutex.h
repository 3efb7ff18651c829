// Named mutexes between the processes of one user, as lock files in a folder
// private to the user: a mutex is held while a process keeps a lock on its
// file. "Open existing" succeeds only while some live process holds it; the
// lock dies with its process.
#pragma once

#include <string>

namespace diradev {

class TNamedMutex {
  public:
    // Creates the mutex, or joins it when another process holds it already;
    // which of the two it was is told by AlreadyExisted. The test and the
    // take are one step: of any number of processes that create the mutex at
    // the same moment, exactly one finds that it did not exist. Raises
    // EFileError when no private lock can be had (see LockFilePath) or the
    // lock file is not a regular file of the user's own.
    explicit TNamedMutex(const std::string& name);
    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    const std::string& Name() const { return m_name; }
    // Whether another holder had the mutex when this one was made.
    bool AlreadyExisted() const { return m_existed; }

    // True while any holder of the mutex is alive (this process included).
    // Nothing is kept open; false also when no private lock can be had.
    static bool OpenExisting(const std::string& name);

    // The lock file of the mutex, in the user's private folder: $XDG_RUNTIME_DIR
    // when it is a folder of the user's own that nobody else may enter, else
    // the folder "diradev-<uid>" in the temporary folder ($TMPDIR, else /tmp),
    // made with mode 0700 when missing. Neither folder nor file is reached
    // through a symbolic link. A folder that is not the user's own, or that
    // others may enter, is not used: EFileError. Every character of the name
    // that is not a letter, digit, '-' or '_' is written as %XX, so no name
    // can reach outside the folder.
    static std::string LockFilePath(const std::string& name);

  private:
    std::string m_name;
    int m_fd = -1;
    bool m_existed = false;
};

} // namespace diradev
