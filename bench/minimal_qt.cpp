// The peer of the saver's start-up: a Qt Widgets program that shows one
// full-screen window and nothing else. With --quit it ends once the window has
// been painted. With --png OUT it shows nothing: it draws one line of text
// into an image and writes it as PNG, the render tool's fair peer (it pays
// for fontconfig and a font too).
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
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
    if (argc > 2 && !std::strcmp(argv[1], "--png")) {
        QImage image(508, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(QFont("Liberation Sans", 12));
        painter.drawText(8, 26, "Veteran Crimson Vow Scout");
        painter.end();
        return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    TWindow window(argc > 1 && !std::strcmp(argv[1], "--quit"));
    window.setWindowTitle("minimal");
    // Full screen from the first paint, as the saver's own window is: with no
    // window manager (Xvfb) the full-screen request alone leaves the window at
    // its default 640 x 480.
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    return app.exec();
}
