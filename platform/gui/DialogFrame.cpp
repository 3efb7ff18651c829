#include "platform/gui/DialogFrame.h"

#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace diradev {

QRect DialogCaptionBar(QSize outer) {
    return QRect(DialogFrameWidth, DialogFrameWidth, outer.width() - 2 * DialogFrameWidth,
                 DialogCaptionHeight - 1);
}

void PaintDialogFrame(QPainter& p, QSize outer, const std::string& caption, bool closeBox) {
    const int w = outer.width();
    const int h = outer.height();
    p.fillRect(0, 0, w, h, QColor(212, 208, 200));
    // Raised outer edge, as a dialog frame.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    const QRect bar = DialogCaptionBar(outer);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, QColor(10, 36, 106));
    gradient.setColorAt(1, QColor(166, 202, 240));
    p.fillRect(bar, gradient);
    QFont font("Tahoma");
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(bar.adjusted(6, 0, -DialogCaptionHeight - 4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               ToQString(caption));
    if (!closeBox)
        return;
    const QRect box(bar.right() - DialogCaptionHeight + 3, bar.top() + 3, DialogCaptionHeight - 6,
                    DialogCaptionHeight - 7);
    p.fillRect(box, QColor(212, 208, 200));
    p.setPen(Qt::black);
    p.drawLine(box.topLeft() + QPoint(4, 3), box.bottomRight() - QPoint(4, 3));
    p.drawLine(box.topRight() + QPoint(-4, 3), box.bottomLeft() + QPoint(4, -3));
}

namespace {

class TDialogFrameWidget final : public QWidget {
  public:
    TDialogFrameWidget(QWidget* window, const TForm& form) : QWidget(window), m_form(form) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintDialogFrame(p, size(), m_form.Caption(), (m_form.BorderIcons() & biSystemMenu) != 0);
    }

  private:
    const TForm& m_form;
};

} // namespace

QWidget* NewDialogFrameWidget(QWidget* window, const TForm& form) {
    // Owned by the window, as every widget of a form.
    return new TDialogFrameWidget(window, form);
}

} // namespace diradev
