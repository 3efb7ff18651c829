/*
 * Reads and edits initialisation files as a list of lines, so that lines an edit does not touch
 * keep their text. Each lookup parses the file anew, and no content is kept between calls. Finding
 * an entry takes two steps, first the section's range of lines, then the key inside it, and the
 * first match wins in both. A write checks its arguments before the file is read, changes the
 * lines, and replaces the whole file through WriteFileAtomic.
 */
#include "platform/IniFile.h"

#include "core/AsciiText.h"
#include "core/Exception.h"
#include "platform/Files.h"

namespace diradev {

namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

struct TIniText {
    std::vector<std::string> Lines; // without line ends
    std::string Eol = "\r\n";
    bool FinalEol = true;

    static TIniText Parse(const std::string& text) {
        TIniText t;
        // LF is used only when the text has line feeds and no CRLF at all; one CRLF, or no line
        // end, means CRLF for the whole file.
        if (text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos)
            t.Eol = "\n";
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            bool last = end == std::string::npos;
            std::string line = text.substr(pos, last ? std::string::npos : end - pos);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            t.Lines.push_back(line);
            // The text has no closing line end: "a\nb" gives two lines with FinalEol false, and
            // Text() then adds nothing after "b".
            if (last) {
                t.FinalEol = false;
                break;
            }
            pos = end + 1;
        }
        return t;
    }

    std::string Text() const {
        std::string out;
        for (size_t i = 0; i < Lines.size(); ++i) {
            out += Lines[i];
            if (i + 1 < Lines.size() || FinalEol)
                out += Eol;
        }
        return out;
    }
};

// "[name]" gives name; any other line nothing.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string t = Trim(line);
    if (t.size() < 2 || t[0] != '[')
        return std::nullopt;
    // What follows the first "]" is ignored: " [ Main ] x" gives "Main".
    size_t close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// The key of an entry line; nothing for blank and comment lines.
std::optional<std::string> KeyOf(const std::string& line) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';')
        return std::nullopt;
    // Without "=" the whole line is the key, so "a = 1" and "a" both give "a".
    size_t eq = t.find('=');
    return Trim(eq == std::string::npos ? t : t.substr(0, eq));
}

// The line range [begin, end) of the section's body, the header at begin - 1.
struct TRange {
    size_t Header, Begin, End;
};

std::optional<TRange> FindSection(const TIniText& t, const std::string& section) {
    for (size_t i = 0; i < t.Lines.size(); ++i) {
        auto name = SectionOf(t.Lines[i]);
        if (!name || !SameTextAscii(*name, section))
            continue;
        // A section reaches to the next header or the end of the file; a later section of the same
        // name is not looked at.
        size_t end = i + 1;
        while (end < t.Lines.size() && !SectionOf(t.Lines[end]))
            ++end;
        return TRange{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const TIniText& t, const TRange& r, const std::string& key) {
    for (size_t i = r.Begin; i < r.End; ++i)
        if (auto k = KeyOf(t.Lines[i]); k && SameTextAscii(*k, key))
            return i;
    return std::nullopt;
}

void CheckText(const std::string& s, const char* what, const char* forbidden) {
    if (s.find_first_of(forbidden) != std::string::npos)
        throw EConvertError(Format("Invalid %s for an initialisation file: %s", what, s.c_str()));
}

// A missing file counts as empty, so reads give the fallback and a write that sets a key creates
// it.
TIniText ReadIni(const std::string& file) {
    return FileExists(file) ? TIniText::Parse(ReadFile(file)) : TIniText{};
}

} // namespace

void WritePrivateProfileString(const std::optional<std::string>& section,
                               const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& file) {
    if (!section)
        return;
    std::string sec = Trim(*section);
    CheckText(sec, "section name", "\r\n]");
    if (sec.empty() || sec[0] == '[')
        throw EConvertError("Invalid section name for an initialisation file: " + *section);
    std::string k;
    if (key) {
        k = Trim(*key);
        CheckText(k, "key", "\r\n=");
        // Such a key would be read back as a header or a comment: "[x]=1" is a section line.
        if (k.empty() || k[0] == '[' || k[0] == ';')
            throw EConvertError("Invalid key for an initialisation file: " + *key);
    }
    if (value)
        CheckText(*value, "value", "\r\n");

    TIniText t = ReadIni(file);
    auto range = FindSection(t, sec);
    // The key is tested before the value, so without a key the value plays no part in the edit.
    // Deleting what is not there returns without touching the file.
    if (!key) {
        if (!range)
            return;
        // The header with every line up to the next section, comments included.
        t.Lines.erase(t.Lines.begin() + static_cast<std::ptrdiff_t>(range->Header),
                      t.Lines.begin() + static_cast<std::ptrdiff_t>(range->End));
    } else if (!value) {
        if (!range)
            return;
        auto at = FindKey(t, *range, k);
        if (!at)
            return;
        t.Lines.erase(t.Lines.begin() + static_cast<std::ptrdiff_t>(*at));
    } else if (!range) {
        // A blank line sets the new section off, unless the file is empty or already ends with
        // one.
        if (!t.Lines.empty() && !Trim(t.Lines.back()).empty())
            t.Lines.push_back("");
        t.Lines.push_back("[" + sec + "]");
        t.Lines.push_back(k + "=" + *value);
        t.FinalEol = true;
    } else if (auto at = FindKey(t, *range, k)) {
        // Only the part from "=" on is replaced: "Key = old" becomes "Key =new".
        std::string& line = t.Lines[*at];
        size_t eq = line.find('=');
        // The key keeps the spelling it has in the file.
        line = (eq == std::string::npos ? Trim(line) : line.substr(0, eq)) + "=" + *value;
    } else {
        // Blank lines closing the section stay below the new entry. With the lines "[A]", "x=1",
        // "", "[B]", End is 3 and the key goes in at 2.
        size_t insert = range->End;
        while (insert > range->Begin && Trim(t.Lines[insert - 1]).empty())
            --insert;
        t.Lines.insert(t.Lines.begin() + static_cast<std::ptrdiff_t>(insert), k + "=" + *value);
        if (insert == t.Lines.size() - 1)
            t.FinalEol = true;
    }
    WriteFileAtomic(file, t.Text());
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& fallback, const std::string& file) {
    TIniText t = ReadIni(file);
    auto range = FindSection(t, Trim(section));
    if (!range)
        return fallback;
    auto at = FindKey(t, *range, Trim(key));
    if (!at)
        return fallback;
    const std::string& line = t.Lines[*at];
    size_t eq = line.find('=');
    // Splits at the first "=", so "a=b=c" gives "b=c". A key with no "=" gives an empty value, not
    // the fallback.
    return eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
}

bool TIniFile::SectionExists(const std::string& section) const {
    return FindSection(ReadIni(m_file), Trim(section)).has_value();
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    TIniText t = ReadIni(m_file);
    std::vector<std::string> keys;
    // Keys come in file order and as spelled there, repeats included; a missing section gives an
    // empty list.
    if (auto r = FindSection(t, Trim(section)))
        for (size_t i = r->Begin; i < r->End; ++i)
            if (auto k = KeyOf(t.Lines[i]))
                keys.push_back(*k);
    return keys;
}

} // namespace diradev
