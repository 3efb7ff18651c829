// The tool run as a user runs it, for the tests of its subcommands.
#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace diradev::test {

struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool with the arguments (each quoted for the shell) in a scratch folder.
inline TRun RunTool(const std::vector<std::string>& args) {
    const ScratchFolder dir("diradev-tool");
    std::string command = "cd '" + dir.Path() + "' && '" DIRADEV_TOOL_PATH "'";
    for (const auto& a : args)
        command += " '" + a + "'";
    command += " 2>'" + dir / "err" + "'";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(dir / "err");
    return run;
}

} // namespace diradev::test
