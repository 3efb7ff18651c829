#include "platform/PictureScale.h"

#include "core/Exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace diradev {

TPictureSize FitInside(int width, int height, int boxWidth, int boxHeight) {
    if (width <= boxWidth && height <= boxHeight)
        return {width, height};
    const double scale =
        std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    auto side = [&](int n, int box) {
        return std::clamp(static_cast<int>(std::lround(n * scale)), 1, box);
    };
    return {side(width, boxWidth), side(height, boxHeight)};
}

namespace {

// Source pixel s and output pixel d measured in common units: a source pixel
// is `outer` units wide and an output pixel `inner` units (outer = output
// size, inner = source size), so every edge falls on a whole unit and the
// overlaps are exact integers.
struct TSpan {
    int First;          // first source pixel the output pixel touches
    std::vector<int> W; // the overlap with each source pixel from First on
};

std::vector<TSpan> Spans(int srcSize, int dstSize) {
    std::vector<TSpan> spans(static_cast<size_t>(dstSize));
    for (int d = 0; d < dstSize; ++d) {
        const std::int64_t from = std::int64_t{d} * srcSize, to = from + srcSize;
        TSpan& span = spans[static_cast<size_t>(d)];
        span.First = static_cast<int>(from / dstSize);
        for (std::int64_t s = span.First; s * dstSize < to; ++s) {
            const std::int64_t left = std::max(from, s * dstSize);
            const std::int64_t right = std::min(to, (s + 1) * dstSize);
            span.W.push_back(static_cast<int>(right - left));
        }
    }
    return spans;
}

} // namespace

void ScaleDownByArea(const std::uint32_t* src, int srcWidth, int srcHeight, std::size_t srcStride,
                     std::uint32_t* dst, int dstWidth, int dstHeight, std::size_t dstStride) {
    if (dstWidth <= 0 || dstHeight <= 0 || dstWidth > srcWidth || dstHeight > srcHeight)
        throw ERangeError("A picture is scaled down only");
    const std::vector<TSpan> columns = Spans(srcWidth, dstWidth);
    const std::vector<TSpan> rows = Spans(srcHeight, dstHeight);
    // Each output pixel's weights add up to srcWidth * srcHeight; with 8-bit
    // channels the sums stay far inside 64 bits.
    const std::uint64_t total = std::uint64_t(srcWidth) * std::uint64_t(srcHeight);
    std::vector<std::uint64_t> across(static_cast<size_t>(dstWidth) * 4);
    std::vector<std::uint64_t> sums(static_cast<size_t>(dstWidth) * 4);
    for (int y = 0; y < dstHeight; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const TSpan& down = rows[static_cast<size_t>(y)];
        for (size_t k = 0; k < down.W.size(); ++k) {
            const std::uint32_t* line = src + static_cast<size_t>(down.First + k) * srcStride;
            std::fill(across.begin(), across.end(), 0);
            for (int x = 0; x < dstWidth; ++x) {
                const TSpan& span = columns[static_cast<size_t>(x)];
                std::uint64_t* a = &across[static_cast<size_t>(x) * 4];
                for (size_t j = 0; j < span.W.size(); ++j) {
                    const std::uint32_t p = line[static_cast<size_t>(span.First) + j];
                    const std::uint64_t w = static_cast<std::uint64_t>(span.W[j]);
                    a[0] += w * (p >> 24);
                    a[1] += w * ((p >> 16) & 0xFF);
                    a[2] += w * ((p >> 8) & 0xFF);
                    a[3] += w * (p & 0xFF);
                }
            }
            const std::uint64_t w = static_cast<std::uint64_t>(down.W[k]);
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += w * across[i];
        }
        std::uint32_t* out = dst + static_cast<size_t>(y) * dstStride;
        for (int x = 0; x < dstWidth; ++x) {
            const std::uint64_t* s = &sums[static_cast<size_t>(x) * 4];
            auto channel = [&](int c) {
                return static_cast<std::uint32_t>((s[c] + total / 2) / total);
            };
            out[x] = channel(0) << 24 | channel(1) << 16 | channel(2) << 8 | channel(3);
        }
    }
}

} // namespace diradev
