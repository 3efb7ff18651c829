// Named mutexes between the processes of one user, as lock files: a mutex is
// held while a process keeps its lock file locked. "Open existing" succeeds
// only while some live process holds it; the lock dies with its process.
#pragma once

#include <string>

namespace diradev {

class TNamedMutex {
  public:
    // Creates the mutex, or joins it when another process holds it already.
    // Raises EFileError when the lock file cannot be made.
    explicit TNamedMutex(const std::string& name);
    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    const std::string& Name() const { return m_name; }

    // True while any holder of the mutex is alive (this process included).
    // Nothing is kept open.
    static bool OpenExisting(const std::string& name);

    // The lock file of the mutex: under $XDG_RUNTIME_DIR, else the temporary
    // folder; every character of the name that is not a letter, digit, '-' or
    // '_' is written as %XX, so no name can reach outside the folder.
    static std::string LockFilePath(const std::string& name);

  private:
    std::string m_name;
    int m_fd = -1;
};

} // namespace diradev
