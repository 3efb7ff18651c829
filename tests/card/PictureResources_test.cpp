// Picture names, the picture cache and its fall-backs, the image controls'
// pictures and the picture folder.
#include "CardFixture.h"

#include "card/PictureCache.h"
#include "card/PictureNames.h"
#include "card/PictureShow.h"
#include "card/RichHint.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureDef_BR.h"
#include "platform/Resources.h"
#include "platform/gui/ExtCtrls.h"

#include <fstream>

using namespace diradev;
using namespace diradev::testing;

namespace {

TEST(PictureNames, CleanAndFigureNames) {
    struct Case {
        const char* in;
        const char* clean;
        const char* figure;
    };
    const Case cases[] = {
        {"D001", "D001", "D001_jpg"},
        {" D 0-1.2'x\t", "D_0_1_2_x", "D_0_1_2_x_jpg"},
        {"Cl01", "Cl01", "C01_jpg"},
        {"cool", "cool", "coo_jpg"},
        {"Dl01", "Dl01", "Dl01_jpg"},
        {"CL01", "CL01", "CL01_jpg"},
        {"St. Orran's Watch", "St__Orran_s_Watch", "St__Orran_s_Watch_jpg"},
        {"", "", "_jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanPictureName(c.in), c.clean) << c.in;
        EXPECT_EQ(FigurePictureName(c.in), c.figure) << c.in;
    }
}

TEST(PictureNames, FolderPictureStaysInTheFolder) {
    EXPECT_EQ(FolderPicturePath("D001"), std::filesystem::path("brpics/D001.jpg"));
    for (const char* bad :
         {"", "../D001", "x/../../etc/passwd", "a/b", "a\\b", "..", "D..1", "/etc/passwd", "D\n01"})
        EXPECT_FALSE(FolderPicturePath(bad)) << bad;
}

class PictureCacheTest : public CardTest {};

TEST_F(PictureCacheTest, MissingNameGivesTheFallbackDecodedOnce) {
    TLoadedPicture first = LoadJpegResource("NO_SUCH_PICTURE_jpg");
    const int decoded = PictureDecodeCount();
    const int cached = PictureCacheCount();
    TLoadedPicture second = LoadJpegResource("NO_SUCH_PICTURE_jpg");
    EXPECT_FALSE(first.Ok);
    EXPECT_FALSE(second.Ok);
    EXPECT_EQ(first.Image.cacheKey(), second.Image.cacheKey());
    EXPECT_EQ(first.Image.cacheKey(), LoadJpegResource(FallbackJpeg).Image.cacheKey());
    EXPECT_EQ(PictureDecodeCount(), decoded);
    EXPECT_EQ(PictureCacheCount(), cached);
    // The empty name is the fall-back too.
    EXPECT_FALSE(LoadBitmapResource("").Ok);
}

TEST_F(PictureCacheTest, NamesAreCachedAsAsked) {
    TLoadedPicture lower = LoadBitmapResource("skull_bmp");
    const int cached = PictureCacheCount();
    TLoadedPicture mixed = LoadBitmapResource("Skull_Bmp");
    ASSERT_TRUE(lower.Ok);
    ASSERT_TRUE(mixed.Ok);
    EXPECT_EQ(PictureCacheCount(), cached + 1);
    EXPECT_EQ(lower.Image, mixed.Image);
    const int decoded = PictureDecodeCount();
    LoadBitmapResource("Skull_Bmp");
    EXPECT_EQ(PictureDecodeCount(), decoded);
}

TEST_F(PictureCacheTest, ShowBitmapResourceHidesOnEmptyAndMissingNames) {
    TImage* image = TComponent::Create<TImage>(&Card());
    image->SetParent(&Card());
    EXPECT_TRUE(ShowBitmapResource(*image, ""));
    EXPECT_FALSE(image->Visible());

    EXPECT_TRUE(ShowBitmapResource(*image, "ventrating"));
    EXPECT_TRUE(image->Visible());
    EXPECT_EQ(image->Width(), 25);

    EXPECT_FALSE(ShowBitmapResource(*image, "no_such_bmp"));
    EXPECT_FALSE(image->Visible());
    EXPECT_EQ(image->Picture().Image(), LoadBitmapResource(FallbackBitmap).Image);
    EXPECT_EQ(image->Width(), image->Picture().Width());
}

TEST_F(PictureCacheTest, StretchedImageKeepsItsSize) {
    TImage* image = TComponent::Create<TImage>(&Card());
    image->SetStretch(true);
    image->SetBounds(0, 0, 10, 12);
    EXPECT_TRUE(ShowJpegResource(*image, "DASKBG1_JPG"));
    EXPECT_EQ(image->Width(), 10);
    EXPECT_EQ(image->Height(), 12);
}

TEST_F(PictureCacheTest, FigurePictureFallsBackToTheSculpt) {
    // T005 has no picture of its own; its sculpt D001 has one.
    TformFigureStats& card = CardWith("T005");
    EXPECT_TRUE(card.ImgFigure->Visible());
    EXPECT_EQ(card.ImgFigure->Picture().Image(), LoadJpegResource("D001_jpg").Image);
    // Neither an own picture nor a sculpt: hidden.
    card.ShowFigure(Figure("T006"), true);
    EXPECT_FALSE(card.ImgFigure->Visible());
}

void WriteFolderPicture(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::string_view bytes = ResourceData("DASKBG1_JPG");
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PictureCacheTest, PictureFolderOverridesTheResource) {
    WriteFolderPicture(Dir() / "brpics" / "T001.jpg");
    TformFigureStats& card = CardWith("T001");
    EXPECT_TRUE(card.ImgFigure->AutoSize());
    EXPECT_EQ(card.ImgFigure->Width(), 508);
    EXPECT_EQ(card.ImgFigure->Height(), 357);
}

TEST_F(PictureCacheTest, BrokenFolderPictureRaises) {
    Card();
    std::filesystem::create_directories(Dir() / "brpics");
    std::ofstream(Dir() / "brpics" / "T001.jpg") << "not a picture";
    TImage* image = TComponent::Create<TImage>(&Card());
    EXPECT_ANY_THROW(ShowFigurePicture(*image, Figure("T001")));
}

TEST_F(PictureCacheTest, NumberCannotReachOutsideThePictureFolder) {
    // A file the number would name if it were joined as it is.
    WriteFolderPicture(Dir() / "elsewhere" / "T009.jpg");
    auto tree = TtavXMLTree::CreateFromText(
        R"(<fig num="../elsewhere/T009" name="Escape" mount="Foot" sculpt="D001"/>)");
    RefPtr<IFigure> figure = TFigureBR::CreateFromElement(tree->FirstChild());
    ASSERT_EQ(figure->GetNumber(), "../elsewhere/T009");
    std::filesystem::create_directories(Dir() / "brpics");
    TImage* image = TComponent::Create<TImage>(&Card());
    image->SetBounds(0, 0, 10, 10);
    ShowFigurePicture(*image, figure);
    EXPECT_NE(image->Width(), 508);
    EXPECT_EQ(image->Picture().Image(), LoadJpegResource("D001_jpg").Image);
}

TEST_F(PictureCacheTest, RichHintStoreFillsAndClears) {
    ClearRichHint();
    EXPECT_EQ(RichHint().Background, RichHintDefaultBackground);
    EXPECT_EQ(RichHint().Background, 0x4F004Fu);
    TImage* image = TComponent::Create<TImage>(&Card());
    ShowBitmapResource(*image, "skull_bmp");
    SetRichHint("Title", "Text", image, 0x0000FF, 0xB0B0FF);
    ASSERT_NE(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Picture->Picture().Image(), image->Picture().Image());
    EXPECT_EQ(RichHint().Picture->Width(), 28);
    image->Free();
    // Nil keeps the stored picture.
    SetRichHint("Other", "", nullptr, 0, 0xFFFFFF);
    EXPECT_EQ(RichHint().Title, "Other");
    ASSERT_NE(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Picture->Width(), 28);
    ClearRichHint();
    EXPECT_EQ(RichHint().Title, "");
    EXPECT_EQ(RichHint().Text, "");
    EXPECT_EQ(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Accent, 0u);
    EXPECT_EQ(RichHint().Background, RichHintDefaultBackground);
}

} // namespace
