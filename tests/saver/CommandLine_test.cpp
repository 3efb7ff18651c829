// The screen-saver command line: the Windows switches with their handle
// forms, and the XScreenSaver conventions read before them.
#include "core/Exception.h"
#include "saver/SaverSettings.h"
#include "saver/ScreenSaverUtils.h"
#include "saver/ssMain.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace diradev {
namespace {

// Checks how arguments and the daemon's window variable become a TSaverCommand. Most tests go
// through Read, which supplies a fixed root window, and compare the returned fields with a table.
// One test instead follows SetSaverArguments and ParseSaverCommandLine into process-wide settings,
// where the arguments must be set before the parse and each parse replaces the results of the one
// before. The last two tests cover the title made from the program's path and the range of
// RandomBetween.
struct TCase {
    std::vector<std::string> args;
    TSaverMode mode;
    std::uint32_t parent;
};

// A null env stands for an unset variable. The root lookup yields 0x123, so that host in a result
// shows that the lookup was used.
TSaverCommand Read(const std::vector<std::string>& args, const char* env = nullptr) {
    return ReadSaverCommandLine(args, env, [] { return TWindowId(0x123); });
}

TEST(SaverCommandLine, WindowsSwitchesAndHandleForms) {
    // A number that cannot be read gives parent 0 and leaves the mode as it is, and an unknown
    // letter falls back to configure; neither is an error here, unlike a bad window id.
    const TCase cases[] = {
        {{}, smConfigure, 0},
        {{"/s"}, smRun, 0},
        {{"-s"}, smRun, 0},
        {{"s"}, smRun, 0},
        {{"/S"}, smRun, 0},
        {{"/-s"}, smRun, 0},
        {{"-/s"}, smConfigure, 0}, // one slash, then one hyphen, in that order
        {{"/p", "1234"}, smPreview, 1234},
        {{"/p:1234"}, smPreview, 1234},
        {{"/P:1234"}, smPreview, 1234},
        {{"/l", "1234"}, smPreview, 1234},
        {{"/p"}, smPreview, 0},
        {{"/c:5678"}, smConfigure, 5678},
        {{"/c"}, smConfigure, 0},
        {{"/x"}, smConfigure, 0},
        {{"/s", "abc"}, smRun, 0},
        {{"/p", "-5"}, smPreview, 0},
        {{"/p", "2147483647"}, smPreview, 2147483647u},
        {{"/p", "2147483648"}, smPreview, 0}, // beyond a signed 32-bit number
        {{"/p", "12x"}, smPreview, 0},
        {{"/p", ""}, smPreview, 0},
        {{"/p:"}, smPreview, 0},
        {{""}, smConfigure, 0},
        {{"/"}, smConfigure, 0},
        {{"/p:77", "88"}, smPreview, 77}, // the colon form wins over a second argument
        {{"/a", "1234"}, smSetPassword, 1234},
        {{"/a:1234"}, smSetPassword, 1234},
        {{"/s", "/p"}, smRun, 0},
    };
    for (const TCase& c : cases) {
        // The brackets make an empty argument visible: {""} prints [] while {} prints nothing.
        std::string shown;
        for (auto& a : c.args)
            shown += "[" + a + "]";
        TSaverCommand command = Read(c.args);
        EXPECT_EQ(command.Mode, c.mode) << shown;
        EXPECT_EQ(command.Parent, c.parent) << shown;
        EXPECT_EQ(command.Host, 0u) << shown;
    }
}

TEST(SaverCommandLine, XScreenSaverConventions) {
    struct TXCase {
        std::vector<std::string> args;
        const char* env;
        TWindowId host;
    };
    // The order of precedence is the window option, then the variable, then the root lookup. A set
    // variable also turns /c or an empty command line into a run, and -install is accepted without
    // effect on the result.
    const TXCase cases[] = {
        {{"-root"}, nullptr, 0x123},
        {{"--root"}, nullptr, 0x123},
        {{"-root"}, "0x4a00007", 0x4a00007},
        {{"--root"}, "77594631", 77594631},
        {{"-window-id", "0x4A00007"}, nullptr, 0x4a00007},
        {{"--window-id", "4242"}, nullptr, 4242},
        {{"-window-id", "4242"}, "0x99", 4242}, // the option names the window
        {{}, "0x1c00003", 0x1c00003},
        {{"/c"}, "0x1c00003", 0x1c00003},
        {{"-install", "--root"}, nullptr, 0x123},
    };
    for (const TXCase& c : cases) {
        TSaverCommand command = Read(c.args, c.env);
        // Rows without arguments print "env", since args[0] does not exist for them.
        EXPECT_EQ(command.Mode, smRun) << (c.args.empty() ? "env" : c.args[0]);
        EXPECT_EQ(command.Host, c.host) << (c.args.empty() ? "env" : c.args[0]);
        EXPECT_EQ(command.Parent, 0u);
    }
    // An empty variable is no variable.
    EXPECT_EQ(Read({"/s"}, "").Host, 0u);
    // With the variable empty, no arguments means configure again; 0x1c00003 in the table above
    // made the same command line a run.
    EXPECT_EQ(Read({}, "").Mode, smConfigure);
}

TEST(SaverCommandLine, BadWindowIdsAreClearErrors) {
    // 0x has a prefix but no digits, and 0xfffffffff has nine hex digits, one more than 32 bits
    // hold.
    for (const char* bad : {"", "0x", "zz", "0xfffffffff", "12a", "-5"}) {
        EXPECT_THROW(ParseWindowId(bad), EConvertError) << bad;
        EXPECT_THROW(Read({"-window-id", bad}), EConvertError) << bad;
        // An empty variable counts as unset and does not throw, so only the option form is tested
        // with "".
        if (*bad) {
            EXPECT_THROW(Read({}, bad), EConvertError) << bad;
        }
    }
    EXPECT_THROW(Read({"-window-id"}), EConvertError);
    // A lookup that finds no root window must throw, because a host of 0 would read as a run
    // without a host.
    EXPECT_THROW(ReadSaverCommandLine({"-root"}, nullptr, [] { return TWindowId(0); }),
                 EConvertError);
    // EXPECT_THROW sees only the type, so the text is compared in a catch block; the loop above
    // already checks that "zz" throws.
    try {
        ParseWindowId("zz");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'zz' is not a valid window id");
    }
}

TEST(SaverCommandLine, DisplayModuleOptionsComeBeforeTheSwitches) {
    // want is a whole command, so fields a row does not set are expected to keep their defaults.
    struct TOptionCase {
        std::vector<std::string> args;
        const char* env;
        TSaverCommand want;
    };
    // root is true only when the window came from the lookup: --root alone gives 0x123 with Root
    // set, but with the variable at 0x99 it gives 0x99 without it.
    auto run = [](TWindowId host, bool root = false) {
        TSaverCommand c;
        c.Mode = smRun;
        c.Host = host;
        c.Root = root;
        return c;
    };
    // Only Help differs from the defaults, so --root --help with the variable at 0x99 must still
    // come back with Host 0.
    TSaverCommand help;
    help.Help = true;
    TSaverCommand version;
    version.Version = true;
    TSaverCommand window;
    window.Mode = smRun;
    window.OwnWindow = true;
    TSaverCommand paged = run(0);
    paged.PageSeconds = 5;
    TSaverCommand widePreview;
    widePreview.Mode = smPreview;
    widePreview.Parent = 1234;
    widePreview.Wide = true;
    TSaverCommand wideHost = run(0x10);
    wideHost.Wide = true;
    // Its row passes 120 and window 16, which is 0x10, so the upper limit itself is accepted.
    TSaverCommand slowest = run(0x10);
    slowest.PageSeconds = MaxPageSeconds;
    // A window id given outright overrides the other choices of window: -window with -window-id
    // 0x20 must equal run(0x20), with OwnWindow false.
    const TOptionCase cases[] = {
        {{"--help"}, nullptr, help},
        {{"-h"}, nullptr, help},
        {{"-help"}, nullptr, help},
        {{"/s", "-h"}, nullptr, help},
        {{"--root", "--help"}, "0x99", help},
        {{"--version"}, nullptr, version},
        {{"-version", "/s"}, nullptr, version},
        {{"-window"}, nullptr, window},
        {{"--window"}, nullptr, window},
        {{"-window"}, "0x99", window}, // asked for: the daemon's variable does not win
        {{"--page-seconds", "5", "/s"}, nullptr, paged},
        {{"/p", "1234", "--wide"}, nullptr, widePreview},
        {{"--wide", "-window-id", "0x10"}, nullptr, wideHost},
        {{"-page-seconds", "120", "--window-id", "16"}, nullptr, slowest},
        // The real root window without the daemon's; the daemon's with it.
        {{"--root"}, nullptr, run(0x123, true)},
        {{"--root"}, "0x99", run(0x99)},
        // An older settings program adds the window after the command.
        {{"--root", "--window-id", "0x20"}, nullptr, run(0x20)},
        {{"-window", "-window-id", "0x20"}, nullptr, run(0x20)},
        {{"-noinstall", "-root"}, "0x99", run(0x99)},
    };
    for (const TOptionCase& c : cases) {
        std::string shown;
        for (auto& a : c.args)
            shown += "[" + a + "]";
        TSaverCommand got = Read(c.args, c.env);
        EXPECT_EQ(got.Mode, c.want.Mode) << shown;
        EXPECT_EQ(got.Host, c.want.Host) << shown;
        EXPECT_EQ(got.Root, c.want.Root) << shown;
        EXPECT_EQ(got.OwnWindow, c.want.OwnWindow) << shown;
        EXPECT_EQ(got.Help, c.want.Help) << shown;
        EXPECT_EQ(got.Version, c.want.Version) << shown;
        EXPECT_EQ(got.PageSeconds, c.want.PageSeconds) << shown;
        EXPECT_EQ(got.Wide, c.want.Wide) << shown;
        EXPECT_EQ(got.Parent, c.want.Parent) << shown;
        // Only the Windows modes keep one run at a time.
        EXPECT_EQ(got.SingleInstance(), got.Host == 0 && !got.OwnWindow) << shown;
    }
    // The first element spells out its type so that the list's type can be deduced; the others
    // convert to it.
    for (auto args : {std::vector<std::string>{"/s"}, {"/p", "12"}, {"/c"}, {"/a", "1"}, {}})
        EXPECT_TRUE(Read(args).SingleInstance());
    for (auto args : {std::vector<std::string>{"--root"}, {"-window-id", "5"}, {"-window"}})
        EXPECT_FALSE(Read(args).SingleInstance()) << args[0];
    // The same /s was single instance above; the variable alone moves it into a host window and
    // lifts the limit.
    EXPECT_FALSE(Read({"/s"}, "0x5").SingleInstance());
}

TEST(SaverCommandLine, BadOptionsAreClearErrors) {
    struct TBad {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is searched for as a part, so some rows hold only its tail. 99999999999 does
    // not fit 32 bits and must be refused with its own text, not wrapped into range. An unknown
    // option is an error even with a valid one after it.
    const TBad cases[] = {
        {{"--page-seconds"}, "--page-seconds needs a value"},
        {{"--page-seconds", "1"},
         "--page-seconds takes a whole number of seconds from 2 to 120, not '1'"},
        {{"-page-seconds", "121"}, "from 2 to 120, not '121'"},
        {{"--page-seconds", "ten"}, "not 'ten'"},
        {{"--page-seconds", ""}, "not ''"},
        {{"--page-seconds", "99999999999"}, "not '99999999999'"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"-fps", "--root"}, "unknown option -fps"},
        {{"/s", "-zz"}, "unknown option -zz"},
        {{"--window-id"}, "--window-id needs a value"},
    };
    for (const TBad& c : cases) {
        try {
            Read(c.args);
            // Without this a row that throws nothing would pass; ADD_FAILURE also lets the
            // remaining rows run.
            ADD_FAILURE() << "no error for " << c.args[0];
        } catch (const EConvertError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SaverCommandLine, UsageNamesEveryModeAndOption) {
    std::string usage = SaverUsage();
    // The space after --window matters: without it, --window-id would satisfy the search.
    for (const char* item :
         {"--root", "--window-id", "--window ", "--page-seconds", "--wide", "--help", "--version",
          "/s", "/p", "/c", "/a", "2 to 120", "default 10"})
        EXPECT_NE(usage.find(item), std::string::npos) << item;
}

TEST(SaverCommandLine, ParseStoresTheGlobalsAndStartsFromConfigure) {
    // A variable inherited from the environment would turn /p:99 into a run.
    unsetenv("XSCREENSAVER_WINDOW");
    SetSaverArguments({"/p:99"});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smPreview);
    EXPECT_EQ(ParentWindow, 99u);
    // The parse before left smPreview, so configure here shows that the mode starts afresh.
    SetSaverArguments({"/z"});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smConfigure);
    SetSaverArguments({});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smConfigure);
    // The final 1 overwrites an existing value. The arguments are still empty, so the run comes
    // from the variable alone.
    setenv("XSCREENSAVER_WINDOW", "0x42", 1);
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smRun);
    EXPECT_EQ(HostWindow, 0x42u);
    unsetenv("XSCREENSAVER_WINDOW");
    ParseSaverCommandLine();
    // Must fall back from 0x42 to 0, so the parse also has to store the absence of a host.
    EXPECT_EQ(HostWindow, 0u);
    SetSaverArguments({"--page-seconds", "7", "--wide", "-window"});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smRun);
    EXPECT_TRUE(OwnWindow);
    // The option is in seconds and the interval in milliseconds: 7 becomes 7000.
    EXPECT_EQ(SaverPageInterval(), 7000);
    EXPECT_TRUE(SaverWideLayout());
    // None of the three options is given now, so each must return to its default and not keep the
    // value of the last parse.
    SetSaverArguments({"/s"});
    ParseSaverCommandLine();
    EXPECT_FALSE(OwnWindow);
    EXPECT_EQ(SaverPageInterval(), 10000);
    EXPECT_FALSE(SaverWideLayout());
}

