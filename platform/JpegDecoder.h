// JPEG decoding with libjpeg. A picture that does not decode raises
// EInvalidGraphic with libjpeg's own message; the process never ends. A
// truncated or damaged stream (which libjpeg would only warn about and pad
// with grey) counts as not decoding.
#pragma once

#include "platform/RasterImage.h"

#include <string>
#include <string_view>

namespace diradev {

TRasterImage DecodeJpeg(std::string_view data);
TRasterImage DecodeJpegFile(const std::string& path);

} // namespace diradev
