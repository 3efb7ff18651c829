// An ordinary user, for checks that root would pass (permission faults) and
// programs that refuse to run as root: ourselves when we are not root, else a
// system user of the tests' own, made on first need.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace diradev::test {

struct TUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
};

// The user, or nothing with the reason in `why`.
std::optional<TUser> UnprivilegedUser(std::string& why);

// Hands the path and everything below it to the user; nothing to do unless
// we are root. Throws std::runtime_error when it cannot.
void GiveTo(const TUser& user, const std::filesystem::path& path);

// The command line that runs argv as the user (through setpriv when root).
std::vector<std::string> AsUser(const TUser& user, std::vector<std::string> argv);

// Runs the check in a child process that has become the user. Answers what
// the check answers (empty when all is well), or what went wrong with the
// child.
std::string RunAsUser(const TUser& user, const std::function<std::string()>& check);

} // namespace diradev::test
