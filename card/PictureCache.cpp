#include "card/PictureCache.h"

#include "foundation/Object.h"
#include "foundation/StringHash.h"
#include "platform/Resources.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace diradev {

namespace {

// A bitmap decoded, or a JPEG picture as its compressed data (the pixels of
// its load are handed to the first user).
class TCachedPicture final : public TObject {
  public:
    explicit TCachedPicture(bool jpeg) : IsJpeg(jpeg) {}
    bool IsJpeg;
    QImage Bitmap;
    TJpegImage Jpeg;
};

// The cache maps names to pictures without owning them; the pictures stay
// for the whole run, kept here so that they are freed when the process ends.
struct TPictureCache {
    RefPtr<IStringHash> Names = NewStringHash();
    std::vector<std::unique_ptr<TCachedPicture>> Pictures;
    int Decoded = 0;
    int Fallbacks = 0;
    std::vector<std::string> FallbackNames;
};

TPictureCache& Cache() {
    static TPictureCache cache;
    return cache;
}

TCachedPicture* Cached(const std::string& name) {
    return static_cast<TCachedPicture*>(Cache().Names->GetObject(name));
}

void RecordFallback(TPictureCache& cache, const std::string& name) {
    ++cache.Fallbacks;
    if (std::find(cache.FallbackNames.begin(), cache.FallbackNames.end(), name) ==
        cache.FallbackNames.end())
        cache.FallbackNames.push_back(name);
}

struct TFound {
    TCachedPicture* Picture;
    std::string Name; // the name it is cached under
    bool Ok;
    bool Fresh; // decoded by this look-up
};

TFound Find(std::string name, const char* fallback, bool jpeg, TPictureMiss miss) {
    TPictureCache& cache = Cache();
    bool ok = true;
    if (name.empty()) {
        name = fallback;
        ok = false;
    }
    if (cache.Names->Exists(name))
        return {Cached(name), name, ok, false};
    if (!ResourceExists(name)) {
        if (miss == TPictureMiss::Fault)
            RecordFallback(cache, name);
        name = fallback;
        ok = false;
        if (cache.Names->Exists(name))
            return {Cached(name), name, false, false};
    }
    // On a high-density screen the picture drawn at twice the size stands
    // in, where there is one; it is cached under the name asked for.
    std::string source = name;
    int ratio = 1;
    if (PictureScale() > 1 && ResourceExists(name + HighDensitySuffix)) {
        source = name + HighDensitySuffix;
        ratio = 2;
    }
    auto picture = std::make_unique<TCachedPicture>(jpeg);
    if (jpeg) {
        picture->Jpeg.LoadFromResource(ResourceData(source), ratio);
    } else {
        picture->Bitmap = DecodeBmpImage(ResourceData(source));
        picture->Bitmap.setDevicePixelRatio(ratio);
    }
    ++cache.Decoded;
    cache.Pictures.push_back(std::move(picture));
    cache.Names->SetObject(name, cache.Pictures.back().get());
    return {cache.Pictures.back().get(), name, ok, true};
}

} // namespace

int PictureScale() {
    // Decided once: the cache holds the pictures of one scale.
    static const int scale = qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
    return scale;
}

TLoadedJpeg LoadJpegResource(const std::string& name, TPictureMiss miss) {
    TFound found = Find(name, FallbackJpeg, true, miss);
    if (!found.Picture->IsJpeg) {
        // Cached as a bitmap: its bytes are no JPEG, and decoding them as one
        // raises the decoder's own error.
        TJpegImage jpeg;
        jpeg.LoadFromResource(ResourceData(found.Name));
        return {std::move(jpeg), found.Ok};
    }
    if (found.Fresh)
        return {found.Picture->Jpeg.TakeCopy(), found.Ok};
    return {found.Picture->Jpeg, found.Ok};
}

TLoadedPicture LoadBitmapResource(const std::string& name, TPictureMiss miss) {
    TFound found = Find(name, FallbackBitmap, false, miss);
    if (found.Picture->IsJpeg) // the same the other way round
        return {DecodeBmpImage(ResourceData(found.Name)), found.Ok};
    return {found.Picture->Bitmap, found.Ok};
}

int PictureDecodeCount() {
    return Cache().Decoded;
}
int PictureCacheCount() {
    return static_cast<int>(Cache().Pictures.size());
}

int PictureFallbackCount() {
    return Cache().Fallbacks;
}
std::vector<std::string> PictureFallbackNames() {
    return Cache().FallbackNames;
}

} // namespace diradev
