// The Debian package as a user gets it: the file list, the dependencies, and
// the tree `dpkg -x` unpacks into a scratch root, whose settings file the
// XScreenSaver settings program reads and whose saver its preview runs.
#include "saver/ScreenSaverUtils.h"

#include "XTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

// What a program prints on standard output and error; nothing when it does
// not end well in time.
std::optional<std::string> Output(const std::vector<std::string>& argv, const std::string& log) {
    fs::remove(log);
    TChild child(argv, {}, {}, log);
    if (child.Wait(120000) != std::optional<int>(0))
        return std::nullopt;
    return ReadText(log);
}

// The package, made once for every test here, and the scratch root it is
// unpacked into.
class SaverPackage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/dpkg-shlibdeps"})
            if (access(tool, X_OK) != 0)
                s_why = std::string("no ") + tool + " (Debian package dpkg-dev)";
        if (!s_why.empty())
            return;
        s_folder = std::make_unique<ScratchFolder>("diradev-package");
        const std::string out = *s_folder / "out";
        const std::string log = *s_folder / "cpack.log";
        {
            // One cpack at a time on the build folder: each first asks the
            // build whether it is up to date.
            int lock = open(DIRADEV_BINARY_DIR "/package-test.lock", O_RDWR | O_CREAT, 0644);
            if (lock >= 0)
                flock(lock, LOCK_EX);
            bool made = Output({DIRADEV_CPACK, "--config", DIRADEV_BINARY_DIR "/CPackConfig.cmake",
                                "-B", out},
                               log)
                            .has_value();
            if (lock >= 0)
                close(lock);
            if (!made) {
                s_why = "cpack failed:\n" + ReadText(log);
                return;
            }
        }
        for (auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".deb")
                s_deb = entry.path();
        s_root = *s_folder / "root";
        if (s_deb.empty() || !Output({"/usr/bin/dpkg", "-x", s_deb, s_root}, log))
            s_why = "no package, or dpkg -x failed:\n" + ReadText(log);
        // Readable by the user that runs the settings program.
        chmod(s_folder->Path().c_str(), 0755);
    }
    static void TearDownTestSuite() { s_folder.reset(); }
    void SetUp() override {
        if (!s_why.empty())
            FAIL() << s_why;
    }

    static std::string Deb() { return s_deb; }
    static std::string Root() { return s_root; }
    std::string Log() const { return m_tmp / "out.log"; }

    static inline std::string s_why, s_deb, s_root;
    static inline std::unique_ptr<ScratchFolder> s_folder;
    ScratchFolder m_tmp;
};

