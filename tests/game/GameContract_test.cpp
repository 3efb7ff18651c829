/*
 * Pins what other modules rely on: Game starts out null, the interface identifiers keep their
 * exact text, and Query answers an unsupported interface with a null reference instead of an
 * error.
 */
#include "FakeGame.h"

using namespace diradev;
using namespace diradev::test;

TEST(GameContract, GameIsEmptyUntilTheProgramStoresIt) {
    // Holds in a shared process as long as the tests that store a game clear it again.
    EXPECT_FALSE(Game);
}

TEST(GameContract, IdentifiersAreThoseOtherModulesAskFor) {
    EXPECT_EQ(IGame::IID.ToString(), "{7237A289-0BF7-488B-B225-36823FB54BED}");
    EXPECT_EQ(IArmyQuickStats::IID.ToString(), "{1181DEFE-8002-4A0A-A69A-E80453F59BB9}");
    EXPECT_EQ(IFigureDrawManager::IID.ToString(), "{317394DA-D3A3-435A-8848-EE2A1C344028}");
    EXPECT_EQ(IFigure::IID.ToString(), "{2C0582C2-A65A-4ABD-B8F4-0B48F1CAD2EE}");
    EXPECT_EQ(IConfig::IID.ToString(), "{C427E029-3E64-4F29-BD54-E676AA433C2D}");
}

TEST_F(FigureTest, AFigureAnswersItsInterfaceByIdentifier) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001"/>)");
    RefPtr<IInterface> base(f);
    EXPECT_EQ(base.Query<IFigure>(), f);
    EXPECT_FALSE(base.Query<IGame>());
    EXPECT_EQ(RefPtr<IGame>(Game).Query<IGame>(), Game);
}
