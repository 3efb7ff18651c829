#include "platform/gui/FormSnapshot.h"

#include "foundation/Exception.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace diradev {

namespace {
constexpr int FrameWidth = 3;
constexpr int CaptionHeight = 22;
} // namespace

QImage GrabClientArea(TForm& form) {
    QWidget* client = form.ClientWidget();
    QWidget* viewport = client->parentWidget() ? client->parentWidget() : client;
    return viewport->grab(QRect(0, 0, form.ClientWidth(), form.ClientHeight()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage GrabFramedWindow(TForm& form) {
    const QImage client = GrabClientArea(form);
    QImage out(client.width() + 2 * FrameWidth, client.height() + CaptionHeight + 2 * FrameWidth,
               QImage::Format_RGB32);
    out.fill(QColor(212, 208, 200));
    QPainter p(&out);
    // Raised outer edge, as a dialog frame.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, out.width() - 1, 0);
    p.drawLine(0, 0, 0, out.height() - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(out.width() - 1, 0, out.width() - 1, out.height() - 1);
    p.drawLine(0, out.height() - 1, out.width() - 1, out.height() - 1);
    const QRect caption(FrameWidth, FrameWidth, client.width(), CaptionHeight - 1);
    QLinearGradient bar(caption.topLeft(), caption.topRight());
    bar.setColorAt(0, QColor(10, 36, 106));
    bar.setColorAt(1, QColor(166, 202, 240));
    p.fillRect(caption, bar);
    QFont font("Tahoma");
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(caption.adjusted(6, 0, -CaptionHeight - 4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               ToQString(form.Caption()));
    // The close box.
    const QRect box(caption.right() - CaptionHeight + 3, caption.top() + 3, CaptionHeight - 6,
                    CaptionHeight - 7);
    p.fillRect(box, QColor(212, 208, 200));
    p.setPen(Qt::black);
    p.drawLine(box.topLeft() + QPoint(4, 3), box.bottomRight() - QPoint(4, 3));
    p.drawLine(box.topRight() + QPoint(-4, 3), box.bottomLeft() + QPoint(4, -3));
    p.drawImage(FrameWidth, FrameWidth + CaptionHeight, client);
    return out;
}

void SavePng(const QImage& image, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(getpid());
    if (!image.save(QString::fromStdString(temp.string()), "PNG")) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw EFileError("Cannot write " + path);
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw EFileError("Cannot write " + path);
    }
}

} // namespace diradev
