#include "platform/JpegDecoder.h"

#include "platform/Files.h"
#include "platform/PictureFit.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace diradev {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
// Throwing through libjpeg's C frames is not safe, so it jumps back to the
// decoding function, which holds nothing that needs destroying.
struct TJpegError {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX + 64];
};

// Progressive streams may carry any number of scans; each costs a pass over
// the whole picture, so a bound keeps hostile input from taking minutes.
constexpr int MaxScans = 256;

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    std::longjmp(err->Jump, 1);
}

extern "C" void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    JumpBack(cinfo);
}

// Warnings (level -1) mean corrupt or missing data: treated as errors.
// Trace messages are dropped.
extern "C" void OnEmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0)
        OnErrorExit(cinfo);
}

extern "C" void OnOutputMessage(j_common_ptr) {}

extern "C" void OnProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor)
        return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MaxScans) {
        auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
        std::snprintf(err->Message, sizeof err->Message, "JPEG stream has more than %d scans",
                      MaxScans);
        JumpBack(cinfo);
    }
}

std::uint32_t Pack(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// RGB pictures are decoded straight into the target's rows, as 0xFFRRGGBB
// words (the alpha spaces, where libjpeg-turbo sets the fourth byte to 0xFF).
#ifdef JCS_EXTENSIONS
constexpr bool DirectRgb = true;
constexpr J_COLOR_SPACE DirectSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
#else
constexpr bool DirectRgb = false;
constexpr J_COLOR_SPACE DirectSpace = JCS_RGB;
#endif

// The whole decode between setjmp and any longjmp; only plain data lives in
// this frame. Answers false when libjpeg failed (the message is in err). The
// target may raise: that leaves this frame by unwinding, never through
// libjpeg's.
bool RunDecode(jpeg_decompress_struct* cinfo, TJpegError* err, const unsigned char* data,
               unsigned long size, TJpegTarget* target, const TPictureSize* box,
               const char** limit) {
    if (setjmp(err->Jump))
        return false;
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width > static_cast<unsigned>(MaxImageSide) ||
        cinfo->image_height > static_cast<unsigned>(MaxImageSide) ||
        static_cast<std::int64_t>(cinfo->image_width) * cinfo->image_height > MaxImagePixels) {
        *limit = "JPEG picture too large";
        return true;
    }
    if (box) {
        const int width = static_cast<int>(cinfo->image_width);
        const int height = static_cast<int>(cinfo->image_height);
        const TPictureSize fit = FitInside(width, height, box->Width, box->Height);
        for (unsigned denom : {8u, 4u, 2u}) {
            auto reduced = [denom](int side) {
                return (side + static_cast<int>(denom) - 1) / static_cast<int>(denom);
            };
            if (reduced(width) >= fit.Width && reduced(height) >= fit.Height) {
                cinfo->scale_num = 1;
                cinfo->scale_denom = denom;
                break;
            }
        }
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    const bool direct = DirectRgb && !cmyk;
    cinfo->out_color_space = cmyk ? JCS_CMYK : direct ? DirectSpace : JCS_RGB;
    jpeg_start_decompress(cinfo);
    const int comps = cinfo->output_components;
    if ((cmyk && comps != 4) || (!cmyk && comps != (direct ? 4 : 3))) {
        *limit = "Unsupported JPEG colour format";
        return true;
    }
    const bool inverted = cmyk && cinfo->saw_Adobe_marker; // Adobe stores CMYK inverted
    target->Start(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height));
    JSAMPARRAY row = direct
                         ? nullptr
                         : (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                       JPOOL_IMAGE, cinfo->output_width * comps, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        std::uint32_t* dst = target->Row(y);
        JSAMPROW into = direct ? reinterpret_cast<JSAMPROW>(dst) : row[0];
        if (jpeg_read_scanlines(cinfo, &into, 1) != 1) {
            *limit = "JPEG data ends too early";
            return true;
        }
        if (direct)
            continue;
        const JSAMPLE* src = row[0];
        for (JDIMENSION x = 0; x < cinfo->output_width; ++x, src += comps) {
            if (!cmyk) {
                dst[x] = Pack(src[0], src[1], src[2]);
                continue;
            }
            unsigned c = src[0], m = src[1], ye = src[2], k = src[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            dst[x] = Pack(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// The pixels grow row by row, so a header that promises a large picture over
// a few bytes of data costs no more than the rows it really has.
class TRasterTarget final : public TJpegTarget {
  public:
    explicit TRasterTarget(TRasterImage& out) : m_out(out) {}
    void Start(int width, int height) override {
        m_out.Width = width;
        m_out.Height = height;
    }
    std::uint32_t* Row(int y) override {
        const size_t w = static_cast<size_t>(m_out.Width);
        m_out.Pixels.resize((static_cast<size_t>(y) + 1) * w);
        return m_out.Pixels.data() + static_cast<size_t>(y) * w;
    }

  private:
    TRasterImage& m_out;
};

void Decode(std::string_view data, TJpegTarget& target, const TPictureSize* box) {
    jpeg_decompress_struct cinfo;
    TJpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = OnErrorExit;
    err.Pub.emit_message = OnEmitMessage;
    err.Pub.output_message = OnOutputMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;

    // Creation itself can fail (out of memory) through error_exit.
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw EInvalidGraphic(std::string("JPEG error: ") + err.Message);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;

    struct Destroy {
        jpeg_decompress_struct* c;
        ~Destroy() { jpeg_destroy_decompress(c); }
    } destroy{&cinfo};

    const char* limit = nullptr;
    if (!RunDecode(&cinfo, &err, reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<unsigned long>(data.size()), &target, box, &limit))
        throw EInvalidGraphic(std::string("JPEG error: ") + err.Message);
    if (limit)
        throw EInvalidGraphic(limit);
}

} // namespace

void DecodeJpeg(std::string_view data, TJpegTarget& target) {
    Decode(data, target, nullptr);
}

void DecodeJpegReduced(std::string_view data, TJpegTarget& target, int boxWidth, int boxHeight) {
    const TPictureSize box{boxWidth, boxHeight};
    Decode(data, target, &box);
}

TRasterImage DecodeJpeg(std::string_view data) {
    TRasterImage out;
    TRasterTarget target(out);
    DecodeJpeg(data, target);
    return out;
}

TRasterImage DecodeJpegFile(const std::string& path) {
    std::string bytes = ReadFile(path);
    try {
        return DecodeJpeg(bytes);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(std::string(e.what()) + " (" + path + ")");
    }
}

} // namespace diradev
