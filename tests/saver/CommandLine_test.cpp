// The screen-saver command line: the Windows switches with their handle
// forms, and the XScreenSaver conventions read before them.
#include "core/Exception.h"
#include "saver/ScreenSaverUtils.h"
#include "saver/ssMain.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace diradev {
namespace {

struct TCase {
    std::vector<std::string> args;
    TSaverMode mode;
    std::uint32_t parent;
};

TSaverCommand Read(const std::vector<std::string>& args, const char* env = nullptr) {
    return ReadSaverCommandLine(args, env, [] { return TWindowId(0x123); });
}

TEST(SaverCommandLine, WindowsSwitchesAndHandleForms) {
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
        EXPECT_EQ(command.Mode, smRun) << (c.args.empty() ? "env" : c.args[0]);
        EXPECT_EQ(command.Host, c.host) << (c.args.empty() ? "env" : c.args[0]);
        EXPECT_EQ(command.Parent, 0u);
    }
    // An empty variable is no variable.
    EXPECT_EQ(Read({"/s"}, "").Host, 0u);
    EXPECT_EQ(Read({}, "").Mode, smConfigure);
}

TEST(SaverCommandLine, BadWindowIdsAreClearErrors) {
    for (const char* bad : {"", "0x", "zz", "0xfffffffff", "12a", "-5"}) {
        EXPECT_THROW(ParseWindowId(bad), EConvertError) << bad;
        EXPECT_THROW(Read({"-window-id", bad}), EConvertError) << bad;
        if (*bad) {
            EXPECT_THROW(Read({}, bad), EConvertError) << bad;
        }
    }
    EXPECT_THROW(Read({"-window-id"}), EConvertError);
    EXPECT_THROW(ReadSaverCommandLine({"-root"}, nullptr, [] { return TWindowId(0); }),
                 EConvertError);
    try {
        ParseWindowId("zz");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'zz' is not a valid window id");
    }
}

TEST(SaverCommandLine, ParseStoresTheGlobalsAndStartsFromConfigure) {
    unsetenv("XSCREENSAVER_WINDOW");
    SetSaverArguments({"/p:99"});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smPreview);
    EXPECT_EQ(ParentWindow, 99u);
    SetSaverArguments({"/z"});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smConfigure);
    SetSaverArguments({});
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smConfigure);
    setenv("XSCREENSAVER_WINDOW", "0x42", 1);
    ParseSaverCommandLine();
    EXPECT_EQ(SaverMode, smRun);
    EXPECT_EQ(HostWindow, 0x42u);
    unsetenv("XSCREENSAVER_WINDOW");
    ParseSaverCommandLine();
    EXPECT_EQ(HostWindow, 0u);
}

TEST(SaverCommandLine, DefaultApplicationTitle) {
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
        EXPECT_EQ(seen.size(), static_cast<size_t>(r.hi - r.lo + 1)) << r.a << "," << r.b;
    }
    // The extremes of 32 bits do not overflow.
    std::int32_t v = RandomBetween(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
}

} // namespace
} // namespace diradev
