// diradev-tool: inspects the game data and renders cards without running the saver.
#include "platform/Files.h"
#include "tools/diradev-tool/ToolCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace diradev::tool {

// The vector is a local static, built on the first call, because registrars in other files call
// this during static initialization, whose order across files is unspecified.
std::vector<ToolCommand>& ToolCommands() {
    static std::vector<ToolCommand> commands;
    return commands;
}

} // namespace diradev::tool

using namespace diradev::tool;

static void PrintUsage(FILE* to) {
    // A copy, so sorting for the help text leaves the registry itself in registration order.
    auto commands = ToolCommands();
    std::sort(commands.begin(), commands.end(), [](const ToolCommand& a, const ToolCommand& b) {
        return std::strcmp(a.Name, b.Name) < 0;
    });
    std::fprintf(to, "usage: diradev-tool COMMAND [ARGS]\n\ncommands:\n");
    for (const auto& c : commands)
        std::fprintf(to, "  %s %s\n", c.Name, c.Usage);
}

int main(int argc, char** argv) {
    diradev::IgnoreFileSizeSignal();
    // argc is tested first, so argv[1] is read only when it exists. Requested help goes to stdout
    // with status 0, a missing command to stderr with 2.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const auto& c : ToolCommands()) {
        if (std::strcmp(c.Name, argv[1]) != 0)
            continue;
        // UsageError does not derive from std::exception and needs its own handler: status 2 for a
        // wrong command line, 1 for other failures.
        try {
            return c.Run(ToolArgs(argv + 2, argv + argc));
        } catch (const UsageError& e) {
            std::fprintf(stderr, "diradev-tool %s: %s\nusage: diradev-tool %s %s\n", c.Name,
                         e.Message.c_str(), c.Name, c.Usage);
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "diradev-tool: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
