#include "platform/gui/DialogFrame.h"

#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace diradev {

namespace {

// The caption bar's gradient, made once for the bar's size: a window of
// one size (the card's width) paints it on every page.
const QImage& CaptionBarBackground(QSize size) {
    static QImage kept;
    if (kept.size() != size) {
        kept = QImage(size, QImage::Format_RGB32);
        QLinearGradient gradient(QPointF(0, 0), QPointF(size.width() - 1, 0));
        gradient.setColorAt(0, QColor(10, 36, 106));
        gradient.setColorAt(1, QColor(166, 202, 240));
        QPainter painter(&kept);
        painter.fillRect(QRect(QPoint(0, 0), size), gradient);
    }
    return kept;
}

} // namespace

QRect DialogCaptionBar(QSize outer) {
    return QRect(DialogFrameWidth, DialogFrameWidth, outer.width() - 2 * DialogFrameWidth,
                 DialogCaptionHeight - 1);
}

void PaintDialogFrame(QPainter& p, QSize outer, const std::string& caption, bool closeBox,
                      const QRect& covered) {
    const int w = outer.width();
    const int h = outer.height();
    const QColor face(212, 208, 200);
    const QRect inner = covered & QRect(0, 0, w, h);
    if (inner.isEmpty()) {
        p.fillRect(0, 0, w, h, face);
    } else {
        // The face around what the client area covers, as four bands.
        p.fillRect(0, 0, w, inner.top(), face);
        p.fillRect(0, inner.bottom() + 1, w, h - inner.bottom() - 1, face);
        p.fillRect(0, inner.top(), inner.left(), inner.height(), face);
        p.fillRect(inner.right() + 1, inner.top(), w - inner.right() - 1, inner.height(), face);
    }
    // Raised outer edge, as a dialog frame: lines one pixel wide, filled as
    // the rectangles they are.
    const QColor light(255, 255, 255), dark(64, 64, 64);
    p.fillRect(0, 0, w, 1, light);
    p.fillRect(0, 0, 1, h, light);
    p.fillRect(w - 1, 0, 1, h, dark);
    p.fillRect(0, h - 1, w, 1, dark);
    const QRect bar = DialogCaptionBar(outer);
    p.drawImage(bar.topLeft(), CaptionBarBackground(bar.size()));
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
        // The form's client area lies opaque over the middle, filling the
        // viewport it lies in: only the frame around it is painted, also when
        // the whole window (shown or not) is drawn at once into a picture.
        const QWidget* client = m_form.ClientWidget();
        const QWidget* viewport = client ? client->parentWidget() : nullptr;
        QRect covered;
        if (viewport && viewport->parentWidget() == parentWidget() && !viewport->isHidden() &&
            !client->isHidden() && client->autoFillBackground() &&
            client->geometry().contains(QRect(QPoint(0, 0), viewport->size())))
            covered = viewport->geometry();
        PaintDialogFrame(p, size(), m_form.Caption(), (m_form.BorderIcons() & biSystemMenu) != 0,
                         covered);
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
