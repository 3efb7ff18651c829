// Text where it meets Qt: our strings hold Windows-1252 bytes, Qt wants UTF-16.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace diradev {

QString ToQString(std::string_view windows1252);
// Characters Windows-1252 has no byte for become '?'.
std::string FromQString(const QString& text);

} // namespace diradev
