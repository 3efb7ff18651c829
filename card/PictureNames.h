// How the card names its pictures: resource names made from texts and figure
// numbers, and the file a figure's picture may have in the picture folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace diradev {

// Trimmed of blanks and control characters, with every blank, apostrophe,
// hyphen and full stop turned into "_".
std::string CleanPictureName(const std::string& text);

// The picture resource of a figure number: the cleaned number and "_jpg"
// ("D001" gives "D001_jpg"). Numbers beginning with C lose their first
// lower-case "l".
std::string FigurePictureName(const std::string& number);

// The folder beside the program whose pictures replace the built-in ones.
inline constexpr const char* PictureFolder = "brpics/";

// "brpics/" + number + ".jpg", relative to the current directory, or nothing
// for a number that could name a file outside the folder (a path separator,
// "..", a control character) or is empty.
std::optional<std::filesystem::path> FolderPicturePath(const std::string& number);

} // namespace diradev
