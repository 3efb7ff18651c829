// diradev-tool render and show, run as a user would run them.
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace diradev::test;

struct ToolResult {
    int status;
    std::string err;
    std::string out;
};

struct PngSize {
    int width = 0, height = 0;
};

// Width and height from the IHDR chunk; zero when the file is no PNG.
PngSize ReadPngSize(const fs::path& p) {
    const std::string bytes = ReadText(p);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {};
    auto be = [&](size_t at) {
        return static_cast<int>(
            static_cast<uint8_t>(bytes[at]) << 24 | static_cast<uint8_t>(bytes[at + 1]) << 16 |
            static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

class CardCommandsTest : public ::testing::Test {
  protected:
    // Runs the tool in the test's directory with ARGS (already quoted).
    ToolResult Tool(const std::string& args, const std::string& tag = "run") {
        return Shell(std::string("'") + DIRADEV_TOOL_PATH + "' " + args, tag);
    }
    // Runs a shell command in the test's directory; its output goes to
    // files outside it.
    ToolResult Shell(const std::string& command, const std::string& tag = "run") {
        const fs::path err = dir.string() + "." + tag + ".err";
        const fs::path out = dir.string() + "." + tag + ".out";
        std::string cmd = "cd '" + dir.string() + "' && export QT_QPA_PLATFORM=offscreen && " +
                          command + " >'" + out.string() + "' 2>'" + err.string() + "'";
        int rc = std::system(cmd.c_str());
        ToolResult result{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadText(err), ReadText(out)};
        fs::remove(err);
        fs::remove(out);
        return result;
    }
    ScratchFolder scratch{"cardcmd"};
    const fs::path dir = scratch.Path();
};

TEST_F(CardCommandsTest, RenderWritesTheCard) {
    ToolResult r = Tool("render D001 card.png");
    ASSERT_EQ(r.status, 0) << r.err;
    PngSize size = ReadPngSize(dir / "card.png");
    EXPECT_GE(size.width, 500);
    EXPECT_GE(size.height, 357);
    // Its report reaches the pipe although the process ends at once.
    EXPECT_EQ(r.out, "card.png: " + std::to_string(size.width) + " x " +
                         std::to_string(size.height) + "\n");

    // A successful render prints nothing on stderr (Qt's own note on an
    // unset runtime folder aside, which depends on the caller's session).
    ToolResult framedRun = Tool("render D001 framed.png --frame");
    ASSERT_EQ(framedRun.status, 0) << framedRun.err;
    for (const std::string& text : {r.err, framedRun.err})
        EXPECT_EQ(std::regex_replace(text, std::regex("QStandardPaths:[^\n]*\n"), ""), "");
    PngSize framed = ReadPngSize(dir / "framed.png");
    EXPECT_GT(framed.width, size.width);
    EXPECT_GT(framed.height, size.height + 15);

    // The wide arrangement of a mech runs to the right of the designed width.
    ASSERT_EQ(Tool("render D014 wide.png --wide").status, 0);
    EXPECT_GT(ReadPngSize(dir / "wide.png").width, 508);
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(CardCommandsTest, RenderRefusesBadCalls) {
    ToolResult unknown = Tool("render Z999 out.png");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("Unknown figure number: Z999"), std::string::npos) << unknown.err;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
    EXPECT_EQ(Tool("render D001").status, 2);
    EXPECT_EQ(Tool("render D001 out.png --tall").status, 2);
    // An output that cannot be written is an error, not a success.
    ToolResult unwritable = Tool("render D001 no/such/folder/out.png");
    EXPECT_EQ(unwritable.status, 1) << unwritable.err;
}

// The card goes through the one atomic write: a file-size limit (which would
// end the process with SIGXFSZ) is an error with its reason, and a read-only
// card stays as it was; neither leaves a new file behind.
TEST_F(CardCommandsTest, AFailedRenderWriteSaysWhyAndLeavesNothing) {
    // The shell's default action for SIGXFSZ is restored by "trap - XFSZ".
    ToolResult limited =
        Shell("(trap - XFSZ; ulimit -f 8; exec '" DIRADEV_TOOL_PATH "' render D001 card.png)");
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(limited.err.find("\nCannot write file card.png: File too large\n"), std::string::npos)
        << limited.err;
    std::ofstream(dir / "old.png") << "old";
    fs::permissions(dir / "old.png", fs::perms::owner_read);
    ToolResult readOnly = Tool("render D001 old.png");
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_NE(readOnly.err.find("\nCannot create file old.png\n"), std::string::npos)
        << readOnly.err;
    EXPECT_EQ(ReadText(dir / "old.png"), "old");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"old.png"});
}

TEST_F(CardCommandsTest, DataFileNumberCannotReachOutsideThePictureFolder) {
    // If the number were joined as it is, "brpics/../x.jpg" would be read and
    // fail to decode.
    std::ofstream(dir / "x.jpg") << "not a picture";
    fs::create_directories(dir / "brpics");
    std::ofstream(dir / "data.xml")
        << R"(<brontar ver="1"><fig num="../x" name="Escape" mount="Foot" points="1">)"
        << R"(<stats speed="1" attack="2" defense="3" primarydamage="1"/></fig></brontar>)";
    ToolResult r = Tool("render ../x out.png --data data.xml");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GT(ReadPngSize(dir / "out.png").width, 0);
}

TEST_F(CardCommandsTest, RenderEveryFigureOfTheDataFile) {
    const std::string data =
        ReadText(fs::path(DIRADEV_SOURCE_DIR) / "resources" / "DEREDURUVO.xml");
    std::vector<std::string> numbers;
    const std::regex num(R"re(<fig [^>]*\bnum="([^"]+)")re");
    for (auto it = std::sregex_iterator(data.begin(), data.end(), num);
         it != std::sregex_iterator(); ++it)
        numbers.push_back((*it)[1]);
    ASSERT_GE(numbers.size(), 200u);

    std::atomic<size_t> next{0};
    std::vector<std::string> failures(numbers.size());
    auto worker = [&] {
        for (size_t i; (i = next++) < numbers.size();) {
            const std::string& n = numbers[i];
            ToolResult r = Tool("render " + n + " " + n + ".png", n);
            PngSize size = ReadPngSize(dir / (n + ".png"));
            if (r.status != 0 || size.width < 500 || size.height < 357)
                failures[i] = n + ": status " + std::to_string(r.status) + " " +
                              std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
                              r.err;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    for (const auto& f : failures)
        EXPECT_TRUE(f.empty()) << f;
}

} // namespace
