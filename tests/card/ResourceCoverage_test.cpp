// Every picture a card can ask for exists, for every figure of the shipped
// data file: first by forming each name through the functions the card and
// the dial use, then by showing every figure on the real card in both
// arrangements (with its hover hints) and checking that no look-up fell back.
#include "CardFixture.h"

#include "card/DrawManagerDef.h"
#include "card/PictureCache.h"
#include "card/PictureNames.h"
#include "game/brconsts.h"
#include "platform/Resources.h"
#include "platform/gui/StdCtrls.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

using namespace diradev;
using namespace diradev::test;

namespace {

class ResourceCoverageTest : public CardTest {
  protected:
    const char* Data() const override { return nullptr; }
};

// Missing resource names, each with the first figure and the use that asked.
class TMissing {
  public:
    void Bitmap(const std::string& name, const std::string& figure, const char* use) {
        Need(name, figure, use);
    }
    // A badge or icon with an empty name would leave its image hidden.
    void Named(const std::string& name, const std::string& figure, const char* use) {
        if (name.empty())
            m_missing.emplace("(empty name)", figure + " " + use);
        else
            Need(name, figure, use);
    }
    std::string Report() const {
        std::ostringstream out;
        for (const auto& [name, where] : m_missing)
            out << "\n  " << name << " (" << where << ")";
        return out.str();
    }
    bool Empty() const { return m_missing.empty(); }
    size_t Checked() const { return m_checked.size(); }

  private:
    // Each picture also comes drawn at twice the size, for screens with a
    // device pixel ratio above 1.
    void Need(const std::string& name, const std::string& figure, const char* use) {
        m_checked.insert(name);
        if (!name.empty() && !ResourceExists(name))
            m_missing.emplace(name, figure + " " + use);
        else if (!name.empty() && !ResourceExists(name + HighDensitySuffix))
            m_missing.emplace(name + HighDensitySuffix, figure + " " + use);
    }
    std::map<std::string, std::string> m_missing;
    std::set<std::string> m_checked;
};

TEST_F(ResourceCoverageTest, EveryNameTheCardFormsExists) {
    TMissing missing;
    const std::string card = "card";
    for (const char* name : {"DASKBG1_JPG", FallbackJpeg, FallbackBitmap, "blank_bmp", "skull_bmp",
                             "ventrating", "artillery", "APC_capacity"})
        missing.Named(name, card, "fixed");
    for (uint8_t rank = 0; rank <= 5; ++rank) {
        missing.Named(RankBadgeName(rank), card, "rank badge");
        missing.Named(Game->GetRankBitmapName(rank), card, "rank star");
    }
    for (uint8_t faction = 0; faction < FactionCount; ++faction) {
        missing.Named(Game->GetFactionBitmapName(faction), card, "faction bitmap");
        missing.Named(CleanPictureName(std::string(FactionNames[faction])) + "_bmp", card,
                      "faction hint");
    }

    RefPtr<IFigList> master = Game->GetMasterList();
    ASSERT_GE(master->Count(), 200);
    std::set<uint8_t> releases;
    std::set<std::string> cellBitmaps, figurePictures;
    int sharedPictures = 0;
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> figure = master->FigureAt(i);
        const std::string number = figure->GetNumber();

        // The picture of the figure, or failing that of its sculpt.
        const std::string own = FigurePictureName(number);
        const std::string sculpt = figure->GetSculpt();
        if (!ResourceExists(own) && !sculpt.empty()) {
            ++sharedPictures;
            missing.Named(FigurePictureName(sculpt), number, "sculpt picture");
            figurePictures.insert(FigurePictureName(sculpt));
        } else {
            missing.Named(own, number, "picture");
            figurePictures.insert(own);
        }

        missing.Named(CleanPictureName(figure->GetFieldText(7)) + "_bmp", number, "faction badge");
        for (uint8_t faction = 0; faction < FactionCount; ++faction)
            if (figure->GetFactions() & (1u << faction))
                missing.Named(Game->GetFactionBitmapName(faction), number, "faction bitmap");
        const uint8_t release = figure->GetRelease();
        releases.insert(release);
        missing.Named(Game->GetReleaseBannerName(release, false), number, "release banner");
        missing.Named(Game->GetReleaseBannerName(release, true), number, "small release banner");
        missing.Named(RankBadgeName(figure->GetRank()), number, "rank badge");
        missing.Named(Game->GetRankBitmapName(figure->GetRank()), number, "rank star");
        if (const std::string arc = figure->GetFieldText(34); !arc.empty())
            missing.Named(arc + "base_bmp", number, "firing arc");

        const TSimpleStatAbilitiesSet abilities = figure->GetAllAbilities();
        for (int a = 0; a < StatAbilitiesSimpleCount; ++a)
            if (abilities.ContainsOrdinal(a)) {
                missing.Named(Game->GetAbilityBitmapName(static_cast<uint8_t>(a)), number,
                              "ability icon");
                missing.Named(Game->GetAbilitySmallBitmapName(static_cast<uint8_t>(a)), number,
                              "small ability icon");
            }

        // The dial as the draw manager fills it: the header, every click and
        // the end marks; an empty bitmap is an empty cell.
        for (int32_t r = -1; r <= figure->GetClickCount(); ++r)
            for (int j = 0; j < StatCount; ++j) {
                const TDialCell cell = figure->GetDialCell(static_cast<uint8_t>(j), r);
                missing.Bitmap(cell.Bitmap, number, r < 0 ? "dial header" : "dial cell");
                if (!cell.Bitmap.empty())
                    cellBitmaps.insert(cell.Bitmap);
                if (cell.Ability >= 1 && cell.Ability <= StatAbilitiesSimpleCount)
                    missing.Named(
                        Game->GetAbilityBitmapName(static_cast<uint8_t>(cell.Ability - 1)), number,
                        "dial ability hint");
            }
    }
    ASSERT_TRUE(missing.Empty()) << "missing resources:" << missing.Report();

