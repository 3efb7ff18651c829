// Picture names, the picture cache and its fall-backs, the image controls'
// pictures and the picture folder.
#include "CardFixture.h"

#include "card/PictureCache.h"
#include "card/PictureNames.h"
#include "card/PictureShow.h"
#include "card/RichHint.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureDef_BR.h"
#include "platform/RasterImage.h"
#include "platform/Resources.h"
#include "platform/gui/ExtCtrls.h"

#include <fstream>

using namespace diradev;
using namespace diradev::test;

namespace {

// The rows pin two steps. Cleaning trims white space at the ends and turns each remaining space,
// dot, hyphen or apostrophe into one underscore without merging neighbours, so "St. Orran's" gives
// two underscores after "St". The figure name then adds "_jpg", and for a name beginning with C or
// c it also loses its lower-case l: "Cl01" gives "C01_jpg", while "CL01" and "Dl01" keep theirs.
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

// A usable number gives a path relative to the working directory; anything else gives a result
// that tests as false, so a caller must check it before use. Two dots are refused even inside a
// name without a separator, as in "D..1", and so is a control character.
TEST(PictureNames, FolderPictureStaysInTheFolder) {
    EXPECT_EQ(FolderPicturePath("D001"), std::filesystem::path("brpics/D001.jpg"));
    for (const char* bad :
         {"", "../D001", "x/../../etc/passwd", "a/b", "a\\b", "..", "D..1", "/etc/passwd", "D\n01"})
        EXPECT_FALSE(FolderPicturePath(bad)) << bad;
}

// Adds nothing to the card fixture; it only gives these tests a suite name of their own.
class PictureCacheTest : public CardTest {};

TEST_F(PictureCacheTest, MissingNameGivesTheFallbackDecodedOnce) {
    // Looked up before the counters are read, because this first miss may itself have to decode
    // the fall-back. From here on neither counter may move.
    TLoadedJpeg first = LoadJpegResource("NO_SUCH_PICTURE_jpg");
    const int decoded = PictureDecodeCount();
    const int cached = PictureCacheCount();
    TLoadedJpeg second = LoadJpegResource("NO_SUCH_PICTURE_jpg");
    EXPECT_FALSE(first.Ok);
    EXPECT_FALSE(second.Ok);
    EXPECT_TRUE(first.Picture.SharesDataWith(second.Picture));
    // Asking for the fall-back by its own name must reach the same data as a miss does, so a
    // missing name costs no second copy.
    EXPECT_TRUE(first.Picture.SharesDataWith(LoadJpegResource(FallbackJpeg).Picture));
    EXPECT_EQ(PictureDecodeCount(), decoded);
    EXPECT_EQ(PictureCacheCount(), cached);
    // The empty name is the fall-back too.
    EXPECT_FALSE(LoadBitmapResource("").Ok);
}

// The resource look-up ignores case but the cache key does not: each spelling gets an entry of its
// own, with equal pixels.
TEST_F(PictureCacheTest, NamesAreCachedAsAsked) {
    TLoadedPicture lower = LoadBitmapResource("skull_bmp");
    const int cached = PictureCacheCount();
    // The count below rises only if this spelling has not been asked for before, so no other test
    // should use it.
    TLoadedPicture mixed = LoadBitmapResource("Skull_Bmp");
    ASSERT_TRUE(lower.Ok);
    ASSERT_TRUE(mixed.Ok);
    EXPECT_EQ(PictureCacheCount(), cached + 1);
    EXPECT_EQ(lower.Image, mixed.Image);
    const int decoded = PictureDecodeCount();
    LoadBitmapResource("Skull_Bmp");
    EXPECT_EQ(PictureDecodeCount(), decoded);
}

// JPEG pictures are cached as their compressed data: the first user takes
// the pixels of the decode that checked the resource, later users make their
// own.
TEST_F(PictureCacheTest, JpegPicturesAreCachedAsCompressedData) {
    const std::string name = "d004_JpG"; // a spelling of its own: a new cache entry
    const int decoded = PictureDecodeCount();
    TLoadedJpeg first = LoadJpegResource(name);
    ASSERT_TRUE(first.Ok);
    ASSERT_EQ(PictureDecodeCount(), decoded + 1) << "the name must be new to the cache";
    EXPECT_TRUE(first.Picture.HasPixels());

    TLoadedJpeg second = LoadJpegResource(name);
    EXPECT_EQ(PictureDecodeCount(), decoded + 1);
    EXPECT_TRUE(second.Ok);
    // Has to be checked before Image() is called on this picture, since that call makes the
    // pixels.
    EXPECT_FALSE(second.Picture.HasPixels());
    EXPECT_TRUE(second.Picture.SharesDataWith(first.Picture));
    EXPECT_EQ(second.Picture.Data().data(), ResourceData(name).data()); // the resource itself
    EXPECT_EQ(second.Picture.Width(), 153);
    EXPECT_EQ(second.Picture.Height(), 153);
    EXPECT_EQ(second.Picture.Image(), first.Picture.Image());
    // Equal pixels under different cache keys: each user decoded into an image of its own, and
    // neither shares the other's memory.
    EXPECT_NE(second.Picture.Image().cacheKey(), first.Picture.Image().cacheKey());
}

// What the loaders and the Show operation answer: sizes, results and
// visibility, for found, missing and empty names.
TEST_F(PictureCacheTest, JpegSizesAndFallbacks) {
    const TLoadedJpeg fallback = LoadJpegResource(FallbackJpeg);
    ASSERT_TRUE(fallback.Ok);
    // Read from the fall-back itself, so the rows for missing names still hold when that picture
    // is replaced by one of another size.
    const int fw = fallback.Picture.Width(), fh = fallback.Picture.Height();
    ASSERT_GT(fw, 0);
    struct Case {
        const char* name;
        int width, height;
        bool ok;
    };
    const Case cases[] = {
        {"DASKBG1_JPG", 508, 357, true},
        {"D001_jpg", 153, 153, true},
        {"NO_SUCH_FIGURE_jpg", fw, fh, false},
        {"", fw, fh, false},
    };
    for (const Case& c : cases) {
        // The miss is marked as expected, which keeps it out of the count of fall-backs that the
        // coverage tests compare.
        const TLoadedJpeg loaded = LoadJpegResource(c.name, TPictureMiss::Expected);
        EXPECT_EQ(loaded.Ok, c.ok) << c.name;
        EXPECT_EQ(loaded.Picture.Width(), c.width) << c.name;
        EXPECT_EQ(loaded.Picture.Height(), c.height) << c.name;
        EXPECT_EQ(loaded.Picture.Image().size(), QSize(c.width, c.height)) << c.name;
        if (!*c.name)
            continue; // an empty name shows nothing
        TImage* image = TComponent::Create<TImage>(&Card());
        image->SetParent(&Card());
        EXPECT_EQ(ShowJpegResource(*image, c.name), c.ok) << c.name;
        // On a missing name the control is hidden, yet it still receives the fall-back picture and
        // its size, as the next checks show.
        EXPECT_EQ(image->Visible(), c.ok) << c.name;
        EXPECT_EQ(image->Width(), c.width) << c.name;
        EXPECT_EQ(image->Height(), c.height) << c.name;
        EXPECT_EQ(image->Picture().Image(), loaded.Picture.Image()) << c.name;
        image->Free();
    }
}

// Bytes that are no JPEG raise when asked for as one, through the cache as
// well, whether or not the name is cached as a bitmap; the image keeps what
// it showed.
TEST_F(PictureCacheTest, ABitmapAskedForAsAJpegRaises) {
    const int cached = PictureCacheCount();
    EXPECT_THROW(LoadJpegResource("speed_wheeled"), EInvalidGraphic);
    // A failed decode must leave no entry behind, or a later request would find a broken picture
    // in the cache.
    EXPECT_EQ(PictureCacheCount(), cached);
    // Now the name is cached as a bitmap. The JPEG loader must still raise and not hand out that
    // entry; the two lines after it try the same the other way round.
    ASSERT_TRUE(LoadBitmapResource("speed_wheeled").Ok);
    EXPECT_THROW(LoadJpegResource("speed_wheeled"), EInvalidGraphic);
    ASSERT_TRUE(LoadJpegResource("DASKBG1_JPG").Ok);
    EXPECT_THROW(LoadBitmapResource("DASKBG1_JPG"), EInvalidGraphic);

    TImage* image = TComponent::Create<TImage>(&Card());
    ASSERT_TRUE(ShowJpegResource(*image, "D001_jpg"));
    const QImage before = image->Picture().Image();
    EXPECT_THROW(ShowJpegResource(*image, "speed_wheeled"), EInvalidGraphic);
    // The same cache key means the very same image, not just an equal one: the exception comes
    // before the control is touched.
    EXPECT_EQ(image->Picture().Image().cacheKey(), before.cacheKey());
    EXPECT_EQ(image->Width(), 153);
    EXPECT_TRUE(image->Visible());
}

TEST_F(PictureCacheTest, ShowBitmapResourceHidesOnEmptyAndMissingNames) {
    TImage* image = TComponent::Create<TImage>(&Card());
    image->SetParent(&Card());
    // An empty name counts as success, because showing nothing was what was asked for. Only a name
    // that is not found answers false, although both hide the image.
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

// Without stretching, the control would take the picture's 508 x 357; with it, the bounds set
// beforehand win.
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
    // Compared by pixels, not by cache key, because each load of a cached JPEG may decode its own
    // image.
    EXPECT_EQ(card.ImgFigure->Picture().Image(), LoadJpegResource("D001_jpg").Picture.Image());
    // Neither an own picture nor a sculpt: hidden.
    card.ShowFigure(Figure("T006"), true);
    EXPECT_FALSE(card.ImgFigure->Visible());
}

// Writes the 508 x 357 background under the given path, creating its folders. That size differs
// from the 153 x 153 figure pictures, so a test can tell from the dimensions which source was
// shown.
void WriteFolderPicture(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::string_view bytes = ResourceData("DASKBG1_JPG");
    // The length is passed because JPEG data may contain zero bytes. The temporary stream closes
    // at the end of the statement, so the file is complete before a card reads it.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PictureCacheTest, PictureFolderOverridesTheResource) {
    // The file has to be there before the card shows the figure.
    WriteFolderPicture(Dir() / "brpics" / "T001.jpg");
    TformFigureStats& card = CardWith("T001");
    EXPECT_TRUE(card.ImgFigure->AutoSize());
    // The 508 x 357 background, shrunk to the picture's place.
    EXPECT_EQ(card.ImgFigure->Width(), 153);
    // The width sets the scale: 357 * 153 / 508 = 107.5, rounded to 108.
    EXPECT_EQ(card.ImgFigure->Height(), 108);
}

TEST_F(PictureCacheTest, ABrokenFolderPictureGivesWayToTheBuiltInOne) {
    Card();
    TImage* builtIn = TComponent::Create<TImage>(&Card());
    // Taken while there is no file for T005 yet, so this is the built-in picture to compare with;
    // T005 has none of its own and gets that of its sculpt D001.
    ShowFigurePicture(*builtIn, Figure("T005"));
    std::filesystem::create_directories(Dir() / "brpics");
    std::ofstream(Dir() / "brpics" / "T005.jpg") << "not a picture";
    TImage* image = TComponent::Create<TImage>(&Card());
    ::testing::internal::CaptureStderr();
    // Unlike ShowJpegResource, which raises on bytes that are no JPEG, a bad file in the folder is
    // only reported on standard error.
    EXPECT_NO_THROW(ShowFigurePicture(*image, Figure("T005")));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("brpics/T005.jpg"), std::string::npos);
    EXPECT_EQ(image->Picture().Image(), builtIn->Picture().Image());
}

