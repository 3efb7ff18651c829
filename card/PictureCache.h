// The picture loaders: a resource name gives its picture, from the
// process-wide cache or decoded once and cached. A missing name gives the
// fall-back picture ("INA_JPG", "INA_BMP") and false; a resource that does not
// decode raises the platform's image error.
//
// Bitmaps are cached decoded: the card repeats its icons, badges and dial
// marks on every page. JPEG pictures are cached as their compressed data:
// each user's copy makes its own pixels, so a figure's picture takes memory
// only while an image control shows it.
#pragma once

#include "platform/gui/Pictures.h"

#include <QImage>

#include <string>
#include <vector>

namespace diradev {

struct TLoadedPicture {
    // Shared with the cache: users copy it and never draw on it.
    QImage Image;
    // False when the fall-back picture stands in.
    bool Ok = false;
};

struct TLoadedJpeg {
    // A copy of the cached picture: its pixels are made when first asked for
    // and belong to this copy (the first copy after a resource's decode takes
    // that decode's pixels).
    TJpegImage Picture;
    // False when the fall-back picture stands in.
    bool Ok = false;
};

inline constexpr const char* FallbackJpeg = "INA_JPG";
// The resource of a picture drawn at twice the size: its name and this.
inline constexpr const char* HighDensitySuffix = "@2x";

// 2 where the screen's device pixel ratio is above 1, else 1: the scale of
// the pictures the loaders give. Their sizes stay in layout pixels; their
// images carry the device pixel ratio.
int PictureScale();
inline constexpr const char* FallbackBitmap = "INA_BMP";

// Whether a name that finds no resource is a fault to record. A figure's own
// picture may miss by design when its sculpt's picture stands behind it.
enum class TPictureMiss { Fault, Expected };

TLoadedJpeg LoadJpegResource(const std::string& name, TPictureMiss miss = TPictureMiss::Fault);
TLoadedPicture LoadBitmapResource(const std::string& name, TPictureMiss miss = TPictureMiss::Fault);

// How many resources have been decoded into the cache so far, and how many
// names the cache holds; both only grow. The pixels that copies of cached
// JPEG pictures make are not counted.
int PictureDecodeCount();
int PictureCacheCount();

// Names that found no resource and took the fall-back picture: how many such
// look-ups there were, and each name once in the order of its first miss.
// Empty names (which ask for nothing) and expected misses are left out. Both
// only grow.
int PictureFallbackCount();
std::vector<std::string> PictureFallbackNames();

} // namespace diradev
