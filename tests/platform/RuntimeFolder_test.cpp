#include "platform/RuntimeFolder.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace diradev;
using namespace diradev::test;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> RuntimeVariable() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void MakeFolder(const std::string& path, mode_t mode) {
    fs::create_directory(path);
    chmod(path.c_str(), mode);
}

// What stands at <base>/<uid>, and whether the session's folder is taken
// from it when the variable is missing.
struct TFolderCase {
    const char* what;
    std::function<void(const std::string& base, const std::string& folder)> make;
    bool taken;
};

TEST(RuntimeFolder, IsTakenOnlyWhenItIsAPrivateFolderOfTheUsersOwn) {
    const TFolderCase cases[] = {
        {"a private folder", [](auto&, auto& f) { MakeFolder(f, 0700); }, true},
        {"a folder the group may enter", [](auto&, auto& f) { MakeFolder(f, 0750); }, false},
        {"a folder others may read", [](auto&, auto& f) { MakeFolder(f, 0704); }, false},
        {"a link to a private folder",
         [](auto& b, auto& f) {
             MakeFolder(b + "/real", 0700);
             fs::create_directory_symlink(b + "/real", f);
         },
         false},
        {"a file",
         [](auto&, auto& f) {
             std::ofstream(f) << "x";
             chmod(f.c_str(), 0600);
         },
         false},
        {"nothing", [](auto&, auto&) {}, false},
    };
    for (const TFolderCase& c : cases) {
        ScratchFolder base;
        const std::string folder = base / std::to_string(geteuid());
        c.make(base.Path(), folder);
        for (const std::optional<std::string>& before :
             {std::optional<std::string>(), std::optional<std::string>("")}) {
            ScopedEnv env;
            env.Set("XDG_RUNTIME_DIR", before);
            EXPECT_EQ(RestoreRuntimeFolder(base.Path()), c.taken) << c.what;
            EXPECT_EQ(RuntimeVariable(), c.taken ? std::optional<std::string>(folder) : before)
                << c.what;
        }
    }
}

TEST(RuntimeFolder, AFolderOfAnotherUserIsNotTaken) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    ScratchFolder base;
    const std::string folder = base / "0";
    MakeFolder(folder, 0700);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_FALSE(RestoreRuntimeFolder(base.Path()));
    EXPECT_EQ(RuntimeVariable(), std::nullopt);
}

TEST(RuntimeFolder, AVariableTheSessionSetIsKept) {
    ScratchFolder base;
    const std::string folder = base / std::to_string(geteuid());
    MakeFolder(folder, 0700);
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", "/somewhere/else");
    EXPECT_FALSE(RestoreRuntimeFolder(base.Path()));
    EXPECT_EQ(RuntimeVariable(), std::optional<std::string>("/somewhere/else"));
}

} // namespace
