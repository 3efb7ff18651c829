// Text crosses into Qt here: our strings hold Windows-1252 bytes, Qt wants
// Unicode.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace diradev {

// Windows-1252 bytes to Unicode. The five unassigned bytes map to the C1
// controls of the same value, as Windows does.
QString ToQString(std::string_view text);

// Unicode to Windows-1252; characters the code page lacks become "?".
std::string FromQString(const QString& text);

} // namespace diradev
