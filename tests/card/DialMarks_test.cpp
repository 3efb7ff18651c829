// Every value the dial of any shipped figure shows stands on a clear field of
// its mark, in a colour that contrasts with it: the pixels the value's text
// changes lie on one colour of the mark's bitmap, far enough from the text's.
#include "CardFixture.h"

#include "card/PictureCache.h"
#include "card/StatsInfo.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

using namespace diradev;
using namespace diradev::test;

namespace {

class DialMarksTest : public CardTest {
  protected:
    const char* Data() const override { return nullptr; }
};

// WCAG's relative luminance and contrast ratio.
double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST_F(DialMarksTest, EveryValueStandsOnAClearContrastingField) {
    TformFigureStats& card = Card();
    // Each mark with each value and colour the data give it, once.
    std::set<std::tuple<std::string, TColor, std::string>> cells;
    RefPtr<IFigList> master = Game->GetMasterList();
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> figure = master->FigureAt(i);
        for (int32_t r = 0; r <= figure->GetClickCount(); ++r)
            for (int j = 0; j < StatCount; ++j) {
                const TDialCell cell = figure->GetDialCell(static_cast<uint8_t>(j), r);
                if (!cell.Bitmap.empty() && !cell.ValueText.empty())
                    cells.emplace(cell.Bitmap, cell.FontColour.Value, cell.ValueText);
            }
    }
    ASSERT_GT(cells.size(), 50u);
    std::set<std::string> marks;
    TStatsInfo probe(card, {}, 100, 24, 100);
    for (const auto& [bitmap, colour, text] : cells) {
        marks.insert(bitmap);
        probe.SetCell(bitmap, "", colour, StatNoValue, text);
        const QImage drawn = probe.Picture().Image().convertToFormat(QImage::Format_RGB32);
        const QImage plain = LoadBitmapResource(bitmap).Image.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), plain.size()) << bitmap;
        const QRgb ink = ColorToQColor(colour).rgb();
        // The colours under the text, counted.
        std::map<QRgb, int> under;
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (Distance(drawn.pixel(x, y), plain.pixel(x, y)) > 48) {
                    ++under[plain.pixel(x, y)];
                    ++inked;
                }
        const std::string where = bitmap + " \"" + text + "\"";
        ASSERT_GT(inked, 10) << where << ": the value does not show";
        const QRgb field =
            std::max_element(under.begin(), under.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        int offField = 0;
        for (const auto& [c, n] : under)
            if (Distance(c, field) > 24)
                offField += n;
        EXPECT_EQ(offField, 0) << where << ": the text crosses something on its field";
        EXPECT_GE(Contrast(field, ink), 3.0)
            << where << ": field #" << std::hex << field << " under ink #" << ink;
    }
    // The marks the dial uses most: the repair click's and the weapons'.
    for (const char* mark : {"blackrepair_bmp", "damage_ballistic", "blank_bmp"})
        EXPECT_TRUE(marks.count(mark)) << mark;
}

} // namespace
