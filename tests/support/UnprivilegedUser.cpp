/*
 * Everything here turns on whether the effective user is root. If not, the current user serves,
 * GiveTo does nothing and AsUser returns the command unchanged. If so, a system user is looked up
 * or created, files are handed to it, and commands or checks run under its ids. RunAsUser brings
 * the result of a check back from a forked child through a pipe.
 */
#include "UnprivilegedUser.h"

#include "ChildProcess.h"

#include <cerrno>
#include <exception>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace diradev::test {

namespace {

const char* const kUser = "diradev-test";
const char* const kUserAdd = "/usr/sbin/useradd";
const char* const kSetpriv = "/usr/bin/setpriv";

// Copies the name, since getpwuid and getpwnam return static storage that a later lookup may
// overwrite.
TUser FromEntry(const passwd& entry) {
    return {entry.pw_uid, entry.pw_gid, entry.pw_name};
}

// A write may take only part of the text, so this goes on from where it stopped; it gives up
// silently on an error.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

std::optional<TUser> UnprivilegedUser(std::string& why) {
    if (geteuid() != 0) {
        if (passwd* me = getpwuid(geteuid()))
            return FromEntry(*me);
        why = "the current user has no passwd entry";
        return std::nullopt;
    }
    if (!getpwnam(kUser)) {
        if (access(kUserAdd, X_OK) != 0) {
            why = "running as root and useradd is missing";
            return std::nullopt;
        }
        TChild add(
            {kUserAdd, "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kUser}, {});
        add.Wait(30000);
    }
    // The outcome of useradd is not looked at; this second lookup decides whether the user exists.
    if (passwd* user = getpwnam(kUser))
        return FromEntry(*user);
    why = std::string("running as root and the user ") + kUser + " cannot be created";
    return std::nullopt;
}

void GiveTo(const TUser& user, const std::filesystem::path& path) {
    if (geteuid() != 0)
        return;
    auto give = [&](const std::filesystem::path& p) {
        if (lchown(p.c_str(), user.uid, user.gid) != 0)
            throw std::runtime_error("cannot give " + p.string() + " to " + user.name);
    };
    give(path);
    // symlink_status looks at the link itself, so a path that is a link to a folder has only the
    // link handed over, as lchown does, and its target is not walked.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path)))
        for (const auto& e : std::filesystem::recursive_directory_iterator(path))
            give(e.path());
}

std::vector<std::string> AsUser(const TUser& user, std::vector<std::string> argv) {
    if (geteuid() != 0)
        return argv;
    std::vector<std::string> wrapped = {kSetpriv, "--reuid=" + std::to_string(user.uid),
                                        "--regid=" + std::to_string(user.gid), "--clear-groups"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

std::string RunAsUser(const TUser& user, const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe to the child";
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "cannot fork";
    }
    if (pid == 0) {
        close(fds[0]);
        std::string problem;
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups or group id.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) {
            problem = "cannot give up root";
        } else {
            try {
                problem = check();
            } catch (const std::exception& e) {
                problem = std::string("the check raised: ") + e.what();
            }
        }
        WriteAll(fds[1], problem);
        close(fds[1]);
        // No exit handlers: they belong to the test program, not to this copy.
        _exit(0);
    }
    // The parent must close its own write end, or the read loop below would never see the end of
    // the pipe. It reads before it waits, because a child with a report larger than the pipe holds
    // would block in write and never exit.
    close(fds[1]);
    std::string problem;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            problem.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // This is the raw wait status: a child killed by SIGKILL shows 9, one that exits with code 3
    // shows 768. A crash is thus reported even when the check wrote nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problem += " (the child ended with status " + std::to_string(status) + ")";
    return problem;
}

} // namespace diradev::test
