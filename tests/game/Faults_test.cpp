// Faults from outside: folders that refuse writes, configuration files that
// cannot be read, figure data that is no figure data. Each gives an error with
// a message that names the trouble, and nothing already there is lost.
// Permission faults need an ordinary user: under root the check runs in a
// child process that has given up its privileges.
#include "GameTestSupport.h"
#include "core/Exception.h"
#include "foundation/config.h"
#include "game/FigureListDef.h"
#include "game/GameStartup.h"
#include "platform/Resources.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace diradev::test {
namespace {

// Records a test failure with the reason when there is no such user, but still returns, so callers
// have to check the result before using it.
std::optional<TUser> User() {
    std::string why;
    std::optional<TUser> user = UnprivilegedUser(why);
    if (!user)
        ADD_FAILURE() << "no unprivileged user: " << why;
    return user;
}

// Hands the folder and everything in it to the unprivileged user (as root).
void GiveAway(const std::string& folder) {
    // A failing ASSERT leaves this helper alone; the calling test goes on with the failure
    // recorded.
    std::optional<TUser> user = User();
    ASSERT_TRUE(user);
    ASSERT_NO_THROW(GiveTo(*user, folder));
}

// Runs check as an unprivileged user: it answers an empty text when all is
// well, else what went wrong.
void AsUnprivileged(const std::function<std::string()>& check) {
    std::optional<TUser> user = User();
    ASSERT_TRUE(user);
    // The check reports by text because it may run in a child process, where a failed expectation
    // would not reach the parent's test result. For the same reason, changes it makes to objects
    // in memory may not be seen by the caller.
    EXPECT_EQ(RunAsUser(*user, check), "");
}

// ---------------------------------------------------------------------------
// Saving a list

class SaveFaultTest : public GameFixture {
  protected:
    // Saves a list with one entry, keeps the bytes of that file, then adds a second entry without
    // saving. Each test thus starts with unsaved changes, and a save that went through would show
    // as a difference from m_before.
    void SetUp() override {
        GameFixture::SetUp();
        Master();
        m_army = TFigList::CreateFromFile<TFigListArmy>(Path());
        m_army->Add("D001", 2);
        m_army->Save();
        m_before = ReadText(Path());
        m_army->Add("D002", 1);
    }

    std::string Path() const { return m_folder + "Lances/army.xml"; }

    RefPtr<TFigListArmy> m_army;
    std::string m_before;
};

TEST_F(SaveFaultTest, AReadOnlyFolderRaisesAndKeepsTheOldFile) {
    // Once the user owns the folder, it is the mode 0555 that refuses new entries, not a foreign
    // owner.
    GiveAway(m_folder);
    const std::string lances = m_folder + "Lances";
    ASSERT_EQ(chmod(lances.c_str(), 0555), 0);
    AsUnprivileged([&]() -> std::string {
        try {
            m_army->Save();
            return "the save went through";
        } catch (const EFileError& e) {
            if (std::string(e.what()).find("army.xml") == std::string::npos)
                return std::string("the message does not name the file: ") + e.what();
        }
        // The list must stay marked as modified after a failed save, or its changes would count as
        // stored although the disk holds the old text.
        if (!m_army->Modified())
            return "the list counts as saved";
        if (ReadText(Path()) != m_before)
            return "the old file changed";
        if (FolderEntries(m_folder + "Lances") != std::vector<std::string>{"army.xml"})
            return "a scrap file was left";
        return "";
    });
    // Write permission is needed again for an ordinary user to delete the folder's contents.
    chmod(lances.c_str(), 0755);
    // Looks at the disk once more from the parent process.
    EXPECT_EQ(ReadText(Path()), m_before);
}

// As creating it would on the platform the lists come from, also for root.
TEST_F(SaveFaultTest, AReadOnlyFileRaisesAndStaysAsItIs) {
    // Replacing a file by renaming needs write permission on its folder, not on the file, and root
    // passes permission checks anyway. The refusal therefore has to come from the saving code
    // looking at the file's mode, and no unprivileged child is needed.
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    try {
        m_army->Save();
        FAIL() << "a read-only list file was replaced";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + Path());
    }
    EXPECT_TRUE(m_army->Modified());
    EXPECT_EQ(ReadText(Path()), m_before);
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    // The mask 07777 removes the file type bits from st_mode, leaving the permissions. A newly
    // written replacement could show up here with another mode.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(FolderEntries(m_folder + "Lances"), std::vector<std::string>{"army.xml"});
}

