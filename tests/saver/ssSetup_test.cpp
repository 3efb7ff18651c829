// The settings dialog: caption, texts, the button, and its two uses.
#include "saver/ssSetup.h"
#include "tests/support/QtApplication.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace diradev {
namespace {

// The form is created with no owner, so the test frees it itself at the end. SetInfo runs twice to
// show that it overwrites both the caption and the text.
TEST(SettingsDialog, LayoutAndSetInfo) {
    test::ScopedApplication fixture;
    TCfgForm* form = TComponent::Create<TCfgForm>(nullptr);
    EXPECT_EQ(form->Caption(), "Vantor Screen Saver 1.2 Beta");
    // The first two arguments form the caption, and the third is named in the last line of the
    // text as the file to remove.
    form->SetInfo("Quillmark: Brontar", "3.05", "diradev.scr");
    EXPECT_EQ(form->Caption(), "Quillmark: Brontar Screen Saver 3.05");
    ASSERT_EQ(form->meAbout->Lines().Count(), 3);
    EXPECT_EQ(form->meAbout->Lines()[0],
              "To keep this screen saver as simple as possible, no configuration file is used.");
    EXPECT_EQ(form->meAbout->Lines()[1], "");
    EXPECT_EQ(form->meAbout->Lines()[2],
              "To uninstall remove diradev.scr from your windows directory.");
    // A second call replaces the lines.
    form->SetInfo("T", "1", "x.scr");
    // Still three lines and not six, so SetInfo has to empty the memo before it fills it.
    EXPECT_EQ(form->meAbout->Lines().Count(), 3);
    EXPECT_EQ(form->Caption(), "T Screen Saver 1");

    EXPECT_EQ(form->ClientWidth(), 431);
    EXPECT_EQ(form->ClientHeight(), 190);
    EXPECT_EQ(form->btnOk->Caption(), "Ok");
    EXPECT_TRUE(form->btnOk->Default());
    EXPECT_EQ(form->btnOk->TabOrder(), 0);
    EXPECT_EQ(form->Label2->Caption(), "For free updates visit:");
    EXPECT_FALSE(form->Label5->Caption().empty());
    EXPECT_EQ(form->Label5->Cursor(), crHandPoint);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->BorderIcons(), static_cast<TBorderIcons>(biSystemMenu));
    EXPECT_EQ(form->Position(), poScreenCenter);
    form->Free();
}

// Runs the dialog modally twice, once ended by the button and once by closing it, since a caller
// tells consent from refusal by the modal result alone.
TEST(SettingsDialog, InstallUseReturnsOkFromTheButtonAndCancelFromClose) {
    test::ScopedApplication fixture;
    for (bool press : {true, false}) {
        TCfgForm* form = TComponent::Create<TCfgForm>(nullptr);
        form->btnOk->SetCaption("Install");
        form->SetInfo("Quillmark: Brontar", "3.05", "diradev.scr");
        // The prefix has to come after SetInfo, which replaces the whole caption and would wipe
        // out an earlier "Install ".
        form->SetCaption("Install " + form->Caption());
        EXPECT_EQ(form->Caption(), "Install Quillmark: Brontar Screen Saver 3.05");
        // Queued before ShowModal, because that call blocks until the dialog ends; the timer fires
        // inside the modal loop.
        QTimer::singleShot(50, [form, press] {
            if (press)
                form->btnOk->Click();
            else
                form->Close();
        });
        EXPECT_EQ(form->ShowModal(), press ? mrOk : mrCancel) << press;
        form->Free();
    }
}

TEST(SettingsDialog, AsMainFormTheButtonEndsTheApplication) {
    test::ScopedApplication fixture;
    TCfgForm* form = fixture.App().CreateForm<TCfgForm>();
    form->SetInfo("Quillmark: Brontar", "3.05", "diradev.scr");
    QTimer::singleShot(50, [form] { form->btnOk->Click(); });
    // If the button failed to end the application, Run would not return and the test would hang.
    // After ten seconds the watchdog ends it instead. Terminated() is then true as well, so only
    // timedOut tells the two endings apart.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        fixture.App().Terminate();
    });
    watchdog.start(10000);
    fixture.App().Run();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(fixture.App().Terminated());
}

} // namespace
} // namespace diradev
