#include "platform/Files.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace diradev;
namespace fs = std::filesystem;

namespace {

class FilesTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "filestest.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    int EntriesInDir() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
            ++n;
        return n;
    }
    template <class F> static std::string FileErrorOf(F&& f) {
        try {
            f();
        } catch (const EFileError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir;
};

} // namespace

TEST_F(FilesTest, ReadFileGivesEveryByte) {
    std::string bytes("a\0b\r\n\xFF", 6);
    Put("f.bin", bytes);
    EXPECT_EQ(ReadFile(Path("f.bin")), bytes);
    Put("empty", "");
    EXPECT_EQ(ReadFile(Path("empty")), "");
    std::string big(300000, 'x');
    big[123456] = 'y';
    Put("big", big);
    EXPECT_EQ(ReadFile(Path("big")), big);
}

TEST_F(FilesTest, ReadFileNamesTheFileItCannotOpen) {
    EXPECT_EQ(FileErrorOf([&] { ReadFile(Path("missing")); }),
              "Cannot open file " + Path("missing"));
    EXPECT_EQ(FileErrorOf([&] { ReadFile(dir.string()); }), "Cannot open file " + dir.string());
}

TEST_F(FilesTest, WriteFileAtomicCreatesAndReplaces) {
    const std::string file = Path("out.txt");
    WriteFileAtomic(file, "first version, longer");
    EXPECT_EQ(ReadFile(file), "first version, longer");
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
    EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(Path("no/such/file"), "x"); }),
              "Cannot create file " + Path("no/such/file"));
    EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(Path("sub"), "x"); }),
              "Cannot create file " + Path("sub"));
    EXPECT_TRUE(fs::is_directory(Path("sub")));

    // A file size limit makes the write itself fail part way.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error = FileErrorOf([&] { WriteFileAtomic(file, std::string(100000, 'z')); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, "Cannot write file " + file);
    EXPECT_EQ(ReadFile(file), "old content");
    EXPECT_EQ(EntriesInDir(), 2);

    if (geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(FileErrorOf([&] { WriteFileAtomic(file, "new"); }), "Cannot create file " + file);
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadFile(file), "old content");
    }
}

TEST_F(FilesTest, ExistenceTellsFilesFromFolders) {
    Put("f", "x");
    fs::create_directory(Path("d"));
    fs::create_symlink(Path("f"), Path("lf"));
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
    EXPECT_EQ(GetExecutableDir(), fs::canonical(fs::path(DIRADEV_BINARY_DIR) / "tests").string());
}
