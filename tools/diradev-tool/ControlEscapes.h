// Names from a data file go to the user's terminal: a control character in
// one (an escape sequence, a carriage return) must reach it as visible text,
// never as a command to the terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace diradev::tool {

// The C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in
// UTF-8), which is what Windows-1252's undefined bytes become.
inline bool IsC1Lead(std::string_view text, size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// A UTF-8 field of a tab-separated line: backslash, tab, line ends and every
// other control character written as backslash escapes (\\, \t, \n, \r,
// \xNN for C0 and DEL, \u00NN for C1), so a line stays one line of fields.
inline std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char code[8];
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else if (IsC1Lead(text, i)) {
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(text[++i]));
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// JSON text as the writer made it (C0 controls already escaped in strings),
// with DEL and the C1 controls escaped too; they occur only inside strings,
// where \u escapes mean the same characters.
inline std::string EscapeJsonControls(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    char code[8];
    for (size_t i = 0; i < json.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(json[i]);
        if (c == 0x7F) {
            out += "\\u007f";
        } else if (IsC1Lead(json, i)) {
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(json[++i]));
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace diradev::tool
