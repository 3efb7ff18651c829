// The table of embedded resources, generated at build time from resources/.
// Only platform/Resources.cpp reads it; everyone else asks Resources.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace diradev {

struct TResourceTableEntry {
    const char* Name;          // file name less its last extension
    const unsigned char* Data; // the bytes, placed by the assembler
    const std::uint64_t* Size;
};

extern const TResourceTableEntry ResourceTable[];
extern const std::size_t ResourceTableCount;

} // namespace diradev
