// Copying a file as the installer does (CopyFileA): the copy keeps the
// source's permission bits, so a copied program stays runnable, and lands
// atomically, so a failure leaves any old target whole.
#pragma once

#include <string>

namespace diradev {

// Answers false when the source cannot be read, the target exists and
// failIfExists is set, or the copy cannot be written.
bool CopyFile(const std::string& source, const std::string& target, bool failIfExists);

} // namespace diradev
