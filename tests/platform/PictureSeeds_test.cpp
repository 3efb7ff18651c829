// The fuzzers' seed pictures are real files made by another encoder (Pillow)
// and by hand; every one must decode, with the colours it was made with.
#include "platform/BmpDecoder.h"
#include "platform/JpegDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace diradev;

namespace {

const std::string Corpus = std::string(DIRADEV_SOURCE_DIR) + "/fuzz/corpus/";

// The gradient the Pillow seeds were drawn with.
std::uint32_t Gradient(int x, int y) {
    return static_cast<std::uint32_t>(((x * 37) % 256) << 16 | ((y * 53) % 256) << 8 |
                                      ((x + y) * 19) % 256);
}

void ExpectNear(std::uint32_t got, std::uint32_t want, int tolerance, const std::string& what) {
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                    static_cast<int>((want >> shift) & 0xFF), tolerance)
            << what << " shift " << shift;
}

TEST(PictureSeeds, EverySeedDecodes) {
    int files = 0;
    for (const char* dir : {"jpeg_fuzz", "bmp_fuzz"}) {
        for (const auto& entry : std::filesystem::directory_iterator(Corpus + dir)) {
            std::string path = entry.path().string();
            TRasterImage img =
                std::string(dir) == "jpeg_fuzz" ? DecodeJpegFile(path) : DecodeBmpFile(path);
            EXPECT_GT(img.Width, 0) << path;
            EXPECT_EQ(img.Pixels.size(), static_cast<size_t>(img.Width) * img.Height) << path;
            ++files;
        }
    }
    EXPECT_GE(files, 10);
}

TEST(PictureSeeds, ColoursMatchWhatTheOtherEncoderWrote) {
    TRasterImage rgb = DecodeBmpFile(Corpus + "bmp_fuzz/rgb24.bmp");
    TRasterImage rgba = DecodeBmpFile(Corpus + "bmp_fuzz/rgba32.bmp");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(rgb.At(x, y) & 0xFFFFFF, Gradient(x, y)) << x << "," << y;
            EXPECT_EQ(rgba.At(x, y) & 0xFFFFFF, Gradient(x, y)) << x << "," << y;
        }
    // Lossy, so only near; CMYK goes through the inverted Adobe form.
    TRasterImage cmyk = DecodeJpegFile(Corpus + "jpeg_fuzz/cmyk8.jpg");
    TRasterImage plain = DecodeJpegFile(Corpus + "jpeg_fuzz/rgb16.jpg");
    ExpectNear(cmyk.At(1, 1), Gradient(1, 1), 40, "cmyk");
    ExpectNear(cmyk.At(6, 6), Gradient(6, 6), 40, "cmyk");
    ExpectNear(plain.At(1, 1), Gradient(1, 1), 40, "rgb");
}

} // namespace
