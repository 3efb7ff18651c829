/*
 * Both directions use binary mode, so no line ending is translated.
 */
#include "TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace diradev::test {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so an error that shows only then, such as a full disk, still
    // reaches the check below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace diradev::test
