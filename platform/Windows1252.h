// Windows-1252 text at the boundary to Unicode. Strings of this system hold
// Windows-1252 bytes; Qt and ICU want UTF-16 or UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace diradev {

// Every byte maps to one code point. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, as the Windows converter does, so every byte string survives a round trip.
std::u16string Windows1252ToUtf16(std::string_view text);
std::string Windows1252ToUtf8(std::string_view text);

// Characters without a Windows-1252 byte become '?', as do malformed UTF-16
// (lone surrogates) and malformed UTF-8 sequences (one '?' per bad sequence).
std::string Utf16ToWindows1252(std::u16string_view text);
std::string Utf8ToWindows1252(std::string_view text);

// The Unicode code point of one Windows-1252 byte.
char32_t Windows1252ToCodePoint(unsigned char byte);
// The byte of a code point, or -1 when Windows-1252 has none.
int CodePointToWindows1252(char32_t codePoint);

} // namespace diradev
