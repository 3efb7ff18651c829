#include "platform/PngEncoder.h"

#include "core/Exception.h"
#include "platform/RasterImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <vector>

namespace diradev {
namespace {

// What the callbacks share with the encoder. It lives outside the frames
// that libpng's long jump on an error skips.
struct TPngState {
    const TPngWrite* Write;
    const char* Error;
    char Message[128];
    std::exception_ptr WriteError;
};

void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<TPngState*>(png_get_error_ptr(png));
    snprintf(state->Message, sizeof state->Message, "%s", message ? message : "");
    state->Error = state->Message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
    try {
        (*state->Write)(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        state->WriteError = std::current_exception();
    }
    // Outside the handler: the long jump must not leave it half done.
    if (state->WriteError)
        png_error(png, "write failed");
}

void OnFlush(png_structp) {}

// Writes every row; false with state.Error set when libpng failed. `rgb` has
// room for one row of 3-byte pixels.
bool WriteRows(TPngState& state, const std::uint32_t* pixels, int width, int height,
               std::size_t stride, png_bytep rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png) {
        state.Error = "cannot start libpng";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!state.Error)
            state.Error = "cannot start libpng";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &state, OnWrite, OnFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // No row filter and the fastest deflate: a card compresses well enough
    // with its large flat areas, several times faster than libpng's defaults.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
        png_bytep to = rgb;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            *to++ = static_cast<png_byte>(p >> 16);
            *to++ = static_cast<png_byte>(p >> 8);
            *to++ = static_cast<png_byte>(p);
        }
        png_write_row(png, rgb);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void EncodePng(const std::uint32_t* pixels, int width, int height, std::size_t stride,
               const TPngWrite& write) {
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide ||
        static_cast<std::int64_t>(width) * height > MaxImagePixels)
        throw ERangeError(Format("Picture size %d x %d out of range for PNG", width, height));
    if (!pixels || stride < static_cast<std::size_t>(width))
        throw ERangeError("PNG rows shorter than the picture's width");
    std::vector<png_byte> rgb(static_cast<std::size_t>(width) * 3);
    TPngState state{&write, nullptr, {}, nullptr};
    if (WriteRows(state, pixels, width, height, stride, rgb.data()))
        return;
    if (state.WriteError)
        std::rethrow_exception(state.WriteError);
    throw EFileError(std::string("Cannot encode PNG: ") + state.Error);
}

std::string EncodePng(const std::uint32_t* pixels, int width, int height, std::size_t stride) {
    std::string out;
    EncodePng(pixels, width, height, stride,
              [&out](const char* data, std::size_t size) { out.append(data, size); });
    return out;
}

} // namespace diradev
