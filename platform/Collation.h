// The list comparison: case-insensitive ordering by the user's locale, on
// Windows-1252 text. Accents still count; only case is ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace diradev {

// An ICU collator at secondary strength for one locale.
class TCollator {
  public:
    // localeName is an ICU or POSIX locale name ("de_DE", "sv_SE.UTF-8"); empty,
    // "C" and "POSIX" mean the root collation. Raises an error if ICU has no collator.
    explicit TCollator(const std::string& localeName);
    ~TCollator();
    TCollator(const TCollator&) = delete;
    TCollator& operator=(const TCollator&) = delete;

    // -1, 0 or +1 as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;
    // Bytes whose order (as unsigned bytes) is the order of Compare: texts that
    // compare equal give equal keys. For sorting many texts, one key each.
    std::string SortKey(std::string_view text) const;
    // The ICU locale the collator was made for ("" for root).
    const std::string& LocaleName() const { return m_localeName; }

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_localeName;
};

// The ICU locale name for collation from POSIX locale settings, first set of
// LC_ALL, LC_COLLATE, LANG; codeset and modifier are dropped; "" (root) when
// none is set or the setting is "C" or "POSIX". Null arguments count as unset.
std::string CollationLocaleName(const char* lcAll, const char* lcCollate, const char* lang);
// The same, from this process's environment.
std::string UserCollationLocale();

// The list comparison of the user's locale. The collator is made on the first
// call, from the environment at that moment, and kept for the process.
int CompareText(std::string_view a, std::string_view b);
// The sort key of the list comparison (TCollator::SortKey of its collator).
std::string CompareTextKey(std::string_view text);

} // namespace diradev