TEST_F(SaverPackage, HoldsEveryFileUnderUsrWithTheDependenciesOfItsBinaries) {
    std::optional<std::string> list = Output({"/usr/bin/dpkg-deb", "-c", Deb()}, Log());
    ASSERT_TRUE(list);
    // Each entry by its path, with its mode and owner.
    std::map<std::string, std::string> entries;
    std::istringstream lines(*list);
    for (std::string line; std::getline(lines, line);) {
        auto dot = line.find(" ./");
        if (dot != std::string::npos)
            entries[line.substr(dot + 2)] = line.substr(0, line.find(' ', line.find(' ') + 1));
    }
    // What is installed and nothing else; the programs runnable, everything
    // else only readable, all of it root's.
    const std::map<std::string, std::string> installed = {
        {"/usr/bin/diradev", "-rwxr-xr-x"},
        {"/usr/bin/diradev-tool", "-rwxr-xr-x"},
        {"/usr/libexec/xscreensaver/diradev -> ../../bin/diradev", "lrwxrwxrwx"},
        {"/usr/share/xscreensaver/config/diradev.xml", "-rw-r--r--"},
        {"/usr/share/applications/screensavers/diradev.desktop", "-rw-r--r--"},
        {"/usr/share/man/man6/diradev.6.gz", "-rw-r--r--"},
        {"/usr/share/man/man1/diradev-tool.1.gz", "-rw-r--r--"},
        {"/usr/share/doc/diradev/copyright", "-rw-r--r--"},
        {"/usr/share/doc/diradev/changelog.gz", "-rw-r--r--"}};
    for (const auto& [file, mode] : installed)
        EXPECT_EQ(entries[file], mode + " root/root") << file << " in the package:\n" << *list;
    for (const auto& [file, mode] : entries) {
        EXPECT_EQ(file.rfind("/usr/", 0), 0u) << file << " lies outside /usr";
        if (file.back() == '/') {
            EXPECT_EQ(mode, "drwxr-xr-x root/root") << file;
        } else {
            EXPECT_TRUE(installed.count(file)) << file << " should not be in the package";
        }
    }

    // The link leads to the program inside the unpacked tree too.
    EXPECT_TRUE(fs::is_regular_file(Root() + "/usr/libexec/xscreensaver/diradev"));
    EXPECT_TRUE(
        fs::equivalent(Root() + "/usr/libexec/xscreensaver/diradev", Root() + "/usr/bin/diradev"));
    // The unpacked program runs.
    std::optional<std::string> version = Output({Root() + "/usr/bin/diradev", "--version"}, Log());
    EXPECT_EQ(version, std::optional<std::string>("diradev 3.05\n"));

    std::optional<std::string> depends =
        Output({"/usr/bin/dpkg-deb", "-f", Deb(), "Depends"}, Log());
    ASSERT_TRUE(depends);
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libjpeg62-turbo", "libicu",
                                "libx11-6", "fonts-liberation", "fonts-dejavu-core"})
        EXPECT_NE(depends->find(package), std::string::npos) << package << " in " << *depends;

    // The screen savers it serves, and Qt's Wayland platform for the
    // full-screen run under an idle daemon of a Wayland session.
    std::optional<std::string> suggests =
        Output({"/usr/bin/dpkg-deb", "-f", Deb(), "Suggests"}, Log());
    ASSERT_TRUE(suggests);
    for (const char* package : {"xscreensaver", "mate-screensaver", "swayidle", "qt6-wayland"})
        EXPECT_NE(suggests->find(package), std::string::npos) << package << " in " << *suggests;
}

// What Debian asks of every package, as its own checker lintian sees it: no
// error and no warning; and in a hardened build none of the hardening notes
// either, which lintian gives only as information.
TEST_F(SaverPackage, PassesLintian) {
    const char* lintian = "/usr/bin/lintian";
    if (access(lintian, X_OK) != 0)
        GTEST_SKIP() << "no " << lintian << " (Debian package lintian)";
    TChild run({lintian, "--pedantic", "--display-info", "--fail-on", "error,warning", Deb()}, {},
               {}, Log());
    std::optional<int> status = run.Wait(300000);
    const std::string report = ReadText(Log());
    EXPECT_EQ(status, std::optional<int>(0)) << report;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
        if (DIRADEV_HARDENED) {
            EXPECT_EQ(line.find(" hardening-"), std::string::npos) << line;
        }
    }
}

