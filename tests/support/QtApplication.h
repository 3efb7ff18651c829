// The Qt application of a GUI test program, and our application object over
// it for as long as a test needs one.
#pragma once

#include "platform/gui/Forms.h"

#include <QApplication>

#include <memory>

namespace diradev::test {

// The program's one QApplication, made on first need. It goes when the tests
// end, before the exit handlers run: one left to them outlives the Qt globals
// it needs.
QApplication& TestQApplication();

// Has GoogleTest end the QApplication; every program that includes this
// header does so once.
bool EndQApplicationWithTheTests();
inline const bool kQApplicationEndsWithTheTests = EndQApplicationWithTheTests();

// A fresh TApplication over the program's QApplication (there may be one at
// a time).
std::unique_ptr<TApplication> NewTestApplication();

// A fresh TApplication over the program's QApplication, gone with the object
// or at End().
class ScopedApplication {
  public:
    ScopedApplication();
    ~ScopedApplication();
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

    TApplication& App() { return *m_app; }
    void End() { m_app.reset(); }

  private:
    std::unique_ptr<TApplication> m_app;
};

} // namespace diradev::test
