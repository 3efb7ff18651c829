#include "card/PictureCache.h"

#include "foundation/Object.h"
#include "foundation/StringHash.h"
#include "platform/Resources.h"
#include "platform/gui/Pictures.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace diradev {

namespace {

class TCachedPicture final : public TObject {
  public:
    explicit TCachedPicture(QImage image) : Image(std::move(image)) {}
    QImage Image;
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

const QImage& Cached(const std::string& name) {
    return static_cast<TCachedPicture*>(Cache().Names->GetObject(name))->Image;
}

void RecordFallback(TPictureCache& cache, const std::string& name) {
    ++cache.Fallbacks;
    if (std::find(cache.FallbackNames.begin(), cache.FallbackNames.end(), name) ==
        cache.FallbackNames.end())
        cache.FallbackNames.push_back(name);
}

TLoadedPicture Load(std::string name, const char* fallback, QImage (*decode)(std::string_view),
                    TPictureMiss miss) {
    TPictureCache& cache = Cache();
    bool ok = true;
    if (name.empty()) {
        name = fallback;
        ok = false;
    }
    if (cache.Names->Exists(name))
        return {Cached(name), ok};
    if (!ResourceExists(name)) {
        if (miss == TPictureMiss::Fault)
            RecordFallback(cache, name);
        name = fallback;
        ok = false;
        if (cache.Names->Exists(name))
            return {Cached(name), false};
    }
    QImage image = decode(ResourceData(name));
    ++cache.Decoded;
    cache.Pictures.push_back(std::make_unique<TCachedPicture>(std::move(image)));
    cache.Names->SetObject(name, cache.Pictures.back().get());
    return {cache.Pictures.back()->Image, ok};
}

} // namespace

TLoadedPicture LoadJpegResource(const std::string& name, TPictureMiss miss) {
    return Load(name, FallbackJpeg, &DecodeJpegImage, miss);
}

TLoadedPicture LoadBitmapResource(const std::string& name, TPictureMiss miss) {
    return Load(name, FallbackBitmap, &DecodeBmpImage, miss);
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
