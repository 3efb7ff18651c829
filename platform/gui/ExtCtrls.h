// Images, paint boxes, bevels and timers.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/Graphics.h"

#include <QImage>
#include <functional>
#include <memory>

namespace diradev {

// Shows a picture: at its top-left corner, centred, or stretched to the
// control. AutoSize sizes the control to each new picture.
class TImage : public TControl {
  public:
    explicit TImage(TComponent* owner);

    // Changing the picture repaints the image (and sizes it, with AutoSize).
    TPicture& Picture() { return m_picture; }
    const TPicture& Picture() const { return m_picture; }
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    // Bitmaps are drawn without their background colour.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    // Where the picture lands in the control.
    QRect DestRect() const;

    bool PaintsItself() const override { return true; }
    void Paint(QPainter& painter) override;

  private:
    void PictureChanged();

    // The picture m_drawn was made from.
    struct TDrawnFrom {
        qint64 Key = 0;
        bool Bitmap = false;
        bool Transparent = false;
        bool operator==(const TDrawnFrom&) const = default;
    };

    TPicture m_picture;
    QImage m_drawn;  // the picture as drawn (with its background left out)
    QImage m_scaled; // m_drawn stretched to the control, for the last size drawn
    qint64 m_scaledFrom = 0;
    TDrawnFrom m_drawnFrom;
    bool m_center = false;
    bool m_stretch = false;
    bool m_transparent = false;
    bool m_autoSize = false;
};

// A surface the program draws on in OnPaint.
class TPaintBox : public TControl {
  public:
    explicit TPaintBox(TComponent* owner);

    std::function<void(TPaintBox& sender, QPainter& canvas)> OnPaint;

    bool PaintsItself() const override { return true; }
    void Paint(QPainter& painter) override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A 3D frame or line.
class TBevel : public TControl {
  public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle style);

    bool PaintsItself() const override { return true; }
    void Paint(QPainter& painter) override;

  private:
    TBevelShape m_shape = bsBox;
    TBevelStyle m_style = bsLowered;
};

// A timer on the message loop: OnTimer every Interval ms while Enabled.
// Enabling it or changing the interval starts the count anew.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    // Raises ERangeError for a negative interval; 0 stops the timer.
    void SetInterval(int ms);

    TNotifyEvent OnTimer;

  private:
    class Ticker;
    void Update();

    std::unique_ptr<Ticker> m_ticker;
    bool m_enabled = true;
    int m_interval = 1000;
};

} // namespace diradev
