// Bitmaps with a canvas: a QImage with the drawing operations the card uses
// (font, brush, TextOut, TextWidth, Draw, CopyRect, FillRect, pixels). Colours
// are Windows colour values (0x00BBGGRR: red in the low byte).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <string>
#include <string_view>

namespace diradev {

using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// What Pixel answers outside the bitmap.
inline constexpr TColor clInvalid = 0xFFFFFFFF;

QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psClear };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A canvas font. Height < 0 is the character height in pixels, Height > 0 the
// cell height (with internal leading); Size is in points at 96 pixels per inch.
struct TCanvasFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clBlack;
    unsigned Style = 0; // TFontStyle bits

    int Size() const;
    void SetSize(int points);
    QFont ToQFont() const;
};

struct TCanvasBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TCanvasPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

class TBitmap;

class TCanvas {
  public:
    TCanvasFont Font;
    TCanvasBrush Brush;
    TCanvasPen Pen;

    // Text with its top-left corner at (x, y), in Font.Color; with a solid
    // brush its cell is filled with Brush.Color first, a clear brush leaves
    // what is under it. Text is Windows-1252.
    void TextOut(int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

    // The bitmap at (x, y); a bitmap marked Transparent leaves its
    // transparent colour out.
    void Draw(int x, int y, const TBitmap& bitmap);
    void Draw(int x, int y, const QImage& image); // alpha blended
    void StretchDraw(const QRect& dest, const QImage& image);
    // Copies the source rectangle into the destination one (stretched when
    // their sizes differ), pixels replaced as they are.
    void CopyRect(const QRect& dest, const TCanvas& source, const QRect& sourceRect);
    void FillRect(const QRect& rect); // with the brush, unless it is clear

    // Shapes from (x1, y1) up to but not including (x2, y2): filled with the
    // brush, outlined with the pen, as on Windows.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    // A line from the pen position to (x, y), which becomes the pen position;
    // the end point itself is not drawn.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

  private:
    friend class TBitmap;
    explicit TCanvas(QImage* image) : m_image(image) {}
    void Shape(int x1, int y1, int x2, int y2, bool ellipse);
    // Font as a QFont, made again only when it changes.
    const QFont& QtFont() const;
    QImage* m_image;
    QPoint m_penPos;
    mutable TCanvasFont m_madeFrom;
    mutable QFont m_made;
    mutable bool m_madeValid = false;
};

class TBitmap {
  public:
    TBitmap();
    TBitmap(int width, int height);
    explicit TBitmap(const QImage& image);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    // In layout pixels; an image of a device pixel ratio above 1 has more
    // pixels, and the canvas draws on it in layout pixels.
    int Width() const { return qRound(m_image.deviceIndependentSize().width()); }
    int Height() const { return qRound(m_image.deviceIndependentSize().height()); }
    // New area is white; what fits of the old picture stays. Negative sizes
    // raise ERangeError.
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);
    bool Empty() const { return m_image.isNull(); }

    TCanvas& Canvas() { return m_canvas; }
    const TCanvas& Canvas() const { return m_canvas; }

    // Drawn by others without the pixels of TransparentColor() (the colour
    // of the bottom-left pixel).
    bool Transparent = false;
    TColor TransparentColor() const;

    // A Windows bitmap file; raises EInvalidGraphic (EFileError for a file
    // that cannot be read) and keeps the old picture.
    void LoadFromBytes(std::string_view data);
    void LoadFromFile(const std::string& path);
    void Assign(const QImage& image);

    const QImage& Image() const { return m_image; }
    // The picture as others should draw it: the transparent colour made
    // see-through when Transparent is set.
    QImage DrawableImage() const;

  private:
    QImage m_image;
    TCanvas m_canvas;
};

} // namespace diradev
