// One page of the saver, as the running saver pays for it: ShowFigure(figure,
// true) of a random figure with clicks that is not derived, on a card set up
// as the saver sets it up (its own drawn frame and caption bar), and the turn
// of the message loop that follows, which paints what the page changed.
// Against decoding the card background "DASKBG1_JPG" once.
//
// Warm: every figure has been shown once before (pictures, paragraphs and
// glyphs met before). Cold: the first page of each of 50 random figures in a
// process that has shown only the card's first figures, as the first pages
// of a run are; it runs before the warm pages.
//
//   CardPage_bench [benchmark options]         Google Benchmark, all sides
//   CardPage_bench --count page|cold|jpeg N    N runs for instruction counts
//                                              (collection inside cardpage_bench_*)
#include "card/formFigureStatsDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"
#include "platform/JpegDecoder.h"
#include "platform/Resources.h"
#include "platform/gui/Forms.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace diradev;

namespace {

// How many figures a cold run shows, each for the first time.
constexpr int ColdPages = 50;

struct TSession {
    int argc = 1;
    char name[16] = "CardPage_bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<TApplication> app;
    TformFigureStats* card = nullptr;
    std::vector<RefPtr<IFigure>> figures; // what the saver window picks from
    std::mt19937 rng{7};

    explicit TSession(bool warm) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<TApplication>(argc, argv);
        StartGame();
        RefPtr<IFigList> master = ReadMasterList();
        for (int32_t i = 0; i < master->Count(); ++i) {
            RefPtr<IFigure> f = master->FigureAt(i);
            if (f->GetClickCount() > 0 && !f->IsDerived())
                figures.push_back(f);
        }
        // As the saver's window makes its card.
        card = TComponent::Create<TformFigureStats>(nullptr);
        card->SetScaled(false);
        card->SetWideLayout(false);
        card->SetFormStyle(fsStayOnTop);
        card->SetBorderIcons(0);
        card->SetBorderWidth(0);
        card->SetBorderStyle(bsDialog);
        card->SetDrawnFrame(true);
        card->ShowFigure(figures[rng() % figures.size()], true);
        card->Show();
        app->ProcessMessages();
        if (warm)
            for (const RefPtr<IFigure>& f : figures) {
                card->ShowFigure(f, true);
                app->ProcessMessages();
            }
        // The first figure's deferred refresh is over long before a page.
        card->FlushPendingShow();
        app->ProcessMessages();
    }
    RefPtr<IFigure> Next() { return figures[rng() % figures.size()]; }
    // ColdPages figures, none of them shown yet on this card.
    std::vector<RefPtr<IFigure>> Unseen() {
        std::vector<RefPtr<IFigure>> all = figures;
        std::shuffle(all.begin(), all.end(), rng);
        const RefPtr<IFigure> shown = card->CurrentFigure();
        all.erase(std::remove(all.begin(), all.end(), shown), all.end());
        all.resize(std::min<size_t>(all.size(), ColdPages));
        return all;
    }
};

// The card, the figures and the game go before the application object, and
// all of them before the end of main.
void EndSession(std::unique_ptr<TSession>& s) {
    if (!s)
        return;
    s->card->Free();
    s->figures.clear();
    StopGame();
    s->app.reset();
    s.reset();
}

} // namespace

// The page and the loop turn after it, in which the card is painted.
extern "C" __attribute__((noinline)) void cardpage_bench_page(TSession& s,
                                                              const RefPtr<IFigure>& figure) {
    s.card->ShowFigure(figure, true);
    s.app->ProcessMessages();
}

extern "C" __attribute__((noinline)) int cardpage_bench_jpeg(std::string_view bytes) {
    return DecodeJpeg(bytes).Width;
}

namespace {

// One session at a time (there is one application object): the cold one
// runs first, in a process that has shown no figure yet.
std::unique_ptr<TSession> g_session;
bool g_sessionWarm = false;

TSession& Session(bool warm) {
    if (!g_session || g_sessionWarm != warm) {
        EndSession(g_session);
        g_session = std::make_unique<TSession>(warm);
        g_sessionWarm = warm;
    }
    return *g_session;
}

void BM_SaverPageCold(benchmark::State& state) {
    TSession& s = Session(false);
    std::vector<RefPtr<IFigure>> unseen = s.Unseen();
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<IFigure> figure = unseen.back();
        unseen.pop_back();
        state.ResumeTiming();
        cardpage_bench_page(s, figure);
    }
}
BENCHMARK(BM_SaverPageCold)->Unit(benchmark::kMicrosecond)->Iterations(ColdPages);

void BM_SaverPage(benchmark::State& state) {
    TSession& s = Session(true);
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<IFigure> figure = s.Next();
        state.ResumeTiming();
        cardpage_bench_page(s, figure);
    }
}
BENCHMARK(BM_SaverPage)->Unit(benchmark::kMicrosecond);

void BM_DecodeCardBackground(benchmark::State& state) {
    std::string_view bytes = ResourceData("DASKBG1_JPG");
    for (auto _ : state)
        benchmark::DoNotOptimize(cardpage_bench_jpeg(bytes));
}
BENCHMARK(BM_DecodeCardBackground)->Unit(benchmark::kMicrosecond);

int CountMode(int argc, char** argv) {
    const bool known =
        argc == 4 && (!std::strcmp(argv[2], "page") || !std::strcmp(argv[2], "cold") ||
                      !std::strcmp(argv[2], "jpeg"));
    if (!known) {
        std::fprintf(stderr, "usage: CardPage_bench --count page|cold|jpeg TIMES\n");
        return 2;
    }
    const int times = std::atoi(argv[3]);
    if (!std::strcmp(argv[2], "jpeg")) {
        std::string_view bytes = ResourceData("DASKBG1_JPG");
        for (int i = 0; i < times; ++i)
            cardpage_bench_jpeg(bytes);
        return 0;
    }
    const bool warm = !std::strcmp(argv[2], "page");
    auto s = std::make_unique<TSession>(warm);
    if (warm) {
        for (int i = 0; i < times; ++i)
            cardpage_bench_page(*s, s->Next());
    } else {
        std::vector<RefPtr<IFigure>> unseen = s->Unseen();
        if (times > static_cast<int>(unseen.size())) {
            std::fprintf(stderr, "CardPage_bench: at most %zu cold pages\n", unseen.size());
            return 2;
        }
        for (int i = 0; i < times; ++i)
            cardpage_bench_page(*s, unseen[static_cast<size_t>(i)]);
    }
    EndSession(s);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "--count"))
        return CountMode(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndSession(g_session);
    return 0;
}
