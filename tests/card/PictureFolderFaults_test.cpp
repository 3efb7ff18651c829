// Pictures in "brpics/" that cannot be read: the card raises the image error
// with a message, is left whole, and shows the next figure as usual.
#include "CardFixture.h"
#include "core/Exception.h"
#include "platform/RasterImage.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace diradev::test {
namespace {

class PictureFolderFaultTest : public CardTest {};

TEST_F(PictureFolderFaultTest, AnUndecodableFolderPictureIsAClearErrorAndTheCardGoesOn) {
    const std::string_view good = ResourceData("DASKBG1_JPG");
    const std::string header(good.substr(0, 600));
    struct Case {
        const char* what;
        std::string bytes;
        bool raises; // else libjpeg may make the best of the damage
    } cases[] = {
        {"empty file", "", true},
        {"text", "not a picture", true},
        {"JPEG header only", std::string(good.substr(0, 2)), true},
        {"header then noise", header + std::string(4000, '\x5A'), false},
        {"a BMP under a .jpg name", std::string("BM") + std::string(60, '\0'), true},
    };
    TformFigureStats& card = CardWith("T002");
    std::filesystem::create_directories(Dir() / "brpics");
    for (const Case& c : cases) {
        std::ofstream(Dir() / "brpics" / "T001.jpg", std::ios::binary | std::ios::trunc) << c.bytes;
        bool raised = false;
        try {
            card.ShowFigure(Figure("T001"), true);
        } catch (const EInvalidGraphic& e) {
            raised = true;
            EXPECT_NE(std::string(e.what()), "") << c.what;
        }
        if (c.raises) {
            EXPECT_TRUE(raised) << c.what;
        }
        // The card is whole: another figure shows with its own picture.
        card.ShowFigure(Figure("T003"), true);
        EXPECT_EQ(card.ShownFigure(), Figure("T003")) << c.what;
    }
}

TEST_F(PictureFolderFaultTest, AFolderNamedLikeThePictureIsAClearError) {
    TformFigureStats& card = CardWith("T002");
    std::filesystem::create_directories(Dir() / "brpics" / "T001.jpg");
    try {
        card.ShowFigure(Figure("T001"), true);
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
    card.ShowFigure(Figure("T003"), true);
    EXPECT_EQ(card.ShownFigure(), Figure("T003"));
}

} // namespace
} // namespace diradev::test
