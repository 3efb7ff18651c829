// An X server of the test's own on a display number it picks itself, with a
// connection to it: Xvfb for most tests, Xorg with the dummy video driver
// where a test needs what Xvfb lacks (RandR outputs that can be switched on).
#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <string>
#include <vector>

// As Xlib declares them; Xlib itself stays out of this header, since its
// macros (None, Bool) clash with names in GoogleTest.
typedef struct _XDisplay Display;
typedef unsigned long XID;
typedef XID Window;

namespace diradev::test {

// How to start a server: its program and arguments (the fixture adds the
// choice of display), the files it cannot run without, and a file for its
// output (or none).
struct TXServerCommand {
    std::vector<std::string> argv;
    std::vector<std::string> needs;
    std::string output;

    // A reason the server cannot start on this machine; empty when it can.
    std::string Missing() const;
};

// Xvfb with one screen of the given size and depth.
TXServerCommand Xvfb(const std::string& screen = "1024x768x24");

// Xorg with the dummy video driver on a virtual screen of width x height at
// 24 bits; its configuration, log and output go to `dir`, made here. It
// shares the current console rather than taking one of its own, so that a
// run on a desktop does not switch away from it. Xorg needs root for this.
TXServerCommand XorgDummy(const std::filesystem::path& dir, int width, int height);

class TXServer {
  public:
    // Starts the server and connects; throws std::runtime_error with the
    // reason when either fails. X errors on the connection are ignored, as
    // windows of other processes come and go under the test.
    explicit TXServer(const TXServerCommand& command = Xvfb());
    ~TXServer();
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;

    // The display name, ":<number>".
    const std::string& Name() const { return m_name; }
    Display* Dpy() const { return m_display; }
    Window Root() const;

    // Whether Xvfb is installed.
    static bool Available();

  private:
    TChild m_server;
    std::string m_name;
    Display* m_display = nullptr;
};

} // namespace diradev::test
