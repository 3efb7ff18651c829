// A decoded picture as plain pixels, the common result of the JPEG and BMP
// decoders; the GUI layer turns it into a QImage without another conversion.
#pragma once

#include "core/Exception.h"

#include <cstdint>
#include <vector>

namespace diradev {

// A picture that does not decode: truncated, corrupt, unsupported or too large.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

struct TRasterImage {
    int Width = 0;
    int Height = 0;
    bool HasAlpha = false;
    // Row by row from the top, each pixel 0xAARRGGBB (alpha 0xFF when HasAlpha
    // is false): the layout of QImage::Format_ARGB32 / Format_RGB32.
    std::vector<std::uint32_t> Pixels;

    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

// Largest picture the decoders accept, against headers that claim absurd sizes.
inline constexpr int MaxImageSide = 16384;
inline constexpr std::int64_t MaxImagePixels = 64 * 1024 * 1024;

} // namespace diradev
