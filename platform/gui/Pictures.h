// The picture classes: a JPEG picture (libjpeg) and Windows bitmaps, both
// decoded from bytes or a file into a QImage. A picture that does not decode
// raises EInvalidGraphic with a message; nothing ends the process.
#pragma once

#include "platform/RasterImage.h"

#include <QImage>

#include <string>
#include <string_view>

namespace diradev {

// Format_RGB32, or Format_ARGB32 when the picture has an alpha channel.
QImage ToQImage(const TRasterImage& raster);

QImage DecodeJpegImage(std::string_view data);
QImage DecodeBmpImage(std::string_view data);

// The JPEG image class: empty until loaded; a failed load raises and leaves
// the picture it had.
class TJpegImage {
  public:
    TJpegImage() = default;
    void LoadFromBytes(std::string_view data);
    void LoadFromFile(const std::string& path);

    bool Empty() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }

  private:
    QImage m_image;
};

} // namespace diradev
