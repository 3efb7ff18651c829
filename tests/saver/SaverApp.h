// An application object for one test, over the QApplication the test
// program shares.
#pragma once

#include "platform/gui/Forms.h"

#include <QApplication>

#include <memory>

namespace diradev::test {

inline QApplication* EnsureQApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "saver_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics go first at exit, and a static
    // application object would then crash in its destructor.
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

class TAppFixture {
  public:
    TAppFixture() {
        EnsureQApplication();
        static int argc = 1;
        static char name[] = "saver_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<TApplication>(argc, argv);
    }
    TApplication& App() { return *m_app; }
    void End() { m_app.reset(); }

  private:
    std::unique_ptr<TApplication> m_app;
};

} // namespace diradev::test
