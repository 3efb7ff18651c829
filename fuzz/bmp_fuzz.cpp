// Feeds arbitrary bytes to the BMP decoder: it must either give a picture
// whose pixels match its size or raise EInvalidGraphic, never crash or leak.
#include "platform/BmpDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        diradev::TRasterImage img =
            diradev::DecodeBmp(std::string_view(reinterpret_cast<const char*>(data), size));
        if (img.Width <= 0 || img.Height <= 0 ||
            img.Pixels.size() != static_cast<size_t>(img.Width) * static_cast<size_t>(img.Height))
            std::abort();
    } catch (const diradev::EInvalidGraphic&) {
    }
    return 0;
}
