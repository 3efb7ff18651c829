// Figure data and list files from arbitrary bytes: the master load and the
// reading of counts may raise errors, nothing else. A loaded master must give
// a list text that reads back to the same counts.
#include "core/Exception.h"
#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureListDef.h"
#include "game/GlobalSingletons_BR.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace diradev;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "figlist_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    try {
        auto tree = TtavXMLTree::CreateFromText(text);
        TFigList::ReadCounts(*tree);
    } catch (const Exception&) {
    }

    RefPtr<TGame> game = MakeRef<TGame>("/nonexistent/");
    game->SetFigureData(text);
    Game = game;
    try {
        GetConfig()->SetStatType(1);
        RefPtr<IFigList> master = game->GetMasterList();
        // Every figure counted once, written and read again.
        RefPtr<TFigList> list = MakeRef<TFigList>();
        for (int32_t i = 0; i < master->Count(); ++i)
            list->Add(master->FigureAt(i)->GetNumber(), 1);
        auto written = TtavXMLTree::CreateFromText(list->SaveToXml()->GetText());
        RefPtr<IStringHash> counts = TFigList::ReadCounts(*written);
        for (int32_t i = 0; i < master->Count(); ++i) {
            std::string number = master->FigureAt(i)->GetNumber();
            // Old-style numbers are converted on reading, and short ones skipped.
            if (number.size() >= 2 && number[0] != '*' && !(number[0] >= '0' && number[0] <= '9') &&
                counts->GetInteger(number) != 1)
                Fail("a written count does not read back");
        }
    } catch (const Exception&) {
    }
    Game = nullptr;
    ClearFigurePool();
    return 0;
}