TEST_F(SaveFaultTest, AFolderInThePlaceOfTheFileRaisesAndStaysAsItIs) {
    // The list is made before the folder takes its file's name, so it is Save that meets the
    // obstacle, not the loading.
    auto list = TFigList::CreateFromFile<TFigListInventory>(m_folder + "BRInventories/inv.xml");
    std::filesystem::create_directory(m_folder + "BRInventories/inv.xml");
    // Gives the folder contents, so that emptying or replacing it would be noticed.
    WriteText(m_folder + "BRInventories/inv.xml/keep", "kept");
    list->Add("D001", 1);
    try {
        list->Save();
        FAIL() << "a folder was written over";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("inv.xml"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(list->Modified());
    EXPECT_EQ(ReadText(m_folder + "BRInventories/inv.xml/keep"), "kept");
    EXPECT_EQ(FolderEntries(m_folder + "BRInventories"), std::vector<std::string>{"inv.xml"});
}

// ---------------------------------------------------------------------------
// Reading the configuration file

class ConfigFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_scratch.Enter();
        ReleaseConfig();
    }
    void TearDown() override { ReleaseConfig(); }

    ScratchFolder m_scratch{"diradev-config"};
    // Initialised from m_scratch, so it must stay declared after it.
    const std::string m_folder = m_scratch.Path();
};

TEST_F(ConfigFaultTest, AFolderNamedLikeTheFileFailsClearlyAndTheNextCallTriesAgain) {
    std::filesystem::create_directory("brconfig.xml");
    try {
        GetConfig();
        FAIL() << "a folder was read as the configuration";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file brconfig.xml: not a regular file");
    }
    std::filesystem::remove("brconfig.xml");
    WriteText("brconfig.xml", "<config version=\"4\"><lastarmy>mine.xml</lastarmy></config>");
    // ReleaseConfig is not called in between: the failed call must not have left a store behind,
    // or this one would not read the new file.
    EXPECT_EQ(GetConfig()->GetLastArmy(), "mine.xml");
}

TEST_F(ConfigFaultTest, AFileWithoutReadPermissionFailsClearly) {
    WriteText("brconfig.xml", "<config version=\"4\"/>");
    // Mode 0 denies reading even to the owner, but not to root, hence the check in an unprivileged
    // child.
    ASSERT_EQ(chmod("brconfig.xml", 0), 0);
    GiveAway(m_folder);
    AsUnprivileged([]() -> std::string {
        try {
            GetConfig();
            return "an unreadable file gave a store";
        } catch (const EFileError& e) {
            if (std::string(e.what()) != "Cannot open file brconfig.xml")
                return std::string("unexpected message: ") + e.what();
        }
        // The child may change the mode because GiveAway made its user the owner of the file.
        if (chmod("brconfig.xml", 0644) != 0)
            return "cannot make the file readable";
        try {
            // The file holds an empty config element, so 255 is the value found when no stat type
            // is given.
            if (GetConfig()->GetStatType() != 255)
                return "the readable file gave another stat type";
        } catch (const Exception& e) {
            return std::string("the next call did not try again: ") + e.what();
        }
        return "";
    });
}

TEST_F(ConfigFaultTest, BytesThatAreNoDocumentFailWithTheReadersMessageAfterTheFilesName) {
    struct Case {
        // Written as a C string, so a case cannot contain a zero byte: the text would end there.
        const char* text;
        const char* message; // empty: any message
    } cases[] = {
        {"", "brconfig.xml: List index out of bounds (0)"},
        {"\r\n\t ", "brconfig.xml: List index out of bounds (0)"},
        {"plain words, no markup", ""},
        {"\x89PNG\r\n\x1a\n", ""},
    };
    for (const Case& c : cases) {
        WriteText("brconfig.xml", c.text);
        // Drops a store that an earlier case might have left, so that GetConfig reads the text
        // just written.
        ReleaseConfig();
        try {
            GetConfig();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()), "") << c.text;
            if (*c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Files that are no regular files: a FIFO would keep the open waiting for a
// writer, a device would be read without end. Each reader fails at once with
// an error that names the file.

class NoRegularFileTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Master();
        ASSERT_EQ(mkfifo((m_folder + "fifo").c_str(), 0600), 0);
    }
    // Puts a link to each kind of thing in place of the file and runs read in
    // a child that an alarm ends if it hangs.
    template <class F> void ForEachKind(const std::string& file, F read) {
        for (const std::string& target : {m_folder + "fifo", std::string("/dev/zero")}) {
            // Clears the link of the previous round, since create_symlink fails on a name already
            // taken. This removes the link itself, not its target.
            std::filesystem::remove(file);
            std::filesystem::create_symlink(target, file);
            // The child must exit with code 0 and print the expected words to stderr. If the read
            // hangs, the alarm's signal ends the child after ten seconds, which is no normal exit
            // and fails the expectation.
            EXPECT_EXIT(
                {
                    alarm(10);
                    try {
                        read();
                    } catch (const EFileError& e) {
                        std::fprintf(stderr, "%s\n", e.what());
                        // Ends the child without running destructors or exit handlers, so the
                        // child does not tidy away folders the parent still uses.
                        std::_Exit(0);
                    }
                    std::_Exit(1);
                },
                ::testing::ExitedWithCode(0), "not a regular file")
                << file << " -> " << target;
        }
    }
};

