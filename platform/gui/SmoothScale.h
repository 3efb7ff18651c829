// Pictures made smaller (or larger) with an area-averaging filter: every
// pixel of the result is the mean of the source pixels it covers, weighted by
// how much of each it covers, so that text and fine lines stay legible where
// nearest-pixel sampling would drop strokes.
#pragma once

#include <QImage>
#include <QSize>

namespace diradev {

// The picture at the given size, computed on the calling thread (Qt's own
// smooth scaling hands large pictures to worker threads, which may not
// start). Colours are averaged with their alpha (premultiplied). The result
// has the source's format when that is RGB32 or ARGB32, else
// ARGB32_Premultiplied. A null picture or an empty size gives a null picture.
QImage ScaleSmooth(const QImage& source, QSize size);

} // namespace diradev
