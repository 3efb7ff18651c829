// Case rules for names that are plain ASCII (registry keys, profile sections,
// vocabulary names, figure numbers, font names), where the user's locale must
// not matter: the C library's case functions follow the locale the program
// runs in (a Turkish one has no lower case of "I" among single bytes).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace diradev {

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The letters A to Z in lower case; every other byte as it is.
inline std::string LowerAscii(std::string text) {
    for (char& c : text)
        c = LowerAscii(c);
    return text;
}

// Equal ignoring the case of the letters A to Z.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

} // namespace diradev
