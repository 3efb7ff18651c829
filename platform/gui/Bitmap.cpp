/*
 * Holds a picture as a QImage and paints on it through a canvas with a font, a brush and a pen.
 * The bitmap owns the image and its canvas keeps a pointer to it, so a newly loaded or resized
 * picture is drawn on without binding the canvas again. Painting calls open a QPainter of their
 * own and set it up from the tools as they stand at that moment. A bitmap without pixels is a null
 * image, on which painting does nothing.
 */
#include "platform/gui/Bitmap.h"

#include "core/Exception.h"
#include "platform/BmpDecoder.h"
#include "platform/gui/Pictures.h"
#include "platform/gui/QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include <cmath>

namespace diradev {

namespace {

constexpr int ScreenPpi = 96;

QImage BlankImage(int width, int height) {
    if (width < 0 || height < 0)
        throw ERangeError(Format("Invalid bitmap size %d x %d", width, height));
    // A zero side is no error: it gives the null image that stands for an empty bitmap.
    if (width == 0 || height == 0)
        return QImage();
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        throw EInvalidGraphic(Format("Out of memory for a %d x %d bitmap", width, height));
    img.fill(Qt::white);
    return img;
}

} // namespace

// Red sits in the low byte: 0xFF8000 comes out as red 0, green 0x80, blue 0xFF. Bits above the low
// 24 are dropped.
QColor ColorToQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color) {
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
           (static_cast<TColor>(color.blue()) << 16);
}

int TCanvasFont::Size() const {
    return static_cast<int>(std::lround(std::abs(Height) * 72.0 / ScreenPpi));
}

// The minus sign marks a character height, where a positive Height is a cell height. 10 points
// make 13.33, stored as -13; Size() turns that into 9.75 and rounds it back to 10.
void TCanvasFont::SetSize(int points) {
    Height = -static_cast<int>(std::lround(points * static_cast<double>(ScreenPpi) / 72.0));
}

QFont TCanvasFont::ToQFont() const {
    QFont f(ToQString(Name));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    // A Height of 0 becomes one pixel, since Qt takes only pixel sizes above zero.
    int pixels = std::max(1, std::abs(Height));
    f.setPixelSize(pixels);
    if (Height > 0) {
        // A cell height: shrink the character height until the cell fits.
        QFontMetrics m(f);
        // With Height 16 and a measured cell of 20, the new size is 16 * 16 / 20 = 12.
        if (m.height() > Height)
            f.setPixelSize(std::max(1, pixels * Height / m.height()));
    }
    return f;
}

// Font can be changed without any call on the canvas, so the cached QFont is checked against the
// values it was made from. Colour is left out of the check because a QFont carries none; TextOut
// reads it afresh.
const QFont& TCanvas::QtFont() const {
    if (!m_madeValid || m_madeFrom.Name != Font.Name || m_madeFrom.Height != Font.Height ||
        m_madeFrom.Style != Font.Style) {
        m_made = Font.ToQFont();
        m_madeFrom = Font;
        m_madeValid = true;
    }
    return m_made;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    if (m_image->isNull() || text.empty())
        return;
    QString s = ToQString(text);
    QPainter p(m_image);
    p.setFont(QtFont());
    QFontMetrics m = p.fontMetrics();
    if (Brush.Style == bsSolid)
        p.fillRect(QRect(x, y, m.horizontalAdvance(s), m.height()), ColorToQColor(Brush.Color));
    p.setPen(ColorToQColor(Font.Color));
    // y is the top of the text, while Qt places text by its baseline, hence the added ascent.
    p.drawText(QPoint(x, y + m.ascent()), s);
}

