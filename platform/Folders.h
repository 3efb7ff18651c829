// Creating folders with their missing parents.
#pragma once

#include <string>

namespace diradev {

// Creates the folder and its missing parents (new ones private to the user,
// mode 0700). Raises EFileError when that fails or a part is not a folder.
void MakeFolders(const std::string& path);

} // namespace diradev
