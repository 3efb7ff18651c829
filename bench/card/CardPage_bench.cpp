// One page of the saver, as the running saver pays for it: the page turn of
// the full-screen saver window (ShowFigure(figure, true) of a figure with
// clicks that is not derived, the card drawn as the picture that is on show,
// with its own frame and caption bar) and the turn of the message loop that
// follows, which paints the picture. Against decoding the card background
// "DASKBG1_JPG" once.
//
// Warm: every figure has been shown once before (pictures, paragraphs and
// glyphs met before). Cold: the first page of each of 50 random figures in a
// process that has shown only the run's first figures, as the first pages of
// a run are; it runs before the warm pages.
//
//   CardPage_bench [benchmark options]         Google Benchmark, all sides
//   CardPage_bench --count page|cold|jpeg N    N runs for instruction counts
//                                              (collection inside cardpage_bench_*)
#include "card/formFigureStatsDef.h"
#include "game/FigureDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"
#include "platform/JpegDecoder.h"
#include "platform/Resources.h"
#include "platform/gui/Forms.h"
#include "saver/ScreenSaverUtils.h"
#include "saver/ssMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryFile>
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

// The offscreen platform with one screen of the size the saver's figures
// are measured at (DIRADEV_BENCH_SCREEN, 1280x1024 by default): a card
// larger than the screen would be shown smaller, which costs a scaling.
void UseOffscreenScreen() {
    static QTemporaryFile config;
    const QByteArray size = qEnvironmentVariableIsEmpty("DIRADEV_BENCH_SCREEN")
                                ? QByteArray("1280x1024")
                                : qgetenv("DIRADEV_BENCH_SCREEN");
    const QList<QByteArray> wh = size.split('x');
    if (wh.size() != 2 || !config.open()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    config.write("{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": " + wh[0] +
                 ", \"height\": " + wh[1] + ", \"logicalDpi\": 96, \"dpr\": 1}]}");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

struct TSession {
    int argc = 1;
    char name[16] = "CardPage_bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<TApplication> app;
    TScrnFrm* form = nullptr;
    std::vector<RefPtr<IFigure>> figures; // what the saver window picks from
    std::mt19937 rng{7};

    explicit TSession(bool warm) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            UseOffscreenScreen();
        app = std::make_unique<TApplication>(argc, argv);
        StartGame();
        RefPtr<IFigList> master = ReadMasterList();
        for (int32_t i = 0; i < master->Count(); ++i) {
            RefPtr<IFigure> f = master->FigureAt(i);
            if (f->GetClickCount() > 0 && !f->IsDerived())
                figures.push_back(f);
        }
        // The full-screen run, as the dispatch starts it; its timers stay
        // off, so that only the measured pages turn.
        SaverMode = smRun;
        HostWindow = 0;
        form = app->CreateForm<TScrnFrm>();
        form->Show();
        form->tmrMove->SetEnabled(false);
        form->tmrPage->SetEnabled(false);
        app->ProcessMessages();
        if (warm)
            for (const RefPtr<IFigure>& f : figures) {
                form->ShowFigurePage(f);
                app->ProcessMessages();
            }
        // The first figure's deferred refresh is over long before a page.
        form->StatCard()->FlushPendingShow();
        app->ProcessMessages();
    }
    RefPtr<IFigure> Next() { return figures[rng() % figures.size()]; }
    // ColdPages figures, none of them shown yet in this run.
    std::vector<RefPtr<IFigure>> Unseen() {
        std::vector<RefPtr<IFigure>> all = figures;
        std::shuffle(all.begin(), all.end(), rng);
        for (const RefPtr<IFigure>& shown :
             {form->StatCard()->CurrentFigure(), Game->GetMasterList()->FigureAt(0)})
            all.erase(std::remove(all.begin(), all.end(), shown), all.end());
        all.resize(std::min<size_t>(all.size(), ColdPages));
        return all;
    }
};

// Everything goes before the end of main.
void EndSession(std::unique_ptr<TSession>& s) {
    if (!s)
        return;
    // As the program ends: the application frees the forms, then the game
    // goes.
    s->figures.clear();
    s->app.reset();
    StopGame();
    s.reset();
}

} // namespace

// The page and the loop turn after it, in which its picture is painted.
extern "C" __attribute__((noinline)) void cardpage_bench_page(TSession& s,
                                                              const RefPtr<IFigure>& figure) {
    s.form->ShowFigurePage(figure);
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
