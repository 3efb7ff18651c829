#include "core/Exception.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "tests/support/FormsTest.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QWindow>
#include <climits>

using namespace diradev;
using diradev::test::FormsTest;

namespace {

class ControlsTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        form = TComponent::Create<TForm>(nullptr);
        form->SetClientSize(400, 300);
    }
    template <class T> T* Make() {
        T* c = TComponent::Create<T>(form);
        c->SetParent(form);
        return c;
    }
    TForm* form = nullptr;
};

int TextWidth(const TFont& font, const QString& text) {
    return QFontMetrics(font.ToQFont())
        .boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), Qt::AlignLeft | Qt::AlignTop, text)
        .width();
}

} // namespace

// --- components -----------------------------------------------------------------

TEST_F(ControlsTest, OwnersFreeWhatTheyOwnAndParentsKeepOwnerlessControls) {
    auto* panelForm = TComponent::Create<TForm>(nullptr);
    int destroyed = 0;
    struct TCounted : TComponent {
        TCounted(TComponent* owner, int* n) : TComponent(owner), count(n) {}
        ~TCounted() override { ++*count; }
        int* count;
    };
    TComponent::Create<TCounted>(panelForm, &destroyed);
    // Without owner, a control placed on a form is freed with that form.
    auto* loose = TComponent::Create<TPaintBox>(nullptr);
    loose->SetParent(panelForm);
    std::weak_ptr<void> looseAlive = loose->Alive();
    EXPECT_EQ(panelForm->ControlCount(), 1);
    panelForm->Free();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(looseAlive.expired());
}

TEST_F(ControlsTest, ComponentErrors) {
    EXPECT_THROW(form->Components(-1), EListError);
    EXPECT_THROW(form->Controls(0), EListError);
    TTimer onStack(nullptr); // not made by Create: nobody keeps it
    EXPECT_THROW(onStack.Free(), Exception);
    auto* label = Make<TLabel>();
    label->SetName("lblNumber");
    EXPECT_EQ(form->FindComponent("lblNumber"), label);
    EXPECT_EQ(form->FindComponent("missing"), nullptr);
}

TEST_F(ControlsTest, ComponentsWithoutOwnerGoWithTheApplication) {
    int destroyed = 0;
    auto* other = TComponent::Create<TForm>(nullptr);
    other->OnDestroy = [&destroyed](TComponent&) { ++destroyed; };
    app.reset();
    EXPECT_EQ(destroyed, 1);
}

// --- labels and fonts -----------------------------------------------------------

TEST_F(ControlsTest, LabelCaptionsAreWindows1252) {
    auto* label = Make<TLabel>();
    label->SetCaption("Caf\xE9 \x80\x96");
    EXPECT_EQ(label->Width(), TextWidth(label->Font(), QString::fromUtf8("Café €–")));
    EXPECT_NE(label->Width(), TextWidth(label->Font(), QString::fromLatin1("Caf\xE9 \x80\x96")));

    auto* button = Make<TButton>();
    button->SetCaption("&Sauvegard\xE9");
    EXPECT_EQ(static_cast<QPushButton*>(button->Widget())->text(),
              QString::fromUtf8("&Sauvegardé"));
}

TEST_F(ControlsTest, LabelAutoSize) {
    auto* label = Make<TLabel>();
    label->Font().SetName("MS Sans Serif");
    label->Font().SetHeight(-15);
    label->Font().SetStyle(fsBold);
    EXPECT_FALSE(label->ParentFont());

    // Accelerator marks are not drawn.
    label->SetCaption("&Save && go");
    EXPECT_EQ(label->Width(), TextWidth(label->Font(), "Save & go"));
    label->SetCaption("");
    EXPECT_GT(label->Height(), 0); // an empty label keeps one line's height

    // A right-aligned label grows to the left.
    label->SetAlignment(taRightJustify);
    label->SetCaption("1");
    label->SetLeft(300 - label->Width());
    label->SetCaption("10/12\"");
    EXPECT_EQ(label->Right(), 300);

    // A wrapping label keeps its width and grows downwards.
    label->SetAlignment(taLeftJustify);
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    label->SetBounds(8, 293, 100, 18);
    label->SetAutoSize(true);
    int oneLine = label->Height();
    label->SetCaption("a long text that has to wrap onto several lines of this label");
    EXPECT_EQ(label->Width(), 100);
    EXPECT_GT(label->Height(), 2 * oneLine);
    label->SetCaption("one");
    int single = label->Height();
    label->SetCaption("one\r\ntwo\rthree"); // CR LF and a lone CR both break
    EXPECT_NEAR(label->Height(), 3 * single, 3);

    // Without AutoSize nothing moves.
    label->SetAutoSize(false);
    label->SetBounds(1, 2, 3, 4);
    label->SetCaption("anything longer");
    EXPECT_EQ(label->Width(), 3);
}

