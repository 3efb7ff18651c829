// Colours, fonts and pictures as the forms use them, mapped onto Qt.
#pragma once

#include "platform/gui/Bitmap.h"
#include "platform/gui/Pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

namespace diradev {

// Colours are Windows colour values (TColor, red in the low byte, from
// Bitmap.h). Values with the high bit set name a system colour (0x80000000 +
// its index), resolved from the application palette.
constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clSystemColor = 0x80000000u;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoBk = clSystemColor | 24;

// The Qt colour of a control's colour, system colours included.
QColor ControlColor(TColor color);

// TFontStyle bits (Bitmap.h).
using TFontStyles = unsigned;

// Fonts are sized as on a 96 dpi screen whatever the real one: the layouts are
// in pixels and scaling is off.
inline constexpr int PixelsPerInch = 96;

// The family Qt draws for a family name the forms use: the Windows families
// map to metric-compatible free ones.
QString MapFontFamily(const std::string& name);
// Registers those mappings as QFont substitutions, so that any QFont naming a
// Windows family finds its stand-in. TApplication calls it.
void InstallFontSubstitutions();

// A control's font: name, height in pixels (negative: character height, as
// the forms give it; positive: cell height), style and colour. Changes are
// reported to the control through OnChange.
class TFont {
  public:
    TFont() = default;
    TFont(const TFont& other) { CopyValues(other); }
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    int Height() const { return m_height; }
    void SetHeight(int height);
    // Points: Height = -Size * 96 / 72, rounded.
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // Takes every value of another font and reports one change.
    void Assign(const TFont& other);
    QFont ToQFont() const;

    std::function<void()> OnChange;

  private:
    void CopyValues(const TFont& other);
    void Changed();

    std::string m_name = "MS Sans Serif";
    int m_height = -11;
    TFontStyles m_style = 0;
    TColor m_color = clWindowText;
};

// A picture as an image control holds it. Bitmaps remember that they are
// bitmaps: a transparent image leaves out their background colour, the colour
// of the bottom-left pixel, as Windows bitmaps do.
class TPicture {
  public:
    TPicture() = default;
    TPicture(const TPicture& other) : m_image(other.m_image), m_bitmap(other.m_bitmap) {}
    TPicture& operator=(const TPicture& other) {
        Assign(other);
        return *this;
    }

    void Assign(const TPicture& other);
    // Any picture (JPEG and the like): drawn as it is, with its own alpha.
    void Assign(const QImage& image);
    // A Windows bitmap.
    void AssignBitmap(const QImage& image);
    // The picture classes: a bitmap stays a bitmap, a JPEG is a plain picture.
    void Assign(const TBitmap& bitmap) { AssignBitmap(bitmap.Image()); }
    void Assign(const TJpegImage& jpeg) { Assign(jpeg.Image()); }
    // Assign(nullptr) empties the picture.
    void Assign(std::nullptr_t) { Clear(); }
    void Clear();

    bool Empty() const { return m_image.isNull(); }
    // In layout pixels: a picture for a high-density screen has more pixels
    // (its image's device pixel ratio says how many).
    int Width() const { return qRound(m_image.deviceIndependentSize().width()); }
    int Height() const { return qRound(m_image.deviceIndependentSize().height()); }
    bool IsBitmap() const { return m_bitmap; }
    const QImage& Image() const { return m_image; }
    // The image with the background colour made transparent (bitmaps without
    // an alpha channel), else the image itself.
    QImage TransparentImage() const;

    std::function<void()> OnChange;

  private:
    void Changed();
    static QImage MakeTransparent(const QImage& image);

    QImage m_image;
    bool m_bitmap = false;
};

} // namespace diradev
