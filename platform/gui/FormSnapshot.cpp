/*
 * Renders a form's widgets into images and writes images as PNG. GrabFramedWindow paints a frame
 * around the result of GrabClientArea, and SavePng streams pixels through the encoder into an
 * atomic file write. The images are RGB32, so that each pixel can be read as one 32-bit value.
 */
#include "platform/gui/FormSnapshot.h"

#include "core/Exception.h"
#include "platform/Files.h"
#include "platform/PngEncoder.h"
#include "platform/gui/DialogFrame.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace diradev {

QImage GrabClientArea(TForm& form) {
    QWidget* client = form.ClientWidget();
    // The client widget can be larger than what is visible; grabbing its parent clips it and keeps
    // the scroll position.
    QWidget* viewport = client->parentWidget() ? client->parentWidget() : client;
    return viewport->grab(QRect(0, 0, form.ClientWidth(), form.ClientHeight()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage GrabFramedWindow(TForm& form) {
    const QImage client = GrabClientArea(form);
    // The frame runs along all four sides but the caption only along the top, hence the different
    // offsets of the client image below.
    QImage out(client.width() + 2 * DialogFrameWidth,
               client.height() + DialogCaptionHeight + 2 * DialogFrameWidth, QImage::Format_RGB32);
    QPainter p(&out);
    PaintDialogFrame(p, out.size(), form.Caption(), true);
    p.drawImage(DialogFrameWidth, DialogFrameWidth + DialogCaptionHeight, client);
    return out;
}

void SavePng(const QImage& image, const std::string& path) {
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    // Straight into the new file: no copy of the whole PNG is held.
    WriteFileAtomic(path, [&rgb](const TFileChunkWriter& write) {
        // The encoder gets the row stride in pixels, so bytes per line are divided by the four
        // bytes of a pixel.
        EncodePng(reinterpret_cast<const uint32_t*>(rgb.constBits()), rgb.width(), rgb.height(),
                  static_cast<size_t>(rgb.bytesPerLine()) / 4,
                  [&write](const char* data, size_t size) {
                      write({data, size});
                  });
    });
}

} // namespace diradev
