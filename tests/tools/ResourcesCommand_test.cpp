/*
 * Runs the tool's resources command and checks that each output line is a name, a tab and a
 * decimal size, and that an extra argument is refused.
 */
#include "RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace {

using namespace diradev::test;

TEST(ResourcesCommand, ListsEveryNameWithItsSize) {
    TRun r = RunTool({"resources"});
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
            // The size listed for history must equal that of the source file on disk, byte for
            // byte.
            EXPECT_EQ(std::stoull(m[2]),
                      std::filesystem::file_size(std::string(DIRADEV_SOURCE_DIR) +
                                                 "/resources/history.htm"));
        }
    }
    EXPECT_TRUE(sawHistory);
    EXPECT_GE(count, 1);
}

TEST(ResourcesCommand, TakesNoArguments) {
    EXPECT_EQ(RunTool({"resources", "extra"}).status, 2);
}

} // namespace