// The copyright file in Debian's machine-readable form, and a changelog whose
// latest entry is the package's version, compressed without a name or a time
// so that the same source gives the same bytes.
TEST_F(SaverPackage, CarriesItsCopyrightAndTheChangelogOfItsVersion) {
    const std::string doc = Root() + "/usr/share/doc/diradev";
    const std::string copyright = ReadText(doc + "/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u)
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: "), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("\nLicense: "), std::string::npos) << copyright;

    const std::string gz = ReadText(doc + "/changelog.gz");
    ASSERT_GE(gz.size(), 10u);
    EXPECT_EQ(gz.substr(0, 3), std::string("\x1f\x8b\x08", 3));
    EXPECT_EQ(gz[3] & 0x08, 0) << "the original file name is kept";
    EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << "a time stamp is kept";
    EXPECT_EQ(gz[8], '\x02') << "not compressed at the highest level";

    std::optional<std::string> version =
        Output({"/usr/bin/dpkg-deb", "-f", Deb(), "Version"}, Log());
    ASSERT_TRUE(version);
    std::optional<std::string> changelog =
        Output({"/bin/gzip", "-dc", doc + "/changelog.gz"}, Log());
    ASSERT_TRUE(changelog);
    EXPECT_EQ(changelog->rfind("diradev (" + version->substr(0, version->find('\n')) + ") ", 0), 0u)
        << *changelog;
}

TEST_F(SaverPackage, TheScreenSaverEntryRunsTheDisplayModule) {
    const std::string entry = Root() + "/usr/share/applications/screensavers/diradev.desktop";
    const std::string text = ReadText(entry);
    for (const char* line :
         {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Brontar Cards\n",
          "\nTryExec=diradev\n", "\nExec=diradev --root\n", "\nCategories=Screensaver;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("\nComment="), std::string::npos);
    if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        TChild validate({"/usr/bin/desktop-file-validate", entry}, {}, {}, Log());
        EXPECT_EQ(validate.Wait(20000), std::optional<int>(0)) << ReadText(Log());
    }
}

// The settings file as the settings program reads it: libxml2 parses it
// (xmllint is libxml2's own reader), the saver is listed under its label,
// and what each setting writes into the command line is a command line the
// saver takes.
TEST_F(SaverPackage, TheSettingsFileOffersThePageTimeAndTheArrangement) {
    const std::string file = Root() + "/usr/share/xscreensaver/config/diradev.xml";
    if (access("/usr/bin/xmllint", X_OK) == 0) {
        TChild lint({"/usr/bin/xmllint", "--noout", file}, {}, {}, Log());
        EXPECT_EQ(lint.Wait(20000), std::optional<int>(0)) << ReadText(Log());
    }
    const std::string xml = ReadText(file);
    auto has = [&](const std::string& piece) {
        EXPECT_NE(xml.find(piece), std::string::npos) << piece;
    };
    has("<screensaver name=\"diradev\" _label=\"Brontar Cards\">");
    has("<command arg=\"--root\"/>");
    has("arg=\"--page-seconds %\"");
    has("low=\"" + std::to_string(MinPageSeconds) + "\"");
    has("high=\"" + std::to_string(MaxPageSeconds) + "\"");
    has("default=\"" + std::to_string(DefaultPageSeconds) + "\"");
    has("arg-set=\"--wide\"");
    has("<_description>");
    for (int seconds : {MinPageSeconds, DefaultPageSeconds, MaxPageSeconds})
        for (bool wide : {false, true}) {
            std::vector<std::string> args = {"--root", "--page-seconds", std::to_string(seconds)};
            if (wide)
                args.push_back("--wide");
            TSaverCommand command;
            ASSERT_NO_THROW(command = ReadSaverCommandLine(args, "0x42", nullptr));
            EXPECT_EQ(command.Host, 0x42u);
            EXPECT_EQ(command.PageSeconds, seconds);
            EXPECT_EQ(command.Wide, wide);
        }
}

// The real settings program, which reads only /usr/share/xscreensaver/config:
// run in a mount namespace of its own where the unpacked folder stands in
// that place (so this needs root), as an ordinary user (it runs no display
// module as root), on an Xvfb of the test's own.
TEST_F(SaverPackage, TheSettingsProgramReadsItAndItsPreviewShowsTheWholeCard) {
    const char* settings = "/usr/bin/xscreensaver-settings";
    const std::string configDir = "/usr/share/xscreensaver/config";
    if (geteuid() != 0)
        GTEST_SKIP() << "the settings program's folder can only be replaced as root";
    for (const char* tool : {settings, kUnshare, "/usr/bin/setpriv", "/usr/bin/Xvfb"})
        if (access(tool, X_OK) != 0)
            GTEST_SKIP() << "no " << tool;
    if (!fs::is_directory(configDir))
        GTEST_SKIP() << "no " << configDir << " to stand in for";
    std::string why;
    std::optional<TUser> user = UnprivilegedUser(why);
    if (!user)
        GTEST_SKIP() << why;

    // The README's entry, with the name the settings program is to list.
    const std::string entry = ReadmeProgramsEntry();
    ASSERT_NE(entry.find("diradev --root"), std::string::npos)
        << "no programs entry for diradev alone in the README";
    ScratchFolder home("diradev-settings");
    std::ofstream(home / ".xscreensaver") << "mode:\t\tone\nselected:\t0\n" << entry << "\n";
    fs::create_directories(home / "run");
    GiveTo(*user, home.Path());
    chmod(home.Path().c_str(), 0755);
    chmod((home / "run").c_str(), 0700);
    TXServer x;
    const std::string log = home / "settings.log";
    std::vector<std::string> args = {Root() + configDir};
    for (const std::string& a : AsUser(*user, {settings, "--debug"}))
        args.push_back(a);
    const std::vector<std::string> argv =
        InPrivateMounts("mount --bind \"$0\" " + configDir + " && exec \"$@\"", args);
    const std::string saver = Root() + "/usr/bin/diradev";
    TChild program(argv,
                   {{"HOME", home.Path()},
                    {"DISPLAY", x.Name()},
                    {"PATH", Root() + "/usr/bin:/usr/bin:/bin"},
                    {"XDG_RUNTIME_DIR", home / "run"},
                    {"QT_QPA_PLATFORM", "xcb"},
                    {"USER", user->name},
                    {"LOGNAME", user->name}},
                   {"XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                    "XAUTHORITY", "SESSION_MANAGER"},
                   log);
    struct TEnd {
        TChild& program;
        std::string saver;
        ~TEnd() {
            program.Signal(SIGTERM);
            program.Wait(5000);
            for (pid_t p : LiveProcessesOf(saver))
                kill(p, SIGKILL);
        }
    } end{program, saver};

    // The preview runs the packaged saver in a window of the settings program.
    std::smatch found;
    const std::regex preview("XSCREENSAVER_WINDOW=(0x[0-9A-Fa-f]+)");
    std::string text;
    ASSERT_TRUE(WaitFor(
        [&] {
            text = ReadText(log);
            return std::regex_search(text, found, preview) &&
                   text.find("(diradev)") != std::string::npos;
        },
        60000))
        << "the settings program did not preview diradev:\n"
        << text;
    const Window host = std::stoul(found[1].str(), nullptr, 16);
    std::optional<Window> card = WaitForWindow(x.Dpy(), host, kCardName);
    ASSERT_TRUE(card) << "no card in the preview:\n" << ReadText(log);
    ASSERT_TRUE(WaitFor([&] { return !LiveProcessesOf(saver).empty(); }, 10000));
    for (int i = 0; i < 8; ++i) {
        TRect h = WindowRect(x.Dpy(), host);
        TRect c = WindowRect(x.Dpy(), *card);
        EXPECT_GE(c.x, h.x - 3) << "sample " << i;
        EXPECT_GE(c.y, h.y - 3) << "sample " << i;
        EXPECT_LE(c.x + c.w, h.x + h.w + 3) << "sample " << i;
        EXPECT_LE(c.y + c.h, h.y + h.h + 3) << "sample " << i;
        Sleep(250);
    }

    // The list shows it under the name the settings file gives, which also
    // heads the settings program's window while it is picked.
    EXPECT_TRUE(WaitForWindow(x.Dpy(), x.Root(), "XScreenSaver: Brontar Cards Settings", 10000))
        << "the settings program does not list it as Brontar Cards";

    // It read the settings file, found nothing in it to warn about, and the
    // saver it started runs on.
    text = ReadText(log);
    EXPECT_NE(text.find("reading " + configDir + "/diradev.xml"), std::string::npos) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("parser error"), std::string::npos) << line;
        if (line.find("diradev") != std::string::npos) {
            EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
            EXPECT_EQ(line.find("died"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(program.Running()) << text;
}

} // namespace
} // namespace diradev
