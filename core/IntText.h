// Decimal text to 32-bit integer, the way field and setting texts are read: an
// optional sign and digits, leading blanks allowed. A value outside the 32-bit
// range is not a number, never a wrapped one.
#pragma once

#include "core/Exception.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace diradev {

enum class TIntText : uint8_t { itNumber, itNotANumber, itOutOfRange };

// Tells a number from a text that is none and from a number beyond 32 bits.
inline TIntText ParseInt(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return TIntText::itNotANumber;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    for (const char* p = first; p != last; ++p)
        if (*p < '0' || *p > '9')
            return TIntText::itNotANumber;
    if (last - first <= 9) {
        // Nine digits cannot leave the range; most values are one or two.
        int32_t small = 0;
        for (const char* p = first; p != last; ++p)
            small = small * 10 + (*p - '0');
        value = negative ? -small : small;
        return TIntText::itNumber;
    }
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(first, last, magnitude);
    if (ec != std::errc() || end != last ||
        (negative ? magnitude > 2147483648u : magnitude > 2147483647u))
        return TIntText::itOutOfRange;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return TIntText::itNumber;
}

// One to nine plain digits: most values are such, and they are never out of
// range. Leaves Value alone for any other text.
inline bool ParsePlainDigits(std::string_view text, int32_t& value) {
    if (text.empty() || text.size() > 9)
        return false;
    int32_t v = 0;
    for (char c : text) {
        unsigned digit = static_cast<unsigned>(c - '0');
        if (digit > 9)
            return false;
        v = v * 10 + static_cast<int32_t>(digit);
    }
    value = v;
    return true;
}

inline bool TryStrToInt(std::string_view text, int32_t& value) {
    return ParsePlainDigits(text, value) || ParseInt(text, value) == TIntText::itNumber;
}

inline int32_t StrToIntDef(std::string_view text, int32_t fallback) {
    int32_t v;
    return TryStrToInt(text, v) ? v : fallback;
}

// Raises the conversion error for a text that is not a 32-bit integer.
inline int32_t StrToInt(std::string_view text) {
    int32_t v;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

} // namespace diradev
