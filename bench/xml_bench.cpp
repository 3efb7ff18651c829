// The XML tree's reader against pugixml's DOM parse of the same bytes, on a
// synthetic document of the figure data file's shape, at 1x, 10x and 100x.
//
//   xml_bench [benchmark options]        Google Benchmark, both sides in one run
//   xml_bench --parse tav|pugi SCALE N   parses N times, for instruction counts
//                                        (see bench/xml_callgrind.sh); SCALE may
//                                        also name a file to parse instead
//
// With DIRADEV_XML_BENCH_FILE set to a file (such as the real figure data
// file), the parse benchmarks also run on that file's bytes.
#include "foundation/tavXMLTree.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

using diradev::TtavXMLNode;
using diradev::TtavXMLTree;

namespace {

// About 0.5 MB per scale unit: 256 fig elements of 30 attributes, each with
// 5 to 17 stats children of 5 to 12 attributes and a tip, CR LF lines, laid
// out as the tree's writer lays it out.
std::string FigureDocument(int scale) {
    // Thirty names, so each fig element carries thirty attributes. The loop below matches name,
    // keywords, num, exfixedabilities and faction by spelling and gives them text; any other name
    // added here gets a random number.
    static const char* figAttrs[] = {"arc",
                                     "artilleryattack",
                                     "artilleryblast",
                                     "artillerydamage",
                                     "artillerydial",
                                     "artilleryrange",
                                     "artillerytarget",
                                     "capacity",
                                     "exfixedabilities",
                                     "faction",
                                     "fixedabilities",
                                     "keywords",
                                     "mount",
                                     "name",
                                     "num",
                                     "pilot",
                                     "points",
                                     "primaryrangemax",
                                     "primaryrangemin",
                                     "primarytargets",
                                     "primarytype",
                                     "rank",
                                     "rarity",
                                     "release",
                                     "sculpt",
                                     "secondaryrangemax",
                                     "secondaryrangemin",
                                     "secondarytargets",
                                     "secondarytype",
                                     "vents"};
    // Order matters: a stats element takes the first n names, so the first five are on each click
    // and the rest turn up less and less often. The last two, at index 10 and 11, are written as
    // True instead of a number.
    static const char* statAttrs[] = {"attack",          "defense",         "hits",
                                      "primarydamage",   "speed",           "repair",
                                      "secondarydamage", "primaryoverheat", "secondaryoverheat",
                                      "speedoverheat",   "saexjumpjets",    "repairclick"};
    // A fixed seed, and plain remainders instead of a library distribution, give the same bytes on
    // every run and with every standard library, so timings and instruction counts stay
    // comparable. One generator runs through all copies, so their numbers and click counts differ.
    std::mt19937 rng(2026);
    std::string s = "<brontar ver=\"305\">\r\n";
    for (int copy = 0; copy < scale; ++copy) {
        // The figure number f restarts at 0 in each copy, so names and num values repeat from copy
        // to copy; nothing here makes them unique across a scaled document.
        for (int f = 0; f < 256; ++f) {
            s += "  <fig";
            for (const char* a : figAttrs) {
                s += ' ';
                s += a;
                s += "=\"";
                // The name holds two entity references, so the parsers also meet escaped text. For
                // num, adding 1000 and dropping the first digit pads to three places: f = 7 gives
                // 1007, then 007, then D007; f = 158 is the first with F, as F158.
                if (!std::strcmp(a, "name"))
                    s += "Ironclad &apos;Warden&apos; Mk " + std::to_string(f);
                else if (!std::strcmp(a, "keywords"))
                    s += "Armor, Heavy, Cannon";
                else if (!std::strcmp(a, "num"))
                    s += (f < 158 ? "D" : "F") + std::to_string(1000 + f).substr(1);
                else if (!std::strcmp(a, "exfixedabilities"))
                    s += "saexprimaryballistic,saexsecondaryenergy";
                else if (!std::strcmp(a, "faction"))
                    s += "Obsidian League";
                else
                    s += std::to_string(rng() % 200);
                s += '"';
            }
            s += ">\r\n";
            s +=
                "    <tip>Keep it behind cover until the enemy has fired; then close in.</tip>\r\n";
            // The remainder is 0 to 12, hence 5 to 17 clicks.
            int clicks = 5 + static_cast<int>(rng() % 13);
            for (int c = 0; c < clicks; ++c) {
                s += "    <stats";
                // The remainder is 0 to 7, hence 5 to 12 attributes. Twelve is the full length of
                // statAttrs, so a wider range here needs more names there, or the loop reads past
                // the array.
                int n = 5 + static_cast<int>(rng() % 8);
                for (int i = 0; i < n; ++i) {
                    s += ' ';
                    s += statAttrs[i];
                    s += "=\"";
                    s += i >= 10 ? std::string("True") : std::to_string(rng() % 20);
                    s += '"';
                }
                s += "/>\r\n";
            }
            s += "  </fig>\r\n";
        }
    }
    s += "</brontar>\r\n";
    return s;
}

// Binary mode keeps the CR LF pairs, so the byte count is that of the file. A file that cannot be
// opened gives an empty string, the same as an empty file; callers test for that.
std::string ReadAll(const char* path) {
    std::string data;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            data.append(chunk, n);
        std::fclose(f);
    }
    return data;
}