TEST_F(PictureCacheTest, NumberCannotReachOutsideThePictureFolder) {
    // A file the number would name if it were joined as it is.
    WriteFolderPicture(Dir() / "elsewhere" / "T009.jpg");
    auto tree = TtavXMLTree::CreateFromText(
        R"(<fig num="../elsewhere/T009" name="Escape" mount="Foot" sculpt="D001"/>)");
    RefPtr<IFigure> figure = TFigureBR::CreateFromElement(tree->FirstChild());
    // The number must come through the parser unchanged, or the test would no longer ask for a
    // path outside the folder.
    ASSERT_EQ(figure->GetNumber(), "../elsewhere/T009");
    // The folder must exist: on POSIX systems "brpics/../elsewhere" resolves only if "brpics" is
    // there, and without it the file could not be opened even by plain joining.
    std::filesystem::create_directories(Dir() / "brpics");
    TImage* image = TComponent::Create<TImage>(&Card());
    image->SetBounds(0, 0, 10, 10);
    ShowFigurePicture(*image, figure);
    EXPECT_NE(image->Width(), 508);
    // The sculpt's picture shows that the number was refused as a file name and the look-up went
    // on to the built-in pictures.
    EXPECT_EQ(image->Picture().Image(), LoadJpegResource("D001_jpg").Picture.Image());
}

