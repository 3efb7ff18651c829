// Requests sent straight to the X server for our own windows, where going
// through Qt would wait for replies and answer events on every call: a move
// that needs no answer, a window the server paints itself. Each answers false
// and does nothing when the window has no X window (another window system,
// such as the offscreen one of the tests).
#pragma once

class QWidget;

namespace diradev {

// Whether the application runs on an X server.
bool OnXServer();

// Moves the window's native window to (x, y) in its parent, size unchanged,
// with one request and no reply awaited. Qt's idea of the geometry is not
// changed: the caller keeps the place.
bool MoveNativeWindow(QWidget* window, int x, int y);

// Stops the X server telling Qt of the window's moves and size changes. Qt
// answers each such report with requests whose replies it waits for; a
// window that only we move and size does without them. Call it once the
// window is mapped: Qt needs to hear of that.
bool StopStructureEvents(QWidget* window);

// The X server paints every uncovered part of the window black itself and
// tells Qt nothing about it: for a window that shows black and nothing else,
// so that a window moving over it costs the program no painting.
bool LeaveBlackToServer(QWidget* window);

// Where the X server has the window: its rectangle in its parent's
// coordinates, as (x, y, width, height); false without an X window.
bool NativeGeometry(QWidget* window, int& x, int& y, int& width, int& height);

} // namespace diradev
