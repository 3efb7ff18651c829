// diradev-tool counts FILE: a list file's counts as the lists read them.
#include "foundation/tavXMLTree.h"
#include "game/FigureListDef.h"
#include "tools/diradev-tool/GameArgs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace diradev::tool {
namespace {

// Starts the game, reads one list file into a hash of counts and prints a line with number, tab
// and count for each key.
int RunCounts(const ToolArgs& args) {
    ToolArgs rest = StartGameFromArgs(args);
    if (rest.size() != 1)
        throw UsageError{"needs one list file"};
    std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromFile(rest[0]);
    RefPtr<IStringHash> counts = TFigList::ReadCounts(*tree);
    RefPtr<IStringList> keys = counts->GetKeys();
    std::vector<std::string> numbers;
    for (int32_t i = 0; i < keys->Count(); ++i)
        numbers.push_back(keys->GetItem(i));
    // Fixes the output order whatever order the hash gives; the comparison is by character, so
    // "10" comes before "9".
    std::sort(numbers.begin(), numbers.end());
    for (const std::string& number : numbers)
        std::printf("%s\t%d\n", Utf8(number).c_str(), counts->GetInteger(number));
    StopGame();
    // Output is buffered, so a failed write may show only at this flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace
} // namespace diradev::tool

DIRADEV_TOOL_COMMAND(counts, "counts", "[--data FILE] FILE", diradev::tool::RunCounts);
