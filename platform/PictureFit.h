// The size a picture is shown at in a box smaller than itself.
#pragma once

namespace diradev {

struct TPictureSize {
    int Width = 0;
    int Height = 0;
};

// The size of a width x height picture shrunk to fit inside the box, its
// aspect ratio kept (rounded to whole pixels, at least 1 x 1); a picture that
// fits already keeps its size: nothing is enlarged.
TPictureSize FitInside(int width, int height, int boxWidth, int boxHeight);

} // namespace diradev
