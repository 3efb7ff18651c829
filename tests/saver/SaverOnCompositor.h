// The fixture of the built saver in a Wayland session of the test's own:
// the saver's environment on the compositor's socket, its runs with their
// output kept, and on failure that output and the compositor's.
#pragma once

#include "WaylandTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <signal.h>
#include <string>
#include <vector>

namespace diradev::test {

class SaverOnCompositor : public ::testing::Test {
  protected:
    // Runs from now on go to the compositor `name` listening at `socket`,
    // and none to an X display.
    void UseCompositor(const std::string& name, const std::string& socket) {
        m_compositor = name;
        m_env = SaverEnvironment(m_tmp.Path(), "");
        m_env.erase("DISPLAY");
        m_env.erase("QT_QPA_PLATFORM");
        m_env["WAYLAND_DISPLAY"] = socket;
        m_env["XDG_SESSION_TYPE"] = "wayland";
        // Under the sanitizers: the leaks Qt's Wayland platform leaves at
        // exit are suppressed by library, which only whole stacks show.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            m_env["ASAN_OPTIONS"] = std::string(asan) + ":fast_unwind_on_malloc=0";
    }
    // The compositor's own output so far; empty before it runs.
    virtual std::string CompositorLog() const = 0;

    void TearDown() override {
        if (!HasFailure())
            return;
        if (std::filesystem::exists(Log()))
            std::cerr << "saver output:\n" << ReadText(Log());
        if (!m_compositor.empty())
            std::cerr << m_compositor << " output:\n" << CompositorLog();
    }

    std::string Log() const { return m_tmp / "saver.log"; }
    TChild Start(std::vector<std::string> args) {
        args.insert(args.begin(), DIRADEV_SAVER_PATH);
        return TChild(args, m_env, {"DISPLAY", "QT_QPA_PLATFORM", "XSCREENSAVER_WINDOW"}, Log());
    }
    // Waits until the output `shoot` takes shows the card on black; its box.
    TRect WaitForCardOn(const std::function<TShot()>& shoot, const std::string& output) {
        TRect box;
        bool shown = WaitFor(
            [&] {
                TShot shot = shoot();
                box = NotBlackBox(shot);
                return box.w > 0 && shot.Count(box, IsLight) > box.w * box.h / 3;
            },
            30000, 100);
        EXPECT_TRUE(shown) << "no card on the " << output << " output";
        return box;
    }

    // With `ends`, the run ends by itself with 0; else it is still going a
    // while later, and SIGTERM ends it with 0.
    static void ExpectRunEnds(TChild& saver, bool ends, const std::string& what) {
        if (ends) {
            EXPECT_EQ(saver.Wait(10000), std::optional<int>(0)) << what;
            return;
        }
        EXPECT_FALSE(saver.Wait(1500)) << what << ": the run ended";
        saver.Signal(SIGTERM);
        EXPECT_EQ(saver.Wait(10000), std::optional<int>(0)) << what;
    }

    ScratchFolder m_tmp;
    std::map<std::string, std::string> m_env;

  private:
    std::string m_compositor;
};

} // namespace diradev::test