TEST_F(PictureCacheTest, RichHintStoreFillsAndClears) {
    // The store is shared by all its users, so the test starts from a known state.
    ClearRichHint();
    EXPECT_EQ(RichHint().Background, RichHintDefaultBackground);
    // Pins the value itself; the line before would still pass if the constant were changed.
    EXPECT_EQ(RichHint().Background, 0x4F004Fu);
    TImage* image = TComponent::Create<TImage>(&Card());
    ShowBitmapResource(*image, "skull_bmp");
    SetRichHint("Title", "Text", image, 0x0000FF, 0xB0B0FF);
    ASSERT_NE(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Picture->Picture().Image(), image->Picture().Image());
    EXPECT_EQ(RichHint().Picture->Width(), 28);
    // The store must hold a picture control of its own: its picture is read again below, after the
    // source is gone.
    image->Free();
    // Nil keeps the stored picture.
    SetRichHint("Other", "", nullptr, 0, 0xFFFFFF);
    EXPECT_EQ(RichHint().Title, "Other");
    ASSERT_NE(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Picture->Width(), 28);
    // Clearing is what drops the stored picture, as passing nil to SetRichHint does not.
    ClearRichHint();
    EXPECT_EQ(RichHint().Title, "");
    EXPECT_EQ(RichHint().Text, "");
    EXPECT_EQ(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Accent, 0u);
    EXPECT_EQ(RichHint().Background, RichHintDefaultBackground);
}

