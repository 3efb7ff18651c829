#include "platform/gui/Pictures.h"

#include "platform/BmpDecoder.h"
#include "platform/JpegDecoder.h"

#include <cstring>

namespace diradev {

QImage ToQImage(const TRasterImage& raster) {
    if (raster.Width <= 0 || raster.Height <= 0)
        return QImage();
    QImage img(raster.Width, raster.Height,
               raster.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        throw EInvalidGraphic("Out of memory for a picture");
    const size_t rowBytes = static_cast<size_t>(raster.Width) * 4;
    for (int y = 0; y < raster.Height; ++y)
        std::memcpy(img.scanLine(y), raster.Pixels.data() + static_cast<size_t>(y) * raster.Width,
                    rowBytes);
    return img;
}

QImage DecodeJpegImage(std::string_view data) {
    return ToQImage(DecodeJpeg(data));
}

QImage DecodeBmpImage(std::string_view data) {
    return ToQImage(DecodeBmp(data));
}

void TJpegImage::LoadFromBytes(std::string_view data) {
    m_image = DecodeJpegImage(data);
}

void TJpegImage::LoadFromFile(const std::string& path) {
    m_image = ToQImage(DecodeJpegFile(path));
}

} // namespace diradev
