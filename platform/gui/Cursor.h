// The mouse pointer: its display counter (ShowCursor) and position.
#pragma once

#include <QPoint>

namespace diradev {

// Raises (show) or lowers the display counter by one and answers the new
// value. The counter starts at 0; the pointer is hidden over every window of
// the program while it is below 0.
int ShowCursor(bool show);
int CursorDisplayCount();
bool IsCursorHidden();

// The pointer's position in screen coordinates.
QPoint GetCursorPos();
void SetCursorPos(const QPoint& position);

} // namespace diradev
