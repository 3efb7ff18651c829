// List files: reading with the old-number conversions, writing, the change
// check, and that a failed load or save loses nothing.
#include "game/FigureListDef.h"

#include "GameTestSupport.h"
#include "core/Exception.h"
#include "foundation/tavXMLTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace diradev::test {
namespace {

class ListFileTest : public GameFixture {
  protected:
    // The master list is loaded first because the pool decides which numbers are known when a list
    // is read and written.
    void SetUp() override {
        GameFixture::SetUp();
        Master();
    }

    std::string Path(const std::string& name) { return m_folder + "Lances/" + name; }
};

// A leading star becomes V, and the fifth character is a slot for a letter: y, L and M turn into a
// word, others are dropped. So "*0012345" loses the 2 and gives V001 followed by 345. Three digits
// alone get an R in front; ids too short to convert, such as "7" or "X", are skipped.
TEST_F(ListFileTest, ReadCountsConvertsOldNumbers) {
    struct Case {
        const char* id;
        const char* number; // nullptr: skipped
    } cases[] = {
        {"*001a", "V001"},        {"*001y", "V001 Young"}, {"*001L", "V001 Lite"},
        {"*001M", "V001 Mature"}, {"*01", "V01"},          {"042", "R042"},
        {"7", nullptr},           {"", nullptr},           {"D004", "D004"},
        {"X", nullptr},           {"*0012345", "V001345"},
    };
    for (const auto& c : cases) {
        std::string text = std::string("<army><figure id=\"") + c.id +
                           "\" count=\"4\"/><figure id=\"D001\" count=\"1\"/></army>";
        auto tree = TtavXMLTree::CreateFromText(text);
        RefPtr<IStringHash> counts = TFigList::ReadCounts(*tree);
        // The element after a skipped one is still read.
        EXPECT_EQ(counts->GetInteger("D001"), 1) << c.id;
        if (c.number) {
            EXPECT_TRUE(counts->Exists(c.number)) << c.id;
            EXPECT_EQ(counts->GetInteger(c.number), 4) << c.id;
        } else {
            // The only key is D001, so a skipped element leaves nothing behind, not even an entry
            // with a count of 0.
            EXPECT_EQ(counts->GetKeys()->Count(), 1) << c.id;
        }
    }
}

TEST_F(ListFileTest, ReadCountsOfTheLegacyFile) {
    auto tree = TtavXMLTree::CreateFromFile(DIRADEV_SOURCE_DIR "/tests/data/army_legacy.xml");
    RefPtr<IStringHash> counts = TFigList::ReadCounts(*tree);
    EXPECT_EQ(counts->GetKeys()->Count(), 5);
    EXPECT_EQ(counts->GetInteger("D004"), 2); // the later element replaces the earlier
    EXPECT_EQ(counts->GetInteger("V001"), 2);
    EXPECT_EQ(counts->GetInteger("V001 Lite"), 1);
    EXPECT_EQ(counts->GetInteger("R042"), 3);
    EXPECT_EQ(counts->GetInteger("F011"), 1);
    // The file has an element the reader skips; the other numbers above show the ids after
    // conversion.
    EXPECT_FALSE(counts->Exists("X"));
}

// A file that is not there is no error: the list is empty, remembers the name and has the text of
// an empty army as its saved text. The load creates nothing on disk; only Save does.
TEST_F(ListFileTest, MissingFileGivesAnEmptyListThatSaveCreates) {
    RefPtr<TFigListArmy> army = TFigList::CreateFromFile<TFigListArmy>(Path("new.xml"));
    EXPECT_EQ(army->FileName(), Path("new.xml"));
    EXPECT_EQ(army->PointLimit(), 0);
    EXPECT_EQ(army->SavedText(), "<army/>\r\n");
    EXPECT_FALSE(std::filesystem::exists(Path("new.xml")));
    army->Add("D001", 2);
    army->Save();
    EXPECT_EQ(ReadText(Path("new.xml")),
              "<army>\r\n  <figure count=\"2\" id=\"D001\"/>\r\n</army>\r\n");
    EXPECT_FALSE(army->Modified());
}

TEST_F(ListFileTest, SaveWritesNotesLimitAndNonZeroPoolCountsInIndexOrder) {
    RefPtr<TFigListInventory> inventory = MakeRef<TFigListInventory>();
    // This file does not exist yet; loading it gives the list the name that Save writes to.
    inventory->Load(Path("inv.xml"));
    inventory->SetNotes("Shelf & box");
    inventory->SetPointLimit(300);
    inventory->Add("F011", 1);
    inventory->Add("D010", 2); // spreads to V001
    inventory->Add("D002", 1);
    inventory->Remove("D002", 1);
    inventory->Add("Z999", 7); // not in the pool: not written
    inventory->Save();
    EXPECT_EQ(ReadText(Path("inv.xml")), "<army notes=\"Shelf &amp; box\" pointlimit=\"300\">\r\n"
                                         "  <figure count=\"2\" id=\"D010\"/>\r\n"
                                         "  <figure count=\"1\" id=\"F011\"/>\r\n"
                                         "  <figure count=\"2\" id=\"V001\"/>\r\n"
                                         "</army>\r\n");

    RefPtr<TFigListInventory> again = TFigList::CreateFromFile<TFigListInventory>(Path("inv.xml"));
    EXPECT_EQ(again->Notes(), "Shelf & box");
    EXPECT_EQ(again->PointLimit(), 300);
    EXPECT_EQ(again->CountOf("D010"), 2);
    EXPECT_EQ(again->CountOf("V001"), 2);
    // After a load the saved text equals the file's bytes, so an unchanged list compares as
    // unchanged.
    EXPECT_EQ(again->SavedText(), ReadText(Path("inv.xml")));
}

// An army written for a newer figure set: opening it here (which loads and
// saves it) leaves the file byte for byte as it was, and a change made here
// gives the bytes the newer set would write for the same change.
TEST_F(ListFileTest, AnArmyOfANewerFigureSetKeepsWhatThisSetLacks) {
    std::string newer = SmallData;
    // The new figures go in before the closing tag. Their numbers sort before, between and after
    // the known ones, so entries unknown to the smaller set are tested at both ends and in the
    // middle of the order.
    newer.insert(newer.rfind("</brontar>"),
                 R"(  <fig num="A050" name="First" rank="Green" points="3" mount="Foot"/>
  <fig num="D003" name="Between" rank="Green" points="4" mount="Foot"/>
  <fig num="E001" name="Later" rank="Green" points="5" mount="Foot"/>
  <fig num="Z100" name="Last" rank="Green" points="6" mount="Foot"/>
)");
    // Swaps the whole figure set. The pool is shared between games, so it is emptied before the
    // new game loads its own data; the global game and the configuration are then pointed at the
    // new game.
    auto play = [&](const std::string& data) {
        ClearFigurePool();
        m_game = MakeRef<TGame>(m_folder);
        m_game->SetFigureData(data);
        Game = m_game;
        LinkConfigToGame(m_game);
        Master();
    };
    play(newer);
    m_game->OpenArmy("raid");
    for (const char* number : {"A050", "D001", "D003", "E001", "F011", "Z100"})
        m_game->ArmyList()->Add(number, 2);
    m_game->ArmyList()->SetNotes("from the new set");
    m_game->ArmyList()->Save();
    // Two texts are kept for comparison: this one as saved, and below it the text after one more
    // change, which is made only in memory. The file still holds the first when the smaller set
    // opens it.
    const std::string written = ReadText(Path("raid.xml"));
    // One change touches a figure both sets know, the other a figure only the newer set has, whose
    // count goes from 2 to 1.
    m_game->ArmyList()->Add("D002", 1);
    m_game->ArmyList()->Remove("E001", 1);
    const std::string changed = m_game->ArmyList()->SaveToXml()->GetText();

    play(SmallData);
    m_game->OpenArmy("raid");
    EXPECT_EQ(ReadText(Path("raid.xml")), written);
    EXPECT_FALSE(m_game->ArmyList()->Find("A050")) << "no figure of this set";
    EXPECT_EQ(m_game->ArmyList()->CountOf("Z100"), 2);
    m_game->ArmyList()->Add("D002", 1);
    m_game->ArmyList()->Remove("E001", 1); // a count changed here is written afresh
    m_game->ArmyList()->Save();
    // The smaller set made the same two changes and must arrive at the very bytes the newer set
    // would have written.
    EXPECT_EQ(ReadText(Path("raid.xml")), changed);

    // Back in the newer set, nothing was lost.
    play(newer);
    m_game->OpenArmy("raid");
    EXPECT_EQ(m_game->ArmyList()->CountOf("A050"), 2);
    EXPECT_EQ(m_game->ArmyList()->CountOf("E001"), 1);
    EXPECT_EQ(ReadText(Path("raid.xml")), changed);
}

// What the pool lacks is kept as its element was read, with what this program
// does not know of it, where its number sorts among the others (as every
// entry is written); an old number stays old, and of two elements of one
// number the last counts, as for the counts.
TEST_F(ListFileTest, UnknownEntriesKeepTheirElementsAsTheyWereRead) {
    // The text expected after saving. The entry with the old number comes last because it sorts as
    // "V123 Lite", the number it converts to, and not by its star.
    const std::string file = "<army notes=\"n\">\r\n"
                             "  <figure count=\"2\" id=\"D001\"/>\r\n"
                             "  <figure count=\"5\" id=\"Q001\"/>\r\n"
                             "  <figure count=\"1\" id=\"*123L\" painted=\"yes\">\r\n"
                             "    <note>blue</note>\r\n"
                             "  </figure>\r\n"
                             "</army>\r\n";
    // The input is the expected text with its first line replaced by one that also holds an
    // earlier Q001 element. That one's count of 9 and its extra attribute must both be gone after
    // the save.
    WriteText(Path("kept.xml"), "<army notes=\"n\"><figure count=\"9\" id=\"Q001\" old=\"1\"/>" +
                                    file.substr(file.find("\r\n") + 2));
    RefPtr<TFigListArmy> army = TFigList::CreateFromFile<TFigListArmy>(Path("kept.xml"));
    EXPECT_EQ(army->CountOf("V123 Lite"), 1);
    EXPECT_EQ(army->CountOf("Q001"), 5);
    army->Save();
    EXPECT_EQ(ReadText(Path("kept.xml")), file);
    EXPECT_FALSE(army->Modified());
    // A count taken to 0 here takes the entry out.
    army->Remove("Q001", 5);
    army->Save();
    EXPECT_EQ(ReadText(Path("kept.xml")).find("Q001"), std::string::npos);
    // Removing one unknown entry must not disturb the other, which still has its extra attribute.
    EXPECT_NE(ReadText(Path("kept.xml")).find("painted"), std::string::npos);
}

// An unknown entry whose names the writer cannot put down so that they read
// back (a double quote in one) is written afresh from its number and count,
// so the saved file keeps it and every entry after it.
TEST_F(ListFileTest, UnknownEntriesThatWouldNotReadBackAreWrittenAfresh) {
    const char* entries[] = {
        "<figure count=\"3\" id=\"Q001\"\"x=\"1\"\"/>", // an attribute named with a quote
        "<fig\"x count=\"3\" id=\"Q001\" y=\"/>",       // an element named with one
    };
    for (const char* entry : entries) {
        WriteText(Path("odd.xml"),
                  std::string("<army>") + entry + "<figure count=\"2\" id=\"D001\"/></army>");
        RefPtr<TFigListArmy> army = TFigList::CreateFromFile<TFigListArmy>(Path("odd.xml"));
        ASSERT_EQ(army->CountOf("Q001"), 3) << entry;
        army->Save();
        const std::string written = ReadText(Path("odd.xml"));
        // Number and count survive, the odd names do not, and the entry stands where its number
        // sorts, after D001, though it came first in the file.
        EXPECT_EQ(written, "<army>\r\n"
                           "  <figure count=\"2\" id=\"D001\"/>\r\n"
                           "  <figure count=\"3\" id=\"Q001\"/>\r\n"
                           "</army>\r\n")
            << entry;
        RefPtr<TFigListArmy> again = TFigList::CreateFromFile<TFigListArmy>(Path("odd.xml"));
        EXPECT_EQ(again->CountOf("Q001"), 3) << entry;
        EXPECT_EQ(again->CountOf("D001"), 2) << entry;
        // Writing the reread list again gives the same text, so the entry does not change a little
        // more with each save.
        EXPECT_EQ(again->SaveToXml()->GetText(), written) << entry;
    }
}

// An old number whose conversion leaves what the file cannot carry (half of
// a line break, an "&amp;" that reads back as "&") is written with the id
// the file had once its count changes, so it reads back as the same number.
TEST_F(ListFileTest, ChangedUnknownEntriesWhoseNumberWouldNotReadBackKeepTheirId) {
    // The conversion drops the fifth character as read. In the first id the entity stands for a
    // line break, and its second half falls on that place, leaving V00 and a lone carriage return.
    // In the second the text reads as *&amXp; and loses the X, which leaves something that looks
    // like an entity.
    struct Case {
        const char* id;     // as the file holds it
        const char* number; // read from it
    } cases[] = {
        {"*00&crlf;", "V00\r"},
        {"*&amp;amXp;", "V&amp;"},
    };
    for (const auto& c : cases) {
        WriteText(Path("old.xml"), std::string("<army><figure count=\"5\" id=\"") + c.id +
                                       "\"/><figure count=\"2\" id=\"D001\"/></army>");
        RefPtr<TFigListArmy> army = TFigList::CreateFromFile<TFigListArmy>(Path("old.xml"));
        ASSERT_EQ(army->CountOf(c.number), 5) << c.id;
        // Changing the count rules out keeping the element as it was read and forces a new one,
        // which is the path this test is about.
        army->Remove(c.number, 1);
        army->Save();
        const std::string written = ReadText(Path("old.xml"));
        EXPECT_NE(written.find(std::string("id=\"") + c.id + "\""), std::string::npos) << c.id;
        RefPtr<TFigListArmy> again = TFigList::CreateFromFile<TFigListArmy>(Path("old.xml"));
        // 5 - 1 = 4, found under the same converted number, so the id written leads back to the
        // same entry.
        EXPECT_EQ(again->CountOf(c.number), 4) << c.id;
        EXPECT_EQ(again->CountOf("D001"), 2) << c.id;
        EXPECT_EQ(again->SaveToXml()->GetText(), written) << c.id;
    }
}

// Adding and removing leaves an entry with a count of 0. It is not written, and with no other
// entry the root has no children at all.
TEST_F(ListFileTest, OnlyZeroCountsWriteAnEmptyArmy) {
    RefPtr<TFigListArmy> army = TFigList::CreateFromFile<TFigListArmy>(Path("zero.xml"));
    army->Add("D001", 1);
    army->Remove("D001", 1);
    army->Save();
    EXPECT_EQ(ReadText(Path("zero.xml")), "<army/>\r\n");
}

TEST_F(ListFileTest, FileWithoutLimitKeepsThePreviousLimit) {
    WriteText(Path("a.xml"), "<army pointlimit=\"450\"/>");
    WriteText(Path("b.xml"), "<army notes=\"b\"><figure id=\"D001\" count=\"1\"/></army>");
    RefPtr<TFigListArmy> army = TFigList::CreateFromFile<TFigListArmy>(Path("b.xml"));
    // Read on its own, this file gives a limit of 0, so the 450 seen after the third load can only
    // come from the list's earlier state.
    EXPECT_EQ(army->PointLimit(), 0);
    army->Load(Path("a.xml"));
    EXPECT_EQ(army->PointLimit(), 450);
    // Notes behave differently from the limit: a file without them empties them.
    EXPECT_EQ(army->Notes(), "");
    army->Load(Path("b.xml"));
    EXPECT_EQ(army->PointLimit(), 450);
    EXPECT_EQ(army->Notes(), "b");
}

TEST_F(ListFileTest, InventoryLoadSpreadsBaseCountsButKeepsOrphanDerivedCounts) {
    // V002, an independent copy of D010, comes later in the index.
    WriteText(Path("i1.xml"),
              "<army><figure id=\"D010\" count=\"3\"/><figure id=\"V002\" count=\"1\"/></army>");
    WriteText(Path("i2.xml"), "<army><figure id=\"V001\" count=\"2\"/></army>");
    auto inventory = TFigList::CreateFromFile<TFigListInventory>(Path("i1.xml"));
    // The base's 3 is copied to V001, which the file does not mention, while V002 keeps its own 1.
    EXPECT_EQ(inventory->CountOf("V001"), 3);
    EXPECT_EQ(inventory->CountOf("V002"), 1);
    inventory->Load(Path("i2.xml"));
    // Here the file has only the derived figure. Its missing base counts as 0 and must not be
    // spread, or the 2 that was read would be lost.
    EXPECT_EQ(inventory->CountOf("V001"), 2);
    EXPECT_EQ(inventory->CountOf("D010"), 0);
}

// The three texts fail at different points: at a count after a good element, at a count that is
// missing and so reads as empty, and at the limit. In each case D002 must not have reached the
// list.
TEST_F(ListFileTest, NonNumericCountOrLimitEndsTheLoadAndLosesNothing) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"<army><figure id=\"D002\" count=\"1\"/><figure id=\"D004\" count=\"two\"/></army>",
         "'two' is not a valid integer value"},
        {"<army><figure id=\"D002\"/></army>", "'' is not a valid integer value"},
        {"<army pointlimit=\"lots\"><figure id=\"D002\" count=\"1\"/></army>",
         "'lots' is not a valid integer value"},
    };
    WriteText(Path("good.xml"),
              "<army notes=\"kept\" pointlimit=\"200\"><figure id=\"D001\" count=\"2\"/></army>");
    for (const auto& c : cases) {
        auto army = TFigList::CreateFromFile<TFigListArmy>(Path("good.xml"));
        // With an unsaved change the load first asks, and the dialog installed below answers by
        // not saving. The error comes after that answer, so F011 must still be there although the
        // user gave it up.
        army->Add("F011", 1); // an unsaved change
        WriteText(Path("bad.xml"), c.text);
        int calls = 0;
        std::string id;
        army->Listeners()->AddListener(id, [&](IInterface*) { ++calls; });
        InstallConfirmSaveDifferences(
            [](const std::function<void()>&, const std::string&, IStringList*) { /* discard */ });
        const std::string savedText = army->SavedText();

        try {
            army->Load(Path("bad.xml"));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The update was closed: one notification, and the next change is heard.
        EXPECT_EQ(calls, 1) << c.text;
        army->Add("D005", 1);
        // A call for the next change proves that no update was left open by the error; an open one
        // would hold the notification back.
        EXPECT_EQ(calls, 2) << c.text;
        army->Remove("D005", 1);
        // The list is as it was before the load.
        EXPECT_EQ(army->FileName(), Path("good.xml"));
        EXPECT_EQ(army->CountOf("D001"), 2);
        EXPECT_EQ(army->CountOf("F011"), 1);
        EXPECT_EQ(army->CountOf("D002"), 0);
        EXPECT_EQ(army->Notes(), "kept");
        EXPECT_EQ(army->PointLimit(), 200);
        EXPECT_EQ(army->SavedText(), savedText);
        // The failed load must not pass for a save: F011 is still not on disk, so the list stays
        // modified.
        EXPECT_TRUE(army->Modified());
        // Neither file was touched.
        EXPECT_EQ(ReadText(Path("bad.xml")), c.text);
    }
}

