// The pool, the master load and the counting of the list kinds.
#include "game/FigureListDef.h"

#include "GameTestSupport.h"
#include "core/Exception.h"
#include "game/GameDialogs.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace diradev::test {
namespace {

// A null list gives an empty vector, so a comparison with an empty result does not tell a null
// list from an empty one.
std::vector<std::string> Items(const RefPtr<IStringList>& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; list && i < list->Count(); ++i)
        out.push_back(list->GetItem(i));
    return out;
}

class MasterListTest : public GameFixture {};

TEST_F(MasterListTest, HoldsEveryNumberedFigureOnceInSortedIndexWithCountOne) {
    RefPtr<TFigListMaster> master = Master();
    // The element without a number is dropped; the two variants are figures of their own.
    EXPECT_EQ(
        Items(FigureNumberIndex()),
        (std::vector<std::string>{"D001", "D002", "D004", "D005", "D010", "F011", "V001", "V002"}));
    ASSERT_EQ(master->Count(), 8);
    EXPECT_EQ(master->LowIndex(), 0);
    EXPECT_EQ(master->HighIndex(), 7);
    // A position in the list is the same position in the sorted number index, which is what lets
    // FigureAt and CountAt be walked together.
    for (int32_t i = 0; i < master->Count(); ++i) {
        EXPECT_EQ(master->CountAt(i), 1) << i;
        EXPECT_EQ(master->FigureAt(i)->GetNumber(), FigureNumberIndex()->GetItem(i));
    }
    // Positions outside the list give null and do not raise.
    EXPECT_EQ(master->FigureAt(-1), nullptr);
    EXPECT_EQ(master->FigureAt(8), nullptr);
    EXPECT_EQ(master->FileName(), "brontar.xml");
    EXPECT_FALSE(master->Modified());
    EXPECT_EQ(master->SavedText(), master->SaveToXml()->GetText());
}

