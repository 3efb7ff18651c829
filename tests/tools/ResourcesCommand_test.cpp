#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun Tool(const std::string& args) {
    ToolRun r;
    std::string cmd = std::string(DIRADEV_TOOL_PATH) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(ResourcesCommand, ListsEveryNameWithItsSize) {
    ToolRun r = Tool("resources");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    bool sawHistory = false;
    int count = 0;
    const std::regex shape("([^\t]+)\t([0-9]+)");
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        ++count;
        if (m[1] == "history") {
            sawHistory = true;
            EXPECT_EQ(std::stoull(m[2]),
                      std::filesystem::file_size(std::string(DIRADEV_SOURCE_DIR) +
                                                 "/resources/history.htm"));
        }
    }
    EXPECT_TRUE(sawHistory);
    EXPECT_GE(count, 1);
}

TEST(ResourcesCommand, TakesNoArguments) {
    EXPECT_EQ(Tool("resources extra").status, 2);
}

} // namespace
