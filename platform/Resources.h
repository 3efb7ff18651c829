// Raw-data resources carried inside the executable, found by name. A name is
// the file's name under resources/ less its last extension; names are matched
// without regard to case ("skull_bmp" finds SKULL_BMP).
#pragma once

#include "core/Exception.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diradev {

// A resource asked for by name that the executable does not carry.
class EResNotFound : public Exception {
    using Exception::Exception;
};

struct TResourceInfo {
    std::string_view Name; // as stored (the file's own spelling)
    std::string_view Data; // the file's bytes; valid for the whole run
};

// The bytes of the named resource, or nothing when there is none.
std::optional<std::string_view> FindResource(std::string_view name);

bool ResourceExists(std::string_view name);

// The bytes of the named resource; raises EResNotFound when there is none.
std::string_view ResourceData(std::string_view name);

// Hands the memory pages that hold the named resource back to the system, for
// a resource read once at start (the figure data): they stop counting
// towards the process's memory, and should it be read again after all, the
// same bytes are read back from the executable. Nothing for an unknown name.
void ReleaseResourceMemory(std::string_view name);

// Every embedded resource, ordered by name without regard to case.
std::vector<TResourceInfo> ListResources();

} // namespace diradev