// The saved text is written only when first asked for; it is still the list
// as it stood after the load, whatever changed in between.
TEST_F(MasterListTest, SavedTextIsTheListAsLoadedThoughAskedAfterChanges) {
    struct TCase {
        const char* Name;
        // The lambdas below capture nothing and so convert to this plain function pointer; a case
        // that needs outside data would have to reach it through the list or the globals.
        void (*Change)(TFigListMaster& master);
    };
    // Each case disturbs one thing the saved text is made from: a count, the head of the file, a
    // figure's number, the index or the pool.
    const TCase cases[] = {
        {"nothing", [](TFigListMaster&) {}},
        {"a count", [](TFigListMaster& m) { m.Add("D001", 2); }},
        {"notes and limit",
         [](TFigListMaster& m) {
             m.SetNotes("changed");
             m.SetPointLimit(100);
         }},
        {"a figure's number", [](TFigListMaster& m) { m.Find("D002")->SetNumber("X002"); }},
        {"the number index", [](TFigListMaster&) { FigureNumberIndex()->Delete(0); }},
        {"the pool", [](TFigListMaster&) { ClearFigurePool(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The pool and the number index are shared, and some cases damage them, so each case
        // starts with a new game and a new load.
        m_game = MakeRef<TGame>(m_folder);
        m_game->SetFigureData(Data());
        Game = m_game;
        RefPtr<TFigListMaster> master = Master();
        // The expected text is put together from the index before the change, one element with
        // count 1 for each number in index order.
        std::string expected = "<army>\r\n";
        for (const std::string& number : Items(FigureNumberIndex()))
            expected += "  <figure count=\"1\" id=\"" + number + "\"/>\r\n";
        expected += "</army>\r\n";
        // This asks SaveToXml and not SavedText, so the text under test has not yet been asked for
        // when the change is made.
        ASSERT_EQ(master->SaveToXml()->GetText(), expected);
        c.Change(*master);
        EXPECT_EQ(master->SavedText(), expected);
        // Asked twice, because the first call may have to make the text while the second may find
        // it already made; both must agree.
        EXPECT_EQ(master->SavedText(), expected);
    }
}

// The change check of the master compares with the list as loaded.
TEST_F(MasterListTest, ChangeCheckComparesWithTheLoadedCounts) {
    RefPtr<TFigListMaster> master = Master();
    master->Add("D001", 2);
    master->SetNotes("changed");
    std::vector<std::string> shown;
    // The installed dialog only records the lines and never calls the save function it is given,
    // so nothing is written.
    InstallConfirmSaveDifferences(
        [&](const std::function<void()>&, const std::string& fileName, IStringList* lines) {
            EXPECT_EQ(fileName, "brontar.xml");
            for (int32_t i = 0; i < lines->Count(); ++i)
                shown.push_back(lines->GetItem(i));
        });
    master->AskToSaveChanges();
    // The line shows the difference, 3 - 1 = 2, and not the new count. The number is padded to
    // three characters.
    EXPECT_EQ(shown, (std::vector<std::string>{"  2 Green Rifles", "<Update to notes>"}));
}

// The order of the two steps matters. Sculpt names are copied while D004 is still called "Rifles";
// only then does the pilot replace its name and leave field 5 empty. The other way round, D005
// would be given "Sergeant Voss" as its sculpt name.
TEST_F(MasterListTest, PilotBecomesNameAfterSculptNamesAreTaken) {
    RefPtr<TFigListMaster> master = Master();
    RefPtr<IFigure> voss = master->Find("D004");
    EXPECT_EQ(voss->GetName(), "Sergeant Voss");
    EXPECT_EQ(voss->GetFieldText(5), "");
    EXPECT_EQ(voss->GetFieldText(8), "Rifles");
    // D005's sculpt figure is D004, whose name in the data file is "Rifles".
    EXPECT_EQ(master->Find("D005")->GetFieldText(8), "Rifles");
    // A figure is its own sculpt figure when it names none.
    EXPECT_EQ(master->Find("D001")->GetFieldText(8), "Rifles");
}

// A family holds direct links only: D005 names D004 and so appears there, not under D001. D001
// names no sculpt and is in its own family, while D004 names D001 and is therefore missing from
// its own.
TEST_F(MasterListTest, SculptFamiliesListNonDerivedFiguresSorted) {
    RefPtr<TFigListMaster> master = Master();
    EXPECT_EQ(Items(master->Find("D001")->GetSculptFamily()),
              (std::vector<std::string>{"D001", "D002", "D004"}));
    EXPECT_EQ(Items(master->Find("D004")->GetSculptFamily()), (std::vector<std::string>{"D005"}));
    // The independent copy names its base as sculpt; the derived one is left out.
    EXPECT_EQ(Items(master->Find("D010")->GetSculptFamily()),
              (std::vector<std::string>{"D010", "V002"}));
}

// V001 stays tied to its base: it counts as derived, answers with D010 as its base figure and is
// in that figure's list. V002 is its own base and is missing from that list, though it took over
// what its variant did not change, such as the rank.
TEST_F(MasterListTest, VariantsGiveDerivedFiguresAndIndependentCopies) {
    RefPtr<TFigListMaster> master = Master();
    RefPtr<IFigure> base = master->Find("D010");
    RefPtr<IFigure> derived = master->Find("V001");
    RefPtr<IFigure> copy = master->Find("V002");

    EXPECT_TRUE(derived->IsDerived());
    EXPECT_EQ(derived->GetBaseFigure(), base);
    EXPECT_EQ(derived->GetName(), "Bell Tank (battered)");
    EXPECT_EQ(derived->GetPoints(), 30);
    EXPECT_EQ(derived->GetClickCount(), 2);
    EXPECT_EQ(derived->GetRank(), 1);
    EXPECT_EQ(Items(base->GetDerivedFigures()), (std::vector<std::string>{"V001"}));

    EXPECT_FALSE(copy->IsDerived());
    EXPECT_EQ(copy->GetBaseFigure(), copy);
    EXPECT_EQ(copy->GetClickCount(), 4);
    EXPECT_EQ(copy->GetPoints(), 35);
    EXPECT_EQ(copy->GetRank(), base->GetRank());
}

TEST_F(MasterListTest, EveryListReportsThePoolSize) {
    // Called only for its effect: the load fills the pool, whose size is what the lists report.
    Master();
    RefPtr<TFigListArmy> army = MakeRef<TFigListArmy>();
    RefPtr<TFigListTrade> trade = MakeRef<TFigListTrade>();
    EXPECT_EQ(army->Count(), 8);
    EXPECT_EQ(trade->Count(), 8);
    EXPECT_EQ(army->FigureAt(0)->GetNumber(), "D001");
    // A new army has a position for each figure of the pool before anything is added, with a count
    // of 0.
    EXPECT_EQ(army->CountAt(0), 0);
}

class BadMasterDataTest : public GameFixture {
  protected:
    // The fixture takes its figure data from this method, so overriding it is enough to load other
    // data. The variant's points end in the letter O, not a zero.
    std::string Data() const override {
        return R"(<brontar>
  <fig num="D001" name="Rifles" rank="Green" points="9"/>
  <fig num="D010" name="Tank" rank="Green" points="40">
    <variant name="Tank B" num="V001" points="3O" clicks="1"/>
  </fig>
</brontar>)";
    }
};

// The bad variant comes after two figures that read well. They must not stay behind, so both the
// pool and the index are checked to be empty after the error.
TEST_F(BadMasterDataTest, VariantPointsThatAreNoIntegerFailTheLoadAndLeaveThePoolEmpty) {
    try {
        m_game->GetMasterList();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'3O' is not a valid integer value");
    }
    EXPECT_EQ(FigurePool()->GetKeys()->Count(), 0);
    EXPECT_EQ(FigureNumberIndex()->Count(), 0);
}

// ---------------------------------------------------------------------------

class CountsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Master();
    }
};