    // Each fills its place: a cell is a 28 x 28 box, the figure picture 153 x 153.
    for (const std::string& name : cellBitmaps) {
        const TLoadedPicture cell = LoadBitmapResource(name);
        EXPECT_TRUE(cell.Ok && cell.Image.width() == 28 && cell.Image.height() == 28) << name;
    }
    for (const std::string& name : figurePictures) {
        const TLoadedJpeg picture = LoadJpegResource(name);
        EXPECT_TRUE(picture.Ok && picture.Picture.Width() == 153 && picture.Picture.Height() == 153)
            << name;
    }
    // The walk reached the names the data are meant to exercise.
    EXPECT_GE(missing.Checked(), 150u);
    EXPECT_GT(sharedPictures, 0);
    EXPECT_EQ(releases.size(), 2u);
}

// A figure numbered for facings shows Front, Left, Right and Back buttons;
// each must lead to a figure. A front is a facing figure that is no facing
// of the number before it; the facings after it are its Left, Right, Back.
TEST_F(ResourceCoverageTest, EveryFacingLeadsToAFigure) {
    RefPtr<IFigList> master = Game->GetMasterList();
    auto facing = [&](const std::string& number) {
        RefPtr<IFigure> f = master->Find(number);
        return f && !f->GetFieldText(3).empty() &&
               (f->GetFieldText(3)[0] == 'V' || f->GetFieldText(3)[0] == '*');
    };
    std::vector<std::string> nowhere;
    int fronts = 0;
    for (int32_t i = 0; i < master->Count(); ++i) {
        const std::string number = master->FigureAt(i)->GetNumber();
        if (!facing(number) || facing(OffsetFigureNumber(number, -1)))
            continue;
        ++fronts;
        for (int k = 1; k <= 3; ++k)
            if (!master->Find(OffsetFigureNumber(number, k)))
                nowhere.push_back(number + " facing " + std::to_string(k) + ": " +
                                  OffsetFigureNumber(number, k));
    }
    EXPECT_TRUE(nowhere.empty()) << ::testing::PrintToString(nowhere);
    EXPECT_GT(fronts, 0);

    // On the card every facing button shown leads to a figure, whatever
    // figure of a facing group is asked for.
    TformFigureStats& card = Card();
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> figure = master->FigureAt(i);
        if (!facing(figure->GetNumber()))
            continue;
        card.ShowFigure(figure, true);
        for (TSpeedButton* b : {card.sbfront, card.sbLeft, card.sbRight, card.sbBack})
            if (b->Visible()) {
                EXPECT_TRUE(master->Find(OffsetFigureNumber(figure->GetNumber(), b->Tag())))
                    << figure->GetNumber() << " button " << b->Tag();
            }
    }
}

