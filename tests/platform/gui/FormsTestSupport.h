// A fresh application object per test over the shared QApplication, and
// helpers that drive its loop.
#pragma once

#include "GuiTestSupport.h"
#include "platform/gui/Forms.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace diradev::test {

// The QApplication of the test program, made before the first test and gone
// before the program's static objects are: one left to the exit handlers
// outlives the Qt globals it needs.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

  private:
    int m_argc = 1;
    char m_name[16] = "gui_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// gtest owns the environment.
inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        static int argc = 1;
        static char name[] = "forms_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<TApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

    // Handles messages until the condition holds or the time is up.
    bool ProcessUntil(const std::function<bool()>& done, int ms = 2000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            app->ProcessMessages();
        }
        return true;
    }

    // Runs `act` on the loop as soon as a modal form is up.
    static void WhenModal(const std::function<void(TForm&)>& act) {
        auto* poll = new QTimer;
        poll->setInterval(2);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            TApplication* a = TApplication::Instance();
            if (!a)
                return;
            for (int i = a->ComponentCount() - 1; i >= 0; --i) {
                auto* f = dynamic_cast<TForm*>(a->Components(i));
                if (f && f->Modal() && f->Visible()) {
                    poll->stop();
                    poll->deleteLater();
                    act(*f);
                    return;
                }
            }
        });
        poll->start();
    }

    std::unique_ptr<TApplication> app;
};

} // namespace diradev::test
