// Pictures in "brpics/" that cannot be shown: the card shows the figure's
// built-in picture instead, one line on standard error names the file (once
// per file), and the run goes on. A huge picture is shrunk to its place.
#include "CardFixture.h"
#include "card/PictureShow.h"
#include "platform/Resources.h"
#include "tests/support/PictureFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace diradev::test {
namespace {

namespace fs = std::filesystem;

class PictureFolderFaultTest : public CardTest {
  protected:
    fs::path Folder() {
        fs::create_directories(Dir() / "brpics");
        return Dir() / "brpics";
    }
    // The figure's picture as the card shows it, and what reached standard
    // error meanwhile.
    std::pair<QImage, std::string> Shown(const std::string& number) {
        ::testing::internal::CaptureStderr();
        Card().ShowFigure(Figure(number), true);
        std::string err = ::testing::internal::GetCapturedStderr();
        return {Card().ImgFigure->Picture().Image(), err};
    }
};

// A JPEG whose header claims a size beyond what any decoder here accepts.
std::string ClaimsToBeHuge() {
    std::string jpeg = EncodeJpeg(8, 8, [](int, int) { return 0x336699u; });
    size_t sof = jpeg.find("\xFF\xC0");
    jpeg[sof + 5] = jpeg[sof + 7] = '\x4E'; // 20000 = 0x4E20, height and width
    jpeg[sof + 6] = jpeg[sof + 8] = '\x20';
    return jpeg;
}

TEST_F(PictureFolderFaultTest, ABadPictureShowsTheBuiltInOneAndIsToldOnce) {
    const std::string good(ResourceData("DASKBG1_JPG"));
    struct Case {
        const char* number;
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"T001", "an empty file", [](const fs::path& p) { std::ofstream(p) << ""; }},
        {"T002", "text", [](const fs::path& p) { std::ofstream(p) << "not a picture"; }},
        {"T003", "a JPEG cut short",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << good.substr(0, 600); }},
        {"T004", "a BMP under a .jpg name",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "BM" << std::string(60, '\0');
         }},
        {"T005", "a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"T006", "a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
        {"V010", "a file too large to read",
         [](const fs::path& p) {
             std::ofstream(p) << "";
             fs::resize_file(p, FolderPictureLimit + 1);
         }},
        {"V011", "a picture too large to decode",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary) << ClaimsToBeHuge(); }},
    };
    for (const Case& c : cases) {
        const auto [builtIn, quiet] = Shown(c.number);
        EXPECT_EQ(quiet, "") << c.what;
        const fs::path file = Folder() / (std::string(c.number) + ".jpg");
        c.make(file);
        const auto [shown, err] = Shown(c.number);
        EXPECT_EQ(shown, builtIn) << c.what;
        const std::string name = "brpics/" + std::string(c.number) + ".jpg";
        EXPECT_EQ(err.rfind(name + ": ", 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        // Told once: the same file again adds nothing, and the card goes on.
        EXPECT_EQ(Shown(c.number).second, "") << c.what;
        Card().ShowFigure(Figure("T003"), true);
        EXPECT_EQ(Card().ShownFigure(), Figure("T003")) << c.what;
    }
}

// 8192 x 4096 made the card thousands of pixels tall: the picture is shrunk
// to fit its place, its aspect kept; a small one keeps its size.
TEST_F(PictureFolderFaultTest, APictureIsShrunkToItsPlaceAndNeverEnlarged) {
    const int cardHeight = CardWith("T001").Height();
    struct Case {
        int width, height;
        int shownWidth, shownHeight;
    } cases[] = {
        {8192, 4096, 153, 77},
        {300, 900, 51, 153},
        {153, 153, 153, 153},
        {100, 60, 100, 60},
    };
    for (const Case& c : cases) {
        // Red on the left half, blue on the right.
        std::ofstream(Folder() / "T001.jpg", std::ios::binary) << EncodeJpeg(
            c.width, c.height, [&](int x, int) { return x < c.width / 2 ? 0xFF0000u : 0x0000FFu; });
        const auto [shown, err] = Shown("T001");
        EXPECT_EQ(err, "") << c.width;
        EXPECT_EQ(shown.width(), c.shownWidth) << c.width;
        EXPECT_EQ(shown.height(), c.shownHeight) << c.width;
        EXPECT_EQ(Card().ImgFigure->Width(), c.shownWidth) << c.width;
        EXPECT_EQ(Card().ImgFigure->Height(), c.shownHeight) << c.width;
        EXPECT_GT(qRed(shown.pixel(2, shown.height() / 2)), 200) << c.width;
        EXPECT_GT(qBlue(shown.pixel(shown.width() - 3, shown.height() / 2)), 200) << c.width;
        EXPECT_EQ(Card().Height(), cardHeight) << c.width;
    }
}

} // namespace
} // namespace diradev::test