// The pictures of the whole vocabulary, so that a figure added to the data
// with a mark, ability or mount not used so far still finds its pictures.
TEST_F(ResourceCoverageTest, EveryVocabularyPictureExists) {
    TMissing missing;
    for (int m = 0; m < StatMarkCount; ++m)
        missing.Named(std::string(StatMarks[m].BitmapName), "mark " + std::to_string(m), "cell");
    for (int a = 0; a < StatAbilitiesSimpleCount; ++a) {
        const std::string ability = "ability " + std::to_string(a);
        missing.Named(Game->GetAbilityBitmapName(static_cast<uint8_t>(a)), ability, "icon");
        missing.Named(Game->GetAbilitySmallBitmapName(static_cast<uint8_t>(a)), ability,
                      "small icon");
    }
    for (uint8_t mount = 0; mount < MountCount; ++mount)
        missing.Named(Game->GetMountBitmapName(mount), "mount " + std::to_string(mount),
                      "speed icon");
    EXPECT_TRUE(missing.Empty()) << "missing resources:" << missing.Report();
}

// The large ability icons are the card's legend of the dial's marks: two
// abilities with pictures of their own must be told apart at a glance, not
// by a few pixels in a corner (a glyph of its own on the same colour is
// enough).
TEST_F(ResourceCoverageTest, AbilitiesWithIconsOfTheirOwnLookDifferent) {
    std::map<std::string, std::pair<int, QImage>> icons; // name: first ability, picture
    for (int a = 0; a < StatAbilitiesSimpleCount; ++a) {
        const std::string name = Game->GetAbilityBitmapName(static_cast<uint8_t>(a));
        if (!icons.count(name))
            icons[name] = {a, LoadBitmapResource(name).Image.convertToFormat(QImage::Format_RGB32)};
    }
    for (auto i = icons.begin(); i != icons.end(); ++i)
        for (auto j = std::next(i); j != icons.end(); ++j) {
            const QImage& a = i->second.second;
            const QImage& b = j->second.second;
            if (a.size() != b.size())
                continue; // different sizes differ anyway
            int differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    differing += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                     std::abs(qBlue(p) - qBlue(q)) >
                                 96;
                }
            EXPECT_GE(differing * 20, a.width() * a.height())
                << "abilities " << i->second.first << " (" << i->first << ") and "
                << j->second.first << " (" << j->first << "): " << differing << " pixels differ";
        }
}

