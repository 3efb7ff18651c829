// Whole-file writes that never leave a half-written file: the new content goes
// to a temporary file beside the target, which then replaces it in one rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace diradev {

// Replaces (or creates) the file with `data`. A symbolic link is followed, so
// the file it points at is replaced. An existing file keeps its permissions;
// a new one gets `newFileMode` (less the umask). Raises EFileError on failure,
// leaving the old file whole.
void WriteFileAtomically(const std::string& path, std::string_view data,
                         unsigned newFileMode = 0644);

// The whole file, or nothing when it does not exist. Raises EFileError when it
// exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Creates the folder and its missing parents (mode 0700 for new ones).
// Raises EFileError when that fails.
void MakeFolders(const std::string& path);

} // namespace diradev
