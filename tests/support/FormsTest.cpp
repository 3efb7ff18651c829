/*
 * Gives each test its own application object and two ways to drive it: ProcessUntil pumps messages
 * from the test, while WhenModal sets a timer that acts from inside a modal loop that blocks the
 * test.
 */
#include "FormsTest.h"

#include <QElapsedTimer>
#include <QTimer>

namespace diradev::test {

void FormsTest::SetUp() {
    app = NewTestApplication();
}

void FormsTest::TearDown() {
    app.reset();
}

bool FormsTest::ProcessUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        app->ProcessMessages();
    }
    return true;
}

void FormsTest::WhenModal(const std::function<void(TForm&)>& act) {
    // The timer deletes itself once it has acted.
    auto* poll = new QTimer;
    poll->setInterval(2);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        TApplication* a = TApplication::Instance();
        if (!a)
            return;
        // Searches from the last component back, so the later of two modal forms is found first.
        for (int i = a->ComponentCount() - 1; i >= 0; --i) {
            auto* f = dynamic_cast<TForm*>(a->Components(i));
            if (f && f->Modal() && f->Visible()) {
                // Stopped before acting, since act may run a message loop in which the timer would
                // fire again.
                poll->stop();
                poll->deleteLater();
                act(*f);
                return;
            }
        }
    });
    poll->start();
}

} // namespace diradev::test
