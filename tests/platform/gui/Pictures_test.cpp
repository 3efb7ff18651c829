/*
 * Decodes JPEG and BMP pictures whose pixels are known and compares sizes, pixels and errors. Most
 * of the data is made in memory from a function of x and y that also gives the expected colours.
 * JPEG loses detail, so its colours are compared with a tolerance or with another decode of the
 * same bytes, while BMP pixels must match exactly. Broken input is mostly made by damaging a good
 * file and must raise EInvalidGraphic, whereas a file that is not there raises EFileError. For the
 * JPEG picture class, the tests also follow who holds the compressed data and who holds pixels,
 * through loading, copying, freeing and assigning.
 */
#include "platform/gui/Pictures.h"

#include "core/Exception.h"
#include "platform/BmpDecoder.h"
#include "platform/Files.h"
#include "platform/JpegDecoder.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <climits>

using namespace diradev;
using namespace diradev::test;

namespace {

// ---- JPEG ----

std::uint32_t Quadrants(int x, int y, int w, int h) {
    // Red and green on top, blue and white below, so that a swapped axis or swapped channels show.
    // At 32 x 24 the halves meet at x = 16 and y = 12: (16, 11) is already green. The colours
    // carry no alpha.
    bool right = x >= w / 2, bottom = y >= h / 2;
    if (!right && !bottom)
        return 0xFF0000;
    if (right && !bottom)
        return 0x00FF00;
    if (!right)
        return 0x0000FF;
    return 0xFFFFFF;
}

// Compares each channel on its own, so an error in one cannot be hidden by another. The expected
// colour has no alpha; the decoded pixel must be fully opaque, without tolerance.
void ExpectNear(std::uint32_t argb, std::uint32_t rgb, int tolerance, const std::string& where) {
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((argb >> shift) & 0xFF),
            b = static_cast<int>((rgb >> shift) & 0xFF);
        EXPECT_NEAR(a, b, tolerance) << where << " channel shift " << shift;
    }
    EXPECT_EQ(argb >> 24, 0xFFu) << where;
}

