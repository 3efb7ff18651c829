// PNG encoding with libpng, for pictures this program writes (the render
// tool's cards). Tuned for speed over size: the files are meant to be looked
// at or compared, not distributed, and the adaptive filters with the default
// compression took most of a render's time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace diradev {

// The picture as an 8-bit RGB PNG, alpha dropped. `pixels` holds `height`
// rows of `stride` pixels from the top, each 0xAARRGGBB (the layout of
// TRasterImage and QImage::Format_RGB32); the first `width` of each row are
// written. A size out of range raises ERangeError; a failure inside libpng
// raises EFileError with its message.
std::string EncodePng(const std::uint32_t* pixels, int width, int height, std::size_t stride);

// The same, handed to `write` piece by piece as it is made, so that no copy
// of the whole file is held. An error `write` raises ends the encoding and
// is raised again here.
using TPngWrite = std::function<void(const char* data, std::size_t size)>;
void EncodePng(const std::uint32_t* pixels, int width, int height, std::size_t stride,
               const TPngWrite& write);

} // namespace diradev
