// Black windows over every screen but the primary one, in a Wayland
// session. There a client cannot place its windows: each cover is a
// full-screen window on its own screen (Debian's Qt 6 has no layer-shell
// integration to put it above panels). Screens added later get a cover, and
// the cover of a screen that goes, or that becomes the primary one, goes
// with it. The pointer is hidden over the covers as over every window
// while its display counter is below 0 (Cursor.h).
#pragma once

#include <QMetaObject>

#include <map>
#include <memory>
#include <vector>

class QScreen;
class QWidget;

namespace diradev {

class TOutputCovers {
  public:
    TOutputCovers();
    ~TOutputCovers();
    TOutputCovers(const TOutputCovers&) = delete;
    TOutputCovers& operator=(const TOutputCovers&) = delete;

    // The covers' windows, for tests.
    std::vector<QWidget*> Windows() const;

  private:
    void Follow();
    void Drop(QScreen* screen);

    std::map<QScreen*, std::unique_ptr<QWidget>> m_covers;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace diradev
