// The peer of the saver's start-up: a Qt Widgets program that shows one
// full-screen window and nothing else. With --quit it ends once the window has
// been painted (for the render tool's comparison, which ends after one card).
#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

class TWindow final : public QWidget {
  public:
    explicit TWindow(bool quitWhenPainted) : m_quit(quitWhenPainted) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (m_quit)
            QTimer::singleShot(0, qApp, &QApplication::quit);
    }

  private:
    bool m_quit;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TWindow window(argc > 1 && !std::strcmp(argv[1], "--quit"));
    window.setWindowTitle("minimal");
    // Full screen from the first paint, as the saver's own window is: with no
    // window manager (Xvfb) the full-screen request alone leaves the window at
    // its default 640 x 480.
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    return app.exec();
}
