#include "platform/gui/Pictures.h"

#include "core/Exception.h"
#include "platform/BmpDecoder.h"
#include "platform/Files.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureFit.h"
#include "platform/gui/SmoothScale.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace diradev {

QImage ToQImage(const TRasterImage& raster) {
    if (raster.Width <= 0 || raster.Height <= 0)
        return QImage();
    QImage img(raster.Width, raster.Height,
               raster.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        throw EInvalidGraphic("Out of memory for a picture");
    const size_t rowBytes = static_cast<size_t>(raster.Width) * 4;
    for (int y = 0; y < raster.Height; ++y)
        std::memcpy(img.scanLine(y), raster.Pixels.data() + static_cast<size_t>(y) * raster.Width,
                    rowBytes);
    return img;
}

namespace {

// Pictures this large get pixel memory mapped for them alone, which goes
// back to the system when the last copy of the picture goes. A figure picture
// is made and dropped on every page; in the heap, those blocks would be
// split by the small allocations of the pages between them and the heap
// would grow.
constexpr size_t MappedPixelsFrom = 64 * 1024;

struct TMappedPixels {
    void* Address;
    size_t Size;
};

extern "C" void UnmapPixels(void* info) {
    // The image owned the record since it was made; it ends here.
    std::unique_ptr<TMappedPixels> mapped(static_cast<TMappedPixels*>(info));
    munmap(mapped->Address, mapped->Size);
}

QImage NewImage(int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t size = stride * static_cast<size_t>(height);
    if (size < MappedPixelsFrom)
        return QImage(width, height, QImage::Format_RGB32);
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return QImage();
    auto info = std::make_unique<TMappedPixels>(TMappedPixels{address, size});
    QImage image(static_cast<uchar*>(address), width, height, static_cast<qsizetype>(stride),
                 QImage::Format_RGB32, &UnmapPixels, info.get());
    if (image.isNull()) {
        munmap(address, size);
        return image;
    }
    info.release();
    return image;
}

// The image is allocated whole once the header gives its size; its memory
// becomes resident only as rows are written, so a header that promises far
// more than its data holds costs little more than the rows it really has.
class TImageTarget final : public TJpegTarget {
  public:
    void Start(int width, int height) override {
        Image = NewImage(width, height);
        if (Image.isNull())
            throw EInvalidGraphic("Out of memory for a picture");
        m_bits = Image.bits();
        m_stride = static_cast<size_t>(Image.bytesPerLine());
    }
    std::uint32_t* Row(int y) override {
        return reinterpret_cast<std::uint32_t*>(m_bits + static_cast<size_t>(y) * m_stride);
    }

    QImage Image;

  private:
    uchar* m_bits = nullptr;
    size_t m_stride = 0;
};

} // namespace

QImage DecodeJpegImage(std::string_view data) {
    TImageTarget target;
    DecodeJpeg(data, target);
    return std::move(target.Image);
}

QImage DecodeJpegImageToFit(std::string_view data, int boxWidth, int boxHeight) {
    TImageTarget target;
    DecodeJpegReduced(data, target, boxWidth, boxHeight);
    const TPictureSize fit =
        FitInside(target.Image.width(), target.Image.height(), boxWidth, boxHeight);
    if (fit.Width == target.Image.width() && fit.Height == target.Image.height())
        return std::move(target.Image);
    QImage out = ScaleSmooth(target.Image, QSize(fit.Width, fit.Height));
    if (out.isNull())
        throw EInvalidGraphic("Out of memory for a picture");
    return out;
}

QImage DecodeBmpImage(std::string_view data) {
    return ToQImage(DecodeBmp(data));
}

// --- TJpegImage --------------------------------------------------------------

struct TJpegImage::TData {
    std::string Owned;      // the bytes, unless they are a resource's
    std::string_view Bytes; // Owned, or the resource
    int Width = 0;
    int Height = 0;
    int Ratio = 1; // pixels per layout pixel
};

TJpegImage& TJpegImage::operator=(const TJpegImage& other) {
    // Pixels already made from the same data stay.
    if (m_data != other.m_data) {
        m_data = other.m_data;
        m_pixels = QImage();
    }
    return *this;
}

void TJpegImage::Load(std::shared_ptr<TData> data) {
    QImage pixels = DecodeJpegImage(data->Bytes);
    data->Width = pixels.width() / data->Ratio;
    data->Height = pixels.height() / data->Ratio;
    pixels.setDevicePixelRatio(data->Ratio);
    m_data = std::move(data);
    m_pixels = std::move(pixels);
}

void TJpegImage::LoadFromBytes(std::string_view data) {
    auto d = std::make_shared<TData>();
    d->Owned.assign(data);
    d->Bytes = d->Owned;
    Load(std::move(d));
}

void TJpegImage::LoadFromResource(std::string_view data, int ratio) {
    if (ratio < 1)
        throw ERangeError("A picture's pixel ratio must be at least 1");
    auto d = std::make_shared<TData>();
    d->Bytes = data;
    d->Ratio = ratio;
    Load(std::move(d));
}

void TJpegImage::LoadFromFile(const std::string& path) {
    auto d = std::make_shared<TData>();
    d->Owned = ReadFile(path);
    d->Bytes = d->Owned;
    try {
        Load(std::move(d));
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(std::string(e.what()) + " (" + path + ")");
    }
}

int TJpegImage::Width() const {
    return m_data ? m_data->Width : 0;
}

int TJpegImage::Height() const {
    return m_data ? m_data->Height : 0;
}

const QImage& TJpegImage::Image() const {
    // The data decoded when it was loaded, so only a lack of memory can
    // make this raise.
    if (m_pixels.isNull() && m_data) {
        m_pixels = DecodeJpegImage(m_data->Bytes);
        m_pixels.setDevicePixelRatio(m_data->Ratio);
    }
    return m_pixels;
}

TJpegImage TJpegImage::TakeCopy() {
    TJpegImage copy(*this);
    copy.m_pixels = std::move(m_pixels);
    m_pixels = QImage();
    return copy;
}

int TJpegImage::PixelRatio() const {
    return m_data ? m_data->Ratio : 1;
}

std::string_view TJpegImage::Data() const {
    return m_data ? m_data->Bytes : std::string_view();
}

} // namespace diradev
