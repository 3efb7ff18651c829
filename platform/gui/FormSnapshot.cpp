#include "platform/gui/FormSnapshot.h"

#include "core/Exception.h"
#include "core/ScopeExit.h"
#include "platform/PngEncoder.h"
#include "platform/gui/DialogFrame.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace diradev {

QImage GrabClientArea(TForm& form) {
    QWidget* client = form.ClientWidget();
    QWidget* viewport = client->parentWidget() ? client->parentWidget() : client;
    return viewport->grab(QRect(0, 0, form.ClientWidth(), form.ClientHeight()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage GrabFramedWindow(TForm& form) {
    const QImage client = GrabClientArea(form);
    QImage out(client.width() + 2 * DialogFrameWidth,
               client.height() + DialogCaptionHeight + 2 * DialogFrameWidth, QImage::Format_RGB32);
    QPainter p(&out);
    PaintDialogFrame(p, out.size(), form.Caption(), true);
    p.drawImage(DialogFrameWidth, DialogFrameWidth + DialogCaptionHeight, client);
    return out;
}

void SavePng(const QImage& image, const std::string& path) {
    namespace fs = std::filesystem;
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(getpid());
    auto fail = [&] { return EFileError("Cannot write " + path); };
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // However the writing fails, no partial file stays behind.
    ScopeFail removeTemp([&] {
        out.close();
        std::error_code ec;
        fs::remove(temp, ec);
    });
    if (!out)
        throw fail();
    try {
        // Straight into the file: no copy of the whole PNG is held.
        EncodePng(reinterpret_cast<const uint32_t*>(rgb.constBits()), rgb.width(), rgb.height(),
                  static_cast<size_t>(rgb.bytesPerLine()) / 4,
                  [&out](const char* data, size_t size) {
                      if (!out.write(data, static_cast<std::streamsize>(size)))
                          throw EFileError("write failed");
                  });
    } catch (const EFileError&) {
        throw fail();
    }
    out.close();
    if (!out)
        throw fail();
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec)
        throw fail();
}

} // namespace diradev
