// SavePng: the file reads back as the picture, and a failed write leaves
// nothing behind.
#include "platform/gui/FormSnapshot.h"

#include "core/Exception.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

using namespace diradev;

namespace {

namespace fs = std::filesystem;

// SetUp makes sure the Qt application exists before images are used. The member order matters: dir
// is initialised from scratch, so scratch has to be declared first.
class SavePngTest : public ::testing::Test {
  protected:
    void SetUp() override { test::TestQApplication(); }
    test::ScratchFolder scratch{"savepng"};
    const fs::path dir = scratch.Path();
};

TEST_F(SavePngTest, WritesThePicture) {
    // Of each format the grabs may give; all read back as the opaque colours.
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
        QImage image(37, 11, QImage::Format_RGB32);
        // The channels follow different slopes, so swapped channels or shifted rows would show.
        // The last pixel, 36, 10, gives 252, 200 and 138, so no value passes 255.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 7, y * 20, (x + y) * 3));
        const QImage given = image.convertToFormat(format);
        const fs::path file = dir / "card.png";
        SavePng(given, file.string());
        QImage back(QString::fromStdString(file.string()));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << format;
    }
    // The three rounds write the same name, so a later save must replace the earlier file and one
    // entry remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "no temporary file is left";
}

TEST_F(SavePngTest, AFailedWriteLeavesNoFile) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A folder that does not exist must not be created on the way, as the final check for an empty
    // folder shows.
    EXPECT_THROW(SavePng(image, (dir / "no" / "such" / "card.png").string()), EFileError);
    EXPECT_THROW(SavePng(QImage(), (dir / "empty.png").string()), Exception);
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
