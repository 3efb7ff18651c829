/*
 * Draws pictures, custom surfaces and bevels as self-painting controls, and runs a timer
 * component. The controls keep their settings in fields: a change that affects the look ends in
 * Invalidate, and Paint later reads the fields afresh. An image's picture goes through two caches,
 * first the form to be drawn and then a copy stretched to the control, each remade only when what
 * it came from differs. The timer shares none of this: its settings funnel into one update step
 * that stops and restarts an inner event receiver.
 */
#include "platform/gui/ExtCtrls.h"

#include "core/Exception.h"
#include "platform/gui/ControlWidget.h"

#include <QObject>
#include <QPainter>
#include <QTimerEvent>

namespace diradev {

// --- TImage -------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner, new ControlWidget<QWidget>(this)) {
    Widget()->setGeometry(0, 0, 105, 105);
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged() {
    // The same picture shown again keeps what was made of it for drawing.
    // It is painted again only when what it draws changes.
    const TDrawnFrom from{m_picture.Image().cacheKey(), m_picture.IsBitmap(), m_transparent};
    // An empty picture gets in whatever its key, so the old drawing is dropped and the record of
    // its source goes back to the default.
    if (m_picture.Empty() || !(from == m_drawnFrom)) {
        const bool wasDrawn = !m_drawn.isNull();
        m_drawn = m_transparent ? m_picture.TransparentImage() : m_picture.Image();
        // Premultiplied, the picture is copied onto the window directly;
        // otherwise every paint converts it row by row.
        if (m_drawn.format() == QImage::Format_ARGB32)
            m_drawn.convertTo(QImage::Format_ARGB32_Premultiplied);
        m_scaled = QImage();
        m_drawnFrom = m_picture.Empty() ? TDrawnFrom{} : from;
        // Clearing a shown picture needs a repaint to erase it; going from empty to empty does
        // not.
        if (wasDrawn || !m_drawn.isNull())
            Invalidate();
    }
    // Outside the check above, so that turning AutoSize on sizes the control to a picture already
    // drawn.
    if (m_autoSize && !m_picture.Empty())
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
}

void TImage::SetCenter(bool center) {
    if (center == m_center)
        return;
    m_center = center;
    Invalidate();
}

void TImage::SetStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    Invalidate();
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    // The flag is part of what m_drawn is compared by, so this remakes the drawing.
    PictureChanged();
}

void TImage::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (autoSize)
        PictureChanged();
}

QRect TImage::DestRect() const {
    if (m_stretch)
        return QRect(0, 0, Width(), Height());
    int w = m_picture.Width(), h = m_picture.Height();
    // A picture larger than the control gets a negative origin and loses both sides evenly: 205
    // wide in 105 starts at -50.
    if (m_center)
        return QRect((Width() - w) / 2, (Height() - h) / 2, w, h);
    return QRect(0, 0, w, h);
}

void TImage::Paint(QPainter& painter) {
    if (m_drawn.isNull())
        return;
    if (!m_stretch) {
        painter.drawImage(DestRect(), m_drawn);
        return;
    }
    // Stretched: scaled once per size, not at every paint, at the device's
    // pixels.
    const QRect dest = DestRect();
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize pixels(qRound(dest.width() * ratio), qRound(dest.height() * ratio));
    // The size alone would miss a new picture drawn at the same size, hence the key. At a ratio of
    // 1.5, a side of 105 asks for 158 pixels.
    if (m_scaled.size() != pixels || m_scaledFrom != m_drawn.cacheKey()) {
        m_scaled = m_drawn.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Without the ratio those 158 pixels would be drawn 158 units wide instead of about 105.
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledFrom = m_drawn.cacheKey();
    }
    painter.drawImage(dest.topLeft(), m_scaled);
}

// --- TPaintBox ----------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, new ControlWidget<QWidget>(this)) {
    Widget()->setGeometry(0, 0, 105, 105);
}

void TPaintBox::Paint(QPainter& painter) {
    // Set before the handler runs, so its text starts out in the control's font.
    painter.setFont(Font().ToQFont());
    if (OnPaint)
        OnPaint(*this, painter);
}

// --- TBevel -------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TControl(owner, new ControlWidget<QWidget>(this)) {
    Widget()->setGeometry(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape shape) {
    m_shape = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    m_style = style;
    Invalidate();
}

void TBevel::Paint(QPainter& painter) {
    QColor dark = ControlColor(clBtnShadow);
    QColor light = ControlColor(clBtnHighlight);
    QColor first = m_style == bsLowered ? dark : light;
    QColor second = m_style == bsLowered ? light : dark;
    int w = Width(), h = Height();
    auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
        painter.setPen(c);
        painter.drawLine(x1, y1, x2, y2);
    };
    switch (m_shape) {
    case bsBox:
        line(first, 0, 0, w - 1, 0);
        line(first, 0, 0, 0, h - 1);
        line(second, 0, h - 1, w - 1, h - 1);
        line(second, w - 1, 0, w - 1, h - 1);
        break;
    case bsFrame:
        painter.setPen(first);
        // A one-pixel pen makes drawRect cover one pixel more than the width given: for w = 50
        // this spans columns 0 to 48, and the second rectangle 1 to 49.
        painter.drawRect(0, 0, w - 2, h - 2);
        painter.setPen(second);
        painter.drawRect(1, 1, w - 2, h - 2);
        break;
    case bsTopLine:
        line(first, 0, 0, w - 1, 0);
        line(second, 0, 1, w - 1, 1);
        break;
    case bsBottomLine:
        line(first, 0, h - 2, w - 1, h - 2);
        line(second, 0, h - 1, w - 1, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h - 1);
        line(second, 1, 0, 1, h - 1);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h - 1);
        line(second, w - 1, 0, w - 1, h - 1);
        break;
    case bsSpacer:
        break;
    }
}

// --- TTimer -------------------------------------------------------------------

// The timer's events straight from the event dispatcher: a timer that ticks
// 40 times a second takes no signal and slot on its way.
class TTimer::Ticker final : public QObject {
  public:
    explicit Ticker(TTimer& timer) : m_timer(timer) {}
    ~Ticker() override { Stop(); }

    void Start(int ms) {
        // One Qt timer at a time: m_id is the only record of it, and 0 means none.
        Stop();
        m_id = startTimer(ms);
    }
    void Stop() {
        if (m_id != 0)
            killTimer(m_id);
        m_id = 0;
    }

  protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != m_id)
            return;
        Guarded([this] {
            if (m_timer.OnTimer)
                m_timer.OnTimer(m_timer);
        });
    }

  private:
    TTimer& m_timer;
    int m_id = 0;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), m_ticker(std::make_unique<Ticker>(*this)) {
    // Enabled with an interval of 1000 by default, the timer is already counting once constructed.
    Update();
}

// Defined here because unique_ptr needs the complete Ticker to delete it.
TTimer::~TTimer() = default;

void TTimer::Update() {
    m_ticker->Stop();
    if (m_enabled && m_interval > 0)
        m_ticker->Start(m_interval);
}

void TTimer::SetEnabled(bool enabled) {
    // Enabling an enabled timer does not restart its count.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Update();
}

void TTimer::SetInterval(int ms) {
    // Checked before anything changes, so a refused value leaves the timer running as it was.
    if (ms < 0)
        throw ERangeError("A timer's interval cannot be negative");
    if (ms == m_interval)
        return;
    m_interval = ms;
    Update();
}

} // namespace diradev
