// Mouse capture (SetCapture / ReleaseCapture): every pointer event goes to
// one window. A window captured before it is shown takes the grab as it
// appears, as a Windows window created hidden keeps its capture.
#pragma once

class QWidget;

namespace diradev {

void SetCapture(QWidget* window);
void ReleaseCapture();
// The window that holds the capture, or null.
QWidget* GetCapture();

} // namespace diradev