// The figures of the embedded data file, with their own pictures.
class FigurePixelsTest : public CardTest {
  protected:
    // A null name selects the embedded data file, which the D figures below come from.
    const char* Data() const override { return nullptr; }
};

// A figure's pixels belong to the card's image: when the card shows another
// figure, nothing holds them any more, and showing the figure again makes
// them anew from the cached data.
TEST_F(FigurePixelsTest, AnotherFigureFreesThePreviousPixels) {
    TformFigureStats& card = CardWith("D001");
    ASSERT_TRUE(card.ImgFigure->Visible());
    // This copy shares its pixels with the card's image and adds one holder. The checks below rely
    // on it being the only copy the test keeps, because isDetached() is true only when a single
    // holder is left.
    const QImage shown = card.ImgFigure->Picture().Image();
    ASSERT_EQ(shown.size(), QSize(153, 153));
    EXPECT_FALSE(shown.isDetached()); // the card holds them too

    card.ShowFigure(Figure("D004"), true);
    ASSERT_TRUE(card.ImgFigure->Visible());
    // Fails if the cache or the card keeps decoded pixels: the test's copy must now be the last
    // holder.
    EXPECT_TRUE(shown.isDetached()) << "D001's pixels are still held after D004 was shown";
    const QImage next = card.ImgFigure->Picture().Image();
    EXPECT_NE(next, shown);

    card.ShowFigure(Figure("D001"), true);
    EXPECT_TRUE(next.isDetached()) << "D004's pixels are still held after D001 was shown";
    EXPECT_EQ(card.ImgFigure->Picture().Image(), shown);
    // Same picture, different key: the pixels were decoded again, not brought back from a kept
    // image.
    EXPECT_NE(card.ImgFigure->Picture().Image().cacheKey(), shown.cacheKey());
}

} // namespace
