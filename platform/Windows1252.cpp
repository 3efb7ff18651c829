/*
 * Converts text between Windows-1252 bytes and UTF-16 or UTF-8, one code point at a time. Going
 * out, a byte is its own code point or an index into a 32-entry table, so it cannot fail. Coming
 * in, the same table is searched backwards and '?' stands where no byte fits. The functions share
 * no changing state, so calls need no order.
 */
#include "platform/Windows1252.h"

#include <array>

namespace diradev {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// U+20AC, from byte 0x80, takes the last branch: its pieces 0x2, 0x02 and 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteOrQuestionMark(char32_t cp) {
    int b = CodePointToWindows1252(cp);
    return static_cast<char>(b < 0 ? '?' : b);
}

} // namespace

char32_t Windows1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighRange[byte - 0x80];
    return byte;
}

// Code points 0x80 to 0x9F are left to the table search: U+0081 is found at index 1, while U+0080
// is not in the table and gives -1.
int CodePointToWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (size_t i = 0; i < HighRange.size(); ++i) {
        if (HighRange[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

std::u16string Windows1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<char16_t>(Windows1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToWindows1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        // The bound on i + 1 keeps a high surrogate at the end of the text from reading past it;
        // like other lone surrogates it falls to the else branch, which finds no byte.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A character beyond the BMP: one '?' for the pair.
            ++i;
            out += '?';
        } else {
            out += ByteOrQuestionMark(u);
        }
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    // Also false past the end, so a sequence cut off by the end of the text stops there.
    auto cont = [&](size_t at) {
        return at < n && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        size_t len = 0;
        // The smallest code point that needs this length. A lower result is overlong: E0 80 80
        // decodes to 0, below 0x800.
        char32_t min = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
            min = 0x10000;
        }
        if (len == 0) {
            // A stray continuation byte or an impossible lead byte.
            out += '?';
            ++i;
            continue;
        }
        size_t k = 1;
        // Stops at the first byte that is no continuation. In E2 82 41, k ends at 2: those two
        // bytes become one '?' and 41 is read afresh as 'A'.
        while (k < len && cont(i + k)) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            ++k;
        }
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Truncated, overlong or surrogate: the bytes read so far are one bad sequence.
            out += '?';
            i += k;
            continue;
        }
        out += ByteOrQuestionMark(cp);
        i += len;
    }
    return out;
}

} // namespace diradev
