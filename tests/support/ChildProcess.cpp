/*
 * Starts a program with an edited copy of the environment and follows it until it ends. Running()
 * is where an exit is noticed: it collects the status once and keeps it in m_status. Wait() polls
 * it, while Signal() and the destructor ask it first, so neither signals a process already
 * collected.
 */
#include "ChildProcess.h"

#include "WaitFor.h"

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <utility>

extern char** environ;

namespace diradev::test {

TChild::TChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& set,
               const std::vector<std::string>& unset, const std::string& output) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Removals come before additions, so a name in both ends up set.
    for (auto& u : unset)
        env.erase(u);
    for (auto& [k, v] : set)
        env[k] = v;
    std::vector<std::string> envStrings;
    for (auto& [k, v] : env)
        envStrings.push_back(k + "=" + v);
    // These arrays point into envStrings and argvCopy, which must stay unchanged until the spawn;
    // each ends with a null pointer.
    std::vector<char*> envp, args;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto& a : argvCopy)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // The error comes back as the result, not in errno.
    int rc = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
}

// Swapping hands this object's old child to the source, whose destructor then ends it.
TChild& TChild::operator=(TChild&& o) noexcept {
    std::swap(m_pid, o.m_pid);
    std::swap(m_status, o.m_status);
    return *this;
}

TChild::~TChild() {
    if (Running()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool TChild::Running() {
    if (m_pid <= 0 || m_status)
        return false;
    int status = 0;
    pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        m_status = status;
        return false;
    }
    // A waitpid error also counts as not running but leaves no status, which Wait() reports as -1.
    return r == 0;
}

std::optional<int> TChild::Wait(int timeoutMs) {
    if (!WaitFor([&] { return !Running(); }, timeoutMs, 10))
        return std::nullopt;
    if (!m_status)
        return -1;
    if (WIFEXITED(*m_status))
        return WEXITSTATUS(*m_status);
    // A child ended by SIGKILL (9) gives 137.
    return 128 + WTERMSIG(*m_status);
}

void TChild::Signal(int signal) {
    if (Running())
        kill(m_pid, signal);
}

} // namespace diradev::test
