// Subcommands of diradev-tool register themselves here, one file each.
#pragma once

#include <string>
#include <vector>

namespace diradev::tool {

using ToolArgs = std::vector<std::string>;

struct ToolCommand {
    const char* Name;
    const char* Usage; // the arguments after the name, for the help text
    int (*Run)(const ToolArgs& args);
};

std::vector<ToolCommand>& ToolCommands();

struct ToolCommandRegistrar {
    explicit ToolCommandRegistrar(ToolCommand c) { ToolCommands().push_back(c); }
};

// Thrown for a wrong command line: main prints the message and the usage.
struct UsageError {
    std::string Message;
};

} // namespace diradev::tool

#define DIRADEV_TOOL_COMMAND(ident, name, usage, fn)                                               \
    static ::diradev::tool::ToolCommandRegistrar ident##_registrar({name, usage, fn})