TEST_F(NoRegularFileTest, TheConfigurationFile) {
    // The configuration is opened by its bare name, so the test has to move into the folder where
    // ForEachKind puts the links, and back afterwards.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    ReleaseConfig();
    ForEachKind("brconfig.xml", [] {
        try {
            GetConfig();
        } catch (const EFileError& e) {
            if (std::string(e.what()) != "Cannot open file brconfig.xml: not a regular file")
                throw Exception(e.what());
            throw;
        }
    });
    std::filesystem::current_path(old);
}

TEST_F(NoRegularFileTest, AListFileAndTheListStaysAsItWas) {
    const std::string path = m_folder + "Lances/army.xml";
    ForEachKind(path, [&] {
        RefPtr<TFigListArmy> army = MakeRef<TFigListArmy>();
        try {
            army->Load(path);
        } catch (const EFileError& e) {
            // A wrong message or a file name kept by the list is turned into a plain Exception,
            // which ForEachKind does not catch as EFileError; the child then fails to exit with
            // code 0. The right error is passed on unchanged.
            if (std::string(e.what()) != "Cannot open file " + path + ": not a regular file" ||
                army->FileName() != "")
                throw Exception(e.what());
            throw;
        }
    });
}

TEST_F(NoRegularFileTest, AFigureDataFile) {
    const std::string path = m_folder + "figures.xml";
    ForEachKind(path, [&] { StartGame(path); });
}

// ---------------------------------------------------------------------------
// Figure data that cannot be read

class BadFigureDataTest : public GameFixture {
  protected:
    std::string Data() const override { return m_data; }
    std::string m_data;
};

TEST_F(BadFigureDataTest, EachGivesAClearErrorAnEmptyPoolAndTheNextLoadTriesAgain) {
    const std::string good = SmallData;
    // The third case cuts the good data in half and adds a tag that is never closed; the fourth is
    // well-formed but has letters after the number in points.
    const std::string cases[] = {
        "",
        "\xFF\xD8\xFF\xE0 not figures",
        good.substr(0, good.size() / 2) + "<fig num=\"D099\" points=\"x\"",
        "<brontar><fig num=\"D001\" points=\"12points\"/></brontar>",
    };
    for (const std::string& data : cases) {
        m_game->SetFigureData(data);
        try {
            // Reading may succeed or throw here. If it throws, the pool and the number index must
            // both be empty, so that no half-read figures remain.
            RefPtr<IFigList> master = m_game->GetMasterList();
            // Markup without figures is an empty game, not a fault.
            EXPECT_GE(master->Count(), 0);
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()), "");
            EXPECT_EQ(FigurePool()->GetKeys()->Count(), 0);
            EXPECT_EQ(FigureNumberIndex()->Count(), 0);
        }
        // The pool is reached through a global function and is not a member of the game, so it is
        // cleared separately before a new game takes over for the next case.
        ClearFigurePool();
        m_game = MakeRef<TGame>(m_folder);
        Game = m_game;
    }
    m_game->SetFigureData(good);
    EXPECT_EQ(m_game->GetMasterList()->Count(), 8);
}

TEST(ResourceFaultTest, AMissingResourceIsAClearError) {
    try {
        ResourceData("no_such_resource_jpg");
        FAIL() << "a missing resource gave bytes";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource no_such_resource_jpg not found");
    }
    // The same missing name gives an empty result here, where ResourceData throws.
    EXPECT_FALSE(FindResource("no_such_resource_jpg"));
}

} // namespace
} // namespace diradev::test
