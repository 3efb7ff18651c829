// A dialog frame with its caption bar, drawn by us: for a form that no window
// manager decorates (inside a foreign window, on an X server without one) and
// for pictures of a whole window.
#pragma once

#include "platform/gui/Forward.h"

#include <QRect>
#include <QSize>

#include <string>

class QPainter;
class QWidget;

namespace diradev {

inline constexpr int DialogFrameWidth = 3;
inline constexpr int DialogCaptionHeight = 22;

// Where the caption bar lies in a window of the given outer size.
QRect DialogCaptionBar(QSize outer);

// Paints the frame, the caption bar with its text and, if asked, the close
// box over a window of the given outer size; the client area is left alone.
// What lies under `covered` (what the window's client area paints over
// anyway) may be left unpainted.
void PaintDialogFrame(QPainter& painter, QSize outer, const std::string& caption, bool closeBox,
                      const QRect& covered = QRect());

// A child of the form's window that paints the form's frame behind its client
// area and lets the pointer through.
QWidget* NewDialogFrameWidget(QWidget* window, const TForm& form);

} // namespace diradev