TEST(Jpeg, DecodesColourGreyAndProgressive) {
    struct Case {
        const char* what;
        int components;
        bool progressive;
    };
    for (const Case c : {Case{"baseline colour", 3, false}, Case{"progressive colour", 3, true},
                         Case{"greyscale", 1, false}}) {
        // The horizontal edge at y = 12 cuts through the blocks of rows 8 to 15. The samples at y
        // = 4 and y = 20 lie in rows 0 to 7 and 16 to 23, where each 8 x 8 block has a single
        // colour.
        const int w = 32, h = 24;
        auto pixel = [&](int x, int y) {
            // The same function feeds the encoder and gives the expected values. For one component
            // it returns greys, dark on the left and light on the right.
            return c.components == 1 ? (x < w / 2 ? 0x202020u : 0xE0E0E0u) : Quadrants(x, y, w, h);
        };
        std::string jpeg = EncodeJpeg(w, h, pixel, c.components, c.progressive);
        TRasterImage img = DecodeJpeg(jpeg);
        // The sizes are asserted, not just expected, since the samples below would lie outside a
        // smaller picture.
        ASSERT_EQ(img.Width, w) << c.what;
        ASSERT_EQ(img.Height, h) << c.what;
        EXPECT_FALSE(img.HasAlpha);
        // Block centres, away from the blur at the edges.
        for (auto [x, y] : {std::pair{4, 4}, {28, 4}, {4, 20}, {28, 20}})
            ExpectNear(img.At(x, y), pixel(x, y), 12,
                       std::string(c.what) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST(Jpeg, TheImageClassGivesAQImageFromBytesOrFile) {
    std::string jpeg = EncodeJpeg(16, 8, [](int x, int y) { return Quadrants(x, y, 16, 8); });
    TJpegImage pic;
    EXPECT_TRUE(pic.Empty());
    pic.LoadFromBytes(jpeg);
    EXPECT_EQ(pic.Width(), 16);
    EXPECT_EQ(pic.Height(), 8);
    EXPECT_EQ(pic.Image().format(), QImage::Format_RGB32);
    EXPECT_NEAR(qRed(pic.Image().pixel(1, 1)), 255, 12);

    ScratchFolder dir;
    // Neither 5 nor 7 is a multiple of the 8-pixel block, so the decoder has to cut the padding
    // off to give this size.
    WriteText(dir / "D001.jpg", EncodeJpeg(5, 7, [](int, int) { return 0x00FF00u; }));
    pic.LoadFromFile(dir / "D001.jpg");
    EXPECT_EQ(pic.Width(), 5);
    EXPECT_EQ(pic.Height(), 7);
    EXPECT_THROW(pic.LoadFromFile(dir / "missing.jpg"), EFileError);
    EXPECT_EQ(pic.Width(), 5); // a failed load keeps the picture
}

TEST(Jpeg, BrokenStreamsRaiseWithAMessage) {
    std::string good = EncodeJpeg(64, 64, [](int x, int y) {
        // The xor changes the low bits, up to 63 * 7 + 63 * 13 = 1260, and so gives the flat
        // quadrants detail. That makes the scan data long enough to be cut and damaged in the
        // middle.
        return Quadrants(x, y, 64, 64) ^ static_cast<std::uint32_t>(x * 7 + y * 13);
    });
    std::string corrupt = good;
    // In scan data 0xFF begins a marker, so forty of them in a row interrupt the coded picture
    // while header and end stay whole.
    for (size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 40; ++i)
        corrupt[i] = static_cast<char>(0xFF);
    std::string badMarker = good;
    badMarker[3] = static_cast<char>(0x01); // the segment after SOI is no marker
    // Some of these, such as a missing end marker, are mere warnings to libjpeg, which goes on and
    // fills in the rest. Here they must raise like the others, even where only the last two bytes
    // are gone.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not a JPEG", "GIF89a not a jpeg at all"},
        {"only the start marker", good.substr(0, 2)},
        {"header only", good.substr(0, 200)},
        {"truncated data", good.substr(0, good.size() * 2 / 3)},
        {"end marker missing", good.substr(0, good.size() - 2)},
        {"corrupt scan data", corrupt},
        {"bad marker", badMarker},
    };
    for (const auto& [what, bytes] : cases) {
        try {
            DecodeJpeg(bytes);
            ADD_FAILURE() << what << ": decoded";
        } catch (const EInvalidGraphic& e) {
            // The text of the message is left open; it only has to say something.
            EXPECT_GT(std::string(e.what()).size(), 5u) << what;
        }
    }
    TJpegImage pic;
    pic.LoadFromBytes(good);
    // The failed load hits an object that already holds a picture, which must stay: the width is
    // still 64.
    EXPECT_THROW(pic.LoadFromBytes(good.substr(0, 300)), EInvalidGraphic);
    EXPECT_EQ(pic.Width(), 64);
}

// Decoding into a QImage writes the rows straight into the image's memory
// (mapped on its own for large pictures); it must give the decoder's pixels.
TEST(Jpeg, TheQImageHoldsTheDecodersPixels) {
    const std::string seeds = std::string(DIRADEV_SOURCE_DIR) + "/fuzz/corpus/jpeg_fuzz/";
    struct Case {
        std::string what;
        std::string bytes;
    };
    // The quadrants are laid out for 200 x 120, so the 9 x 5 picture gets only the red corner. The
    // added noise makes neighbouring rows and columns differ, and a row written to the wrong place
    // would show.
    auto noisy = [](int x, int y) {
        return Quadrants(x, y, 200, 120) ^ static_cast<std::uint32_t>(x * 5 + y * 11);
    };
    const std::vector<Case> cases = {
        {"small colour", EncodeJpeg(9, 5, noisy)},
        {"large colour (mapped)", EncodeJpeg(200, 120, noisy)},
        {"large greyscale (mapped)", EncodeJpeg(200, 120, noisy, 1)},
        {"large progressive (mapped)", EncodeJpeg(200, 120, noisy, 3, true)},
        {"cmyk seed", ReadFile(seeds + "cmyk8.jpg")},
        {"subsampled seed", ReadFile(seeds + "subsampled.jpg")},
    };
    for (const Case& c : cases) {
        // Both ways decode the same bytes, so the loss of JPEG is the same on both sides and the
        // pixels are compared without tolerance.
        const TRasterImage raster = DecodeJpeg(c.bytes);
        const QImage image = DecodeJpegImage(c.bytes);
        ASSERT_EQ(image.width(), raster.Width) << c.what;
        ASSERT_EQ(image.height(), raster.Height) << c.what;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.what;
        EXPECT_EQ(image, ToQImage(raster)) << c.what;
    }
    // A mapped image is an ordinary one to its users: copies, changes, painting.
    QImage big = DecodeJpegImage(cases[1].bytes);
    QImage copy = big;
    // QImage shares its pixels until one of the holders writes. The write must give the copy
    // memory of its own and leave the first image as it was.
    copy.setPixel(0, 0, 0xFF123456u);
    EXPECT_NE(big.pixel(0, 0), copy.pixel(0, 0));
    QImage scaled = big.scaled(50, 30);
    EXPECT_EQ(scaled.width(), 50);
}

// The JPEG picture class keeps compressed data; copies share it and make
// pixels of their own.
TEST(Jpeg, CopiesShareTheDataAndMakeTheirOwnPixels) {
    const std::string bytes =
        EncodeJpeg(40, 30, [](int x, int y) { return Quadrants(x, y, 40, 30); });
    TJpegImage loaded;
    // The picture only points into the string, so the string must outlive every picture that
    // shares this data. It is declared before them and therefore destroyed after them.
    loaded.LoadFromResource(bytes);
    EXPECT_EQ(loaded.Data().data(), bytes.data()); // a view, not a copy
    ASSERT_TRUE(loaded.HasPixels());               // the load's own decode
    // The cache key tells which pixels an image holds: equal keys mean the very same ones, while
    // images decoded separately have different keys even if every pixel is equal.
    const qint64 loadKey = loaded.Image().cacheKey();

    TJpegImage copy = loaded;
    EXPECT_TRUE(copy.SharesDataWith(loaded));
    EXPECT_FALSE(copy.HasPixels());
    EXPECT_EQ(copy.Width(), 40); // the size needs no pixels
    EXPECT_EQ(copy.Height(), 30);
    // The first call of Image() decodes. The key differs from the load's though the pixels are
    // equal, which shows that the copy made its own and did not borrow them.
    const QImage& pixels = copy.Image();
    EXPECT_TRUE(copy.HasPixels());
    EXPECT_NE(pixels.cacheKey(), loadKey);
    EXPECT_EQ(pixels, loaded.Image());

    // The first user takes the load's pixels; the loaded picture keeps the data.
    TJpegImage first = loaded.TakeCopy();
    // TakeCopy moves the pixels instead of decoding again: the key read after the load is now
    // found in the copy, and the loaded picture has only the data left. Its size still needs no
    // pixels.
    EXPECT_FALSE(loaded.HasPixels());
    EXPECT_EQ(first.Image().cacheKey(), loadKey);
    EXPECT_TRUE(first.SharesDataWith(loaded));
    EXPECT_EQ(loaded.Width(), 40);
    // Freed pixels are made again on need.
    first.FreePixels();
    EXPECT_FALSE(first.HasPixels());
    EXPECT_EQ(first.Image(), copy.Image());

    // Assigning a picture of other data drops the pixels; of the same, keeps them.
    TJpegImage other;
    other.LoadFromBytes(EncodeJpeg(8, 8, [](int, int) { return 0x0000FFu; }));
    const qint64 copyKey = copy.Image().cacheKey();
    // Both share the data of the first load, so the pixels that copy already has are still right
    // and keep their key. The next assignment brings other data, and the old pixels must go.
    copy = first;
    EXPECT_EQ(copy.Image().cacheKey(), copyKey);
    copy = other;
    EXPECT_FALSE(copy.HasPixels());
    EXPECT_EQ(copy.Width(), 8);

    // Bytes given to LoadFromBytes are copied: the caller's may go.
    std::string transient = bytes;
    TJpegImage owned;
    owned.LoadFromBytes(transient);
    EXPECT_NE(owned.Data().data(), transient.data());
    // Assigning the same length overwrites the string in place, so a picture that merely pointed
    // into it would now see only the letter x.
    transient.assign(transient.size(), 'x');
    // A copy starts without pixels, so its Image() has to decode the kept bytes. Asking the first
    // picture would prove less, as it may still have the pixels of its load.
    TJpegImage ownedCopy = owned;
    EXPECT_EQ(ownedCopy.Image(), loaded.Image());
    EXPECT_TRUE(TJpegImage().Empty());
    // A picture without data gives a null image and does not raise.
    EXPECT_TRUE(TJpegImage().Image().isNull());
}

// Data that does not decode raises at load, whichever way it comes, and
// leaves the picture as it was; a copy of a loaded picture never meets it.
TEST(Jpeg, EveryLoadChecksTheWholePicture) {
    const std::string good = EncodeJpeg(64, 48, [](int x, int y) {
        return Quadrants(x, y, 64, 48) ^ static_cast<std::uint32_t>(x * 7 + y * 13);
    });
    // The size in the header can still be read from this, so only a decode of the whole picture
    // finds the cut.
    const std::string truncated = good.substr(0, good.size() * 2 / 3); // header intact
    ScratchFolder dir;
    WriteText(dir / "cut.jpg", truncated);
    TJpegImage pic;
    pic.LoadFromResource(good);
    EXPECT_THROW(pic.LoadFromResource(truncated), EInvalidGraphic);
    EXPECT_THROW(pic.LoadFromBytes(truncated), EInvalidGraphic);
    try {
        pic.LoadFromFile(dir / "cut.jpg");
        ADD_FAILURE() << "decoded";
    } catch (const EInvalidGraphic& e) {
        // When loading from a file, the message must also name the file, which the decoder cannot
        // know from the bytes alone.
        EXPECT_NE(std::string(e.what()).find("cut.jpg"), std::string::npos) << e.what();
    }
    // The same address as before shows that the failed loads did not put their own data in place
    // of the good one.
    EXPECT_EQ(pic.Data().data(), good.data());
    EXPECT_EQ(pic.Width(), 64);
    // The copy has to decode for itself, but from data that has already been decoded once at load,
    // so Image() does not raise.
    TJpegImage copy = pic;
    EXPECT_NO_THROW(copy.Image());
}

TEST(Jpeg, AbsurdSizesAreRefusedBeforeDecoding) {
    std::string jpeg = EncodeJpeg(8, 8, [](int, int) { return 0u; });
    // Patch the frame header (SOF0) to claim 60000 x 60000.
    size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come two of length and one of precision, then the height at 5 and
    // 6 and the width at 7 and 8, high byte first: 0xEA60 is 234 * 256 + 96 = 60000. At four bytes
    // a pixel, such a picture would take 14.4 GB.
    jpeg[sof + 5] = static_cast<char>(0xEA), jpeg[sof + 6] = static_cast<char>(0x60);
    jpeg[sof + 7] = static_cast<char>(0xEA), jpeg[sof + 8] = static_cast<char>(0x60);
    EXPECT_THROW(DecodeJpeg(jpeg), EInvalidGraphic);
}

// A picture to be shown in a small box is decoded at libjpeg's reduced size,
// the smallest still at least the size that fits the box, and averaged down
// from there: a huge picture never has its full-size pixels.
TEST(Jpeg, APictureForABoxIsDecodedReducedAndShrunkToFit) {
    // Keeps only the size the decoder announces. Every row is written into the same buffer over
    // the one before, as the pixels do not matter here. Start has to come before the first Row,
    // because the buffer is empty until then.
    struct Recorder final : TJpegTarget {
        void Start(int width, int height) override {
            Width = width, Height = height;
            Row_.resize(static_cast<size_t>(width));
        }
        std::uint32_t* Row(int) override { return Row_.data(); }
        int Width = 0, Height = 0;
        std::vector<std::uint32_t> Row_;
    };
    // The longer side is brought to the box and the other follows: 2048 * 153 / 4096 = 76.5
    // becomes 77, and 200 * 153 / 300 = 102.
    struct Case {
        int width, height, box;
        int reducedWidth, reducedHeight; // what libjpeg decodes
        int fitWidth, fitHeight;         // what the picture becomes
    } cases[] = {
        {4096, 2048, 153, 512, 256, 153, 77},  // 1/8
        {1000, 1000, 153, 250, 250, 153, 153}, // 1/4: 1/8 would be 125
        {300, 200, 153, 300, 200, 153, 102},   // 1/2 would be 150 wide: too small
        {120, 80, 153, 120, 80, 120, 80},      // fits: never enlarged
    };
    for (const Case& c : cases) {
        const std::string jpeg = EncodeJpeg(
            c.width, c.height, [&](int x, int y) { return Quadrants(x, y, c.width, c.height); });
        Recorder recorder;
        // The recorder sees the size before the final averaging, which the fitted image no longer
        // shows.
        DecodeJpegReduced(jpeg, recorder, c.box, c.box);
        EXPECT_EQ(recorder.Width, c.reducedWidth) << c.width;
        EXPECT_EQ(recorder.Height, c.reducedHeight) << c.width;
        const QImage fitted = DecodeJpegImageToFit(jpeg, c.box, c.box);
        ASSERT_EQ(fitted.width(), c.fitWidth) << c.width;
        ASSERT_EQ(fitted.height(), c.fitHeight) << c.width;
        const int w = fitted.width(), h = fitted.height();
        // Two pixels in from each corner lies well inside a quadrant, away from the middle, where
        // the averaging blends the colours. w - 3 mirrors 2 on the other side.
        ExpectNear(fitted.pixel(2, 2), 0xFF0000, 12, "top left");
        ExpectNear(fitted.pixel(w - 3, 2), 0x00FF00, 12, "top right");
        ExpectNear(fitted.pixel(2, h - 3), 0x0000FF, 12, "bottom left");
        ExpectNear(fitted.pixel(w - 3, h - 3), 0xFFFFFF, 12, "bottom right");
    }
    // The header's size is checked as for a full decode.
    std::string absurd = EncodeJpeg(8, 8, [](int, int) { return 0u; });
    size_t sof = absurd.find("\xFF\xC0");
    // Height and width again become 60000 each. Reduced to 1/8 it would be only 7500 a side, but
    // the size claimed in the header is what counts.
    absurd[sof + 5] = absurd[sof + 7] = static_cast<char>(0xEA);
    absurd[sof + 6] = absurd[sof + 8] = static_cast<char>(0x60);
    EXPECT_THROW(DecodeJpegImageToFit(absurd, 153, 153), EInvalidGraphic);
}

// ---- BMP ----

// Eight colours every format can hold exactly.
const std::vector<std::uint32_t> Palette8 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};
// A width of 5 leaves every row below 32 bits short of a multiple of four bytes, so the padding is
// tested too: at 24 bits a row is 15 bytes and one of padding.
constexpr int W = 5, H = 3;

// Colour number of a pixel, used both to write the test data and to check the result. One bit
// gives a chessboard of colours 0 and 1. At the other depths each row starts three colours further
// on, so row 1 holds 3 to 7 and all eight colours occur.
unsigned IndexAt(int x, int y, unsigned bits) {
    return bits == 1 ? (x + y) % 2 : (x + 3 * y) % 8;
}

// Pixel data of the reference picture, rows in storage order.
std::string Pixels(unsigned bits, bool topDown,
                   const std::function<std::uint32_t(std::uint32_t)>& pack = {}) {
    Bytes out;
    for (int row = 0; row < H; ++row) {
        // A bottom-up file begins with the lowest row: storage row 0 then holds y = 2.
        int y = topDown ? row : H - 1 - row;
        Bytes line;
        unsigned acc = 0;
        int filled = 0;
        for (int x = 0; x < W; ++x) {
            unsigned idx = IndexAt(x, y, bits);
            std::uint32_t c = Palette8[idx];
            switch (bits) {
            case 1:
            case 4:
                // Several pixels share a byte, the leftmost in the highest bits. At 4 bits, row 0
                // with the colours 0 to 4 becomes 01 23 40.
                acc = (acc << bits) | idx;
                filled += static_cast<int>(bits);
                if (filled == 8) {
                    line.u8(acc);
                    acc = 0, filled = 0;
                }
                break;
            case 8:
                line.u8(idx);
                break;
            case 16:
                // Without a pack function this is 5-5-5, the layout of 16-bit files that have no
                // masks: red 0xFF0000 becomes 0x7C00.
                line.u16(pack ? pack(c)
                              : ((c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31)));
                break;
            case 24:
                // The bytes are stored blue, green, red.
                line.u8(c).u8(c >> 8).u8(c >> 16);
                break;
            case 32:
                line.u32(pack ? pack(c) : c);
                break;
            }
        }
        // Five pixels do not fill the last byte; what there is moves up to the high bits. At 1
        // bit, 01010 is shifted by three and becomes 0x50.
        if (filled)
            line.u8(acc << (8 - filled));
        // Rows in a BMP file take a multiple of four bytes.
        while (line.s.size() % 4)
            line.u8(0);
        out.s += line.s;
    }
    return out.s;
}

// The top byte is masked off, as alpha is checked by the tests that use it. A failed size check
// leaves only this function, before any pixel is read outside the picture.
void ExpectReference(const TRasterImage& img, unsigned bits, const std::string& what) {
    ASSERT_EQ(img.Width, W) << what;
    ASSERT_EQ(img.Height, H) << what;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(img.At(x, y) & 0xFFFFFF, Palette8[IndexAt(x, y, bits)])
                << what << " at " << x << "," << y;
}

TEST(Bmp, DecodesEveryUncompressedDepthBothWaysUp) {
    for (unsigned bits : {1u, 4u, 8u, 16u, 24u, 32u}) {
        for (bool topDown : {false, true}) {
            BmpLayout s;
            s.width = W;
            // A negative height marks a file whose rows are stored from the top down.
            s.height = topDown ? -H : H;
            s.bits = bits;
            if (bits <= 8)
                s.palette.assign(Palette8.begin(), Palette8.begin() + (bits == 1 ? 2 : 8));
            // Pixels must be given the same direction as the height, or the picture would come out
            // upside down.
            s.pixels = Pixels(bits, topDown);
            std::string what = std::to_string(bits) + (topDown ? " top-down" : " bottom-up");
            TRasterImage img = DecodeBmp(MakeBmp(s));
            ExpectReference(img, bits, what);
            // At 32 bits the fourth byte is zero here. It must not be taken for alpha, which would
            // make the whole picture transparent.
            EXPECT_FALSE(img.HasAlpha) << what;
        }
    }
}

TEST(Bmp, DecodesCoreHeadersMasksAndAlpha) {
    {
        BmpLayout s; // OS/2 core header, three-byte palette entries
        s.headerSize = 12, s.width = W, s.height = H, s.bits = 8;
        s.pixels = Pixels(8, false);
        std::string file = MakeBmp(s);
        // A core file's palette fills the gap up to the pixels: 256 entries.
        std::string pal;
        for (int i = 0; i < 256; ++i) {
            std::uint32_t c = Palette8[static_cast<size_t>(i % 8)];
            pal += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
        }
        // Of the file made above only the first 26 bytes are kept: 14 of file header and 12 of
        // core header. The palette is put in by hand, 256 entries of blue, green and red, so the
        // pixels start at 26 + 768 = 794.
        std::string withPalette = file.substr(0, 26) + pal + s.pixels;
        Bytes b{withPalette};
        // The file size at offset 2 and the start of the pixels at offset 10 must follow the added
        // palette, since the decoder checks them against the data.
        b.put32(2, static_cast<std::uint32_t>(withPalette.size()));
        b.put32(10, static_cast<std::uint32_t>(26 + pal.size()));
        ExpectReference(DecodeBmp(b.s), 8, "core header");
    }
    {
        BmpLayout s; // 16-bit 5-6-5 through masks after the header
        s.width = W, s.height = H, s.bits = 16, s.compression = 3;
        s.masks = {0xF800, 0x07E0, 0x001F};
        s.pixels = Pixels(16, false, [](std::uint32_t c) {
            // Green has six bits here, taken from bit 10 up, and red moves to bit 11, in line with
            // the masks: pure green becomes 0x07E0.
            return (c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31);
        });
        ExpectReference(DecodeBmp(MakeBmp(s)), 16, "565");
    }
    {
        BmpLayout s; // V5 header with masks inside, alpha in the top byte
        s.headerSize = 124, s.width = W, s.height = H, s.bits = 32, s.compression = 3;
        s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        // Every pixel gets the alpha 0x80, which must come through the decoder and the QImage
        // unchanged, with the colours not multiplied by it.
        s.pixels = Pixels(32, false, [](std::uint32_t c) { return c | 0x80000000u; });
        TRasterImage img = DecodeBmp(MakeBmp(s));
        ExpectReference(img, 32, "V5 alpha");
        EXPECT_TRUE(img.HasAlpha);
        EXPECT_EQ(img.At(0, 0) >> 24, 0x80u);
        QImage q = ToQImage(img);
        EXPECT_EQ(q.format(), QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(q.pixel(0, 0)), 0x80);
    }
}

TEST(Bmp, DecodesRunLengthData) {
    // 8-bit: row 0 (bottom) a run, row 1 literals and a move, row 2 untouched.
    BmpLayout s;
    s.width = 6, s.height = 3, s.bits = 8, s.compression = 1;
    s.palette = Palette8;
    Bytes d;
    // A pair is a count and a colour; a count of zero makes the second byte a command, here 0 for
    // the end of the line.
    d.u8(6).u8(1).u8(0).u8(0);                                     // six of colour 1
    // Three literals take an odd number of bytes, so a zero fills up to an even one. After them
    // the position is x = 3 in storage row 1; the move leads to x = 5 in row 2, and whatever it
    // passes over keeps colour 0.
    d.u8(0).u8(3).u8(2).u8(3).u8(4).u8(0).u8(0).u8(2).u8(2).u8(1); // literals 2 3 4, move +2 +1
    d.u8(0).u8(1);                                                 // end of bitmap
    s.pixels = d.s;
    TRasterImage img = DecodeBmp(MakeBmp(s));
    // Storage row 0 is the bottom of the picture, so the run is found at y = 2.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(img.At(x, 2) & 0xFFFFFF, Palette8[1]) << x;
    EXPECT_EQ(img.At(0, 1) & 0xFFFFFF, Palette8[2]);
    EXPECT_EQ(img.At(2, 1) & 0xFFFFFF, Palette8[4]);
    EXPECT_EQ(img.At(3, 1) & 0xFFFFFF, Palette8[0]); // skipped
    EXPECT_EQ(img.At(5, 0) & 0xFFFFFF, Palette8[0]);

    BmpLayout f; // 4-bit: alternating pairs
    f.width = 5, f.height = 1, f.bits = 4, f.compression = 2;
    f.palette = Palette8;
    Bytes e;
    // The two halves of 0x12 take turns over the run of five: 1, 2, 1, 2, 1.
    e.u8(5).u8(0x12).u8(0).u8(1);
    f.pixels = e.s;
    TRasterImage four = DecodeBmp(MakeBmp(f));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(four.At(x, 0) & 0xFFFFFF, Palette8[x % 2 ? 2 : 1]) << x;
}

// One way to spoil a good file. The layout function changes the description before the file is
// built, the bytes function the finished file; a null one is skipped.
struct BmpDamage {
    const char* what;
    std::function<void(BmpLayout&)> layout;
    std::function<void(Bytes&)> bytes;
};

TEST(Bmp, EveryHeaderFieldIsCheckedAgainstTheData) {
    // A valid 8-bit picture, built afresh for each case so that damage does not add up.
    auto base = [] {
        BmpLayout s;
        s.width = W, s.height = H, s.bits = 8;
        s.palette = Palette8;
        s.pixels = Pixels(8, false);
        return s;
    };
    // The numbers given to put32 are offsets in the file: 2 the file size, 10 the start of the
    // pixels, 14 the header size, 46 the palette count. INT_MIN is among the heights because it
    // has no positive counterpart in an int, so a decoder cannot simply negate it for a top-down
    // picture.
    const std::vector<BmpDamage> cases = {
        {"pixel data cut short", nullptr, [](Bytes& b) { b.s.resize(b.s.size() - 3); }},
        {"file size larger than the file", nullptr, [](Bytes& b) { b.put32(2, 100000); }},
        {"wrong magic", nullptr, [](Bytes& b) { b.s[0] = 'X'; }},
        {"pixels offset past the end", nullptr, [](Bytes& b) { b.put32(10, 1u << 30); }},
        {"pixels offset inside the palette", nullptr, [](Bytes& b) { b.put32(10, 60); }},
        {"unknown header size", nullptr, [](Bytes& b) { b.put32(14, 20); }},
        {"header larger than the file", nullptr, [](Bytes& b) { b.put32(14, 5000); }},
        {"zero width", [](BmpLayout& s) { s.width = 0; }, nullptr},
        {"negative width", [](BmpLayout& s) { s.width = -5; }, nullptr},
        {"zero height", [](BmpLayout& s) { s.height = 0; }, nullptr},
        {"height INT_MIN", [](BmpLayout& s) { s.height = INT_MIN; }, nullptr},
        {"huge picture",
         [](BmpLayout& s) {
             // The pixel count, 10,000,000,000, does not fit in 32 bits, so a size computed in an
             // int would wrap round.
             s.width = 100000;
             s.height = 100000;
         },
         nullptr},
        {"wider than the data", [](BmpLayout& s) { s.width = 40000; }, nullptr},
        {"two planes", nullptr, [](Bytes& b) { b.s[26] = 2; }},
        {"bit depth 7", [](BmpLayout& s) { s.bits = 7; }, nullptr},
        {"more colours than the depth allows",
         [](BmpLayout& s) {
             // One bit can choose between two colours, but the palette of the base picture has
             // eight.
             s.bits = 1;
             s.pixels = Pixels(1, false);
         },
         nullptr},
        {"palette count past the pixels", nullptr, [](Bytes& b) { b.put32(46, 200); }},
        {"unknown compression", [](BmpLayout& s) { s.compression = 4; }, nullptr},
        {"RLE8 on 4 bits",
         [](BmpLayout& s) {
             s.compression = 1;
             s.bits = 4;
         },
         nullptr},
        {"RLE top-down",
         [](BmpLayout& s) {
             s.compression = 1;
             s.height = -H;
         },
         nullptr},
        {"bit fields on 8 bits", [](BmpLayout& s) { s.compression = 3; }, nullptr},
        {"masks cut off",
         [](BmpLayout& s) {
             // With palette and pixels emptied as well, no bytes are left after the header that
             // could be read as masks.
             s.palette.clear();
             s.bits = 16;
             s.compression = 3;
             s.pixels.clear();
         },
         nullptr},
        {"mask not one run",
         [](BmpLayout& s) {
             s.palette.clear();
             s.bits = 32;
             s.compression = 3;
             // The first mask has two groups of four bits with a gap between them, so no single
             // shift and width describe it.
             s.masks = {0xF0F00000, 0xFF00, 0xFF};
             s.pixels = Pixels(32, false);
         },
         nullptr},
        {"RLE data cut in a literal",
         [](BmpLayout& s) {
             s.compression = 1;
             // The length is given because the data begins with a zero byte, which would otherwise
             // end the string. The command announces five literals, but only two follow.
             s.pixels = std::string("\0\x05\x01\x02", 4);
         },
         nullptr},
        {"too short for headers", nullptr, [](Bytes& b) { b.s.resize(20); }},
    };
    for (const auto& c : cases) {
        BmpLayout s = base();
        if (c.layout)
            c.layout(s);
        Bytes b{MakeBmp(s)};
        if (c.bytes)
            c.bytes(b);
        try {
            DecodeBmp(b.s);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const EInvalidGraphic& e) {
            // rfind from position 0 tests for a prefix: each refusal must come as the decoder's
            // own message, not merely as some exception of this type.
            EXPECT_EQ(std::string(e.what()).rfind("Invalid bitmap: ", 0), 0u)
                << c.what << ": " << e.what();
        }
    }
    // The undamaged picture decodes, so the refusals above are due to the damage and not to the
    // base.
    EXPECT_NO_THROW(DecodeBmp(MakeBmp(base())));
}

TEST(Bmp, FileErrorsNameTheFile) {
    ScratchFolder dir;
    // The text starts with the right magic but its 13 bytes are less than the 14 of a file header,
    // so the file opens and is refused for what it holds.
    WriteText(dir / "broken.bmp", "BM not really");
    try {
        DecodeBmpFile(dir / "broken.bmp");
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("broken.bmp"), std::string::npos) << e.what();
    }
    // A file that cannot be read is another kind of error than one with bad contents, and callers
    // can tell them apart by type.
    EXPECT_THROW(DecodeBmpFile(dir / "missing.bmp"), EFileError);
}

} // namespace
