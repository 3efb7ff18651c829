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

// Which source pixels each target pixel covers, and by how much of each:
// target pixel i covers the source interval [i * from / to, (i + 1) * from /
// to), from source pixel First[i] on, with the weights Weights[Start[i]] up
// to Weights[Start[i + 1]] (summing to 1).
struct TSpans {
    std::vector<int> First;
    std::vector<int> Start;
    std::vector<float> Weights;

    int Count(size_t i) const { return Start[i + 1] - Start[i]; }
    const float* WeightsOf(size_t i) const { return Weights.data() + Start[i]; }
};

TSpans Spans(int from, int to) {
    TSpans spans;
    spans.First.reserve(static_cast<size_t>(to));
    spans.Start.reserve(static_cast<size_t>(to) + 1);
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio;
        const double end = std::min<double>(from, (i + 1) * ratio);
        const int first = std::min(from - 1, static_cast<int>(std::floor(begin)));
        const int last = std::clamp(static_cast<int>(std::ceil(end)) - 1, first, from - 1);
        spans.First.push_back(first);
        spans.Start.push_back(static_cast<int>(spans.Weights.size()));
        for (int j = first; j <= last; ++j) {
            const double covered = std::min<double>(j + 1, end) - std::max<double>(j, begin);
            spans.Weights.push_back(static_cast<float>(std::max(0.0, covered) / (end - begin)));
        }
    }
    spans.Start.push_back(static_cast<int>(spans.Weights.size()));
    return spans;
}

// A row of pixels as four floats each, in memory order.
void UnpackRow(const QRgb* line, float* cells, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        const __m128i low = _mm_unpacklo_epi8(pixels, zero), high = _mm_unpackhi_epi8(pixels, zero);
        float* out = cells + static_cast<ptrdiff_t>(x) * 4;
        _mm_storeu_ps(out, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
        _mm_storeu_ps(out + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
        _mm_storeu_ps(out + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
        _mm_storeu_ps(out + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
    }
#endif
    for (; x < width; ++x) {
        float* cell = cells + static_cast<ptrdiff_t>(x) * 4;
        cell[Blue] = static_cast<float>(qBlue(line[x]));
        cell[Green] = static_cast<float>(qGreen(line[x]));
        cell[Red] = static_cast<float>(qRed(line[x]));
        cell[Alpha] = static_cast<float>(qAlpha(line[x]));
    }
}

// Each target pixel of a row as the weighted sum of the source cells it
// covers. Every channel sums the same products in the same order, whether
// four side by side or one at a time, so both give the same bits.
void ScaleRowAcross(const float* cells, const TSpans& columns, float* across) {
    const size_t width = columns.First.size();
    for (size_t x = 0; x < width; ++x) {
        const float* weights = columns.WeightsOf(x);
        const int count = columns.Count(x);
        const float* from = cells + static_cast<ptrdiff_t>(columns.First[x]) * 4;
        float* cell = across + x * 4;
#if defined(__SSE2__)
        // Most target pixels of a card made a little smaller cover two or
        // three source pixels.
        auto tap = [&](int k) {
            return _mm_mul_ps(_mm_set1_ps(weights[k]), _mm_loadu_ps(from + 4 * k));
        };
        __m128 sum = tap(0);
        if (count == 2) {
            sum = _mm_add_ps(sum, tap(1));
        } else if (count == 3) {
            sum = _mm_add_ps(_mm_add_ps(sum, tap(1)), tap(2));
        } else {
            for (int k = 1; k < count; ++k)
                sum = _mm_add_ps(sum, tap(k));
        }
        _mm_storeu_ps(cell, sum);
#else
        for (int c = 0; c < 4; ++c) {
            float sum = weights[0] * from[c];
            for (int k = 1; k < count; ++k)
                sum += weights[k] * from[4 * k + c];
            cell[c] = sum;
        }
#endif
    }
}

// sum = weight * row, or sum += weight * row.
void AddRow(float* sum, const float* row, size_t count, float weight, bool first) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 w = _mm_set1_ps(weight);
    if (first)
        for (; i + 4 <= count; i += 4)
            _mm_storeu_ps(sum + i, _mm_mul_ps(w, _mm_loadu_ps(row + i)));
    else
        for (; i + 4 <= count; i += 4)
            _mm_storeu_ps(sum + i,
                          _mm_add_ps(_mm_loadu_ps(sum + i), _mm_mul_ps(w, _mm_loadu_ps(row + i))));
#endif
    for (; i < count; ++i)
        sum[i] = first ? weight * row[i] : sum[i] + weight * row[i];
}

int Channel(float v) {
    return std::clamp(static_cast<int>(v + 0.5f), 0, 255);
}

// The summed channels of a row (four floats a pixel, in memory order) as
// pixels: each rounded and held to 0..255, colours held to their alpha
// (premultiplied colours never exceed it), alpha 255 in an opaque picture.
void PackRow(const float* sum, QRgb* line, int width, bool opaque) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel rounded as one at a time; the
    // saturating packs do the holding to 0..255 (a card is scaled on every
    // page where it does not fit, and this was half of the cost).
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= width; x += 4) {
        const float* cells = sum + static_cast<ptrdiff_t>(x) * 4;
        __m128i p0 = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(cells), half));
        __m128i p1 = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(cells + 4), half));
        __m128i p2 = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(cells + 8), half));
        __m128i p3 = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(cells + 12), half));
        __m128i pixels = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
        if (opaque) {
            pixels = _mm_or_si128(pixels, alphaByte);
        } else {
            __m128i alpha = _mm_srli_epi32(pixels, 24);
            alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
            alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
            pixels = _mm_min_epu8(pixels, alpha);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), pixels);
    }
#endif
    for (; x < width; ++x) {
        const float* cell = sum + static_cast<ptrdiff_t>(x) * 4;
        const int a = opaque ? 255 : Channel(cell[Alpha]);
        line[x] = qRgba(std::min(a, Channel(cell[Red])), std::min(a, Channel(cell[Green])),
                        std::min(a, Channel(cell[Blue])), a);
    }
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
    const TSpans columns = Spans(sw, dw);
    const TSpans rows = Spans(sh, dh);

    QImage out(size, src.format());
    // One source row as floats and scaled across, and the target row being
    // summed: the memory needed is a few rows, whatever the picture's height.
    std::vector<float> cells(static_cast<size_t>(sw) * 4);
    std::vector<float> across(static_cast<size_t>(dw) * 4);
    std::vector<float> sum(static_cast<size_t>(dw) * 4);
    int acrossRow = -1;
    const bool opaque = src.format() == QImage::Format_RGB32;
    for (int y = 0; y < dh; ++y) {
        const float* weights = rows.WeightsOf(static_cast<size_t>(y));
        const int count = rows.Count(static_cast<size_t>(y));
        for (int k = 0; k < count; ++k) {
            // Neighbouring target rows share a source row: scaled once.
            const int row = rows.First[static_cast<size_t>(y)] + k;
            if (row != acrossRow) {
                UnpackRow(reinterpret_cast<const QRgb*>(src.constScanLine(row)), cells.data(), sw);
                ScaleRowAcross(cells.data(), columns, across.data());
                acrossRow = row;
            }
            AddRow(sum.data(), across.data(), sum.size(), weights[k], k == 0);
        }
        PackRow(sum.data(), reinterpret_cast<QRgb*>(out.scanLine(y)), dw, opaque);
    }
    return out.format() == format ? out : out.convertToFormat(format);
}

} // namespace diradev
