// A private current folder for fuzz targets that read and write files by
// relative name; it is removed when the process ends. Corpus folders must
// then be given as absolute paths (CTest does).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace diradev::fuzz {

// Makes /tmp/<name>.XXXXXX, enters it and answers its path.
inline std::string EnterScratchFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::fprintf(stderr, "%s: no scratch folder\n", name.c_str());
        std::abort();
    }
    static std::string scratch;
    scratch = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    });
    return pattern;
}

} // namespace diradev::fuzz
