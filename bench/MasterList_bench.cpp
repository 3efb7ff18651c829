// The whole master list built from the figure data file (parse, every figure
// with its dial, the number index, sculpt families and names, AfterLoad)
// against pugixml's DOM parse of the same bytes, at 1x, 10x and 100x the data.
// Larger data are copies of every figure under new numbers, so sculpt
// families and derived figures grow with it.
//
//   MasterList_bench [benchmark options]         Google Benchmark, both sides
//   MasterList_bench --count build|pugi SCALE N  N runs for instruction counts
//                                                (see bench/run_benchmarks.sh)
#include "foundation/config.h"
#include "game/FigureListDef.h"
#include "game/GlobalSingletons_BR.h"

#include "platform/Resources.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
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

// The data file with its figures repeated scale times; copy k renames every
// number it gives or refers to (num, sculpt) with the suffix "-k".
std::string ScaledData(int scale) {
    const std::string& text = DataFile();
    if (scale <= 1)
        return text;
    size_t first = text.find("<fig ");
    size_t end = text.rfind("</brontar>");
    if (first == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the figure data file has no figures");
    const std::string body = text.substr(first, end - first);
    std::string out = text.substr(0, end);
    for (int k = 1; k < scale; ++k) {
        const std::string suffix = "-" + std::to_string(k);
        out += "  ";
        size_t from = 0;
        while (true) {
            size_t num = body.find(" num=\"", from);
            size_t sculpt = body.find(" sculpt=\"", from);
            size_t at = std::min(num, sculpt);
            if (at == std::string::npos)
                break;
            size_t close = body.find('"', body.find('"', at) + 1);
            out.append(body, from, close - from);
            out += suffix;
            from = close;
        }
        out.append(body, from, std::string::npos);
    }
    out += text.substr(end);
    return out;
}

const std::string& Data(int scale) {
    static std::map<int, std::string> cache;
    auto it = cache.find(scale);
    if (it == cache.end())
        it = cache.emplace(scale, ScaledData(scale)).first;
    return it->second;
}

} // namespace

// What is measured, kept out of line so that the instruction count can be
// switched on for these two functions alone.
extern "C" __attribute__((noinline)) int32_t masterlist_bench_build(const std::string& text,
                                                                    RefPtr<TGame>& game) {
    game = MakeRef<TGame>("/nonexistent/");
    game->SetFigureData(text);
    Game = game;
    return game->GetMasterList()->Count();
}

extern "C" __attribute__((noinline)) bool masterlist_bench_pugi(const std::string& text,
                                                                pugi::xml_document& doc) {
    return static_cast<bool>(doc.load_buffer(text.data(), text.size()));
}

namespace {

void Release(RefPtr<TGame>& game) {
    Game = nullptr;
    game = nullptr;
    ClearFigurePool();
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& text = Data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(masterlist_bench_pugi(text, doc));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MasterListBuild(benchmark::State& state) {
    const std::string& text = Data(static_cast<int>(state.range(0)));
    GetConfig()->SetStatType(1);
    int32_t figures = 0;
    for (auto _ : state) {
        RefPtr<TGame> game;
        figures = masterlist_bench_build(text, game);
        state.PauseTiming();
        Release(game);
        state.ResumeTiming();
    }
    state.counters["figures"] = figures;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MasterListBuild)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

int CountMode(int argc, char** argv) {
    if (argc != 5 || (std::strcmp(argv[2], "build") && std::strcmp(argv[2], "pugi"))) {
        std::fprintf(stderr, "usage: MasterList_bench --count build|pugi SCALE TIMES\n");
        return 2;
    }
    const int scale = std::atoi(argv[3]);
    const int times = std::atoi(argv[4]);
    const std::string& text = Data(scale);
    GetConfig()->SetStatType(1);
    int32_t figures = 0;
    for (int i = 0; i < times; ++i) {
        if (!std::strcmp(argv[2], "build")) {
            RefPtr<TGame> game;
            figures = masterlist_bench_build(text, game);
            Release(game);
        } else {
            pugi::xml_document doc;
            if (!masterlist_bench_pugi(text, doc))
                return 1;
        }
    }
    std::printf("%zu bytes, %d figures\n", text.size(), figures);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "--count"))
        return CountMode(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
