/*
 * Drives the progress window and the save-differences dialog through their public functions and
 * inspects the live forms. The progress tests call ShowProgress and fetch its window with
 * formProgress. The dialog tests register a callback with WhenModal before the blocking call to
 * ConfirmSaveDifferences; the callback gets the open form and posts the key that ends it. The
 * fixture's counter then tells whether the save function ran.
 */
#include "core/Exception.h"
#include "foundation/StringList.h"
#include "foundation/forms/Dialogs.h"
#include "foundation/forms/formProgressDef.h"
#include "foundation/forms/formSaveDifferences.h"
#include "tests/support/FormsTest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

using namespace diradev;
using diradev::test::FormsTest;

namespace {

// Posts the event instead of sending it, so the call returns at once and the key is handled when
// the event loop next runs. The queue takes ownership of the event, hence the bare new.
void PressKey(TForm& form, int key) {
    QCoreApplication::postEvent(form.WindowHandle(),
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

// Callers pass .get() of the returned temporary, which lives to the end of the full call
// expression and so outlasts the modal dialog.
RefPtr<IStringList> Changes(std::initializer_list<const char*> lines) {
    RefPtr<IStringList> list = NewStringList();
    for (const char* l : lines)
        list->Add(l);
    return list;
}

} // namespace

// --- progress window --------------------------------------------------------------

using ProgressTest = FormsTest;

TEST_F(ProgressTest, ShowsPositionAndCaptionAndClosesOnMinusOne) {
    EXPECT_EQ(formProgress(), nullptr);
    EXPECT_FALSE(ShowProgress(3, 40, "Scanning armies"));
    TformProgress* form = formProgress();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), "Scanning armies");
    EXPECT_EQ(form->ClientWidth(), 305);
    EXPECT_EQ(form->ClientHeight(), 73);
    EXPECT_EQ(form->BorderStyle(), bsToolWindow);
    EXPECT_EQ(form->pbMain->Max(), 40);
    EXPECT_EQ(form->pbMain->Position(), 3);

    // Max 0 or below keeps the maximum.
    EXPECT_FALSE(ShowProgress(7, 0, "Scanning armies"));
    EXPECT_FALSE(ShowProgress(8, -1, "Scanning armies"));
    EXPECT_EQ(form->pbMain->Max(), 40);
    EXPECT_EQ(form->pbMain->Position(), 8);

    // As the first argument -1 hides the window, while as the maximum above it merely left the old
    // value in place.
    EXPECT_FALSE(ShowProgress(-1, 0, ""));
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(formProgress(), form); // one window for the whole program
}

TEST_F(ProgressTest, ACancelClickStopsOnlyTheCurrentScan) {
    ShowProgress(1, 10, "First scan");
    TformProgress* form = formProgress();
    // A click on Cancel is taken while the caller's loop polls.
    QMetaObject::invokeMethod(form->btCancel->Widget(), "click", Qt::QueuedConnection);
    EXPECT_TRUE(ShowProgress(2, 10, "First scan"));
    // No second click is queued, so a true here means the cancel is remembered between calls.
    // Closing with -1 clears it, and the next scan starts with false.
    EXPECT_TRUE(ShowProgress(3, 10, "First scan"));
    EXPECT_TRUE(form->Visible()); // the window stays until the caller closes it
    ShowProgress(-1, 0, "");
    EXPECT_FALSE(ShowProgress(0, 10, "Second scan"));
}

TEST_F(ProgressTest, TheWindowGoesWithTheApplication) {
    ShowProgress(1, 10, "Scan");
    app.reset();
    // The lookup has to give null once the application is gone, or callers would get a dangling
    // pointer.
    EXPECT_EQ(formProgress(), nullptr);
}

// --- save-differences dialog --------------------------------------------------------

class SaveDifferencesTest : public FormsTest {
  protected:
    int saves = 0;
    std::function<void()> save = [this] { ++saves; };
};

TEST_F(SaveDifferencesTest, NothingToSaveShowsNothing) {
    // A dialog left behind under the application would raise this count.
    int before = app->ComponentCount();
    ConfirmSaveDifferences(save, "/home/u/army.brl", Changes({}).get());
    ConfirmSaveDifferences(save, "/home/u/army.brl", nullptr);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(app->ComponentCount(), before);
}

TEST_F(SaveDifferencesTest, EnterSavesAndTheDialogShowsTheChanges) {
    int before = app->ComponentCount();
    // An ASSERT that fails inside the lambda leaves just the lambda, so this flag shows that the
    // body ran to its end.
    bool checked = false;
    WhenModal([&](TForm& f) {
        auto& d = dynamic_cast<TformDoSaveDiffs&>(f);
        EXPECT_EQ(d.Caption(), "Save Differences?");
        EXPECT_EQ(d.ClientWidth(), 328);
        EXPECT_EQ(d.ClientHeight(), 301);
        // The folder and the last extension are dropped: "/home/u/lists/army.v2.brl" becomes
        // "army.v2".
        EXPECT_EQ(d.lblQuery->Caption(), "Do you want to save these changes to army.v2?");
        ASSERT_EQ(d.lbMain->Items().Count(), 3);
        EXPECT_EQ(d.lbMain->Items()[0], "  2 Veteran Stormcaller");
        EXPECT_EQ(d.lbMain->Items()[2], "<Update to notes>");
        EXPECT_EQ(saves, 0);
        checked = true;
        PressKey(f, Qt::Key_Return);
    });
    ConfirmSaveDifferences(
        save, "/home/u/lists/army.v2.brl",
        Changes({"  2 Veteran Stormcaller", " -1 Rookie Gr\xFCnwald", "<Update to notes>"}).get());
    EXPECT_TRUE(checked);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(app->ComponentCount(), before); // freed after use
}

TEST_F(SaveDifferencesTest, EscDiscards) {
    WhenModal([](TForm& f) { PressKey(f, Qt::Key_Escape); });
    ConfirmSaveDifferences(save, "army.brl", Changes({"  1 Elite Warden"}).get());
    EXPECT_EQ(saves, 0);
}

TEST_F(SaveDifferencesTest, AFailedSaveIsShownAndTheDialogStaysOpen) {
    std::vector<std::string> shown;
    app->OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
    save = [this] {
        // Counts before throwing, so saves holds attempts, not successes: one failure and one
        // success give 2.
        ++saves;
        if (saves == 1)
            throw EFileError("Cannot create file \"army.brl\"");
    };
    WhenModal([](TForm& f) {
        PressKey(f, Qt::Key_Return); // fails: the dialog stays
        // Both keys are queued before the first is handled; the second can trigger a save because
        // the dialog is still open after the error.
        PressKey(f, Qt::Key_Return); // succeeds
    });
    ConfirmSaveDifferences(save, "army.brl", Changes({"  1 Elite Warden"}).get());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(shown, std::vector<std::string>{"Cannot create file \"army.brl\""});
}

TEST_F(SaveDifferencesTest, InstalledFunctionsReachTheDialogs) {
    // Keeps a copy of the function table so that it can be called after InstallDialogs has
    // returned.
    TDialogFunctions installed;
    InstallDialogs([&](const TDialogFunctions& f) { installed = f; });
    ASSERT_TRUE(installed.ShowProgress && installed.ConfirmSaveDifferences);
    EXPECT_FALSE(installed.ShowProgress(5, 10, "Scan"));
    EXPECT_EQ(formProgress()->pbMain->Position(), 5);
    WhenModal([](TForm& f) { PressKey(f, Qt::Key_Escape); });
    installed.ConfirmSaveDifferences(save, "army.brl", Changes({"x"}).get());
    EXPECT_EQ(saves, 0);
}
