// Putting cached pictures into image controls, and the card's figure picture
// with its override from the picture folder.
#pragma once

#include "core/Interface.h"
#include "game/Forward.h"
#include "platform/gui/Forward.h"

#include <string>

namespace diradev {

// Puts the named JPEG into the image and shows it; a missing name leaves the
// fall-back picture in a hidden image and answers false. An empty name hides
// the image and answers true.
bool ShowJpegResource(TImage& image, const std::string& name);
// The same for bitmaps.
bool ShowBitmapResource(TImage& image, const std::string& name);

// The figure's picture: the file "brpics/<number>.jpg" when there is one (its
// visibility left alone), else its picture resource, else that of its sculpt.
void ShowFigurePicture(TImage& image, const RefPtr<IFigure>& figure);

} // namespace diradev
