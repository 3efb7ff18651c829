// Shrinking pictures: the size that fits a box, and an area-average scale
// down on our own thread (Qt's smooth scaling may hand the work to threads
// that a process under a thread limit cannot start).
#pragma once

#include <cstddef>
#include <cstdint>

namespace diradev {

struct TPictureSize {
    int Width = 0;
    int Height = 0;
};

// The size of a width x height picture shrunk to fit inside the box, its
// aspect ratio kept (rounded to whole pixels, at least 1 x 1); a picture that
// fits already keeps its size: nothing is enlarged.
TPictureSize FitInside(int width, int height, int boxWidth, int boxHeight);

// Scales src (srcHeight rows of srcStride pixels 0xAARRGGBB, the first
// srcWidth of each used) down to dst (dstWidth x dstHeight, no larger than
// src either way): each output pixel is the exact average of the source area
// it covers, every channel alike.
void ScaleDownByArea(const std::uint32_t* src, int srcWidth, int srcHeight, std::size_t srcStride,
                     std::uint32_t* dst, int dstWidth, int dstHeight, std::size_t dstStride);

} // namespace diradev
