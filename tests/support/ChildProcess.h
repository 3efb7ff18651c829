// A program the test starts and watches: a server, the saver, a helper tool.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace diradev::test {

// A child process; killed when the object goes, if still running.
class TChild {
  public:
    TChild() = default;
    // Starts argv[0] (a path) with our environment less `unset`, plus `set`;
    // its standard output and error go to the end of `output` when given.
    // Throws std::runtime_error when it cannot start.
    TChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& set,
           const std::vector<std::string>& unset = {}, const std::string& output = "");
    TChild(TChild&& o) noexcept { *this = std::move(o); }
    TChild& operator=(TChild&& o) noexcept;
    ~TChild();

    pid_t Pid() const { return m_pid; }
    bool Running();
    // The exit status (128 + the signal for a killed one), or nothing when it
    // still runs after the time.
    std::optional<int> Wait(int timeoutMs);
    void Signal(int signal);

  private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace diradev::test
