// A picture drawn straight into a window of another program (the root
// window, as display modules draw into it): behind every other window, with
// no window of our own and no grab. Moving it draws it again at the new
// place and fills what it uncovered black; parts of the window that other
// windows uncover are filled black and the picture drawn again. Xlib on a
// connection of its own to the display named by $DISPLAY.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>

namespace diradev {

class TRootPicture {
  public:
    // Fills the window black. Raises an error when the display cannot be
    // opened or the window does not exist.
    explicit TRootPicture(std::uint64_t window);
    // Gives the window back its own background where we drew.
    ~TRootPicture();
    TRootPicture(const TRootPicture&) = delete;
    TRootPicture& operator=(const TRootPicture&) = delete;

    // The window's size; empty once it is gone.
    QSize WindowSize();
    // A new picture at the given place; where the old one was and the new
    // one is not turns black.
    void SetPicture(const QImage& picture, QPoint place);
    void MoveTo(int x, int y);
    QPoint Place() const { return m_place; }
    QSize Size() const { return m_size; }

    // The connection's descriptor, readable when the window was uncovered
    // or changed its size.
    int ConnectionFd() const;
    // Takes every report that has come, without waiting, and repaints what
    // was uncovered; answers whether the window's size changed.
    bool TakeReports();

  private:
    void Draw();
    void FillBlack(int x, int y, int w, int h);

    void* m_display = nullptr; // Display*, kept out of this header
    std::uint64_t m_window;
    unsigned long m_pixmap = 0; // Pixmap
    void* m_gc = nullptr;       // GC
    unsigned long m_black = 0;
    QPoint m_place;
    QSize m_size;
};

} // namespace diradev