TEST_F(ControlsTest, ControlsTakeTheFormsFontUntilGivenTheirOwn) {
    form->Font().SetHeight(-11);
    auto* label = Make<TLabel>();
    form->Font().SetSize(12);
    EXPECT_EQ(label->Font().Height(), -16);
    EXPECT_TRUE(label->ParentFont());
    label->Font().SetColor(clNavy);
    form->Font().SetSize(8);
    EXPECT_EQ(label->Font().Height(), -16);
    EXPECT_FALSE(label->ParentFont());
}

TEST(Fonts, PointsAndPixelsAt96Dpi) {
    struct Case {
        int points, height;
    };
    for (Case c : {Case{8, -11}, Case{12, -16}, Case{6, -8}, Case{10, -13}, Case{16, -21}}) {
        TFont f;
        f.SetSize(c.points);
        EXPECT_EQ(f.Height(), c.height) << c.points;
        EXPECT_EQ(f.Size(), c.points) << c.points;
    }
}

TEST_F(ControlsTest, WindowsFontsMapToMetricCompatibleOnes) {
    struct Case {
        const char* name;
        const char* family;
        bool bold;
    };
    for (Case c :
         {Case{"MS Sans Serif", "Liberation Sans", false}, Case{"Arial", "Liberation Sans", false},
          Case{"Arial Black", "DejaVu Sans", true}}) {
        TFont f;
        f.SetName(c.name);
        f.SetHeight(-16);
        QFont q = f.ToQFont();
        QFontInfo info(q);
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(info.bold(), c.bold) << c.name;
        EXPECT_EQ(info.pixelSize(), 16) << c.name;
        // The substitution serves any QFont naming the family too.
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.name))).family(),
                  QString::fromLatin1(c.family))
            << c.name;
    }
}

TEST(Colours, SystemColoursResolveFromThePalette) {
    diradev::test::TestQApplication();
    EXPECT_EQ(ControlColor(RGB(79, 0, 79)), QColor(79, 0, 79));
    EXPECT_EQ(ControlColor(0x4F004F), QColor(79, 0, 79));
    EXPECT_EQ(ControlColor(clBtnFace), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ControlColor(cl3DDkShadow), QApplication::palette().color(QPalette::Shadow));
}

// --- common control properties ----------------------------------------------------

