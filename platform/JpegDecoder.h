// JPEG decoding with libjpeg. A picture that does not decode raises
// EInvalidGraphic with libjpeg's own message; the process never ends. A
// truncated or damaged stream (which libjpeg would only warn about and pad
// with grey) counts as not decoding.
#pragma once

#include "platform/RasterImage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace diradev {

TRasterImage DecodeJpeg(std::string_view data);
TRasterImage DecodeJpegFile(const std::string& path);

// Where a decode puts its pixels, so that a caller with its own picture
// memory needs no second copy. Start is called once the header is read and
// the size checked; Row gives the room for row y (Width pixels 0xAARRGGBB),
// called for each row in order. Either may raise; the decode then ends with
// that error.
class TJpegTarget {
  public:
    virtual void Start(int width, int height) = 0;
    virtual std::uint32_t* Row(int y) = 0;

  protected:
    ~TJpegTarget() = default;
};

void DecodeJpeg(std::string_view data, TJpegTarget& target);

// The same, for a picture that will be shown shrunk to fit a box: libjpeg
// decodes at the smallest of its reductions (1/2, 1/4, 1/8) that is still at
// least the size FitInside gives, so a huge picture never has its pixels at
// full size. Start is told the reduced size. The header's size is checked as
// for a full decode.
void DecodeJpegReduced(std::string_view data, TJpegTarget& target, int boxWidth, int boxHeight);

} // namespace diradev
