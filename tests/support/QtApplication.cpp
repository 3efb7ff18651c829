/*
 * Keeps one QApplication for the whole program and builds short-lived TApplication objects over
 * it. Held() owns the QApplication, and the test environment releases it after the last test.
 */
#include "QtApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace diradev::test {

namespace {

// QApplication keeps references to these, so they must outlive it.
int g_argc = 1;
char g_name[] = "diradev_tests";
char* g_argv[] = {g_name, nullptr};

std::unique_ptr<QApplication>& Held() {
    static std::unique_ptr<QApplication> app;
    return app;
}

class QtEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { Held().reset(); }
};

} // namespace

QApplication& TestQApplication() {
    // An instance made elsewhere is used as it is and not owned here.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    Held() = std::make_unique<QApplication>(g_argc, g_argv);
    return *Held();
}

bool EndQApplicationWithTheTests() {
    // GoogleTest owns its environments.
    static const bool added = (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);
    return added;
}

std::unique_ptr<TApplication> NewTestApplication() {
    TestQApplication();
    return std::make_unique<TApplication>(g_argc, g_argv);
}

ScopedApplication::ScopedApplication() : m_app(NewTestApplication()) {}

ScopedApplication::~ScopedApplication() = default;

} // namespace diradev::test
