// Reading every figure of the data file against a pugixml parse of the same
// text: the figure build (parse included) should stay within a small factor
// of the peer's parse alone.
#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureDef_BR.h"

#include "platform/Resources.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace diradev;

namespace {

// The figure data file as the executable carries it.
const std::string& DataFile() {
    static const std::string text(ResourceData("DEREDURUVO"));
    return text;
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& text = DataFile();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse);

void BM_ParseAndBuildFigures(benchmark::State& state) {
    const std::string& text = DataFile();
    GetConfig()->SetStatType(1);
    for (auto _ : state) {
        auto tree = TtavXMLTree::CreateFromText(text);
        TtavXMLNode* root = tree->FirstChild();
        for (size_t i = 0, n = root->ChildCount(); i < n; ++i)
            benchmark::DoNotOptimize(TFigureBR::CreateFromElement(root->Child(i)));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndBuildFigures);

void BM_BuildFiguresOnly(benchmark::State& state) {
    auto tree = TtavXMLTree::CreateFromText(DataFile());
    TtavXMLNode* root = tree->FirstChild();
    GetConfig()->SetStatType(1);
    for (auto _ : state)
        for (size_t i = 0, n = root->ChildCount(); i < n; ++i)
            benchmark::DoNotOptimize(TFigureBR::CreateFromElement(root->Child(i)));
}
BENCHMARK(BM_BuildFiguresOnly);

} // namespace

BENCHMARK_MAIN();
