// Picture files made for the picture tests: JPEGs through libjpeg and BMPs
// byte by byte, so that odd layouts can be made on purpose.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace diradev::test {

// A JPEG of the given size; pixel(x, y) answers 0xRRGGBB. One component
// makes a greyscale picture from the red byte.
inline std::string EncodeJpeg(int width, int height,
                              const std::function<std::uint32_t(int, int)>& pixel,
                              int components = 3, bool progressive = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width * components));
    while (c.next_scanline < c.image_height) {
        int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixel(x, y);
            if (components == 1) {
                row[static_cast<size_t>(x)] = static_cast<unsigned char>(p >> 16);
            } else {
                row[static_cast<size_t>(x * 3)] = static_cast<unsigned char>(p >> 16);
                row[static_cast<size_t>(x * 3 + 1)] = static_cast<unsigned char>(p >> 8);
                row[static_cast<size_t>(x * 3 + 2)] = static_cast<unsigned char>(p);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

// Little-endian writer for hand-made BMP files.
struct Bytes {
    std::string s;
    Bytes& u8(unsigned v) {
        s += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    void put32(size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
};

struct BmpLayout {
    int width = 4;
    int height = 3; // negative: top-down
    unsigned bits = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::vector<std::uint32_t> masks;   // after the 40-byte header when set
    std::string pixels;                 // the pixel data as stored
    std::uint32_t headerSize = 40;
};

// A BMP file with correct headers for the layout.
inline std::string MakeBmp(const BmpLayout& b) {
    Bytes info;
    info.u32(b.headerSize);
    if (b.headerSize == 12) {
        info.u16(static_cast<unsigned>(b.width))
            .u16(static_cast<unsigned>(b.height))
            .u16(1)
            .u16(b.bits);
    } else {
        info.u32(static_cast<std::uint32_t>(b.width))
            .u32(static_cast<std::uint32_t>(b.height))
            .u16(1)
            .u16(b.bits);
        info.u32(b.compression)
            .u32(static_cast<std::uint32_t>(b.pixels.size()))
            .u32(2835)
            .u32(2835);
        info.u32(static_cast<std::uint32_t>(b.palette.size())).u32(0);
        if (b.headerSize >= 56)
            for (auto m : b.masks) // V3 and later carry the masks inside
                info.u32(m);
        while (info.s.size() < b.headerSize)
            info.u8(0);
    }
    if (b.headerSize < 56)
        for (auto m : b.masks)
            info.u32(m);
    for (auto c : b.palette) {
        info.u8(c).u8(c >> 8).u8(c >> 16);
        if (b.headerSize != 12)
            info.u8(0);
    }
    Bytes file;
    std::uint32_t offset = static_cast<std::uint32_t>(14 + info.s.size());
    file.u8('B')
        .u8('M')
        .u32(static_cast<std::uint32_t>(offset + b.pixels.size()))
        .u16(0)
        .u16(0)
        .u32(offset);
    return file.s + info.s + b.pixels;
}

} // namespace diradev::test
