/*
 * Checks reading and atomic writing on a real file system: the bytes that come back, the error
 * text of a failure, and what lies in the folder afterwards. FilesTest supplies a scratch folder,
 * FileErrorOf turns an expected EFileError into its message, and EntriesInDir shows up a new file
 * left behind. Tests that could hang, or that change limits or mounts for a whole process, run
 * that part in a child through EXPECT_EXIT, which reports by exit code and stderr and leaves the
 * test process as it was.
 */
#include "platform/Files.h"

#include "core/Exception.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace diradev;
namespace fs = std::filesystem;

namespace {

class FilesTest : public testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        test::WriteText(Path(name), bytes);
    }
    // Counts direct entries of any kind, so a temporary file beside the target raises the number.
    int EntriesInDir() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
            ++n;
        return n;
    }
    // Answers the message of an EFileError, or a fixed text when f succeeds, so one EXPECT_EQ
    // covers both. Any other exception passes through and fails the test.
    template <class F> static std::string FileErrorOf(F&& f) {
        try {
            f();
        } catch (const EFileError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Must stay declared before dir: members are initialized in the order of declaration, and dir
    // reads scratch.Path().
    test::ScratchFolder scratch{"filestest"};
    const fs::path dir = scratch.Path();
};

} // namespace

TEST_F(FilesTest, ReadFileGivesEveryByte) {
    // The length of 6 is given because the text would otherwise end at the NUL. Line ends must
    // come back unchanged too.
    std::string bytes("a\0b\r\n\xFF", 6);
    Put("f.bin", bytes);
    EXPECT_EQ(ReadFile(Path("f.bin")), bytes);
    Put("empty", "");
    EXPECT_EQ(ReadFile(Path("empty")), "");
    // The one differing byte in the middle shows up blocks that are lost, repeated or swapped when
    // a file is read in pieces.
    std::string big(300000, 'x');
    big[123456] = 'y';
    Put("big", big);
    EXPECT_EQ(ReadFile(Path("big")), big);
}

TEST_F(FilesTest, ReadFileNamesTheFileItCannotOpen) {
    EXPECT_EQ(FileErrorOf([&] { ReadFile(Path("missing")); }),
              "Cannot open file " + Path("missing"));
    EXPECT_EQ(FileErrorOf([&] { ReadFile(dir.string()); }),
              "Cannot open file " + dir.string() + ": not a regular file");
}

