#include "platform/gui/Graphics.h"

#include "core/AsciiText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace diradev {

QColor ControlColor(TColor color) {
    auto v = static_cast<uint32_t>(color);
    if (v & 0x80000000u) {
        QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 5: // window background
            return pal.color(QPalette::Base);
        case 8: // window text
            return pal.color(QPalette::Text);
        case 15: // button face
            return pal.color(QPalette::Button);
        case 16: // button shadow
            return pal.color(QPalette::Dark);
        case 18: // button text
            return pal.color(QPalette::ButtonText);
        case 20: // button highlight
            return pal.color(QPalette::Light);
        case 21: // 3D dark shadow
            return pal.color(QPalette::Shadow);
        case 22: // 3D light
            return pal.color(QPalette::Midlight);
        case 24: // tool-tip background
            return pal.color(QPalette::ToolTipBase);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return ColorToQColor(color);
}

namespace {

struct FontStandIn {
    const char* windows;
    const char* free;
    bool heavy; // the Windows family has only a heavy weight
};

// Liberation Sans has the metrics of Arial; MS Sans Serif is an Arial-like
// bitmap face of the same widths at these sizes. No free Arial Black with its
// metrics exists in Debian: DejaVu Sans Bold comes closest in width (digits
// 0.70 em against 0.67 em; Liberation Sans Bold has 0.56 em) and weight.
constexpr FontStandIn StandIns[] = {
    {"MS Sans Serif", "Liberation Sans", false},
    {"Microsoft Sans Serif", "Liberation Sans", false},
    {"Arial", "Liberation Sans", false},
    {"Arial Black", "DejaVu Sans", true},
};

const FontStandIn* FindStandIn(const std::string& name) {
    for (const auto& s : StandIns)
        if (SameTextAscii(s.windows, name))
            return &s;
    return nullptr;
}

} // namespace

QString MapFontFamily(const std::string& name) {
    if (const FontStandIn* s = FindStandIn(name))
        return QString::fromLatin1(s->free);
    return QString::fromStdString(name);
}

void InstallFontSubstitutions() {
    for (const auto& s : StandIns)
        QFont::insertSubstitution(QString::fromLatin1(s.windows), QString::fromLatin1(s.free));
}

void TFont::CopyValues(const TFont& other) {
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_color = other.m_color;
}

void TFont::Assign(const TFont& other) {
    if (this == &other)
        return;
    CopyValues(other);
    Changed();
}

void TFont::Changed() {
    if (OnChange)
        OnChange();
}

void TFont::SetName(const std::string& name) {
    if (name != m_name) {
        m_name = name;
        Changed();
    }
}

void TFont::SetHeight(int height) {
    if (height != m_height) {
        m_height = height;
        Changed();
    }
}

int TFont::Size() const {
    // -MulDiv(Height, 72, 96), rounding half away from zero.
    long n = -static_cast<long>(m_height) * 72;
    long q = (std::labs(n) + PixelsPerInch / 2) / PixelsPerInch;
    return static_cast<int>(n < 0 ? -q : q);
}

void TFont::SetSize(int points) {
    long n = static_cast<long>(points) * PixelsPerInch;
    long q = (std::labs(n) + 36) / 72;
    SetHeight(static_cast<int>(n < 0 ? q : -q));
}

void TFont::SetStyle(TFontStyles style) {
    if (style != m_style) {
        m_style = style;
        Changed();
    }
}

void TFont::SetColor(TColor color) {
    if (color != m_color) {
        m_color = color;
        Changed();
    }
}

QFont TFont::ToQFont() const {
    QFont f(MapFontFamily(m_name));
    const FontStandIn* s = FindStandIn(m_name);
    int h = m_height == 0 ? 11 : std::abs(m_height);
    f.setPixelSize(h);
    if (m_height > 0) {
        // A cell height includes the internal leading: shrink to the em size.
        QFontMetricsF fm(f);
        if (fm.height() > 0)
            f.setPixelSize(std::max(1, int(std::lround(h * h / fm.height()))));
    }
    f.setBold((m_style & fsBold) || (s && s->heavy));
    f.setItalic(m_style & fsItalic);
    f.setUnderline(m_style & fsUnderline);
    f.setStrikeOut(m_style & fsStrikeOut);
    // Whole pixels, as the GDI draws them, so that widths match the layouts.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void TPicture::Changed() {
    if (OnChange)
        OnChange();
}

void TPicture::Assign(const TPicture& other) {
    if (this == &other)
        return;
    m_image = other.m_image;
    m_bitmap = other.m_bitmap;
    Changed();
}

void TPicture::Assign(const QImage& image) {
    m_image = image;
    m_bitmap = false;
    Changed();
}

void TPicture::AssignBitmap(const QImage& image) {
    m_image = image;
    m_bitmap = true;
    Changed();
}

void TPicture::Clear() {
    m_image = QImage();
    m_bitmap = false;
    Changed();
}

namespace {

// Bitmaps shown transparent again and again (the card's badges, page after
// page) are made transparent once: by the key of the pixels they come from,
// a few dozen at most, dropped all at once should more come.
struct TTransparentMemo {
    static constexpr size_t Capacity = 64;
    std::vector<std::pair<qint64, QImage>> made;
};

TTransparentMemo& TransparentMemo() {
    static TTransparentMemo memo;
    return memo;
}

} // namespace

QImage TPicture::TransparentImage() const {
    if (!m_bitmap || m_image.isNull() || m_image.hasAlphaChannel())
        return m_image;
    TTransparentMemo& memo = TransparentMemo();
    const qint64 key = m_image.cacheKey();
    for (const auto& [from, made] : memo.made)
        if (from == key)
            return made;
    if (memo.made.size() >= TTransparentMemo::Capacity)
        memo.made.clear();
    memo.made.emplace_back(key, MakeTransparent(m_image));
    return memo.made.back().second;
}

QImage TPicture::MakeTransparent(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}

} // namespace diradev
