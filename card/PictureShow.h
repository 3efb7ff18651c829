// Putting cached pictures into image controls, and the card's figure picture
// with its override from the picture folder.
#pragma once

#include "core/Interface.h"
#include "game/Forward.h"
#include "platform/gui/Forward.h"

#include <cstddef>
#include <string>

namespace diradev {

// Puts the named JPEG into the image and shows it; a missing name leaves the
// fall-back picture in a hidden image and answers false. An empty name hides
// the image and answers true.
bool ShowJpegResource(TImage& image, const std::string& name);
// The same for bitmaps.
bool ShowBitmapResource(TImage& image, const std::string& name);

// The place of the figure's picture on the stat card; a picture from the
// picture folder is shrunk to fit it.
inline constexpr int FigurePictureSide = 153;
// A picture file beyond this is not read.
inline constexpr std::size_t FolderPictureLimit = std::size_t{64} << 20;

// The figure's picture: the file "brpics/<number>.jpg" when there is one (its
// visibility left alone), shrunk to fit FigurePictureSide x FigurePictureSide
// (its aspect kept, never enlarged); else its picture resource, else that of
// its sculpt. A file there that cannot be shown (no regular file, too large,
// not a JPEG picture, damaged) is passed over for the built-in picture, and
// one line on standard error names it, once per file in a run.
void ShowFigurePicture(TImage& image, const RefPtr<IFigure>& figure);

} // namespace diradev
