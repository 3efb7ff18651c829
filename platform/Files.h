// File services the plain layers need: whole-file reads, atomic whole-file
// writes, and the folders a program starts from.
#pragma once

#include <string>
#include <string_view>

namespace diradev {

// The whole content of a file, byte for byte. Raises EFileError "Cannot open
// file %s" when it cannot be opened (missing, no permission, a folder) and
// "Cannot read file %s" when reading fails.
std::string ReadFile(const std::string& fileName);

// Replaces the file's content by data, or creates it. The bytes go to a fresh
// file in the same folder, which is flushed to disk and then renamed over the
// target, so a failure leaves the old file whole and no partial file behind.
// An existing file keeps its permission bits; a symbolic link is written
// through to its target. Raises EFileError "Cannot create file %s" when the
// file cannot be made or put in place, "Cannot write file %s" when writing fails.
void WriteFileAtomic(const std::string& fileName, std::string_view data);

// True if the name is an existing file (following links); false for folders.
bool FileExists(const std::string& fileName);
// True if the name is an existing folder.
bool DirectoryExists(const std::string& name);

// The process's current folder, without a trailing "/".
std::string GetCurrentDir();
// The full path of the running executable, and its folder without a trailing
// "/" (but "/" itself), from /proc/self/exe.
std::string GetExecutablePath();
std::string GetExecutableDir();

} // namespace diradev
