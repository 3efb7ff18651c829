// Comma splitting and line splitting of the string list on arbitrary bytes.
// Checks the round trips the list promises and the line splitting against a
// plain reference; any inconsistency aborts.
#include "foundation/StringList.h"
#include "tests/support/StringLists.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace diradev;
using test::Entries;
using test::ListOf;

namespace {

// Aborting ends the process, which makes the fuzzer report the current input; being noreturn, no
// check carries on after a mismatch.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "commatext_fuzz: %s\n", what);
    std::abort();
}

// Lines end at CR LF, CR or LF; byte 0 ends the text; no empty line after a
// final terminator.
std::vector<std::string> ReferenceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    // True while characters have been read since the last terminator, so "a\n" gives one line,
    // "a\n\nb" gives "a", "" and "b", and empty text gives none.
    bool open = false;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            // CR LF counts as one terminator; without the skip, "a\r\nb" would give an empty line
            // between "a" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(current);
    return lines;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    // Starting with one empty part makes n separators give n + 1 parts, so empty text gives one
    // empty part, not none.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

void CheckCommaText(const std::string& text) {
    RefPtr<IStringList> first = NewStringList();
    first->SetCommaText(text);
    const std::vector<std::string> fields = Entries(*first);
    for (const std::string& f : fields) {
        if (f.find('\0') != std::string::npos)
            Fail("a field holds byte 0");
    }
    // Arbitrary input need not be in the form the list writes, so the round trip starts from the
    // list's own output and not from the input.
    const std::string comma = first->GetCommaText();
    RefPtr<IStringList> second = NewStringList();
    second->SetCommaText(comma);
    if (Entries(*second) != fields)
        Fail("comma text of split fields does not split back to them");
    if (second->GetCommaText() != comma)
        Fail("comma text is not stable");
}

void CheckLines(const std::string& text) {
    RefPtr<IStringList> list = NewStringList();
    list->SetText(text);
    const std::vector<std::string> lines = Entries(*list);
    if (lines != ReferenceLines(text))
        Fail("line splitting differs from the reference");
    const std::string joined = list->GetText();
    std::string expected;
    // The last line gets its CR LF too: "a\nb" must come back as "a\r\nb\r\n", and an empty list
    // as empty text.
    for (const std::string& l : lines)
        expected += l + "\r\n";
    if (joined != expected)
        Fail("text is not every line followed by CR LF");
    RefPtr<IStringList> again = NewStringList();
    again->SetText(joined);
    if (Entries(*again) != lines)
        Fail("text of split lines does not split back to them");
}

// Any list without byte 0 survives comma text; any without CR, LF and byte 0
// survives text.
void CheckListRoundTrips(const std::string& data) {
    std::vector<std::string> entries = SplitAt(data, '\0');
    // SplitAt turns empty data into one empty part; here that stands for the empty list. A single
    // byte 0 still gives two empty entries.
    if (entries.size() == 1 && entries[0].empty())
        entries.clear();
    RefPtr<IStringList> list = ListOf(entries);
    RefPtr<IStringList> back = NewStringList();
    back->SetCommaText(list->GetCommaText());
    if (Entries(*back) != entries)
        Fail("a list does not survive its comma text");

    // The entries are cleaned in place, so the comparison below is against the cleaned ones. An
    // entry of only CR and LF becomes empty but keeps its place in the list.
    for (std::string& e : entries) {
        std::string clean;
        for (char c : e) {
            if (c != '\r' && c != '\n')
                clean += c;
        }
        e = clean;
    }
    RefPtr<IStringList> lines = ListOf(entries);
    // The list that held the comma text result is used again, so SetText must replace the old
    // entries for the check to pass.
    back->SetText(lines->GetText());
    if (Entries(*back) != entries)
        Fail("a list does not survive its text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built from pointer and size, so bytes 0 stay in the text; CheckListRoundTrips splits its
    // entries at them.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckCommaText(text);
    CheckLines(text);
    CheckListRoundTrips(text);
    return 0;
}
