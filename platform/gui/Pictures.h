// The picture classes: a JPEG picture (libjpeg) and Windows bitmaps, both
// decoded from bytes or a file into a QImage. A picture that does not decode
// raises EInvalidGraphic with a message; nothing ends the process.
#pragma once

#include "platform/RasterImage.h"

#include <QImage>

#include <memory>
#include <string>
#include <string_view>

namespace diradev {

// Format_RGB32, or Format_ARGB32 when the picture has an alpha channel.
QImage ToQImage(const TRasterImage& raster);

// Format_RGB32, decoded straight into the QImage.
QImage DecodeJpegImage(std::string_view data);
// The picture shrunk to fit inside the box (FitInside: aspect kept, never
// enlarged), decoded at libjpeg's reduced sizes and averaged down from there
// (ScaleSmooth), so a huge picture costs little more memory than the result.
QImage DecodeJpegImageToFit(std::string_view data, int boxWidth, int boxHeight);
QImage DecodeBmpImage(std::string_view data);

// The JPEG image class. A loaded picture keeps its compressed data and its
// size; its pixels are made when they are first asked for (Image, which is
// what drawing or assigning it to an image control asks). A copy shares the
// compressed data and makes pixels of its own, which go with it, so a picture
// kept for reuse costs only its compressed bytes.
//
// Loading decodes the data whole, so that data that does not decode raises
// there and never later, when the picture is drawn. The pixels of that
// decode stay with the loaded picture until it frees them or hands them to a
// copy (TakeCopy).
class TJpegImage {
  public:
    TJpegImage() = default;
    TJpegImage(const TJpegImage& other) : m_data(other.m_data) {}
    TJpegImage& operator=(const TJpegImage& other);
    TJpegImage(TJpegImage&& other) noexcept = default;
    TJpegImage& operator=(TJpegImage&& other) noexcept = default;

    // A failed load raises and leaves the picture it had.
    // The bytes are copied.
    void LoadFromBytes(std::string_view data);
    // The bytes are kept as a view: they must stay valid and unchanged while
    // any copy of the picture lives (an embedded resource does). A picture
    // drawn for a high-density screen has `ratio` pixels to a layout pixel:
    // its size is given in layout pixels, and its pixels carry the ratio.
    void LoadFromResource(std::string_view data, int ratio = 1);
    // The file's bytes, read once; an error names the file.
    void LoadFromFile(const std::string& path);

    bool Empty() const { return !m_data; }
    // In layout pixels.
    int Width() const;
    int Height() const;
    int PixelRatio() const;
    // The pixels (Format_RGB32), made on first need; a null image when empty.
    const QImage& Image() const;

    // Whether the pixels are made; freeing them keeps the compressed data.
    bool HasPixels() const { return !m_pixels.isNull(); }
    void FreePixels() { m_pixels = QImage(); }
    // A copy that takes over this picture's pixels, if it has any, so that a
    // picture just loaded for keeping gives its first user the pixels that
    // the load's check decoded.
    TJpegImage TakeCopy();

    // The compressed bytes, shared by every copy.
    std::string_view Data() const;
    bool SharesDataWith(const TJpegImage& other) const { return m_data && m_data == other.m_data; }

  private:
    struct TData;
    void Load(std::shared_ptr<TData> data);

    std::shared_ptr<const TData> m_data;
    mutable QImage m_pixels;
};

} // namespace diradev