// 3 - 5 gives -2, which only the trade list keeps; the other kinds stop at 0. The list counts as
// modified in either case.
TEST_F(CountsTest, RemoveFloorsAtZeroExceptInTrades) {
    struct Case {
        const char* kind;
        RefPtr<TFigList> list;
        int32_t expected;
    } cases[] = {
        {"army", MakeRef<TFigListArmy>(), 0},
        {"inventory", MakeRef<TFigListInventory>(), 0},
        {"trade", MakeRef<TFigListTrade>(), -2},
        {"base", MakeRef<TFigList>(), 0},
    };
    for (auto& c : cases) {
        c.list->Add("D001", 3);
        c.list->Remove("D001", 5);
        EXPECT_EQ(c.list->CountOf("D001"), c.expected) << c.kind;
        EXPECT_TRUE(c.list->Modified()) << c.kind;
    }
}

TEST_F(CountsTest, FindNeedsAnEntryButNotACount) {
    RefPtr<TFigListArmy> army = MakeRef<TFigListArmy>();
    EXPECT_EQ(army->Find("D001"), nullptr);
    army->Add("D001", 1);
    // The entry stays at a count of 0, which is why Find still answers afterwards, while it gave
    // null before the first Add.
    army->Remove("D001", 1);
    ASSERT_NE(army->Find("D001"), nullptr);
    EXPECT_EQ(army->Find("D001")->GetNumber(), "D001");
    // An entry for a number the pool lacks is kept but names no figure.
    army->Add("Z999", 2);
    EXPECT_EQ(army->CountOf("Z999"), 2);
    EXPECT_EQ(army->Find("Z999"), nullptr);
    EXPECT_EQ(army->CountOf(""), 0);
    EXPECT_EQ(army->Find(""), nullptr);
}

TEST_F(CountsTest, CountsThatWouldOverflowRaise) {
    RefPtr<TFigListTrade> trade = MakeRef<TFigListTrade>();
    trade->Add("D001", INT32_MAX);
    EXPECT_THROW(trade->Add("D001", 1), EIntOverflow);
    EXPECT_EQ(trade->CountOf("D001"), INT32_MAX);
    // Downwards there is room for one more step than upwards: from 0 to -2147483647, then to
    // -2147483648, which still fits. Only the third removal raises.
    trade->Remove("D002", INT32_MAX);
    trade->Remove("D002", 1);
    EXPECT_THROW(trade->Remove("D002", 1), EIntOverflow);
}

TEST_F(CountsTest, TotalPointsWeighsEveryFigureByItsCount) {
    RefPtr<TFigListArmy> army = MakeRef<TFigListArmy>();
    army->Add("D001", 2); // 9 each
    army->Add("V001", 1); // 30
    army->Add("Z999", 5); // not in the pool
    // 2 * 9 + 1 * 30 = 48; the five of Z999 add nothing because no figure gives them points.
    EXPECT_EQ(army->TotalPoints(), 48);
}

// Base and derived figure stand for one piece on the shelf. Adding 2 to the base shows 2 on both,
// adding 1 to the derived one makes both 3, and removing 5 takes both to 0. The trade list shares
// in the same way but without the floor: 1 - 3 = -2 on both.
TEST_F(CountsTest, InventoryShareOneCountBetweenBaseAndDerivedFigures) {
    RefPtr<TFigListInventory> inventory = MakeRef<TFigListInventory>();
    inventory->Add("D010", 2);
    EXPECT_EQ(inventory->CountOf("V001"), 2);
    inventory->Add("V001", 1);
    EXPECT_EQ(inventory->CountOf("D010"), 3);
    EXPECT_EQ(inventory->CountOf("V001"), 3);
    inventory->Remove("V001", 5);
    EXPECT_EQ(inventory->CountOf("D010"), 0);
    // The independent copy counts on its own, though it shares the base's
    // list of derived figures.
    ASSERT_TRUE(Master()->Find("V002")->GetDerivedFigures());
    inventory->Add("V002", 4);
    EXPECT_EQ(inventory->CountOf("V002"), 4);
    EXPECT_EQ(inventory->CountOf("D010"), 0);
    EXPECT_EQ(inventory->CountOf("V001"), 0);

    RefPtr<TFigListTrade> trade = MakeRef<TFigListTrade>();
    trade->Add("D010", 1);
    trade->Remove("V001", 3);
    EXPECT_EQ(trade->CountOf("D010"), -2);
    EXPECT_EQ(trade->CountOf("V001"), -2);
}

