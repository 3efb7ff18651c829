// One page of the saver: ShowFigure(figure, true) of a random figure with
// clicks that is not derived, and the repaint of the card, the picture cache
// warm; against decoding the card background "DASKBG1_JPG" once.
//
//   CardPage_bench [benchmark options]   Google Benchmark, both sides
//   CardPage_bench --count page|jpeg N   N runs for instruction counts
//                                        (collection inside cardpage_bench_*)
#include "card/formFigureStatsDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"
#include "platform/JpegDecoder.h"
#include "platform/Resources.h"
#include "platform/gui/Forms.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace diradev;

namespace {

struct TSession {
    int argc = 1;
    char name[16] = "CardPage_bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<TApplication> app;
    TformFigureStats* card = nullptr;
    std::vector<RefPtr<IFigure>> figures; // what the saver window picks from
    std::mt19937 rng{7};

    TSession() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<TApplication>(argc, argv);
        StartGame();
        RefPtr<IFigList> master = Game->GetMasterList();
        for (int32_t i = 0; i < master->Count(); ++i) {
            RefPtr<IFigure> f = master->FigureAt(i);
            if (f->GetClickCount() > 0 && !f->IsDerived())
                figures.push_back(f);
        }
        card = TComponent::Create<TformFigureStats>(nullptr);
        card->Show();
        // Every picture once, so that the cache is warm.
        for (const RefPtr<IFigure>& f : figures)
            card->ShowFigure(f, true);
        app->ProcessMessages();
    }
    RefPtr<IFigure> Next() { return figures[rng() % figures.size()]; }
};

std::unique_ptr<TSession> TheSession;

TSession& Session() {
    if (!TheSession)
        TheSession = std::make_unique<TSession>();
    return *TheSession;
}

// The card, the figures and the game go before the application object, and
// all of them before the end of main.
void EndSession() {
    if (!TheSession)
        return;
    TheSession->card->Free();
    TheSession->figures.clear();
    StopGame();
    TheSession->app.reset();
    TheSession.reset();
}

} // namespace

extern "C" __attribute__((noinline)) void cardpage_bench_page(TSession& s,
                                                              const RefPtr<IFigure>& figure) {
    s.card->ShowFigure(figure, true);
    s.card->Widget()->repaint();
}

extern "C" __attribute__((noinline)) int cardpage_bench_jpeg(std::string_view bytes) {
    return DecodeJpeg(bytes).Width;
}

namespace {

void BM_SaverPage(benchmark::State& state) {
    TSession& s = Session();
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
    if (argc != 4 || (std::strcmp(argv[2], "page") && std::strcmp(argv[2], "jpeg"))) {
        std::fprintf(stderr, "usage: CardPage_bench --count page|jpeg TIMES\n");
        return 2;
    }
    const int times = std::atoi(argv[3]);
    if (!std::strcmp(argv[2], "page")) {
        TSession& s = Session();
        for (int i = 0; i < times; ++i)
            cardpage_bench_page(s, s.Next());
        EndSession();
    } else {
        std::string_view bytes = ResourceData("DASKBG1_JPG");
        for (int i = 0; i < times; ++i)
            cardpage_bench_jpeg(bytes);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "--count"))
        return CountMode(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndSession();
    return 0;
}
