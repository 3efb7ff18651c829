// Windows bitmap (BMP) files: uncompressed 1, 4, 8, 16, 24 and 32 bits per
// pixel, bottom-up or top-down, bit-field masks for 16 and 32 bits, and RLE8 /
// RLE4 compression; OS/2 core headers and the V4/V5 headers. Every header
// field is checked against the data: a file that does not hold what its
// headers claim raises EInvalidGraphic.
#pragma once

#include "platform/RasterImage.h"

#include <string>
#include <string_view>

namespace diradev {

TRasterImage DecodeBmp(std::string_view data);
TRasterImage DecodeBmpFile(const std::string& path);

} // namespace diradev
