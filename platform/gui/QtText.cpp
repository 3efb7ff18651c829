/*
 * Converts text both ways through UTF-16 strings; QChar and char16_t are both 16-bit code units,
 * so casting the pointer and passing the length is enough.
 */
#include "platform/gui/QtText.h"

#include "platform/Windows1252.h"

namespace diradev {

QString ToQString(std::string_view windows1252) {
    std::u16string u = Windows1252ToUtf16(windows1252);
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string FromQString(const QString& text) {
    return Utf16ToWindows1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<size_t>(text.size())));
}

} // namespace diradev