TEST_F(CountsTest, ListenersHearEachChangeOnceAndNestedUpdatesOnlyAtTheEnd) {
    RefPtr<TFigListInventory> inventory = MakeRef<TFigListInventory>();
    // The manager asked for through the list's interface must be the very one Listeners() gives,
    // or listeners added one way would miss changes announced the other way.
    RefPtr<IListenerManager> manager = RefPtr<IFigList>(inventory.get()).Query<IListenerManager>();
    ASSERT_EQ(manager, inventory->Listeners());
    int calls = 0;
    IInterface* heard = nullptr;
    std::string id;
    manager->AddListener(id, [&](IInterface* subject) {
        ++calls;
        heard = subject;
    });

    // The spread to the derived figure is part of the same change.
    inventory->Add("D010", 1);
    EXPECT_EQ(calls, 1);
    // Listeners are handed the list through its IFigList interface, so the pointers are compared
    // as that type.
    EXPECT_EQ(heard, static_cast<IFigList*>(inventory.get()));

    // Both changes fall inside the open update and are held back; closing it sends one call for
    // the two.
    manager->BeginUpdate();
    inventory->Add("D001", 1);
    inventory->Remove("V001", 1);
    EXPECT_EQ(calls, 1);
    manager->EndUpdate();
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------------------

class ArmyValidateTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The inventory is the game's own, the one Validate compares with, while the army is a
        // separate list the game does not know about.
        m_inventory = m_game->InventoryList();
        m_army = MakeRef<TFigListArmy>();
    }
    RefPtr<TFigListInventory> m_inventory;
    RefPtr<TFigListArmy> m_army;
};

TEST_F(ArmyValidateTest, CoveredArmyHasNoProblems) {
    m_inventory->Add("D001", 2);
    m_inventory->Add("D004", 1);
    m_army->Add("D001", 2);
    m_army->Add("D004", 1);
    // An entry with a count of 0 asks for nothing, so D002 is no shortfall although the inventory
    // has none.
    m_army->Add("D002", 0);
    m_army->Validate();
    EXPECT_EQ(m_army->ValidationText(), "");
    EXPECT_EQ(m_army->Problems()->Count(), 0);
}

TEST_F(ArmyValidateTest, DuplicateUniquesAndShortfallsAreReported) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> inventory, army;
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {"two of a unique", {{"D004", 2}}, {{"D004", 2}}, " Army contains duplicate uniques", {}},
        // A base and its derived figure are one physical figure.
        {"base and derived",
         {{"D010", 1}},
         {{"D010", 1}, {"V001", 1}},
         " Army contains duplicate uniques",
         {"1 Green Bell Tank"}},
        {"shortfalls",
         {{"D001", 1}},
         {{"D001", 3}, {"F011", 1}},
         "",
         {"1 Elite Sky Skiff", "2 Green Rifles"}},
    };
    // In the second case one base and one derived figure make two of the same piece against one
    // held, hence one missing. In the third, D001 lacks 3 - 1 = 2 and F011 lacks 1, and F011's
    // line comes first, so the lines do not follow the index order.
    for (const auto& c : cases) {
        RefPtr<TFigListInventory> inventory = m_game->InventoryList();
        RefPtr<TFigListArmy> army = MakeRef<TFigListArmy>();
        for (const auto& [number, n] : c.inventory)
            inventory->Add(number, n);
        for (const auto& [number, n] : c.army)
            army->Add(number, n);
        army->Validate();
        EXPECT_EQ(army->ValidationText(), c.text) << c.name;
        EXPECT_EQ(Items(army->Problems()), c.problems) << c.name;
        // The game hands out the same inventory for each case, so its counts are taken out again;
        // left in, they would cover shortfalls the next case expects.
        for (const auto& [number, n] : c.inventory)
            inventory->Remove(number, n);
    }
}

} // namespace
} // namespace diradev::test
