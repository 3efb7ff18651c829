// A file descriptor closed on every path out of its scope.
#pragma once

#include <unistd.h>

namespace diradev {

class TFd {
  public:
    explicit TFd(int fd = -1) : m_fd(fd) {}
    ~TFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int get() const { return m_fd; }
    // Hands the descriptor on; it is no longer closed here.
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now and reports whether the close succeeded (a write's last
    // chance to report an error).
    bool Close() { return ::close(release()) == 0; }

  private:
    int m_fd;
};

} // namespace diradev
