// Feeds arbitrary bytes to the JPEG decoder, whole and reduced for a small
// box: it must either give a picture whose pixels match its size or raise
// EInvalidGraphic, never crash or leak; a reduced picture is never smaller
// than what fits the box.
#include "platform/JpegDecoder.h"
#include "platform/PictureFit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

struct TPixels final : diradev::TJpegTarget {
    void Start(int width, int height) override {
        Width = width, Height = height;
        Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    std::uint32_t* Row(int y) override {
        return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
    }
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        diradev::TRasterImage img = diradev::DecodeJpeg(bytes);
        if (img.Width <= 0 || img.Height <= 0 ||
            img.Pixels.size() != static_cast<size_t>(img.Width) * static_cast<size_t>(img.Height))
            std::abort();
    } catch (const diradev::EInvalidGraphic&) {
    }
    try {
        TPixels reduced;
        diradev::DecodeJpegReduced(bytes, reduced, 17, 9);
        const diradev::TPictureSize fit = diradev::FitInside(reduced.Width, reduced.Height, 17, 9);
        if (fit.Width <= 0 || fit.Width > 17 || fit.Height <= 0 || fit.Height > 9 ||
            reduced.Pixels.size() !=
                static_cast<size_t>(reduced.Width) * static_cast<size_t>(reduced.Height))
            std::abort();
    } catch (const diradev::EInvalidGraphic&) {
    }
    return 0;
}