// Scale 0 is the file named by DIRADEV_XML_BENCH_FILE.
const std::string& Document(int scale) {
    // One slot for each scale from 0 to 100. The index is not checked here, so callers must stay
    // in that range. The strings live until the program ends, which lets benchmarks hold a
    // reference to them.
    static std::string docs[101];
    // An empty slot means not built yet. A document is thus made once, on first use, while slot 0
    // is looked up again on each call as long as it has no text.
    if (docs[scale].empty()) {
        if (scale == 0) {
            const char* file = std::getenv("DIRADEV_XML_BENCH_FILE");
            docs[0] = file ? ReadAll(file) : std::string();
        } else {
            docs[scale] = FigureDocument(scale);
        }
    }
    return docs[scale];
}

} // namespace

// The parses alone, named so that callgrind can count only them.
extern "C" __attribute__((noinline)) void xml_bench_parse_tav(const std::string& text,
                                                              std::unique_ptr<TtavXMLTree>& out) {
    // The tree goes to the caller's pointer, so freeing it falls outside this function and its
    // count. Callers pass an empty pointer; one that still held a tree would have that tree freed
    // in here.
    out = TtavXMLTree::CreateFromText(text);
}

extern "C" __attribute__((noinline)) void xml_bench_parse_pugi(const std::string& text,
                                                               pugi::xml_document& doc) {
    // load_buffer parses a private copy and leaves the text as it was, so the same string serves
    // every iteration; the copying is part of what is measured.
    doc.load_buffer(text.data(), text.size());
}

