#include "platform/gui/OutputCovers.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace diradev {

namespace {

std::unique_ptr<QWidget> NewCover(QScreen* screen) {
    auto cover = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover->setWindowTitle(QStringLiteral("diradev cover"));
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, Qt::black);
    cover->setPalette(palette);
    cover->setAutoFillBackground(true);
    // The screen goes with the window to the compositor's full-screen
    // request: the geometry picks it before the window exists.
    cover->setGeometry(screen->geometry());
    cover->winId();
    cover->windowHandle()->setScreen(screen);
    cover->showFullScreen();
    return cover;
}

} // namespace

TOutputCovers::TOutputCovers() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    m_connections.push_back(
        QObject::connect(app, &QGuiApplication::screenAdded, [this](QScreen*) { Follow(); }));
    // Before Qt moves the windows of a screen that goes to the primary one.
    m_connections.push_back(QObject::connect(app, &QGuiApplication::screenRemoved,
                                             [this](QScreen* screen) { Drop(screen); }));
    m_connections.push_back(QObject::connect(app, &QGuiApplication::primaryScreenChanged,
                                             [this](QScreen*) { Follow(); }));
    Follow();
}

TOutputCovers::~TOutputCovers() {
    for (auto& connection : m_connections)
        QObject::disconnect(connection);
}

std::vector<QWidget*> TOutputCovers::Windows() const {
    std::vector<QWidget*> windows;
    for (auto& [screen, cover] : m_covers)
        windows.push_back(cover.get());
    return windows;
}

void TOutputCovers::Drop(QScreen* screen) {
    m_covers.erase(screen);
    Follow();
}

void TOutputCovers::Follow() {
    QScreen* primary = QGuiApplication::primaryScreen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (auto it = m_covers.begin(); it != m_covers.end();) {
        // The primary screen shows the main window, which the compositor
        // moves there when its own screen goes.
        if (it->first == primary || !screens.contains(it->first))
            it = m_covers.erase(it);
        else
            ++it;
    }
    for (QScreen* screen : screens)
        if (screen != primary && !m_covers.count(screen))
            m_covers.emplace(screen, NewCover(screen));
}

} // namespace diradev