// Runs check in a child process that an alarm ends if it hangs; check answers
// an empty text when all is well, else what went wrong.
template <class F> void InAChildThatMayNotHang(F check) {
    // A hang ends in SIGALRM after 10 seconds, which is death by signal and not exit code 0, so
    // the test fails instead of waiting. std::_Exit runs no destructors, so the child does not
    // clean up objects that the parent still uses.
    EXPECT_EXIT(
        {
            alarm(10);
            std::string problem = check();
            if (!problem.empty())
                std::fprintf(stderr, "%s\n", problem.c_str());
            std::_Exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(FilesTest, ReadFileRefusesWhatIsNoRegularFileWithoutWaiting) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_symlink(Path("fifo"), Path("to-fifo"));
    for (const std::string name : {"fifo", "zero", "to-fifo"}) {
        // Opening a FIFO for reading waits for a writer, and /dev/zero has no end, so a wrong
        // ReadFile would hang here. The links show that the check applies to what a link leads to.
        InAChildThatMayNotHang([&]() -> std::string {
            std::string error = FileErrorOf([&] { ReadFile(Path(name)); });
            if (error != "Cannot open file " + Path(name) + ": not a regular file")
                return name + ": " + error;
            return "";
        });
    }
    // Needs no child: /dev/null ends at once, so a wrong ReadFile would return an empty text and
    // not hang.
    EXPECT_EQ(FileErrorOf([&] { ReadFile("/dev/null"); }),
              "Cannot open file /dev/null: not a regular file");
}

TEST_F(FilesTest, ReadFileKeepsToItsSizeBound) {
    Put("ten", "0123456789");
    // The bound is inclusive: 10 bytes pass a bound of 10 and fail one of 9.
    EXPECT_EQ(ReadFile(Path("ten"), 10), "0123456789");
    EXPECT_EQ(FileErrorOf([&] { ReadFile(Path("ten"), 9); }),
              "Cannot read file " + Path("ten") + ": larger than 9 bytes");
    // A sparse file far beyond the default bound is refused before any read.
    { std::ofstream(Path("huge"), std::ios::binary); }
    // Grows the file without writing data; one byte over the default bound is the smallest size
    // that must be refused.
    fs::resize_file(Path("huge"), DefaultReadLimit + 1);
    EXPECT_EQ(FileErrorOf([&] { ReadFile(Path("huge")); }),
              "Cannot read file " + Path("huge") + ": larger than " +
                  std::to_string(DefaultReadLimit) + " bytes");
}

TEST_F(FilesTest, WriteFileAtomicCreatesAndReplaces) {
    const std::string file = Path("out.txt");
    WriteFileAtomic(file, "first version, longer");
    EXPECT_EQ(ReadFile(file), "first version, longer");
    // Mode 0640 must survive the replacement below, although the content is new.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomic(file, std::string("second\0", 7));
    EXPECT_EQ(ReadFile(file), std::string("second\0", 7));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomic(file, "");
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(EntriesInDir(), 1) << "no temporary file is left behind";
}

TEST_F(FilesTest, WriteFileAtomicWritesThroughASymbolicLink) {
    Put("target", "old");
    fs::create_symlink(Path("target"), Path("link"));
    WriteFileAtomic(Path("link"), "new");
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(ReadFile(Path("target")), "new");
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string file = Path("keep.txt");
    Put("keep.txt", "old content");
    fs::create_directory(Path("sub"));
    // Missing parent folders are not created; the write fails instead.
    EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(Path("no/such/file"), "x"); }),
              "Cannot create file " + Path("no/such/file"));
    EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(Path("sub"), "x"); }),
              "Cannot create file " + Path("sub"));
    EXPECT_TRUE(fs::is_directory(Path("sub")));

    // Root is not held back by permission bits, so for root the write would succeed and this part
    // is left out.
    if (geteuid() != 0) {
        // Creating a file needs write permission on its folder, so taking that away makes the
        // write fail before the old file is touched.
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(file, "new"); }), "Cannot create file " + file);
        // Given back so that entries of the folder can be removed again.
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadFile(file), "old content");
    }
}

// A write past the file-size limit fails with its reason instead of ending the
// process, and leaves neither the new file nor a change to the old one.
TEST_F(FilesTest, AFileSizeLimitFailsTheWriteWithItsReason) {
    const std::string file = Path("keep.txt");
    Put("keep.txt", "old content");
    // Runs in a child because the limit holds for the whole process, and a lowered hard limit
    // cannot be raised again without privilege. The signal is first set to its default since a
    // child inherits ignored signals, and the test could then pass without IgnoreFileSizeSignal.
    auto child = [&] {
        // The default action of SIGXFSZ ends the process.
        std::signal(SIGXFSZ, SIG_DFL);
        // With SIGXFSZ ignored, a write beyond the limit returns EFBIG, whose text is the "File
        // too large" expected below.
        IgnoreFileSizeSignal();
        struct rlimit small;
        small.rlim_cur = small.rlim_max = 16384; // room for the message
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            std::_Exit(2);
        // 100000 bytes go well past the limit of 16384, so the write fails partway.
        std::string error = FileErrorOf([&] { WriteFileAtomic(file, std::string(100000, 'z')); });
        std::fprintf(stderr, "%s\n", error.c_str());
        std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0),
                "^Cannot write file " + file + ": File too large\n$");
    EXPECT_EQ(ReadFile(file), "old content");
    EXPECT_EQ(EntriesInDir(), 1) << "the new file is removed";
}

