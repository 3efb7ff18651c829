// A fixture with a fresh application object per test over the program's
// QApplication, and helpers that drive its message loop.
#pragma once

#include "QtApplication.h"
#include "platform/gui/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace diradev::test {

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Handles messages until the condition holds or the time is up.
    bool ProcessUntil(const std::function<bool()>& done, int ms = 2000);

    // Runs `act` on the loop as soon as a modal form is up.
    static void WhenModal(const std::function<void(TForm&)>& act);

    std::unique_ptr<TApplication> app;
};

} // namespace diradev::test
