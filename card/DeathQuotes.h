// Quotations about death for the hint of a dial's end mark.
#pragma once

#include <array>

namespace diradev {

struct TQuote {
    const char* Quotation; // without the enclosing double quotes the hint adds
    const char* Speaker;
};

inline constexpr int DeathQuoteCount = 37;

// Windows-1252 text; no quotation holds a double quote.
extern const std::array<TQuote, DeathQuoteCount> DeathQuotes;

// Quotation `index` (0..DeathQuoteCount - 1); any other index raises ERangeError.
const TQuote& DeathQuote(int index);

} // namespace diradev