TEST_F(ListFileTest, ListenersHearALoadOnce) {
    WriteText(Path("l.xml"),
              "<army><figure id=\"D001\" count=\"1\"/><figure id=\"D010\" count=\"2\"/></army>");
    RefPtr<TFigListInventory> inventory = MakeRef<TFigListInventory>();
    int calls = 0;
    std::string id;
    inventory->Listeners()->AddListener(id, [&](IInterface*) { ++calls; });
    // Two entries are read and D010's count is also spread to V001, yet the load runs as a single
    // update and gives one call.
    inventory->Load(Path("l.xml"));
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------------------
// Save never leaves a half-written file.

TEST_F(ListFileTest, SaveIntoAReadOnlyFolderRaisesAndKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    auto army = TFigList::CreateFromFile<TFigListArmy>(Path("ro.xml"));
    army->Add("D001", 1);
    army->Save();
    const std::string before = ReadText(Path("ro.xml"));
    army->Add("D002", 1);
    // Only the folder loses its write permission; the file in it could still be overwritten in
    // place. The error therefore shows that Save has to create or replace a name in the folder.
    std::filesystem::permissions(m_folder + "Lances", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_THROW(army->Save(), EFileError);
    // The permission is given back before the checks. The line above uses EXPECT and not ASSERT,
    // so that this one is reached even if nothing was raised.
    std::filesystem::permissions(m_folder + "Lances", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(ReadText(Path("ro.xml")), before);
    EXPECT_TRUE(army->Modified());
    // Nothing but the old file may be left, so a failed save has to clear away whatever it had
    // begun.
    EXPECT_EQ(FolderEntries(m_folder + "Lances"), std::vector<std::string>{"ro.xml"});
}

// A full disk, made with the file-size limit so that it works for root too.
TEST_F(ListFileTest, SaveThatCannotWriteEverythingKeepsTheOldFileWhole) {
    auto army = TFigList::CreateFromFile<TFigListArmy>(Path("full.xml"));
    army->Add("D001", 1);
    army->Save();
    const std::string before = ReadText(Path("full.xml"));
    const std::string savedText = army->SavedText();
    army->Add("D002", 1);
    // The notes alone take 4096 bytes, well over the limit of 1024 set below, while the file saved
    // earlier stays under it.
    army->SetNotes(std::string(4096, 'n'));

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. A process without privileges may raise that again up to the
    // hard limit, which it could not do had the hard limit been cut too.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so the outcome is kept in a flag and checked once the
    // limit has been put back.
    bool raised = false;
    try {
        army->Save();
    } catch (const EFileError& e) {
        raised = true;
        EXPECT_NE(std::string(e.what()).find("full.xml"), std::string::npos) << e.what();
    }
    // The limit goes back before the signal handler; in the other order a large write in between
    // could end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadText(Path("full.xml")), before);
    // The saved text moves on only when the file is written. Had it changed here, the next change
    // check would take the lost changes for saved ones.
    EXPECT_EQ(army->SavedText(), savedText);
    EXPECT_TRUE(army->Modified());
    EXPECT_EQ(FolderEntries(m_folder + "Lances"), std::vector<std::string>{"full.xml"});
}

TEST_F(ListFileTest, SaveIntoAMissingFolderRaises) {
    // Loading from a folder that does not exist passes like any missing file. Save does not create
    // the folder, so that is where the error comes.
    auto army = TFigList::CreateFromFile<TFigListArmy>(m_folder + "nowhere/x.xml");
    army->Add("D001", 1);
    EXPECT_THROW(army->Save(), EFileError);
    EXPECT_TRUE(army->Modified());
}

// ---------------------------------------------------------------------------
// The change check before another file is loaded.

struct Asked {
    // Counts the calls, so a test can also show that no question was asked.
    int times = 0;
    std::string fileName;
    std::vector<std::string> lines;
};

class AskToSaveTest : public ListFileTest {
  protected:
    // The dialog as the user answers it.
    void InstallDialog(bool save) {
        // The function passed in writes the old list, and calling it is how the dialog says yes;
        // returning without it discards the changes. The lines are cleared first, so they belong
        // to the last question only.
        InstallConfirmSaveDifferences([this, save](const std::function<void()>& saveList,
                                                   const std::string& fileName,
                                                   IStringList* changes) {
            ++m_asked.times;
            m_asked.fileName = fileName;
            m_asked.lines.clear();
            for (int32_t i = 0; i < changes->Count(); ++i)
                m_asked.lines.push_back(changes->GetItem(i));
            if (save)
                saveList();
        });
    }
    Asked m_asked;
};

TEST_F(AskToSaveTest, ShowsCountDifferencesAndNotesAndSavesOnRequest) {
    WriteText(Path("ask.xml"), "<army notes=\"old\"><figure id=\"D001\" count=\"3\"/>"
                               "<figure id=\"D004\" count=\"1\"/></army>");
    auto army = TFigList::CreateFromFile<TFigListArmy>(Path("ask.xml"));
    army->Remove("D001", 1);
    army->Add("D004", 11);
    army->Add("F011", 1);
    army->SetNotes("new");
    InstallDialog(true);
    // The question is about the list being left, so it names ask.xml and not the file about to be
    // loaded, which does not exist and loads as empty.
    army->Load(Path("other.xml"));
    EXPECT_EQ(m_asked.times, 1);
    EXPECT_EQ(m_asked.fileName, Path("ask.xml"));
    // Differences against the file: 2 - 3 = -1, 12 - 1 = 11 and 1 - 0 = 1, each padded to three
    // characters, in index order with the notes last.
    EXPECT_EQ(m_asked.lines,
              (std::vector<std::string>{" -1 Green Rifles", " 11 Unique Sergeant Voss",
                                        "  1 Elite Sky Skiff", "<Update to notes>"}));
    auto saved = TFigList::CreateFromFile<TFigListArmy>(Path("ask.xml"));
    EXPECT_EQ(saved->CountOf("D004"), 12);
    EXPECT_EQ(saved->Notes(), "new");
}

TEST_F(AskToSaveTest, DiscardLeavesTheFileAndNoChangeAsksNothing) {
    WriteText(Path("keep.xml"), "<army><figure id=\"D001\" count=\"3\"/></army>");
    const std::string before = ReadText(Path("keep.xml"));
    auto army = TFigList::CreateFromFile<TFigListArmy>(Path("keep.xml"));
    InstallDialog(false);
    army->Add("D001", 1);
    army->Remove("D001", 1); // back to the saved state
    // Loading the same file again goes through the check as well; the two changes cancel out, so
    // there is nothing to ask.
    army->Load(Path("keep.xml"));
    EXPECT_EQ(m_asked.times, 0);
    army->Add("D001", 1);
    army->Load(Path("other.xml"));
    EXPECT_EQ(m_asked.times, 1);
    EXPECT_EQ(ReadText(Path("keep.xml")), before);
}

TEST_F(AskToSaveTest, ChangesNoLineShowsAreSavedWithoutAsking) {
    WriteText(Path("limit.xml"), "<army pointlimit=\"100\"/>");
    auto army = TFigList::CreateFromFile<TFigListArmy>(Path("limit.xml"));
    // The dialog would discard. That the new limit still reaches the file shows the save was made
    // without it.
    InstallDialog(false);
    army->SetPointLimit(250);
    army->Load(Path("other.xml"));
    EXPECT_EQ(m_asked.times, 0);
    EXPECT_EQ(ReadText(Path("limit.xml")), "<army pointlimit=\"250\"/>\r\n");

    // An inventory leaves derived figures out: their counts follow the base.
    WriteText(Path("inv.xml"), "<army><figure id=\"V001\" count=\"1\"/></army>");
    auto inventory = TFigList::CreateFromFile<TFigListInventory>(Path("inv.xml"));
    inventory->Add("V001", 1); // the base has no entry, so nothing spreads
    ASSERT_EQ(inventory->CountOf("D010"), 0);
    inventory->Load(Path("other.xml"));
    EXPECT_EQ(m_asked.times, 0);
    EXPECT_EQ(ReadText(Path("inv.xml")),
              "<army>\r\n  <figure count=\"2\" id=\"V001\"/>\r\n</army>\r\n");
}

TEST_F(AskToSaveTest, WithoutAnInstalledDialogTheLoadFailsAndTheChangesStay) {
    auto army = TFigList::CreateFromFile<TFigListArmy>(Path("nodialog.xml"));
    army->Add("D001", 1);
    // The check comes before the list is touched, so an error from it leaves the file name, the
    // counts and the modified state as they were.
    EXPECT_THROW(army->Load(Path("other.xml")), Exception);
    EXPECT_EQ(army->FileName(), Path("nodialog.xml"));
    EXPECT_EQ(army->CountOf("D001"), 1);
    EXPECT_TRUE(army->Modified());
}

} // namespace
} // namespace diradev::test