TEST_F(ControlsTest, MouseMoveEnterAndLeaveReachTheControlUnderThePointer) {
    auto* back = Make<TImage>();
    back->SetBounds(0, 0, 400, 300);
    auto* cell = Make<TPaintBox>();
    cell->SetBounds(100, 50, 28, 28);
    cell->SetTag(7);
    std::vector<std::string> log;
    back->OnMouseMove = [&](TControl&, TShiftState, int, int) { log.push_back("back"); };
    cell->OnMouseMove = [&](TControl& sender, TShiftState, int x, int y) {
        log.push_back("cell " + std::to_string(sender.Tag()) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    };
    cell->OnMouseEnter = [&](TComponent&) { log.push_back("enter"); };
    cell->OnMouseLeave = [&](TComponent&) { log.push_back("leave"); };
    form->Show();
    app->ProcessMessages();
    QWindow* w = form->WindowHandle();
    // Qt's window deliveries track enter and leave themselves.
    QMouseEvent in(QEvent::MouseMove, QPointF(110, 53), w->mapToGlobal(QPointF(110, 53)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &in);
    QMouseEvent out(QEvent::MouseMove, QPointF(300, 200), w->mapToGlobal(QPointF(300, 200)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &out);
    app->ProcessMessages();
    std::vector<std::string> want = {"enter", "cell 7 10,3", "leave", "back"};
    EXPECT_EQ(log, want);
}

TEST_F(ControlsTest, HintsShowOnlyWhenShowHintIsOn) {
    auto* image = Make<TImage>();
    image->SetBounds(10, 10, 50, 50);
    image->SetHint("_fac^|long part");
    form->Show();
    app->ProcessMessages();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), image->Widget()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(image->Widget(), &help);
    EXPECT_FALSE(QToolTip::isVisible());
    image->SetShowHint(true);
    app->SetHintHidePause(INT_MAX);
    QCoreApplication::sendEvent(image->Widget(), &help);
    EXPECT_EQ(QToolTip::text(), QString::fromLatin1("_fac^"));
    QToolTip::hideText();
    app->ProcessMessages();
}

// --- images -----------------------------------------------------------------------

namespace {

QImage Badge() {
    // White background (its bottom-left pixel) around a red square.
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 4; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

} // namespace

TEST_F(ControlsTest, ImagePlacementAndAutoSize) {
    auto* image = Make<TImage>();
    image->SetBounds(24, 72, 153, 153);
    image->Picture().Assign(Badge());
    EXPECT_EQ(image->DestRect(), QRect(0, 0, 6, 4));
    image->SetCenter(true);
    EXPECT_EQ(image->DestRect(), QRect(73, 74, 6, 4));
    image->SetStretch(true);
    EXPECT_EQ(image->DestRect(), QRect(0, 0, 153, 153));
    image->SetStretch(false);
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 6);
    EXPECT_EQ(image->Height(), 4);
    image->Picture().Assign(QImage(20, 30, QImage::Format_RGB32));
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 30);
    EXPECT_EQ(image->Left(), 24);

    // A copy is a picture of its own.
    TPicture copy = image->Picture();
    image->Picture().Assign(nullptr);
    EXPECT_TRUE(image->Picture().Empty());
    EXPECT_EQ(copy.Width(), 20);
}

TEST_F(ControlsTest, AStretchedImageShowsThePictureScaledToItsSize) {
    QImage picture(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, qRgb(x * 30, y * 40, 200));
    auto* image = Make<TImage>();
    image->SetStretch(true);
    image->Picture().Assign(picture);
    // Drawn at two sizes and at the first again: each time the picture at
    // the control's size.
    for (QSize size : {QSize(40, 30), QSize(13, 50), QSize(40, 30)}) {
        image->SetBounds(0, 0, size.width(), size.height());
        const QImage drawn =
            image->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn, picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            << size.width() << "x" << size.height();
    }
}

TEST_F(ControlsTest, TransparentImagesLeaveOutTheBackgroundOfBitmapsOnly) {
    form->SetColor(clBlack);
    auto* image = Make<TImage>();
    image->SetBounds(0, 0, 6, 4);
    image->SetTransparent(true);
    form->Show();

    image->Picture().AssignBitmap(Badge());
    QImage shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(2, 1)), QColor(Qt::red));

    image->Picture().Assign(Badge()); // not a bitmap: drawn whole
    shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::white));

    TBitmap bitmap(Badge());
    image->Picture().Assign(bitmap); // the bitmap class keeps its kind
    EXPECT_TRUE(image->Picture().IsBitmap());
    shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black));

    image->SetTransparent(false);
    shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::white));

    // One shared picture shown again, as a bitmap, whole, and with the
    // transparency switched: each time drawn as that kind says.
    const QImage shared = Badge();
    image->SetTransparent(true);
    for (bool asBitmap : {true, true, false, true}) {
        if (asBitmap)
            image->Picture().AssignBitmap(shared);
        else
            image->Picture().Assign(shared);
        shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
        EXPECT_EQ(QColor(shot.pixel(0, 0)), asBitmap ? QColor(Qt::black) : QColor(Qt::white));
    }
    image->SetTransparent(false);
    image->Picture().AssignBitmap(shared);
    shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::white));
    image->SetTransparent(true);
    shot = form->ClientWidget()->grab(QRect(0, 0, 6, 4)).toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black));
}

