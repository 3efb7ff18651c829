// Every figure of the shipped data file reads, and keeps the invariants the
// card relies on.
#include "FakeGame.h"
#include "tests/support/TextFile.h"

#include <set>

using namespace diradev;
using namespace diradev::test;

namespace {

using DataFile = FigureTest;

// DIRADEV_SOURCE_DIR has to be a string literal macro, because the path is built by joining
// adjacent literals.
std::string ReadDataFile() {
    return ReadText(DIRADEV_SOURCE_DIR "/resources/DEREDURUVO.xml");
}

TEST_F(DataFile, EveryFigureReads) {
    std::string text = ReadDataFile();
    ASSERT_FALSE(text.empty());
    auto tree = TtavXMLTree::CreateFromText(text);
    TtavXMLNode* root = tree->FirstChild();
    ASSERT_NE(root, nullptr);
    std::set<std::string> numbers;
    bool mech = false, artillery = false;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        RefPtr<IFigure> f = Game->CreateFigure(root->Child(i));
        std::string number = f->GetNumber();
        ASSERT_FALSE(number.empty()) << i;
        // insert().second is false for a number already seen, so a repeated number fails here
        // under its own name.
        EXPECT_TRUE(numbers.insert(number).second) << number;
        // The assertion above has ruled out an empty number, so number[0] is a real character.
        EXPECT_EQ(f->GetRelease(), number[0] == 'F' ? 1 : 0) << number;
        EXPECT_NE(f->GetFactions(), 0) << number;
        mech |= f->GetMount() == MountMech;
        artillery |= f->GetAllAbilities().Contains(saArtillery);
        const TFigureBR& br = BR(f);
        // Rebuilds the plain set of a click from its exhaustive one through the details table, so
        // the two answers must agree.
        for (int c = 0; c < f->GetClickCount(); ++c) {
            TSimpleStatAbilitiesSet fromExhaustive;
            for (auto m : br.GetClickExhaustive(c).Members())
                fromExhaustive.Include(StatAbilitiesExhaustiveDetails[m].Ability);
            EXPECT_EQ(f->GetClickAbilities(c), fromExhaustive) << number << " click " << c;
        }
        // Column -1 is the header and column GetClickCount() the end of the dial. The cells are
        // discarded: the call only has to return without throwing.
        for (int c = -1; c <= f->GetClickCount(); ++c)
            for (uint8_t s = 0; s < StatCount; ++s)
                f->GetDialCell(s, c);
    }
    EXPECT_EQ(numbers.size(), root->ChildCount());
    EXPECT_TRUE(mech);
    EXPECT_TRUE(artillery);
}

} // namespace
