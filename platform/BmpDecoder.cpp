/*
 * Turns the bytes of a BMP file into a top-down array of 32-bit pixels with alpha in the high
 * byte, then red, green and blue. DecodeBmp brings both header kinds into one THeader, checks it,
 * reads the palette and hands the pixel data to the run-length or the uncompressed decoder. The
 * byte reader does no range checks of its own, so the checks made before a read are what keep it
 * inside the data, and their order matters. Broken input ends in EInvalidGraphic through Bad.
 */
#include "platform/BmpDecoder.h"

#include "platform/Files.h"

#include <bit>
#include <cstring>

namespace diradev {

namespace {

enum : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6
};

constexpr size_t FileHeaderSize = 14;

[[noreturn]] void Bad(const std::string& why) {
    throw EInvalidGraphic("Invalid bitmap: " + why);
}

// Puts little-endian numbers together byte by byte, so neither the alignment of the data nor the
// byte order of the machine matters. The caller must have checked that the bytes exist. The cast
// to unsigned char keeps bytes from 0x80 up from turning negative.
struct TReader {
    std::string_view Data;
    std::uint32_t U8(size_t at) const { return static_cast<unsigned char>(Data[at]); }
    std::uint32_t U16(size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    std::uint32_t U32(size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::int32_t I32(size_t at) const { return static_cast<std::int32_t>(U32(at)); }
};

// One colour channel given by a bit mask, widened to 8 bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint64_t Max = 0;

    // Splits a mask into a shift and a largest value: 0x03E0 gives shift 5 and Max 31. A zero mask
    // keeps Max at 0, which Get must catch before it divides.
    static TChannel From(std::uint32_t mask) {
        TChannel c;
        c.Mask = mask;
        if (mask == 0)
            return c;
        c.Shift = std::countr_zero(mask);
        std::uint64_t bits = mask >> c.Shift;
        // A single run of ones shares no bit with its successor: 0x1F & 0x20 is 0, while a mask
        // with a gap such as 5 gives 5 & 6 = 4 and is refused.
        if ((bits & (bits + 1)) != 0)
            Bad("colour mask is not one run of bits");
        c.Max = bits;
        return c;
    }
    std::uint32_t Get(std::uint32_t px) const {
        if (Mask == 0)
            return 0;
        std::uint64_t v = (px & Mask) >> Shift;
        // Scales to 0..255 with rounding: 16 of 31 becomes (4080 + 15) / 31 = 132, and 31 becomes
        // 255. The sum is done in 64 bits because a wide mask times 255 would overflow 32.
        return static_cast<std::uint32_t>((v * 255 + Max / 2) / Max);
    }
};

std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Common form of the 12-byte header and the longer ones. The defaults are what the short header
// leaves unsaid: no compression, no masks and a full palette.
struct THeader {
    std::int64_t Width = 0, Height = 0; // Height < 0: top-down
    std::uint32_t Bits = 0, Compression = BI_RGB, ImageSize = 0, ColoursUsed = 0;
    std::uint32_t Masks[4] = {}; // red, green, blue, alpha
    bool HaveMasks = false;
    size_t PaletteAt = 0, PaletteEntry = 4;
};

// Returns an empty palette above 8 bits per pixel. Otherwise it has an entry for any index the
// depth can express, so the decoders look colours up without a check. DecodeBmp must already have
// found pixelsAt to lie within the data, because the palette is only measured against pixelsAt.
std::vector<std::uint32_t> ReadPalette(const TReader& r, const THeader& h, size_t pixelsAt) {
    std::vector<std::uint32_t> palette;
    if (h.Bits > 8)
        return palette;
    std::uint32_t full = 1u << h.Bits;
    // A count of 0 means a full palette, 256 entries at 8 bits.
    std::uint32_t count = h.ColoursUsed ? h.ColoursUsed : full;
    if (count > full)
        Bad("more palette entries than the bit depth allows");
    std::uint64_t end = h.PaletteAt + std::uint64_t{count} * h.PaletteEntry;
    if (end > pixelsAt)
        Bad("palette runs into the pixel data or past the end of the file");
    palette.resize(full, Opaque(0, 0, 0)); // indexes past the palette show black
    for (std::uint32_t i = 0; i < count; ++i) {
        size_t at = h.PaletteAt + size_t{i} * h.PaletteEntry;
        palette[i] = Opaque(r.U8(at + 2), r.U8(at + 1), r.U8(at));
    }
    return palette;
}

void DecodeUncompressed(const TReader& r, const THeader& h, size_t at,
                        const std::vector<std::uint32_t>& palette, TRasterImage& img) {
    // Rows are padded to a multiple of 4 bytes. Three pixels of 24 bits need 9 bytes: (72 + 31) /
    // 32 = 3, times 4 gives 12.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(h.Width) * h.Bits + 31) / 32) * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(img.Height);
    if (at + stride * rows > r.Data.size())
        Bad("pixel data ends early");

    TChannel red, green, blue, alpha;
    if (h.Bits == 16 || h.Bits == 32) {
        std::uint32_t m[4];
        if (h.HaveMasks)
            std::memcpy(m, h.Masks, sizeof m);
        else if (h.Bits == 16) {
            // Without masks of its own, a 16-bit pixel holds 5 bits per colour and leaves the top
            // bit unused.
            m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F, m[3] = 0;
        } else {
            m[0] = 0x00FF0000, m[1] = 0x0000FF00, m[2] = 0x000000FF, m[3] = 0;
        }
        if (h.Bits == 16)
            for (auto& mask : m)
                if (mask > 0xFFFF)
                    Bad("colour mask wider than the pixel");
        red = TChannel::From(m[0]);
        green = TChannel::From(m[1]);
        blue = TChannel::From(m[2]);
        alpha = TChannel::From(m[3]);
        // Alpha counts only when a mask names it. Otherwise pixels are made opaque below, so that
        // the spare top byte of a 32-bit pixel is not taken for transparency.
        img.HasAlpha = m[3] != 0;
    }

    const int w = img.Width;
    for (int row = 0; row < img.Height; ++row) {
        size_t line = at + static_cast<size_t>(stride) * static_cast<size_t>(row);
        // A positive height means the file starts with the bottom row: with 4 rows, file row 0
        // lands in y = 3.
        int y = h.Height > 0 ? img.Height - 1 - row : row;
        std::uint32_t* dst = img.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            size_t ux = static_cast<size_t>(x);
            switch (h.Bits) {
            case 1:
                // The leftmost pixel sits in the highest bit: pixel 10 is in byte 1, shifted down
                // by 7 - 2 = 5.
                dst[x] = palette[(r.U8(line + ux / 8) >> (7 - ux % 8)) & 1];
                break;
            case 4:
                // Even pixels take the high half of the byte, odd ones the low half.
                dst[x] = palette[(r.U8(line + ux / 2) >> (ux % 2 ? 0 : 4)) & 15];
                break;
            case 8:
                dst[x] = palette[r.U8(line + ux)];
                break;
            case 24:
                // The file stores blue first, then green and red.
                dst[x] =
                    Opaque(r.U8(line + ux * 3 + 2), r.U8(line + ux * 3 + 1), r.U8(line + ux * 3));
                break;
            default: {
                std::uint32_t px = h.Bits == 16 ? r.U16(line + ux * 2) : r.U32(line + ux * 4);
                std::uint32_t a = img.HasAlpha ? alpha.Get(px) : 0xFF;
                dst[x] = (a << 24) | (red.Get(px) << 16) | (green.Get(px) << 8) | blue.Get(px);
            }
            }
        }
    }
}

// Run-length encoded 8- or 4-bit data, always bottom-up. Pixels the runs skip
// keep the first palette colour.
void DecodeRle(const TReader& r, const THeader& h, size_t at, size_t end,
               const std::vector<std::uint32_t>& palette, TRasterImage& img) {
    const bool four = h.Compression == BI_RLE4;
    std::fill(img.Pixels.begin(), img.Pixels.end(), palette[0]);
    std::int64_t x = 0, y = 0; // y counts rows from the bottom
    // Pixels past the right edge are dropped while x goes on counting. A run does not wrap into
    // the next row; only the end-of-line code sets x back to 0.
    auto put = [&](std::uint32_t index) {
        if (x < img.Width && y < img.Height) {
            size_t row = static_cast<size_t>(img.Height - 1 - y);
            img.Pixels[row * static_cast<size_t>(img.Width) + static_cast<size_t>(x)] =
                palette[index];
        }
        ++x;
    };
    size_t p = at;
    for (;;) {
        if (p == end)
            return; // some writers leave out the end-of-bitmap mark
        if (p + 2 > end)
            Bad("run-length data ends early");
        std::uint32_t count = r.U8(p), value = r.U8(p + 1);
        p += 2;
        if (count > 0) {
            // A 4-bit run alternates between the two halves of the value, high half first: count 5
            // with value 0x12 gives 1, 2, 1, 2, 1.
            for (std::uint32_t i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 15 : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return;
        case 2: // move
            if (p + 2 > end)
                Bad("run-length data ends early");
            x += r.U8(p);
            y += r.U8(p + 1);
            p += 2;
            break;
        default: { // literal pixels, padded to a 16-bit boundary
            // Values 0 to 2 are codes, so a literal block holds at least 3 pixels. Five 4-bit
            // pixels take (5 + 1) / 2 = 3 bytes and one byte of padding, which must be skipped to
            // reach the next pair.
            size_t bytes = four ? (value + 1) / 2 : value;
            size_t padded = bytes + (bytes % 2);
            if (p + padded > end)
                Bad("run-length data ends early");
            for (std::uint32_t i = 0; i < value; ++i) {
                std::uint32_t b = r.U8(p + (four ? i / 2 : i));
                put(four ? (i % 2 ? b & 15 : b >> 4) : b);
            }
            p += padded;
        }
        }
        // Once the top row is passed, whether by a line end or a move, whatever data remains is
        // left unread.
        if (y >= img.Height)
            return;
    }
}

} // namespace

TRasterImage DecodeBmp(std::string_view data) {
    TReader r{data};
    // Room for the file header and the shortest picture header, 26 bytes, which covers the fixed
    // reads up to the header size.
    if (data.size() < FileHeaderSize + 12)
        Bad("file too short");
    if (data[0] != 'B' || data[1] != 'M')
        Bad("not a BMP file");
    std::uint32_t fileSize = r.U32(2);
    std::uint32_t pixelsAt = r.U32(10);
    // A recorded size of 0 is let through, and so are extra bytes after the recorded end.
    if (fileSize != 0 && fileSize > data.size())
        Bad("file shorter than its header says");
    std::uint32_t headerSize = r.U32(FileHeaderSize);
    if (headerSize != 12 && headerSize < 40)
        Bad("unknown header size");
    if (FileHeaderSize + std::uint64_t{headerSize} > data.size())
        Bad("header runs past the end of the file");

    THeader h;
    const size_t ih = FileHeaderSize;
    std::uint32_t planes;
    if (headerSize == 12) {
        h.Width = r.U16(ih + 4);
        h.Height = r.U16(ih + 6);
        planes = r.U16(ih + 8);
        h.Bits = r.U16(ih + 10);
        h.PaletteEntry = 3;
        h.PaletteAt = ih + 12;
    } else {
        h.Width = r.I32(ih + 4);
        h.Height = r.I32(ih + 8);
        planes = r.U16(ih + 12);
        h.Bits = r.U16(ih + 14);
        h.Compression = r.U32(ih + 16);
        h.ImageSize = r.U32(ih + 20);
        h.ColoursUsed = r.U32(ih + 32);
        h.PaletteAt = ih + headerSize;
        if (h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS) {
            size_t n = h.Compression == BI_ALPHABITFIELDS ? 4 : 3;
            size_t masksAt = ih + 40;
            // The masks start 40 bytes into the header either way. With a 40-byte header and three
            // masks they lie behind it, and the palette moves to 14 + 40 + 12 = 66. A header of 52
            // bytes or more already contains all three.
            if (headerSize < 40 + 4 * n) { // masks follow the header
                if (ih + 40 + 4 * n > data.size())
                    Bad("colour masks run past the end of the file");
                h.PaletteAt = ih + 40 + 4 * n;
            }
            for (size_t i = 0; i < n; ++i)
                h.Masks[i] = r.U32(masksAt + 4 * i);
            // Headers from 56 bytes up have a fourth mask for alpha, right after the blue one.
            if (n == 3 && headerSize >= 56)
                h.Masks[3] = r.U32(ih + 52);
            h.HaveMasks = true;
        }
    }

    if (planes != 1)
        Bad("plane count is not 1");
    if (h.Width <= 0 || h.Height == 0)
        Bad("empty picture");
    // Held in 64 bits, so even the lowest 32-bit height can be negated without overflow. The size
    // limits are applied before any pixel memory is claimed.
    std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
    if (h.Width > MaxImageSide || height > MaxImageSide || h.Width * height > MaxImagePixels)
        Bad("picture too large");
    switch (h.Bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        Bad("unsupported bit depth");
    }
    switch (h.Compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
    case BI_RLE4:
        // This match also guarantees DecodeRle a filled palette, since ReadPalette returns one
        // only up to 8 bits.
        if (h.Bits != (h.Compression == BI_RLE8 ? 8u : 4u))
            Bad("run-length compression does not match the bit depth");
        if (h.Height < 0)
            Bad("run-length compressed picture stored top-down");
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.Bits != 16 && h.Bits != 32)
            Bad("colour masks need 16 or 32 bits per pixel");
        break;
    default:
        Bad("unsupported compression");
    }
    if (pixelsAt < h.PaletteAt || pixelsAt > data.size())
        Bad("pixel data offset out of range");

    TRasterImage img;
    img.Width = static_cast<int>(h.Width);
    img.Height = static_cast<int>(height);
    auto palette = ReadPalette(r, h, pixelsAt);
    img.Pixels.assign(static_cast<size_t>(h.Width) * static_cast<size_t>(height), 0xFF000000u);
    if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4) {
        size_t end = data.size();
        // ImageSize bounds only run-length data, and 0 means up to the end of the file.
        // Uncompressed data is measured by its dimensions instead.
        if (h.ImageSize != 0) {
            if (pixelsAt + std::uint64_t{h.ImageSize} > data.size())
                Bad("pixel data ends early");
            end = pixelsAt + h.ImageSize;
        }
        DecodeRle(r, h, pixelsAt, end, palette, img);
    } else {
        DecodeUncompressed(r, h, pixelsAt, palette, img);
    }
    return img;
}

TRasterImage DecodeBmpFile(const std::string& path) {
    // Read outside the try block, so an error from reading passes on as it is, and only decoding
    // errors get the path added.
    std::string bytes = ReadFile(path);
    try {
        return DecodeBmp(bytes);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(std::string(e.what()) + " (" + path + ")");
    }
}

} // namespace diradev