TEST_F(ControlsTest, PaintBoxesDrawThroughTheirHandler) {
    auto* box = Make<TPaintBox>();
    box->SetBounds(10, 10, 28, 28);
    box->OnPaint = [](TPaintBox& sender, QPainter& canvas) {
        canvas.fillRect(0, 0, sender.Width(), sender.Height(), Qt::green);
    };
    form->Show();
    QImage shot = form->ClientWidget()->grab(QRect(10, 10, 28, 28)).toImage();
    EXPECT_EQ(QColor(shot.pixel(27, 27)), QColor(Qt::green));
}

// --- buttons, lists, bars ---------------------------------------------------------

TEST_F(ControlsTest, SpeedButtonsOfAGroupHaveOneDown) {
    const char* captions[] = {"Front", "Left", "Right", "Back"};
    std::vector<TSpeedButton*> buttons;
    std::vector<int> clicks;
    for (int i = 0; i < 4; ++i) {
        auto* b = Make<TSpeedButton>();
        b->SetCaption(captions[i]);
        b->SetGroupIndex(1);
        b->SetTag(i);
        b->OnClick = [&clicks](TComponent& sender) { clicks.push_back(sender.Tag()); };
        buttons.push_back(b);
    }
    buttons[0]->SetDown(true);
    form->Show();
    static_cast<QAbstractButton*>(buttons[3]->Widget())->click();
    EXPECT_FALSE(buttons[0]->Down());
    EXPECT_TRUE(buttons[3]->Down());
    // Clicking the button that is down keeps it down and still reports the click.
    static_cast<QAbstractButton*>(buttons[3]->Widget())->click();
    EXPECT_TRUE(buttons[3]->Down());
    EXPECT_TRUE(static_cast<QAbstractButton*>(buttons[3]->Widget())->isChecked());
    buttons[1]->Click();
    EXPECT_EQ(clicks, (std::vector<int>{3, 3, 1}));
    int down = 0;
    for (auto* b : buttons)
        down += b->Down();
    EXPECT_EQ(down, 1);
    // A button outside any group never stays down.
    auto* single = Make<TSpeedButton>();
    single->SetDown(true);
    EXPECT_FALSE(single->Down());
}

TEST_F(ControlsTest, MemoAndListBoxLinesKeepWindows1252) {
    auto* memo = Make<TMemo>();
    memo->SetAlignment(taCenter);
    EXPECT_EQ(memo->Lines().Count(), 0);
    memo->Lines().Add("To keep this simple, no file is used.");
    memo->Lines().Add("");
    memo->Lines().Add("Remove diradev.scr \x96 caf\xE9.");
    EXPECT_EQ(memo->Lines().Count(), 3);
    EXPECT_EQ(memo->Lines()[1], "");
    EXPECT_EQ(memo->Lines()[2], "Remove diradev.scr \x96 caf\xE9.");
    EXPECT_THROW(memo->Lines().Get(3), EListError);
    memo->Lines().Clear();
    EXPECT_EQ(memo->Lines().Count(), 0);
    memo->Lines().Add("");
    EXPECT_EQ(memo->Lines().Count(), 1);

    auto* list = Make<TListBox>();
    list->Items().SetText("  1 Veteran Gr\xFCn\r\n -2 Rookie \x80\r\n<Update to notes>\r\n");
    ASSERT_EQ(list->Items().Count(), 3);
    EXPECT_EQ(list->Items()[0], "  1 Veteran Gr\xFCn");
    EXPECT_EQ(list->Items()[1], " -2 Rookie \x80");
    EXPECT_EQ(list->Items().Text(),
              "  1 Veteran Gr\xFCn\r\n -2 Rookie \x80\r\n<Update to notes>\r\n");
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_THROW(list->SetItemIndex(3), EListError);
}

TEST_F(ControlsTest, ProgressBarKeepsItsPositionInRange) {
    auto* bar = Make<TProgressBar>();
    EXPECT_EQ(bar->Max(), 100);
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetPosition(-5);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetMax(10);
    bar->SetPosition(7);
    EXPECT_EQ(bar->Position(), 7);
    bar->SetMax(5);
    EXPECT_EQ(bar->Position(), 5);
}

TEST_F(ControlsTest, ButtonsSetTheModalResultBeforeTheirHandler) {
    auto* button = Make<TButton>();
    button->SetModalResult(mrOk);
    TModalResult seen = -1;
    button->OnClick = [&](TComponent&) { seen = form->ModalResult(); };
    button->Click();
    EXPECT_EQ(seen, mrOk);
}
