// The fixture of the tests that run the built saver on an X server of their
// own: the server, the saver's scratch folders and environment, the saver
// started as a child whose output is shown when a test fails.
#pragma once

#include "XTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace diradev::test {

class SaverOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TXServer::Available())
            GTEST_SKIP() << "no Xvfb on this machine";
        m_x = std::make_unique<TXServer>(Xvfb(ScreenSpec()));
        m_env = SaverEnvironment(m_tmp.Path(), m_x->Name());
        MovePointer(Dpy(), 500, 400);
    }
    void TearDown() override {
        if (HasFailure() && std::filesystem::exists(Log()))
            std::cerr << "saver output:\n" << ReadText(Log());
    }

    // Xvfb's screen: width x height x depth. RandR can make it smaller, never
    // larger.
    virtual std::string ScreenSpec() const { return "1024x768x24"; }

    Display* Dpy() const { return m_x->Dpy(); }
    Window Root() const { return m_x->Root(); }
    std::string Log() const { return m_tmp / "saver.log"; }

    TChild Start(std::vector<std::string> args, std::map<std::string, std::string> extra = {},
                 const std::string& program = DIRADEV_SAVER_PATH) {
        std::map<std::string, std::string> env = m_env;
        for (auto& [k, v] : extra)
            env[k] = v;
        args.insert(args.begin(), program);
        return TChild(args, env, {"XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY"}, Log());
    }

    // Waits for the full-screen window and the card on it.
    std::pair<Window, Window> WaitForRun() {
        std::optional<Window> saver = WaitForWindow(Dpy(), Root(), kSaverTitle);
        EXPECT_TRUE(saver) << "no saver window";
        std::optional<Window> card = WaitForWindow(Dpy(), Root(), kCardName);
        EXPECT_TRUE(card) << "no card";
        if (!saver || !card)
            return {0, 0};
        EXPECT_TRUE(WaitFor([&] {
            TRect r = WindowRect(Dpy(), *saver);
            return r.x == 0 && r.y == 0 && r.w == 1024 && r.h == 768;
        })) << "the saver window does not cover the screen";
        return {*saver, *card};
    }

    std::unique_ptr<TXServer> m_x;
    ScratchFolder m_tmp;
    std::map<std::string, std::string> m_env;
};

} // namespace diradev::test