int TCanvas::TextWidth(std::string_view text) const {
    return QFontMetrics(QtFont()).horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(std::string_view) const {
    return QFontMetrics(QtFont()).height();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (m_image->isNull() || bitmap.Empty())
        return;
    QPainter p(m_image);
    p.drawImage(QPoint(x, y), bitmap.DrawableImage());
}

void TCanvas::Draw(int x, int y, const QImage& image) {
    if (m_image->isNull() || image.isNull())
        return;
    QPainter p(m_image);
    p.drawImage(QPoint(x, y), image);
}

void TCanvas::StretchDraw(const QRect& dest, const QImage& image) {
    if (m_image->isNull() || image.isNull())
        return;
    QPainter p(m_image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(dest, image);
}

void TCanvas::CopyRect(const QRect& dest, const TCanvas& source, const QRect& sourceRect) {
    if (m_image->isNull() || source.m_image->isNull())
        return;
    // Copying a canvas onto itself: take the source out first.
    QImage src = source.m_image == m_image ? m_image->copy(sourceRect) : *source.m_image;
    QRect from = source.m_image == m_image ? QRect(QPoint(0, 0), sourceRect.size()) : sourceRect;
    QPainter p(m_image);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dest, src, from);
}

void TCanvas::FillRect(const QRect& rect) {
    if (m_image->isNull() || Brush.Style == bsClear)
        return;
    QPainter p(m_image);
    p.fillRect(rect, ColorToQColor(Brush.Color));
}

void TCanvas::Shape(int x1, int y1, int x2, int y2, bool ellipse) {
    if (m_image->isNull())
        return;
    // The corners may come in either order, and the right and bottom edges are left out: x from 10
    // to 20 covers columns 10 to 19. Equal x or equal y values leave an empty rectangle and draw
    // nothing.
    QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (r.isEmpty())
        return;
    QPainter p(m_image);
    p.setRenderHint(QPainter::Antialiasing, ellipse);
    const bool outline = Pen.Style == psSolid && Pen.Width > 0;
    const int w = outline ? Pen.Width : 0;
    // The outline lies inside the shape's rectangle.
    QRectF area(r); // QRectF of a QRect spans its pixels fully
    // Qt centres a stroke on its path, so the path moves in by half the pen width. For columns 10
    // to 19 and a pen of 1 it runs at 10.5 and 19.5.
    QRectF inner = area.adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    p.setPen(outline
                 ? QPen(ColorToQColor(Pen.Color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                 : QPen(Qt::NoPen));
    p.setBrush(Brush.Style == bsSolid ? QBrush(ColorToQColor(Brush.Color)) : QBrush(Qt::NoBrush));
    if (ellipse)
        p.drawEllipse(outline ? inner : area);
    else
        p.drawRect(outline ? inner : area);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Shape(x1, y1, x2, y2, false);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Shape(x1, y1, x2, y2, true);
}

void TCanvas::MoveTo(int x, int y) {
    m_penPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    QPoint to(x, y);
    if (!m_image->isNull() && Pen.Style == psSolid && Pen.Width > 0 && to != m_penPos) {
        QPainter p(m_image);
        p.setPen(QPen(ColorToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::FlatCap));
        // A flat cap ends the line at its end point, leaving that pixel out as Windows does.
        p.drawLine(m_penPos, to);
    }
    // The position moves even when nothing was drawn, so the next line of a chain starts at the
    // right point.
    m_penPos = to;
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!m_image->valid(x, y))
        return clInvalid;
    return QColorToColor(m_image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (m_image->valid(x, y))
        m_image->setPixelColor(x, y, ColorToQColor(color));
}

TBitmap::TBitmap() : m_canvas(&m_image) {}

TBitmap::TBitmap(int width, int height) : m_image(BlankImage(width, height)), m_canvas(&m_image) {}

TBitmap::TBitmap(const QImage& image) : m_image(image), m_canvas(&m_image) {}

// The canvas is bound to this object's own image and takes over just the tools; copying it whole
// would leave it pointing at the other bitmap's pixels.
TBitmap::TBitmap(const TBitmap& other)
    : Transparent(other.Transparent), m_image(other.m_image), m_canvas(&m_image) {
    m_canvas.Font = other.m_canvas.Font;
    m_canvas.Brush = other.m_canvas.Brush;
    m_canvas.Pen = other.m_canvas.Pen;
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        m_image = other.m_image; // Qt shares the pixels until one side draws
        Transparent = other.Transparent;
        m_canvas.Font = other.m_canvas.Font;
        m_canvas.Brush = other.m_canvas.Brush;
        m_canvas.Pen = other.m_canvas.Pen;
    }
    return *this;
}

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height())
        return;
    // Old pixels stay at the top left; a larger size adds white and a smaller one cuts. BlankImage
    // may throw, so m_image is replaced only at the end.
    QImage img = BlankImage(width, height);
    if (!img.isNull() && !m_image.isNull()) {
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), m_image);
    }
    m_image = img;
}

TColor TBitmap::TransparentColor() const {
    if (m_image.isNull())
        return clInvalid;
    return QColorToColor(m_image.pixelColor(0, m_image.height() - 1));
}

void TBitmap::LoadFromBytes(std::string_view data) {
    // Assigned once decoding has returned, so an exception leaves the old picture in place.
    m_image = DecodeBmpImage(data);
}

void TBitmap::LoadFromFile(const std::string& path) {
    m_image = ToQImage(DecodeBmpFile(path));
}

void TBitmap::Assign(const QImage& image) {
    m_image = image;
}

QImage TBitmap::DrawableImage() const {
    if (!Transparent || m_image.isNull())
        return m_image;
    QImage out = m_image.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel gives the key, compared without its alpha byte; each match becomes 0,
    // fully transparent. The writes go to out, which scanLine detaches from any shared pixels, so
    // m_image keeps its own.
    const QRgb key = m_image.pixel(0, m_image.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

} // namespace diradev
