// Colours as JSON and the generators write them: "#RRGGBB".
#pragma once

#include "core/Colour.h"

#include <cstdio>
#include <string>

namespace diradev::tool {

inline std::string HexColour(TColour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour.ToHexRGB()));
    return text;
}

} // namespace diradev::tool
