// Moving windows (MoveWindow) and the primary screen's size.
#pragma once

#include "platform/gui/Forward.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace diradev {

// Places the window: for a top-level window (x, y, width, height) is its
// outer rectangle, frame included, as on Windows; for a child it is its
// rectangle in the parent. The window of a form moves as the form's
// SetBounds moves it. With repaint a window whose size changed is redrawn;
// one that only moved keeps its picture.
void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint);
void MoveWindow(TForm& form, int x, int y, int width, int height, bool repaint);

// The outer rectangle of a top-level window in screen coordinates (GetWindowRect).
QRect GetWindowRect(const QWidget* window);

// The primary screen in pixels; 0 x 0 when there is none.
QSize PrimaryScreenSize();
int ScreenWidth();
int ScreenHeight();

} // namespace diradev
