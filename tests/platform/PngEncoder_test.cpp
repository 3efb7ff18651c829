// PNG encoding: what libpng reads back is what was written, row stride and
// alpha included; sizes out of range are refused.
#include "platform/PngEncoder.h"

#include "core/Exception.h"
#include "platform/RasterImage.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace diradev;

namespace {

// A picture as read back, with three bytes to a pixel and no padding between rows.
struct TDecoded {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb;
};

// Uses libpng's simplified reading in its two steps: the first call fills in the size and the
// format found, the second converts the pixels to the format asked for.
TDecoded Decode(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        << image.message;
    // This has to come before the assignment below, which replaces the format found in the file
    // with the one wanted.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "no alpha channel is written";
    image.format = PNG_FORMAT_RGB;
    TDecoded out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    // The size follows from the format just set: 3x2 in RGB takes 18 bytes.
    out.Rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.Rgb.data(), 0, nullptr))
        << image.message;
    return out;
}

TEST(PngEncoder, ReadsBackAsWritten) {
    struct Case {
        int width, height;
        // Counted in pixels, not bytes. With width 3 and stride 5, each row ends in two pixels
        // that must not reach the file.
        size_t stride;
    } cases[] = {{1, 1, 1}, {3, 2, 5}, {257, 3, 257}, {64, 64, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stride " << c.stride);
        std::vector<std::uint32_t> pixels(c.stride * static_cast<size_t>(c.height));
        for (size_t i = 0; i < pixels.size(); ++i)
            // Varied colours, with alpha that must not matter.
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0);
        const TDecoded d = Decode(EncodePng(pixels.data(), c.width, c.height, c.stride));
        ASSERT_EQ(d.Width, c.width);
        ASSERT_EQ(d.Height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The source steps by stride, the decoded picture by width. In the 3x2 case, pixel
                // (1,1) is source index 6 and starts at byte 12 of Rgb.
                const std::uint32_t p = pixels[static_cast<size_t>(y) * c.stride + x];
                const std::uint8_t* got = &d.Rgb[(static_cast<size_t>(y) * c.width + x) * 3];
                ASSERT_EQ(got[0], (p >> 16) & 0xFF) << x << "," << y;
                ASSERT_EQ(got[1], (p >> 8) & 0xFF) << x << "," << y;
                ASSERT_EQ(got[2], p & 0xFF) << x << "," << y;
            }
    }
}

TEST(PngEncoder, PiecesMakeTheWholeFileAndAWriteErrorIsRaisedAgain) {
    std::vector<std::uint32_t> pixels(300 * 200);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 40503u);
    const std::string whole = EncodePng(pixels.data(), 300, 200, 300);
    std::string pieces;
    int calls = 0;
    // This form hands the file over in pieces, which must give the same bytes when joined in the
    // order of the calls.
    EncodePng(pixels.data(), 300, 200, 300, [&](const char* data, size_t size) {
        pieces.append(data, size);
        ++calls;
    });
    EXPECT_EQ(pieces, whole);
    // With at least four calls, the failing points below (first, second, middle and last) are all
    // different.
    EXPECT_GT(calls, 3);

    // A failing writer ends the encoding with its own error, at any point.
    for (int failAt : {0, 1, calls / 2, calls - 1}) {
        int n = 0;
        EXPECT_THROW(EncodePng(pixels.data(), 300, 200, 300,
                               [&](const char*, size_t) {
                                   // n counts the calls of this run. The exception leaves the
                                   // callback in the middle of the encoding and must reach the
                                   // caller with its type unchanged.
                                   if (n++ == failAt)
                                       throw EConvertError("disk full");
                               }),
                     EConvertError)
            << failAt;
    }
}

TEST(PngEncoder, RefusesSizesOutOfRange) {
    std::vector<std::uint32_t> row(4, 0xFF102030);
    EXPECT_THROW(EncodePng(row.data(), 0, 1, 4), ERangeError);
    EXPECT_THROW(EncodePng(row.data(), 1, 0, 4), ERangeError);
    EXPECT_THROW(EncodePng(row.data(), -1, 1, 4), ERangeError);
    // The stride matches the width, so only the width is out of range. row holds just four pixels,
    // so the refusal has to come before the pixels are read.
    EXPECT_THROW(EncodePng(row.data(), MaxImageSide + 1, 1, MaxImageSide + 1), ERangeError);
    EXPECT_THROW(EncodePng(row.data(), 4, 1, 3), ERangeError) << "rows shorter than the width";
    EXPECT_THROW(EncodePng(nullptr, 1, 1, 1), ERangeError);
}

} // namespace
