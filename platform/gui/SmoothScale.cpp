#include "platform/gui/SmoothScale.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace diradev {

namespace {

// A pixel's channels as they lie in memory (0xAARRGGBB, lowest byte first).
enum TChannel { Blue, Green, Red, Alpha };

// Which source pixels one target pixel covers, and by how much of each.
struct TSpan {
    int First = 0;
    std::vector<float> Weights; // sum to 1
};

// The spans of `to` target pixels over `from` source pixels: target pixel i
// covers the source interval [i * from / to, (i + 1) * from / to).
std::vector<TSpan> Spans(int from, int to) {
    std::vector<TSpan> spans(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio;
        const double end = std::min<double>(from, (i + 1) * ratio);
        TSpan& span = spans[static_cast<size_t>(i)];
        span.First = std::min(from - 1, static_cast<int>(std::floor(begin)));
        const int last = std::clamp(static_cast<int>(std::ceil(end)) - 1, span.First, from - 1);
        for (int j = span.First; j <= last; ++j) {
            const double covered = std::min<double>(j + 1, end) - std::max<double>(j, begin);
            span.Weights.push_back(static_cast<float>(std::max(0.0, covered) / (end - begin)));
        }
    }
    return spans;
}

} // namespace

QImage ScaleSmooth(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty())
        return {};
    const QImage::Format format =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source.format()
            : QImage::Format_ARGB32_Premultiplied;
    if (size == source.size())
        return source.convertToFormat(format);
    const QImage src = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width(), sh = src.height();
    const int dw = size.width(), dh = size.height();
    const std::vector<TSpan> columns = Spans(sw, dw);
    const std::vector<TSpan> rows = Spans(sh, dh);

    QImage out(size, src.format());
    // One source row scaled across, and the target row being summed: the
    // memory needed is a few rows, whatever the picture's height.
    std::vector<float> across(static_cast<size_t>(dw) * 4);
    std::vector<float> sum(static_cast<size_t>(dw) * 4);
    int acrossRow = -1;
    auto scaleAcross = [&](int y) {
        if (y == acrossRow)
            return;
        acrossRow = y;
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < dw; ++x) {
            const TSpan& span = columns[static_cast<size_t>(x)];
            float* cell = &across[static_cast<size_t>(x) * 4];
#if defined(__SSE2__)
            // The four channels side by side: each sums the same products in
            // the same order as one at a time, so the result is the same to
            // the bit (a card is scaled on every page where it does not fit).
            __m128 sum4 = _mm_setzero_ps();
            const __m128i zero = _mm_setzero_si128();
            for (size_t k = 0; k < span.Weights.size(); ++k) {
                __m128i p =
                    _mm_cvtsi32_si128(static_cast<int>(line[span.First + static_cast<int>(k)]));
                p = _mm_unpacklo_epi16(_mm_unpacklo_epi8(p, zero), zero);
                sum4 =
                    _mm_add_ps(sum4, _mm_mul_ps(_mm_set1_ps(span.Weights[k]), _mm_cvtepi32_ps(p)));
            }
            _mm_storeu_ps(cell, sum4);
#else
            float a = 0, r = 0, g = 0, b = 0;
            for (size_t k = 0; k < span.Weights.size(); ++k) {
                const QRgb p = line[span.First + static_cast<int>(k)];
                const float w = span.Weights[k];
                a += w * static_cast<float>(qAlpha(p));
                r += w * static_cast<float>(qRed(p));
                g += w * static_cast<float>(qGreen(p));
                b += w * static_cast<float>(qBlue(p));
            }
            cell[Blue] = b;
            cell[Green] = g;
            cell[Red] = r;
            cell[Alpha] = a;
#endif
        }
    };
    auto channel = [](float v) { return std::clamp(static_cast<int>(v + 0.5f), 0, 255); };
    const bool opaque = src.format() == QImage::Format_RGB32;
    for (int y = 0; y < dh; ++y) {
        const TSpan& span = rows[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (size_t k = 0; k < span.Weights.size(); ++k) {
            scaleAcross(span.First + static_cast<int>(k));
            const float w = span.Weights[k];
            size_t i = 0;
#if defined(__SSE2__)
            // Four at a time, each the same product and sum as one by one.
            const __m128 w4 = _mm_set1_ps(w);
            for (; i + 4 <= sum.size(); i += 4)
                _mm_storeu_ps(&sum[i], _mm_add_ps(_mm_loadu_ps(&sum[i]),
                                                  _mm_mul_ps(w4, _mm_loadu_ps(&across[i]))));
#endif
            for (; i < sum.size(); ++i)
                sum[i] += w * across[i];
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            const float* cell = &sum[static_cast<size_t>(x) * 4];
            const int a = opaque ? 255 : channel(cell[Alpha]);
            // Premultiplied colours never exceed their alpha.
            line[x] = qRgba(std::min(a, channel(cell[Red])), std::min(a, channel(cell[Green])),
                            std::min(a, channel(cell[Blue])), a);
        }
    }
    return out.format() == format ? out : out.convertToFormat(format);
}

} // namespace diradev
