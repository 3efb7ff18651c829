// diradev-tool resources: every embedded resource and its size in bytes.
#include "platform/Resources.h"
#include "tools/diradev-tool/ToolCommand.h"

#include <cstdio>

namespace diradev::tool {
namespace {

int RunResources(const ToolArgs& args) {
    if (!args.empty())
        throw UsageError{"takes no arguments"};
    for (const auto& r : ListResources())
        std::printf("%.*s\t%zu\n", static_cast<int>(r.Name.size()), r.Name.data(), r.Data.size());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace
} // namespace diradev::tool

DIRADEV_TOOL_COMMAND(resources, "resources", "", diradev::tool::RunResources);