// Runs the card's own code for every figure: a missing name would show up
// as a fall-back look-up in the picture cache.
TEST_F(ResourceCoverageTest, NoCardFallsBack) {
    // Names that fell back, each with the first place that asked for it.
    std::vector<std::pair<std::string, std::string>> fellBack;
    const int start = PictureFallbackCount();
    size_t seen = PictureFallbackNames().size();
    auto check = [&](int before, const std::string& where) {
        if (PictureFallbackCount() == before)
            return;
        const std::vector<std::string> names = PictureFallbackNames();
        if (names.size() == seen && fellBack.empty())
            fellBack.emplace_back("(a name that missed before)", where);
        for (; seen < names.size(); ++seen)
            fellBack.emplace_back(names[seen], where);
    };

    TformFigureStats& card = Card();
    check(start, "card creation");
    auto& manager = dynamic_cast<TFigureDrawManager&>(*card.DrawManager());
    RefPtr<IFigList> master = Game->GetMasterList();
    ASSERT_GE(master->Count(), 200);

    int deathHints = 0, abilityHints = 0;
    for (bool wide : {false, true}) {
        card.SetWideLayout(wide);
        for (int32_t i = 0; i < master->Count(); ++i) {
            RefPtr<IFigure> figure = master->FigureAt(i);
            const std::string where = figure->GetNumber() + (wide ? " wide" : "");
            int before = PictureFallbackCount();
            card.ShowFigure(figure, true);
            check(before, where);
            ASSERT_EQ(card.ShownFigure(), figure) << where;
            // Shown and not hidden for want of a picture.
            EXPECT_TRUE(card.ImgFigure->Visible()) << where;
            EXPECT_TRUE(card.ImgFaction->Visible()) << where;
            EXPECT_TRUE(card.ImgExpansion->Visible()) << where;
            EXPECT_TRUE(card.ImgStars->Visible()) << where;
            EXPECT_EQ(card.ArcImage->Visible(), !figure->GetFieldText(34).empty()) << where;
            const bool extra = figure->GetMount() == MountMech ||
                               !figure->GetFieldText(35).empty() ||
                               !figure->GetFieldText(44).empty();
            EXPECT_EQ(card.MiscInfoImage->Visible(), extra) << where;
            if (wide)
                continue;

            // The hover hints: faction badge, every dial cell and ability slot.
            before = PictureFallbackCount();
            card.ImgFactionMouseMove();
            for (int r = -1; r <= figure->GetClickCount(); ++r)
                for (int j = 0; j < StatCount; ++j) {
                    TControl& box = manager.Row(r).Cell(j).Box();
                    if (!box.Visible() || box.Tag() == StatNoValue)
                        continue;
                    card.FigureMouseMove(box, 0, 1, 1);
                    ++(box.Tag() == StatEndOfDial ? deathHints : abilityHints);
                }
            for (int s = 0; s < AbilitySlotCount; ++s)
                if (card.AbilitySlot(s).Icon->Visible())
                    card.FigureMouseMove(*card.AbilitySlot(s).Icon, 0, 1, 1);
            check(before, where + " hints");
        }
    }
    EXPECT_GE(deathHints, master->Count());
    EXPECT_GT(abilityHints, 0);
    std::ostringstream report;
    for (const auto& [name, where] : fellBack)
        report << "\n  " << name << " (" << where << ")";
    EXPECT_EQ(PictureFallbackCount(), start) << "pictures that fell back:" << report.str();
}

// The record itself: faults count, intended look-ups do not.
TEST_F(ResourceCoverageTest, FallbackRecordLeavesOutIntendedMisses) {
    const int before = PictureFallbackCount();
    LoadBitmapResource("");
    LoadJpegResource("");
    LoadJpegResource("NO_SUCH_jpg", TPictureMiss::Expected);
    LoadBitmapResource("skull_bmp");
    EXPECT_EQ(PictureFallbackCount(), before);

    LoadBitmapResource("coverage_missing_bmp");
    LoadBitmapResource("coverage_missing_bmp");
    EXPECT_EQ(PictureFallbackCount(), before + 2);
    const std::vector<std::string> names = PictureFallbackNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "coverage_missing_bmp"), 1);
}

// A figure's own picture may miss when its sculpt's stands behind it; without
// a sculpt the miss is a fault.
class FigurePictureMissTest : public CardTest {};

TEST_F(FigurePictureMissTest, CountsOnlyWithoutASculpt) {
    TformFigureStats& card = Card();
    const int before = PictureFallbackCount();
    card.ShowFigure(Figure("T005"), true); // own missing, sculpt D001
    EXPECT_TRUE(card.ImgFigure->Visible());
    EXPECT_EQ(PictureFallbackCount(), before);
    card.ShowFigure(Figure("T006"), true); // neither
    EXPECT_FALSE(card.ImgFigure->Visible());
    EXPECT_EQ(PictureFallbackCount(), before + 1);
    const std::vector<std::string> names = PictureFallbackNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "T005_jpg"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "T006_jpg"), 1);
}

} // namespace
