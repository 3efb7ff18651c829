/*
 * Turns card texts and figure numbers into picture resource names, and a raw figure number into a
 * relative file path, once characters that could lead out of the folder are refused.
 */
#include "card/PictureNames.h"

namespace diradev {

std::string CleanPictureName(const std::string& text) {
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t first = 0, last = text.size();
    while (first < last && blankOrControl(text[first]))
        ++first;
    while (last > first && blankOrControl(text[last - 1]))
        --last;
    std::string out = text.substr(first, last - first);
    // Characters are replaced one for one, so "St. X" gives "St__X"; control characters inside the
    // text stay.
    for (char& c : out)
        if (c == ' ' || c == '\'' || c == '-' || c == '.')
            c = '_';
    return out;
}

std::string FigurePictureName(const std::string& number) {
    std::string name = CleanPictureName(number) + "_jpg";
    if (!number.empty() && (number[0] == 'C' || number[0] == 'c')) {
        // The added "_jpg" holds no "l", so only one from the number can go: "Cl012" gives
        // "C012_jpg".
        auto l = name.find('l');
        if (l != std::string::npos)
            name.erase(l, 1);
    }
    return name;
}

std::optional<std::filesystem::path> FolderPicturePath(const std::string& number) {
    if (number.empty() || number.find("..") != std::string::npos)
        return std::nullopt;
    for (char c : number)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ')
            return std::nullopt;
    return std::filesystem::path(PictureFolder) / (number + ".jpg");
}

} // namespace diradev
