// diradev-tool xml, run as a user would run it.
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace diradev::test;

// Runs the tool through the shell and compares its exit status and output with exact expected
// text. The fixture keeps input files and captured streams in a scratch folder, and its helper
// returns the streams as strings. The tests expect status 0 for success, even with nothing to
// write, 1 for input that cannot be read or parsed, and 2 for wrong arguments.
struct ToolResult {
    int status;
    std::string out, err;
};

class XmlCommandTest : public ::testing::Test {
  protected:
    std::string File(const std::string& name, const std::string& content) {
        std::string path = (dir / name).string();
        WriteText(path, content);
        return path;
    }
    // Runs the tool with ARGS (already quoted) and Input on standard input.
    ToolResult Tool(const std::string& args, const std::string& input = "") {
        // The file names are fixed, so each call overwrites the last one's streams; earlier
        // results stay valid because they hold copies.
        std::string in = File("stdin", input);
        std::string cmd = std::string("'") + DIRADEV_TOOL_PATH + "' xml " + args + " <'" + in +
                          "' >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        int rc = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code, so it must be unpacked; -1 marks
        // an abnormal end.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadText(dir / "out"), ReadText(dir / "err")};
    }
    // Must stay declared before dir, which is initialised from it.
    ScratchFolder scratch{"xmlcmd"};
    const std::filesystem::path dir = scratch.Path();
};

// The attributes are out of order on purpose: the expected output has A before b.
const char* kDoc = "<?xml version=\"1.0\"?>\n<doc b=\"2\" A=\"1\">\n<tip>x &amp; y</tip></doc>\n";

TEST_F(XmlCommandTest, WritesTheDocumentElementFromStandardInput) {
    ToolResult r = Tool("", kDoc);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<doc A=\"1\" b=\"2\">\r\n  <tip>x &amp; y</tip>\r\n</doc>\r\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(XmlCommandTest, ReadsANamedFile) {
    ToolResult r = Tool("'" + File("d.xml", kDoc) + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<doc A=\"1\" b=\"2\">\r\n  <tip>x &amp; y</tip>\r\n</doc>\r\n");
}

TEST_F(XmlCommandTest, LoadKeepsTheDeclaration) {
    std::string path = File("d.xml", kDoc);
    ToolResult r = Tool("--load '" + path + "'");
    EXPECT_EQ(r.status, 0);
    // The declaration is expected as an enclosing node with its own closing tag, so doc moves from
    // no indent to two spaces and tip from two to four.
    EXPECT_EQ(r.out, "<?xml version=\"1.0\">\r\n"
                     "  <doc A=\"1\" b=\"2\">\r\n"
                     "    <tip>x &amp; y</tip>\r\n"
                     "  </doc>\r\n"
                     "</?xml>\r\n");
    EXPECT_EQ(Tool("--load", kDoc).out, r.out);
    // Standard input read as a file also works from a pipe.
    std::string piped = (dir / "piped").string();
    std::string cmd =
        "cat '" + path + "' | '" + DIRADEV_TOOL_PATH + "' xml --load >'" + piped + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadText(piped), r.out);
}

TEST_F(XmlCommandTest, ParseFailureReportsTheMessage) {
    ToolResult r = Tool("", " \r\n ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "List index out of bounds (0)\n");
    std::string missing = (dir / "missing.xml").string();
    r = Tool("'" + missing + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
    EXPECT_EQ(Tool("--load '" + missing + "'").status, 1);
}

TEST_F(XmlCommandTest, DocumentWithoutElementWritesNothing) {
    // Unlike the blank input above, text without an element counts as success.
    ToolResult r = Tool("", "just text");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(XmlCommandTest, WrongArgumentsAreUsageErrors) {
    EXPECT_EQ(Tool("--bogus").status, 2);
    // Unquoted, so the shell passes two arguments.
    EXPECT_EQ(Tool("a b").status, 2);
}

} // namespace
