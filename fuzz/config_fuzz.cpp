// The configuration store on a "brconfig.xml" of arbitrary bytes, read from a
// scratch current folder. Any file must give a store or a clear error. A
// store answers every question, keeps what is written into it, keeps restored
// placements on the screen, reads the same file again on Reload, and never
// writes the file.
#include "core/Exception.h"
#include "foundation/config.h"
#include "game/ConfigGameFacts.h"
#include "game/GlobalSingletons.h"
#include "game/GlobalSingletons_BR.h"
#include "platform/Files.h"
#include "tests/support/FakePlaceableForm.h"
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace diradev;

namespace {

constexpr int32_t ScreenWidth = 1024;
constexpr int32_t ScreenHeight = 768;

[[noreturn]] void Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "config_fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

using TFakeForm = test::TFakePlaceableForm;

void AskEverything(IConfig& config) {
    config.GetDefaultInventory();
    config.GetLastArmy();
    config.GetLastTrade();
    config.GetModified();
    config.GetStatType();
    config.ReadString("main", "stattype");
    config.ReadInteger("preferences", "highlightby");
    config.GetHighlightBy();
    // Ranks run 0 to 4, factions 0 to 7.
    for (int32_t by : {-1, 0, 1, 7})
        for (int32_t index = 0; index < (by == 0 ? 8 : 5); ++index) {
            config.GetFontColour(index, by);
            config.GetBackColour(index, by);
        }
    TFakeForm form;
    form.left = 5;
    form.width = 640;
    form.top = 7;
    form.height = 480;
    try {
        config.RestoreFormPlacement(form);
    } catch (const Exception&) {
        // Stored numbers that put the form beyond any integer are refused.
        return;
    }
    if (form.left < 0 || form.top < 0 || form.left + int64_t{form.width} > ScreenWidth ||
        form.top + int64_t{form.height} > ScreenHeight || form.state < 0 || form.state > 2)
        Fail("a restored placement leaves the screen");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Corpus folders must be given as absolute paths (CTest does).
    static test::ScratchFolder folder("config_fuzz");
    folder.Enter();
    // Names for the colour keys come from the game.
    Game = MakeRef<TGame>(folder.Path() + "/");
    LinkConfigToGame(Game);
    SetScreenSizeFunction([] { return TScreenSize{ScreenWidth, ScreenHeight}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    WriteFileAtomic("brconfig.xml", text);
    ReleaseConfig();

    RefPtr<IConfig> config;
    try {
        config = GetConfig();
    } catch (const Exception&) {
        return 0;
    }
    if (!config)
        Fail("no store and no error");
    AskEverything(*config);
    const std::string army = config->GetLastArmy();

    config->SetStatType(1);
    if (config->GetStatType() != 1 || config->ReadInteger("main", "stattype") != 1)
        Fail("the stat type does not read back");
    config->WriteString("main window", "left-pos", "5");
    if (config->ReadString("main window", "left-pos") != "5")
        Fail("a written string does not read back");
    config->SetLastTrade("trade.xml");
    if (config->GetLastTrade() != "trade.xml")
        Fail("the last trade does not read back");

    TFakeForm saved;
    saved.left = 10;
    saved.top = 20;
    saved.width = 300;
    saved.height = 200;
    saved.state = 2;
    config->SaveFormPlacement(saved);
    TFakeForm restored;
    config->RestoreFormPlacement(restored);
    if (restored.left != 10 || restored.top != 20 || restored.width != 300 ||
        restored.height != 200 || restored.state != 2)
        Fail("a saved placement does not restore");
    AskEverything(*config);

    // The same file read again gives the same store.
    try {
        config->Reload();
    } catch (const Exception& e) {
        Fail("Reload fails on a file that GetConfig read:", e.what());
    }
    if (config->GetLastArmy() != army)
        Fail("Reload reads another last army");
    AskEverything(*config);

    if (ReadFile("brconfig.xml") != text)
        Fail("the configuration file was written");
    return 0;
}
