// The picture loaders: a resource name gives its decoded picture, from the
// process-wide cache or decoded once and cached. A missing name gives the
// fall-back picture ("INA_JPG", "INA_BMP") and false; a resource that does not
// decode raises the platform's image error.
#pragma once

#include <QImage>

#include <string>

namespace diradev {

struct TLoadedPicture {
    // Shared with the cache: users copy it and never draw on it.
    QImage Image;
    // False when the fall-back picture stands in.
    bool Ok = false;
};

inline constexpr const char* FallbackJpeg = "INA_JPG";
inline constexpr const char* FallbackBitmap = "INA_BMP";

TLoadedPicture LoadJpegResource(const std::string& name);
TLoadedPicture LoadBitmapResource(const std::string& name);

// How many resources have been decoded so far, and how many names the cache
// holds; both only grow.
int PictureDecodeCount();
int PictureCacheCount();

} // namespace diradev
