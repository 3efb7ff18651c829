// Comparison of names that are plain ASCII (registry keys, profile sections,
// vocabulary names), where the user's locale must not matter.
#pragma once

#include <algorithm>
#include <string_view>

namespace diradev {

// Equal ignoring the case of the letters A to Z.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace diradev