TEST_F(FilesTest, AFullFileSystemFailsTheWriteWithItsReason) {
    // A small file system of the test's own: a tmpfs in a mount namespace.
    const std::string mnt = Path("small");
    fs::create_directory(mnt);
    auto child = [&] {
        // Mounting needs privilege: root takes just a new mount namespace, others also a user
        // namespace in which they hold it. Making all mounts private keeps the tmpfs from
        // spreading to the parent's namespace.
        if (unshare(geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
            // Where the system forbids namespaces or the mount, the child reports "skip" and exits
            // with 0, which the pattern below accepts.
            std::fprintf(stderr, "skip\n");
            std::_Exit(0);
        }
        const std::string file = mnt + "/list.xml";
        WriteFileAtomic(file, "old");
        // 1 << 20 is 1048576 bytes, 16 times the 64k of the file system.
        std::string error = FileErrorOf([&] { WriteFileAtomic(file, std::string(1 << 20, 'z')); });
        int entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(mnt))
            ++entries;
        // Has to be read in the child, since the parent does not see the mount.
        std::fprintf(stderr, "%s|%s|%d\n", error.c_str(), ReadFile(file).c_str(), entries);
        std::_Exit(0);
    };
    // The bare bar separates the two accepted outputs, while the escaped ones match the bars the
    // child prints. The final 1 means that list.xml is the sole entry.
    EXPECT_EXIT(child(), testing::ExitedWithCode(0),
                "^(skip|Cannot write file " + mnt +
                    "/list.xml: No space left on device\\|old\\|1)\n$");
}

TEST_F(FilesTest, AReadOnlyFileIsNotReplaced) {
    // Also for root, whom the permission bits would not stop.
    const std::string file = Path("army.xml");
    Put("army.xml", "old content");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(file, Path("link.xml"));
    for (const std::string& name : {file, Path("link.xml")}) {
        // On POSIX a rename over a file asks for write permission on the folder, not on the file,
        // so a rename alone would not refuse this. Through the link, the message names the link as
        // the caller gave it.
        EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(name, "new"); }), "Cannot create file " + name);
        EXPECT_EQ(ReadFile(file), "old content");
        EXPECT_EQ(fs::status(file).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The read-only file and the link to it, with nothing added by the two refused writes.
    EXPECT_EQ(EntriesInDir(), 2);
}

TEST_F(FilesTest, AWriteMadePieceByPiece) {
    const std::string file = Path("pieces");
    // The pieces are joined in the order of the calls: 4 bytes, then 4 with the NUL, then none,
    // which makes the 8 bytes read back.
    WriteFileAtomic(file, [](const TFileChunkWriter& write) {
        write("one ");
        write(std::string_view("two\0", 4));
        write("");
    });
    EXPECT_EQ(ReadFile(file), std::string("one two\0", 8));
    // An error of the producer removes the new file and keeps the old one.
    EXPECT_THROW(WriteFileAtomic(file,
                                 [](const TFileChunkWriter& write) {
                                     write("half");
                                     // The producer's exception reaches the caller with its own
                                     // type and is not turned into an EFileError.
                                     throw ERangeError("no more");
                                 }),
                 ERangeError);
    EXPECT_EQ(ReadFile(file), std::string("one two\0", 8));
    EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(FilesTest, ExistenceTellsFilesFromFolders) {
    Put("f", "x");
    fs::create_directory(Path("d"));
    fs::create_symlink(Path("f"), Path("lf"));
    // The link itself exists but its target does not, and FileExists answers for the target.
    fs::create_symlink(Path("gone"), Path("dangling"));
    EXPECT_TRUE(FileExists(Path("f")));
    EXPECT_TRUE(FileExists(Path("lf")));
    EXPECT_FALSE(FileExists(Path("d")));
    EXPECT_FALSE(FileExists(Path("missing")));
    EXPECT_FALSE(FileExists(Path("dangling")));
    EXPECT_TRUE(DirectoryExists(Path("d")));
    EXPECT_FALSE(DirectoryExists(Path("f")));
}

TEST_F(FilesTest, TheProgramsFolders) {
    EXPECT_EQ(GetCurrentDir(), fs::current_path().string());
    fs::path exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(GetExecutablePath(), exe.string());
    EXPECT_EQ(GetExecutableDir(), exe.parent_path().string());
    // Ties the test to the build layout: the test program must lie in "tests" below
    // DIRADEV_BINARY_DIR.
    EXPECT_EQ(GetExecutableDir(), fs::canonical(fs::path(DIRADEV_BINARY_DIR) / "tests").string());
}
