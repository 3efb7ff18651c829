// diradev-tool show [NUMBER] [--data FILE]: the stat card in a window of its
// own. Left and Right step through the master list, W switches the wide
// arrangement, and hovering a dial cell, ability, badge or the picture shows
// the card's rich hint in a hint window; the controls' plain hints show as
// ordinary hints.
#include "card/RichHint.h"
#include "core/IntText.h"
#include "game/brconsts.h"
#include "platform/gui/QtText.h"
#include "tools/diradev-tool/CardSession.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace diradev::tool {
namespace {

constexpr uintptr_t VkLeft = 0x25, VkRight = 0x27, VkW = 0x57, VkEscape = 0x1B;

// Hint text for Qt: a line break is CR LF, a lone CR or LF, each one break.
QString HintText(const std::string& text) {
    QString t = ToQString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Shows the hint store: title on the accent colour, picture and text on the
// background colour, near the pointer; and a control's plain hint, as text
// alone on the hint colour.
class RichHintWindow {
  public:
    // A plain frameless window that stays up: Qt closes a window of the
    // tool-tip kind by itself as soon as the pointer moves on.
    RichHintWindow()
        : m_window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint) {
        auto* outer = new QVBoxLayout(&m_window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        m_title = new QLabel;
        m_title->setContentsMargins(6, 3, 6, 3);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        outer->addWidget(m_title);
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(6, 6, 6, 6);
        m_picture = new QLabel;
        m_picture->setAlignment(Qt::AlignTop);
        m_text = new QLabel;
        m_text->setWordWrap(true);
        m_text->setMaximumWidth(360);
        m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        row->addWidget(m_picture);
        row->addWidget(m_text, 1);
        outer->addWidget(body);
        m_window.setAutoFillBackground(true);
        m_window.setAttribute(Qt::WA_ShowWithoutActivating);
    }

    void Update() {
        const TRichHintStore& hint = RichHint();
        if (hint.Title.empty() && hint.Text.empty()) {
            m_window.hide();
            return;
        }
        auto css = [](TColor c) { return ControlColor(c).name(); };
        m_title->setText(ToQString(hint.Title));
        m_window.setStyleSheet(
            QString("QWidget{background:%1;color:black}").arg(css(hint.Background)));
        m_title->setStyleSheet(
            QString("background:%1;color:white").arg(css(hint.Accent ? hint.Accent : 0x404040)));
        m_text->setText(HintText(hint.Text));
        if (hint.Picture && !hint.Picture->Picture().Empty())
            m_picture->setPixmap(QPixmap::fromImage(hint.Picture->Picture().Image()));
        else
            m_picture->clear();
        m_picture->setVisible(hint.Picture != nullptr);
        m_title->show();
        Place();
    }

    // A plain hint; the next change of the store replaces or hides it.
    void ShowPlain(const std::string& text) {
        m_window.setStyleSheet(
            QString("QWidget{background:%1;color:black}").arg(ControlColor(clInfoBk).name()));
        m_title->hide();
        m_picture->clear();
        m_picture->hide();
        m_text->setText(HintText(text));
        Place();
    }

    void Hide() { m_window.hide(); }

  private:
    void Place() {
        m_window.adjustSize();
        m_window.move(QCursor::pos() + QPoint(16, 16));
        m_window.show();
    }

  public:
  private:
    QWidget m_window;
    QLabel* m_title;
    QLabel* m_picture;
    QLabel* m_text;
};

// A marker hint ("_sat^", "_fig^", "_fac^", "_Exp^" and a number) is for the
// hint store, which the rich-hint window shows; any other is a plain hint.
bool IsMarkerHint(const std::string& hint) {
    return hint.size() > 1 && hint[0] == '_' && hint.find('^') != std::string::npos;
}

// The card's control under a widget, if any.
TControl* ControlAt(TformFigureStats& card, QWidget* widget) {
    for (int i = 0; i < card.ControlCount(); ++i)
        if (card.Controls(i)->Widget() == widget)
            return card.Controls(i);
    return nullptr;
}

// Plain hints in the hint window (Qt's own tool tips go at the first move of
// the pointer, and would show a long hint in one line); marker hints are left
// to the hint store and its handlers.
class HintFilter : public QObject {
  public:
    HintFilter(TformFigureStats& card, RichHintWindow& window) : m_card(card), m_window(window) {}

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        TControl* control = widget ? ControlAt(m_card, widget) : nullptr;
        if (control && control->ShowHint() && !control->Hint().empty() &&
            !IsMarkerHint(control->Hint()) && RichHint().Title.empty() && RichHint().Text.empty())
            m_window.ShowPlain(control->Hint().substr(0, control->Hint().find('|')));
        return true;
    }

  private:
    TformFigureStats& m_card;
    RichHintWindow& m_window;
};

// The expansion badge's marker ("_Exp^" and the release) has no handler of
// the card behind it; the viewer names the release in the hint store.
void ExpansionHint(const TControl& badge) {
    const std::string number = badge.Hint().substr(5);
    int32_t release = 0;
    if (!TryStrToInt(number, release) || release < 0 || release >= ReleaseCount)
        return;
    SetRichHint("  " + std::string(ReleaseNames[static_cast<size_t>(release)]), "Release " + number,
                dynamic_cast<const TImage*>(&badge), 0, clWhite);
}

int Show(const ToolArgs& args) {
    CardSession session(true);
    ToolArgs rest = StartGameFromArgs(args);
    if (rest.size() > 1)
        throw UsageError{"at most one NUMBER expected"};
    RefPtr<IFigList> master = Game->GetMasterList();
    int32_t index = 0;
    if (!rest.empty()) {
        RefPtr<IFigure> wanted = CardSession::Figure(rest[0]);
        for (int32_t i = 0; i < master->Count(); ++i)
            if (master->FigureAt(i) == wanted)
                index = i;
    }
    TformFigureStats& card = session.Card();
    TApplication& app = session.App();
    app.SetMainForm(&card);
    // Hints show whether or not the card's window has the focus.
    card.Widget()->setAttribute(Qt::WA_AlwaysShowToolTips);
    RichHintWindow hintWindow;
    HintFilter hints(card, hintWindow);
    qApp->installEventFilter(&hints);
    SetRichHintListener([&hintWindow] { hintWindow.Update(); });
    // The control the pointer was last over: moving to another one clears
    // the shown hint before that control's own handler sets its hint.
    TControl* lastUnder = nullptr;

    auto showAt = [&](int32_t i) {
        const int32_t count = master->Count();
        if (count == 0)
            return;
        index = ((i % count) + count) % count;
        card.ShowFigure(master->FigureAt(index), true);
    };
    app.OnMessage = [&](TMsg& msg, bool& handled) {
        if (msg.form != &card)
            return;
        if (msg.message == WM_KEYDOWN) {
            handled = true;
            ClearRichHint();
            lastUnder = nullptr;
            switch (msg.wParam) {
            case VkLeft:
                showAt(index - 1);
                break;
            case VkRight:
                showAt(index + 1);
                break;
            case VkW:
                card.SetWideLayout(!card.WideLayout());
                break;
            case VkEscape:
                card.Close();
                break;
            default:
                handled = false;
            }
        } else if (msg.message == WM_MOUSEMOVE) {
            TControl* under = ControlAt(card, QApplication::widgetAt(msg.pt));
            if (under == card.imgBackground)
                under = nullptr; // over the background nothing carries a hint
            if (under != lastUnder) {
                lastUnder = under;
                ClearRichHint();
                hintWindow.Hide();
                if (under && under->Hint().rfind("_Exp^", 0) == 0)
                    ExpansionHint(*under);
            }
        }
    };
    showAt(index);
    card.Show();
    app.Run();
    SetRichHintListener(nullptr);
    ClearRichHint();
    return 0;
}

} // namespace

DIRADEV_TOOL_COMMAND(show, "show", "[NUMBER] [--data FILE]", Show);

} // namespace diradev::tool
