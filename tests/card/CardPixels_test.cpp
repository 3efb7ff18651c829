// The rendered card, pixel by pixel where it matters: a marked dial value in
// its mark's colour with the value on it, the skull after the last click, the
// overheat block lower left on a mech, bare background in the wide
// arrangement where the card arrangement has things of its own.
#include "CardFixture.h"

#include "card/PictureCache.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

using namespace diradev;
using namespace diradev::test;

namespace {

class CardPixelsTest : public CardTest {
  protected:
    QImage Region(int left, int top) {
        return Snapshot().copy(left, top, 28, 28).convertToFormat(QImage::Format_RGB32);
    }
    static QImage Bitmap(const char* name) {
        return LoadBitmapResource(name).Image.convertToFormat(QImage::Format_RGB32);
    }
    static int Count(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
};

TEST_F(CardPixelsTest, MarkedValueIsPaintedInItsMarkColourWithItsValue) {
    CardWith("T001");
    // Click 1, speed row: Jump Jets, blue with white text.
    const QImage cell = Region(200 + 29, 75 + 29);
    const QImage plain = Bitmap("blue_bmp");
    ASSERT_EQ(cell.size(), plain.size());
    EXPECT_GT(Count(cell, qRgb(0, 0, 255)), 28 * 28 / 2);
    EXPECT_GT(Count(cell, qRgb(255, 255, 255)), Count(plain, qRgb(255, 255, 255)) + 10);
    EXPECT_NE(cell, plain);
    // The same value on a plain cell: black text on the blank cell.
    const QImage value = Region(200 + 29, 75);
    EXPECT_GT(Count(value, qRgb(0, 0, 0)), Count(Bitmap("blank_bmp"), qRgb(0, 0, 0)) + 10);
}

TEST_F(CardPixelsTest, SkullFollowsTheLastClick) {
    CardWith("T001");
    const QImage skull = Bitmap("skull_bmp");
    for (int stat = 1; stat <= 4; ++stat)
        EXPECT_EQ(Region(200 + 29 * stat, 75 + 29 * 4), skull) << stat;
    // Nothing below it.
    EXPECT_NE(Region(200 + 29, 75 + 29 * 5), skull);
}

TEST_F(CardPixelsTest, MechOverheatBlockLowerLeft) {
    CardWith("T002");
    // Click 0 of the heat dial: green, white text.
    for (int left : {99, 128, 157}) {
        const QImage start = Region(left, 307);
        EXPECT_GT(Count(start, qRgb(0, 128, 0)), 28 * 28 / 2) << left;
        EXPECT_GT(Count(start, qRgb(255, 255, 255)),
                  Count(Bitmap("green_bmp"), qRgb(255, 255, 255)))
            << left;
        // The shutdown mark on the first click without overheat (click 3).
        EXPECT_EQ(Region(left, 307 + 29 * 3), Bitmap("radio_bmp")) << left;
    }
}

// The background serves both arrangements: where the wide one leaves bare
// what the card arrangement fills (the figure picture's place) or puts its
// click numbers (the header right of the arc), it draws nothing of its own.
TEST_F(CardPixelsTest, TheWideArrangementFindsNothingOfTheCardArrangementInTheBackground) {
    TformFigureStats& card = CardWith("T001");
    card.SetWideLayout(true);
    card.ShowFigure(Figure("T001"), true);
    const QImage shot = Snapshot().convertToFormat(QImage::Format_RGB32);
    auto covered = [&](int x, int y) {
        for (int i = 0; i < card.ControlCount(); ++i) {
            const TControl& c = *card.Controls(i);
            const bool whole = c.Width() >= card.ClientWidth() && c.Height() >= card.ClientHeight();
            if (c.Visible() && !whole && x >= c.Left() && x < c.Left() + c.Width() &&
                y >= c.Top() && y < c.Top() + c.Height())
                return true;
        }
        return false;
    };
    // Pixels that no control covers and that are darker than the bare
    // background left of the picture (column 4) in the same row; the faint
    // hatching is lighter.
    struct TArea {
        const char* what;
        int left, top, right, bottom;
    };
    for (const TArea& a : {TArea{"the card arrangement's picture", 18, 166, 170, 236},
                           TArea{"the header beside the click numbers", 345, 12, 508, 52}}) {
        int darker = 0, all = 0;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < std::min(a.right, shot.width()); ++x) {
                if (covered(x, y))
                    continue;
                ++all;
                const QRgb p = shot.pixel(x, y), bare = shot.pixel(4, y);
                darker += qRed(bare) - qRed(p) > 12 && qGreen(bare) - qGreen(p) > 12 &&
                          qBlue(bare) - qBlue(p) > 12;
            }
        ASSERT_GT(all, 500) << a.what;
        EXPECT_LT(darker, all / 100)
            << a.what << ": " << darker << " of " << all << " pixels are not bare background";
    }
}

} // namespace

namespace {

// The card as the saver shows it: its own frame, on screen, painted by the
// loop after each page with only what the page changed.
class CardOnScreenTest : public CardTest {
  protected:
    const char* Data() const override { return nullptr; }

    void SetUp() override {
        CardTest::SetUp();
        TformFigureStats& card = Card();
        card.SetBorderIcons(0);
        card.SetBorderStyle(bsDialog);
        card.SetDrawnFrame(true);
        card.Show();
        App().ProcessMessages();
    }
    // What the window shows now (its backing store), and what a paint of the
    // whole card from scratch draws.
    QImage OnScreen() {
        QWidget* w = Card().Widget();
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Fresh() {
        return Card().Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(CardOnScreenTest, EachPageShowsWhatAWholePaintDraws) {
    // Cards of one height in a row keep the window's size, so only the
    // controls that changed are painted again; a new height paints it all.
    std::map<int, std::vector<RefPtr<IFigure>>> byHeight;
    RefPtr<IFigList> master = Game->GetMasterList();
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> f = master->FigureAt(i);
        if (f->GetClickCount() == 0 || f->IsDerived())
            continue;
        Card().ShowFigure(f, true);
        byHeight[Card().Height()].push_back(f);
    }
    std::vector<RefPtr<IFigure>> pages;
    for (const auto& [height, figures] : byHeight)
        if (figures.size() > 1 && pages.size() < 60)
            pages.insert(pages.end(), figures.begin(), figures.end());
    ASSERT_GE(pages.size(), 20u);
    int sameSize = 0;
    for (const RefPtr<IFigure>& f : pages) {
        const QSize before = Card().Widget()->size();
        Card().ShowFigure(f, true);
        App().ProcessMessages();
        sameSize += Card().Widget()->size() == before;
        ASSERT_EQ(OnScreen(), Fresh()) << f->GetNumber();
    }
    EXPECT_GE(sameSize, 10);
}

} // namespace