TEST(SaverCommandLine, DefaultApplicationTitle) {
    // The title is the last part of the path up to its first dot, with a capital first and the
    // rest in lower case: diradev.scr.bak gives Diradev. Dots in directories do not count, and
    // .hidden has nothing before its dot.
    EXPECT_EQ(DefaultApplicationTitle("/usr/bin/diradev"), "Diradev");
    EXPECT_EQ(DefaultApplicationTitle("/tmp/x/DIRADEV.EXE"), "Diradev");
    EXPECT_EQ(DefaultApplicationTitle("/w/diradev.scr.bak"), "Diradev");
    EXPECT_EQ(DefaultApplicationTitle("/a.b/MySaver"), "Mysaver");
    EXPECT_EQ(DefaultApplicationTitle(".hidden"), "");
}

TEST(SaverRandom, RangesOfRr) {
    struct TRange {
        std::int32_t a, b, lo, hi;
    };
    // The smaller bound is included and the larger left out, in whichever order they come: 1,3
    // gives 1 to 2, and 0,-104 gives -104 to -1. Equal bounds give that value. lo and hi are both
    // inclusive.
    const TRange ranges[] = {{-3, 3, -3, 2},      {1, 3, 1, 2}, {-3, -1, -3, -2},
                             {0, -104, -104, -1}, {5, 5, 5, 5}, {0, 1, 0, 0}};
    for (const TRange& r : ranges) {
        std::set<std::int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            std::int32_t v = RandomBetween(r.a, r.b);
            ASSERT_GE(v, r.lo) << r.a << "," << r.b;
            ASSERT_LE(v, r.hi) << r.a << "," << r.b;
            seen.insert(v);
        }
        // Each value in the range must turn up. The widest row has 104 values, about 19 draws for
        // each, so an even spread hardly ever misses one.
        EXPECT_EQ(seen.size(), static_cast<size_t>(r.hi - r.lo + 1)) << r.a << "," << r.b;
    }
    // The extremes of 32 bits do not overflow.
    std::int32_t v = RandomBetween(INT32_MIN, INT32_MAX);
    // The span is 4294967295, more than a signed 32-bit difference holds; the upper bound is still
    // left out.
    EXPECT_LT(v, INT32_MAX);
}

} // namespace
} // namespace diradev
