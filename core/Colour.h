// A 24-bit colour, kept the way the Windows design stores and passes colours:
// red in the low byte, then green, blue in bits 16..23 (0x00BBGGRR). Tables
// write colours red first (#RRGGBB); FromHexRGB takes that form so that a table
// entry reads like its source and the byte order is decided in one place.
#pragma once

#include "core/Exception.h"

#include <cstdint>

namespace diradev {

struct TColour {
    // The Windows colour value, 0x00BBGGRR.
    std::uint32_t Value = 0;

    static constexpr TColour FromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return TColour{static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
                       static_cast<std::uint32_t>(blue) << 16};
    }

    // 0xRRGGBB, the order of "#RRGGBB".
    static constexpr TColour FromHexRGB(std::uint32_t rrggbb) {
        if (rrggbb > 0xFFFFFF)
            throw ERangeError("Colour out of range");
        return FromRGB(static_cast<std::uint8_t>(rrggbb >> 16),
                       static_cast<std::uint8_t>(rrggbb >> 8), static_cast<std::uint8_t>(rrggbb));
    }

    // 0x00BBGGRR, as a Windows colour value is written.
    static constexpr TColour FromColourValue(std::uint32_t bbggrr) {
        if (bbggrr > 0xFFFFFF)
            throw ERangeError("Colour out of range");
        return TColour{bbggrr};
    }

    constexpr std::uint8_t Red() const { return static_cast<std::uint8_t>(Value); }
    constexpr std::uint8_t Green() const { return static_cast<std::uint8_t>(Value >> 8); }
    constexpr std::uint8_t Blue() const { return static_cast<std::uint8_t>(Value >> 16); }
    constexpr std::uint32_t ToHexRGB() const {
        return static_cast<std::uint32_t>(Red()) << 16 | static_cast<std::uint32_t>(Green()) << 8 |
               Blue();
    }

    friend constexpr bool operator==(TColour, TColour) = default;
};

inline constexpr TColour colourBlack = TColour::FromHexRGB(0x000000);
inline constexpr TColour colourWhite = TColour::FromHexRGB(0xFFFFFF);

} // namespace diradev
