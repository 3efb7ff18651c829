// diradev-tool xml [--load] [FILE]: reads a document with the XML tree and
// writes its document element back out as the tree writes it.
#include "core/Exception.h"
#include "foundation/tavXMLTree.h"
#include "platform/Files.h"
#include "tools/diradev-tool/ToolCommand.h"

#include <cstdio>
#include <memory>

namespace diradev::tool {

namespace {

std::string ReadStream(std::FILE* f, const std::string& name) {
    std::string data;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (data.size() + n > DefaultReadLimit)
            throw EFileError(Format("Cannot read file %s: larger than %zu bytes", name.c_str(),
                                    DefaultReadLimit));
        data.append(chunk, n);
    }
    if (std::ferror(f))
        throw EFileError(Format("Cannot read file %s", name.c_str()));
    return data;
}

int RunXml(const ToolArgs& args) {
    bool load = false;
    std::string file;
    for (const std::string& a : args) {
        if (a == "--load" && !load)
            load = true;
        else if (!a.empty() && a[0] == '-' && a != "-")
            throw UsageError{"unknown option '" + a + "'"};
        else if (file.empty())
            file = a;
        else
            throw UsageError{"more than one file"};
    }
    bool fromStdin = file.empty() || file == "-";

    std::unique_ptr<TtavXMLTree> tree;
    if (load) {
        // Standard input is read as the file it stands for, which may be a pipe.
        if (fromStdin) {
            tree = TtavXMLTree::CreateFromFileText(ReadStream(stdin, "standard input"));
        } else {
            tree = std::make_unique<TtavXMLTree>();
            tree->LoadFromFile(file);
        }
    } else if (fromStdin) {
        tree = TtavXMLTree::CreateFromText(ReadStream(stdin, "standard input"));
    } else {
        tree = TtavXMLTree::CreateFromText(ReadFile(file));
    }

    if (TtavXMLNode* element = tree->FirstChild()) {
        std::string xml = element->AsXML();
        if (std::fwrite(xml.data(), 1, xml.size(), stdout) != xml.size() || std::fflush(stdout))
            throw EFileError("Cannot write to standard output");
    }
    return 0;
}

} // namespace

DIRADEV_TOOL_COMMAND(xml, "xml", "[--load] [FILE]", RunXml);

} // namespace diradev::tool
