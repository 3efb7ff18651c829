// Figures die with the pool, also those that a later figure of the same
// number put out of it while they were linked with their derived copies.
#include "game/FigureListDef.h"

#include "foundation/config.h"
#include "game/GlobalSingletons_BR.h"

#include <gtest/gtest.h>

#include <vector>

namespace diradev::test {
namespace {

// Keeps every figure the master load creates, to see who else still holds it.
class TRecordingGame final : public TGame {
  public:
    TRecordingGame() : TGame("/nonexistent/") {}

    RefPtr<IFigure> CreateFigure(TtavXMLNode* element) override {
        RefPtr<IFigure> figure = TGame::CreateFigure(element);
        Created.push_back(figure);
        return figure;
    }

    std::vector<RefPtr<IFigure>> Created;
};

// References to the figure besides the caller's own.
int32_t OtherReferences(const RefPtr<IFigure>& figure) {
    int32_t count = figure->AddRef();
    figure->Release();
    return count - 2;
}

TEST(FigurePoolLifetime, FiguresReplacedByALaterNumberAreFreedWithThePool) {
    // D002 twice, each with a derived variant V001; and D001 then a plain
    // figure under the number of D001's derived variant.
    const char* data = R"xml(<brontar>
  <fig num="D001" name="Rifles" rank="Green" points="9">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
    <stats hits="1" speed="6" attack="8" defense="14" primarydamage="2"/>
    <variant name="Rifles (worn)" num="V009" points="5" clicks="1"/>
  </fig>
  <fig num="D002" name="Tank" rank="Veteran" points="12">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
    <stats hits="1" speed="6" attack="8" defense="14" primarydamage="2"/>
    <stats hits="2" speed="6" attack="7" defense="13" primarydamage="1"/>
    <variant name="Tank (battered)" num="V001" points="8" clicks="2"/>
  </fig>
  <fig num="D002" name="Tank again" rank="Veteran" points="14">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
    <stats hits="1" speed="6" attack="8" defense="14" primarydamage="2"/>
    <variant name="Tank again (battered)" num="V001" points="9" clicks="1"/>
  </fig>
  <fig num="V009" name="Not derived" rank="Green" points="3">
    <stats hits="0" speed="7" attack="9" defense="15" primarydamage="2"/>
  </fig>
</brontar>)xml";
    RefPtr<TRecordingGame> game = MakeRef<TRecordingGame>();
    game->SetFigureData(data);
    Game = game;
    GetConfig()->SetStatType(1);
    ASSERT_EQ(game->GetMasterList()->Count(), 4); // D001 D002 V001 V009
    ASSERT_EQ(game->Created.size(), 4u);
    std::vector<RefPtr<IFigure>> created = game->Created;
    // The figures of the pool are what the later elements gave.
    EXPECT_EQ(game->GetMasterList()->Find("D002"), created[2]);
    EXPECT_EQ(game->GetMasterList()->Find("V009"), created[3]);
    // D001 keeps its link to the variant that lost its number to a plain figure.
    ASSERT_TRUE(created[0]->GetDerivedFigures());
    EXPECT_EQ(created[0]->GetDerivedFigures()->IndexOf("V009"), 0);

    game->Created.clear();
    Game = nullptr;
    game = nullptr;
    ClearFigurePool();
    ReleaseConfig();
    for (size_t i = 0; i < created.size(); ++i)
        EXPECT_EQ(OtherReferences(created[i]), 0) << "figure " << i << " is still held";
}

} // namespace
} // namespace diradev::test
