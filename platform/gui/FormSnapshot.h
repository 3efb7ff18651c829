// Pictures of a form as the user sees it: its client area, or its whole
// window with a dialog frame and caption bar. Works without a display (the
// offscreen platform draws no frames, so the frame is drawn here).
#pragma once

#include "platform/gui/Forward.h"

#include <QImage>

#include <string>

namespace diradev {

QImage GrabClientArea(TForm& form);
// The client area inside a dialog frame with the form's caption.
QImage GrabFramedWindow(TForm& form);

// Writes the picture as PNG through the atomic write (WriteFileAtomic), so
// that a failure leaves no half-written file. Raises EFileError.
void SavePng(const QImage& image, const std::string& path);

} // namespace diradev
