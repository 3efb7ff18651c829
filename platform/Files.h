// File services the plain layers need: whole-file reads, atomic whole-file
// writes, and the folders a program starts from.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace diradev {

// More than any file these programs read (the executable itself, which the
// installation copies, is the largest); a file beyond it is refused.
inline constexpr std::size_t DefaultReadLimit = std::size_t{256} << 20;

// The whole content of a regular file, byte for byte. The file is opened
// without waiting (a FIFO or a device never blocks the caller) and read only
// when it is a regular file, up to the size it has when opened. Raises
// EFileError "Cannot open file %s" when it cannot be opened (missing, no
// permission), "Cannot open file %s: not a regular file" for a folder, FIFO,
// device or socket, "Cannot read file %s: larger than %zu bytes" beyond the
// limit, and "Cannot read file %s: <reason>" when reading fails.
std::string ReadFile(const std::string& fileName, std::size_t limit = DefaultReadLimit);

// Replaces the file's content by data, or creates it. The bytes go to a fresh
// file in the same folder, which is flushed to disk and then renamed over the
// target, so a failure leaves the old file whole and no partial file behind.
// An existing file keeps its permission bits; a symbolic link is written
// through to its target. A file that its permission bits keep from being
// written (a read-only file, also for root) is not replaced. Raises EFileError
// "Cannot create file %s" when the file cannot be made, replaced or put in
// place, and "Cannot write file %s: <reason>" ("No space left on device",
// "File too large") when writing fails.
void WriteFileAtomic(const std::string& fileName, std::string_view data);

// The same, for content made piece by piece: produce hands each piece to the
// writer it is given, so that no copy of the whole content is needed. An error
// produce raises removes the new file and is raised again here.
using TFileChunkWriter = std::function<void(std::string_view chunk)>;
void WriteFileAtomic(const std::string& fileName,
                     const std::function<void(const TFileChunkWriter& write)>& produce);

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the
// process; ignored, the write fails with "File too large" and the atomic write
// reports it and cleans up. Programs call this once at start.
void IgnoreFileSizeSignal();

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
