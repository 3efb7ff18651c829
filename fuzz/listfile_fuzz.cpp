// List files of arbitrary bytes against the real master list of the embedded
// figure data file. The first byte picks the kind of list and the changes
// made to it; the rest is the file. Reading may raise an error, nothing else;
// a failed load keeps the saved text and the modified flag; a loaded list
// answers everything, survives its changes, and reads back from its own save
// with the same counts and point limit.
#include "core/Exception.h"
#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureListDef.h"
#include "game/GameDialogs.h"
#include "game/GlobalSingletons_BR.h"
#include "platform/Files.h"
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using namespace diradev;

namespace {

std::string Folder;
RefPtr<TGame> TheGame;
bool SaveWhenAsked = false;
int32_t Asked = 0;

[[noreturn]] void Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "listfile_fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

RefPtr<TFigList> NewList(uint8_t kind) {
    switch (kind % 3) {
    case 0:
        return MakeRef<TFigListArmy>();
    case 1:
        return MakeRef<TFigListInventory>();
    default:
        return MakeRef<TFigListTrade>();
    }
}

void AskEverything(TFigList& list) {
    if (list.FigureAt(list.LowIndex() - 1) || list.FigureAt(list.HighIndex() + 1))
        Fail("a figure outside the index range");
    for (int32_t i = list.LowIndex(); i <= list.HighIndex(); ++i) {
        RefPtr<IFigure> figure = list.FigureAt(i);
        if (!figure)
            Fail("no figure inside the index range");
        if (list.CountAt(i) != list.CountOf(figure->GetNumber()))
            Fail("CountAt and CountOf differ");
    }
    try {
        list.TotalPoints();
    } catch (const Exception&) {
        // Counts from a file can multiply past the integer range.
    }
    list.SaveToXml();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Corpus folders must be given as absolute paths (CTest does).
    static test::ScratchFolder folder("listfile_fuzz");
    folder.Enter();
    Folder = folder.Path() + "/";
    for (const char* sub : {"Lances", "BRInventories", "BRTrades"})
        std::filesystem::create_directory(Folder + sub);
    TheGame = MakeRef<TGame>(Folder);
    Game = TheGame;
    GetConfig()->SetStatType(1);
    if (TheGame->GetMasterList()->Count() < 200)
        Fail("the embedded master list is not there");
    InstallConfirmSaveDifferences(
        [](const std::function<void()>& saveList, const std::string&, IStringList* changes) {
            if (!changes || changes->Count() == 0)
                Fail("asked to save without a difference");
            ++Asked;
            if (SaveWhenAsked)
                saveList();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = Folder + "fuzz.xml";
    WriteFileAtomic(path, text);

    try {
        auto tree = TtavXMLTree::CreateFromText(text);
        TFigList::ReadCounts(*tree);
    } catch (const Exception&) {
    }

    RefPtr<TFigList> list = NewList(choice);
    list->Add("D001", 1);
    const std::string savedBefore = list->SavedText();
    try {
        list->Load(path);
    } catch (const Exception&) {
        if (list->SavedText() != savedBefore || !list->Modified())
            Fail("a failed load changed the saved state");
        AskEverything(*list);
        return 0;
    }
    if (list->Modified() || list->SavedText() != list->SaveToXml()->GetText())
        Fail("a loaded list is not in its saved state");
    AskEverything(*list);

    // The game's own army, validated against the (empty) inventory.
    try {
        RefPtr<TFigListArmy> army = TheGame->ArmyList();
        army->Load(path);
        army->Validate();
        army->Problems();
    } catch (const Exception&) {
    }

    // Changes picked by the first byte, on figures the file names and on the master's.
    try {
        const int32_t n = (choice >> 2) % 4 + 1;
        RefPtr<IStringHash> counts = TFigList::ReadCounts(*TtavXMLTree::CreateFromText(text));
        RefPtr<IStringList> numbers = counts->GetKeys();
        for (int32_t i = 0; i < numbers->Count() && i < 8; ++i) {
            if (choice & 0x10)
                list->Remove(numbers->GetItem(i), n);
            else
                list->Add(numbers->GetItem(i), n);
        }
        list->Add(list->FigureAt(static_cast<int32_t>(choice) % list->Count())->GetNumber(), n);
        list->Remove("V001", n);
    } catch (const Exception&) {
        // A count at the end of the integer range stays there.
    }
    AskEverything(*list);

    SaveWhenAsked = (choice & 0x20) != 0;
    try {
        list->AskToSaveChanges();
    } catch (const Exception&) {
    }
    try {
        list->Save();
    } catch (const Exception& e) {
        Fail("a list does not save:", e.what());
    }
    if (list->Modified())
        Fail("a saved list is still modified");

    RefPtr<TFigList> again = NewList(choice);
    try {
        again->Load(path);
    } catch (const Exception& e) {
        Fail("a saved list does not read back:", e.what());
    }
    for (int32_t i = 0; i < list->Count(); ++i)
        if (again->CountAt(i) != list->CountAt(i))
            Fail("a count does not read back:", list->FigureAt(i)->GetNumber());
    if (again->PointLimit() != list->PointLimit())
        Fail("the point limit does not read back");
    if (again->SaveToXml()->GetText() != list->SavedText())
        Fail("the saved text does not read back");
    return 0;
}