namespace {

void BM_TavCreateFromText(benchmark::State& state) {
    // Fetched before the loop, so that generating or reading the document is not timed.
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TtavXMLTree> tree;
        xml_bench_parse_tav(text, tree);
        benchmark::DoNotOptimize(tree->FirstChild());
        // The tree is freed while the clock stands. Left to the end of the loop body, its
        // destructor would run after ResumeTiming and be counted.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PugiLoadBuffer(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Held by pointer so that the whole document, not just its nodes, can be destroyed during
        // the pause below.
        auto doc = std::make_unique<pugi::xml_document>();
        xml_bench_parse_pugi(text, *doc);
        benchmark::DoNotOptimize(doc->first_child());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Parse and free together, as a run of the saver pays it.
void BM_TavParseAndFree(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The tree dies at the end of each loop body with the clock running, which is the
        // difference from BM_TavCreateFromText.
        auto tree = TtavXMLTree::CreateFromText(text);
        benchmark::DoNotOptimize(tree->FirstChild());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PugiParseAndFree(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A local document, destroyed inside the timed loop body just as the tree is in
        // BM_TavParseAndFree.
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The master list's walk: every figure by NextSibling, every click by name.
void BM_TavWalkFigures(benchmark::State& state) {
    // Parsed once outside the loop, so only the walk is timed.
    auto tree = TtavXMLTree::CreateFromText(Document(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        size_t clicks = 0;
        // The tree's first child is the brontar root, and the root's first child is the first
        // figure.
        for (TtavXMLNode* fig = tree->FirstChild()->FirstChild(); fig; fig = fig->NextSibling()) {
            benchmark::DoNotOptimize(fig->GetChildValue("num"));
            // Looking up by name steps over the tip, which the generated figures have before their
            // stats.
            for (TtavXMLNode* s = fig->FindChild("stats"); s; s = s->NextSiblingSameName())
                ++clicks;
        }
        benchmark::DoNotOptimize(clicks);
    }
}

void BM_TavAsXML(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    auto tree = TtavXMLTree::CreateFromText(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->FirstChild()->AsXML());
    // The rate is reckoned on the size of the parsed text, not on the length of the string AsXML
    // returns.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// With steps of ten, a reader whose cost grows in line with the input shows about the same bytes
// per second at all three sizes. Scale 0 is left out here because it has text only when the
// environment variable names a file; main registers it.
BENCHMARK(BM_TavCreateFromText)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiLoadBuffer)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TavParseAndFree)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiParseAndFree)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TavWalkFigures)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TavAsXML)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Returns 0 when done, 1 when the file gives no text and 2 for wrong arguments, upon which main
// prints the usage.
int ParseMode(int argc, char** argv) {
    if (argc != 5)
        return 2;
    std::string side = argv[2];
    std::string what = argv[3];
    bool number = !what.empty() && what.find_first_not_of("0123456789") == std::string::npos;
    // Up to three digits are a scale, longer numbers become -1 and are refused below, and anything
    // else is a file name, marked by 0. So 10 is scale 10, 1000 is refused, and figures.xml is
    // read from disk. The length limit also keeps atoi within the range of int.
    int scale = number && what.size() < 4 ? std::atoi(argv[3]) : number ? -1 : 0;
    int times = std::atoi(argv[4]);
    std::string fileText;
    if (scale == 0) {
        fileText = ReadAll(argv[3]);
        if (fileText.empty()) {
            std::fprintf(stderr, "xml_bench: cannot read %s\n", argv[3]);
            return 1;
        }
    }
    // Has to come before Document, whose array ends at index 100, and before the division by times
    // in the last printf. A count that is not a number becomes 0 in atoi and is refused here too.
    if ((side != "tav" && side != "pugi") || scale < 0 || scale > 100 || times < 1)
        return 2;
    const std::string& text = scale == 0 ? fileText : Document(scale);
    // Sums the root's children over all parses, and the printout divides by the number of parses.
    // Scale 10 parsed 5 times adds up to 12800, printed as 2560 figures each, so both sides can be
    // checked against each other.
    size_t checksum = 0;
    for (int i = 0; i < times; ++i) {
        if (side == "tav") {
            std::unique_ptr<TtavXMLTree> tree;
            xml_bench_parse_tav(text, tree);
            checksum += tree->FirstChild()->ChildCount();
        } else {
            auto doc = std::make_unique<pugi::xml_document>();
            xml_bench_parse_pugi(text, *doc);
            // pugixml drops the white space between elements by default, so the children counted
            // here are the figures alone. The walk lies outside the counted function.
            checksum += static_cast<size_t>(
                std::distance(doc->first_child().begin(), doc->first_child().end()));
        }
    }
    std::printf("%s %s: %zu bytes, %d parses, %zu figures each\n", side.c_str(),
                scale == 0 ? argv[3] : ("scale " + std::to_string(scale)).c_str(), text.size(),
                times, checksum / static_cast<size_t>(times));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Handled before Initialize, since this mode reads its arguments by position and runs no
    // registered benchmark.
    if (argc >= 2 && !std::strcmp(argv[1], "--parse")) {
        int rc = ParseMode(argc, argv);
        if (rc == 2)
            std::fprintf(stderr, "usage: xml_bench --parse tav|pugi SCALE(1..100)|FILE TIMES\n");
        return rc;
    }
    // Registered at run time, and only if the file gave some text. This must precede
    // RunSpecifiedBenchmarks; the argument 0 makes Document return the file's bytes.
    if (!Document(0).empty()) {
        benchmark::RegisterBenchmark("BM_TavCreateFromText/file", BM_TavCreateFromText)->Arg(0);
        benchmark::RegisterBenchmark("BM_PugiLoadBuffer/file", BM_PugiLoadBuffer)->Arg(0);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has taken the options it knows out of argv, so whatever is left is a mistyped
    // option and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
