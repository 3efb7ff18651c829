/*
 * Compares Windows-1252 text by the language rules of a locale through ICU, and makes sort keys
 * for the same order. A TCollator holds one ICU collator set up in its constructor, and Compare
 * and SortKey both work on it. The free functions at the end share a single collator, chosen from
 * the environment at first use.
 */
#include "platform/Collation.h"

#include "core/Checked.h"
#include "core/Exception.h"
#include "platform/Windows1252.h"

#include <cstdlib>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace diradev {

struct TCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

namespace {

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// language[_territory][.codeset][@modifier]: ICU wants language and territory.
std::string IcuLocaleName(const std::string& posixName) {
    // Cuts at the first dot or at sign, so "de_DE.UTF-8@euro" becomes "de_DE". "C" and "POSIX"
    // become an empty name, which the constructor turns into ICU's root locale. A name already cut
    // comes through unchanged, so a second pass does no harm.
    std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        name.clear();
    return name;
}

} // namespace

TCollator::TCollator(const std::string& localeName) : m_impl(std::make_unique<Impl>()) {
    const std::string name = IcuLocaleName(localeName);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
    if (locale.isBogus())
        throw Exception(Format("Unknown collation locale %s", localeName.c_str()));
    m_impl->collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !m_impl->collator)
        throw Exception(Format("Cannot create a collator for locale %s: %s", localeName.c_str(),
                               u_errorName(status)));
    // Secondary strength: base letters and accents count, case does not.
    m_impl->collator->setStrength(icu::Collator::SECONDARY);
    m_localeName = name;
}

// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
TCollator::~TCollator() = default;

int TCollator::Compare(std::string_view a, std::string_view b) const {
    // Identical bytes need no call to ICU. A result of 0 further down does not mean identical
    // text, though: "Vow" and "vow" also compare as equal.
    if (a == b)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r;
    if (IsAscii(a) && IsAscii(b)) {
        // ASCII is the same text in Windows-1252 and UTF-8, so ICU reads it
        // as it stands; sorts compare mostly such names.
        r = m_impl->collator->compareUTF8(
            icu::StringPiece(a.data(), CheckedCast<int32_t>(a.size())),
            icu::StringPiece(b.data(), CheckedCast<int32_t>(b.size())), status);
    } else {
        std::u16string ua = Windows1252ToUtf16(a);
        std::u16string ub = Windows1252ToUtf16(b);
        r = m_impl->collator->compare(ua.data(), CheckedCast<int32_t>(ua.size()), ub.data(),
                                      CheckedCast<int32_t>(ub.size()), status);
    }
    if (U_FAILURE(status))
        throw Exception(Format("Text comparison failed: %s", u_errorName(status)));
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// Two keys compared byte by byte give the same order as Compare on their texts, which pays off
// when a text is compared many times.
std::string TCollator::SortKey(std::string_view text) const {
    std::u16string u = Windows1252ToUtf16(text);
    const int32_t length = CheckedCast<int32_t>(u.size());
    // A first guess that spares short texts a second call. If ICU asks for 90 bytes, the buffer
    // grows to 90, the next pass fits, and 89 are returned without the closing zero.
    std::string key(64, '\0');
    for (;;) {
        // The answer is the key's whole length, its closing zero byte included.
        int32_t needed =
            m_impl->collator->getSortKey(u.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                         CheckedCast<int32_t>(key.size()));
        if (needed <= 0)
            throw Exception("Text comparison failed: no sort key");
        if (static_cast<size_t>(needed) <= key.size()) {
            key.resize(static_cast<size_t>(needed) - 1);
            return key;
        }
        key.assign(static_cast<size_t>(needed), '\0');
    }
}

std::string CollationLocaleName(const char* lcAll, const char* lcCollate, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcCollate, lang}) {
        // A variable set to an empty string counts as unset, so the next one in the order gets its
        // turn.
        if (v && *v) {
            chosen = v;
            break;
        }
    }
    if (!chosen)
        return "";
    return IcuLocaleName(chosen);
}

std::string UserCollationLocale() {
    return CollationLocaleName(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                               std::getenv("LANG"));
}

namespace {

const TCollator& UserCollator() {
    // Built once, on the first comparison, so later changes to the environment have no effect. The
    // fallback's empty name selects the root locale.
    static const TCollator collator = [] {
        // A setting ICU cannot use must not make every comparison fail.
        try {
            return TCollator(UserCollationLocale());
        } catch (const Exception&) {
            return TCollator("");
        }
    }();
    return collator;
}

} // namespace

int CompareText(std::string_view a, std::string_view b) {
    return UserCollator().Compare(a, b);
}

std::string CompareTextKey(std::string_view text) {
    return UserCollator().SortKey(text);
}

} // namespace diradev
