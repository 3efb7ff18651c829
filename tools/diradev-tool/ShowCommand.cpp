// diradev-tool show [NUMBER] [--data FILE]: the stat card in a window of its
// own. Left and Right step through the master list, W switches the wide
// arrangement, and hovering a dial cell, ability, badge or the picture shows
// the card's rich hint in a hint window.
#include "card/RichHint.h"
#include "platform/gui/QtText.h"
#include "tools/diradev-tool/CardSession.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace diradev::tool {
namespace {

constexpr uintptr_t VkLeft = 0x25, VkRight = 0x27, VkW = 0x57, VkEscape = 0x1B;

// Shows the hint store: title on the accent colour, picture and text on the
// background colour, near the pointer.
class RichHintWindow {
  public:
    RichHintWindow() : m_window(nullptr, Qt::ToolTip) {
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
        std::string text = hint.Text;
        std::replace(text.begin(), text.end(), '\r', '\n');
        m_text->setText(ToQString(text));
        if (hint.Picture && !hint.Picture->Picture().Empty())
            m_picture->setPixmap(QPixmap::fromImage(hint.Picture->Picture().Image()));
        else
            m_picture->clear();
        m_picture->setVisible(hint.Picture != nullptr);
        m_window.adjustSize();
        m_window.move(QCursor::pos() + QPoint(16, 16));
        m_window.show();
    }

  private:
    QWidget m_window;
    QLabel* m_title;
    QLabel* m_picture;
    QLabel* m_text;
};

// The controls' marker hints ("_sat^", "_fig^") are for the hint store; the
// viewer shows the store instead of them.
class NoPlainHints : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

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
    NoPlainHints noPlainHints;
    qApp->installEventFilter(&noPlainHints);
    RichHintWindow hintWindow;
    SetRichHintListener([&hintWindow] { hintWindow.Update(); });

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
            // Over the background nothing carries a hint.
            QWidget* under = QApplication::widgetAt(msg.pt);
            bool overControl = false;
            for (int i = 0; i < card.ControlCount() && !overControl; ++i)
                overControl =
                    card.Controls(i)->Widget() == under && card.Controls(i) != card.imgBackground;
            if (!overControl)
                ClearRichHint();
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
