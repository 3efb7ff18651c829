// The stat card on the offscreen platform, with an application object and a
// game read from a small figure data file of the test's own, in a directory
// of its own (the card looks for "brpics/" in the current directory).
#pragma once

#include "card/RichHint.h"
#include "card/formFigureStatsDef.h"
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"
#include "platform/gui/FormSnapshot.h"
#include "platform/gui/Forms.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

namespace diradev::test {

// Figures made to show one behaviour each.
inline const char* const TestFigures = R"(<brontar ver="1">
  <fig num="T001" name="Test Rifles" rank="Green" faction="Ashen Throne" points="10" arc="180" mount="Foot"
       fixedabilities="ballistic" exfixedabilities="saexprimaryballistic" primarytargets="1"
       primaryrangemin="0" primaryrangemax="6">
    <tip>Keep them in cover.</tip>
    <stats speed="7" attack="9" defense="15" primarydamage="2"/>
    <stats speed="7" attack="8" defense="14" primarydamage="2" saexjumpjets="True"/>
    <stats speed="6" attack="7" defense="13" primarydamage="1"/>
    <stats speed="6" attack="7" defense="13" primarydamage="1"/>
  </fig>
  <fig num="T002" name="Test Strider" rank="Veteran" faction="Crimson Vow" points="120" arc="180" mount="Mech"
       fixedabilities="ballistic,energy" exfixedabilities="saexprimaryenergy,saexsecondaryballistic"
       primarytargets="1" primaryrangemin="0" primaryrangemax="8" secondarytargets="1"
       secondaryrangemin="0" secondaryrangemax="6" vents="2">
    <stats speed="12" attack="10" defense="17" primarydamage="3" secondarydamage="2" primaryoverheat="0" secondaryoverheat="0" speedoverheat="0"/>
    <stats speed="11" attack="10" defense="17" primarydamage="3" secondarydamage="2" primaryoverheat="-1" secondaryoverheat="0" speedoverheat="-1"/>
    <stats speed="10" attack="9" defense="16" primarydamage="3" secondarydamage="2" primaryoverheat="-2" secondaryoverheat="-1" speedoverheat="-2"/>
    <stats speed="10" attack="9" defense="16" primarydamage="2" secondarydamage="2"/>
    <stats speed="9" attack="9" defense="15" primarydamage="2" secondarydamage="1"/>
  </fig>
  <fig num="T003" name="Test Howitzer" rank="Green" faction="Mercenary" points="40" arc="90" mount="Tracked"
       artilleryrange="20" capacity="2" primaryrangemin="0" primaryrangemax="4">
    <stats speed="5" attack="8" defense="15" primarydamage="2"/>
    <stats speed="5" attack="8" defense="14" primarydamage="2"/>
    <artillery><miss min="17" max="19" drift="1"/></artillery>
  </fig>
  <fig num="T004" name="Test Carrier" rank="Green" faction="Mercenary" arc="135" mount="Wheeled" capacity="3">
    <stats speed="9" attack="6" defense="14" primarydamage="1"/>
  </fig>
  <fig num="T005" name="Test Walker" rank="Elite" faction="Mercenary" points="15" mount="Foot" sculpt="D001">
    <stats speed="7" attack="9" defense="15" primarydamage="2"/>
  </fig>
  <fig num="T006" name="Test Ghost" rank="Elite" faction="Mercenary" points="15" mount="Foot">
    <stats speed="7" attack="9" defense="15" primarydamage="2"/>
  </fig>
  <fig num="V010" name="Test Fort" rank="Unique" faction="Mercenary" points="50" mount="Tracked">
    <stats speed="1" attack="10" defense="18" primarydamage="3"/>
  </fig>
  <fig num="V011" name="Test Fort Left" rank="Unique" faction="Mercenary" points="51" mount="Tracked">
    <stats speed="2" attack="11" defense="18" primarydamage="3"/>
  </fig>
</brontar>
)";

// Base of the card tests. GoogleTest builds a new fixture object for every test, so application,
// folder and card never carry over from one test to the next. A subclass picks its figures by
// overriding Data(), and one that overrides SetUp() must call this one first, as CardOnScreenTest
// does, because Card() and Figure() rely on the application and game it starts.
class CardTest : public ::testing::Test {
  protected:
    // The application comes first, since Qt widgets cannot be made without one, and the game is
    // loaded before any card is asked for. Data() is called here rather than in a constructor,
    // where a subclass's override would not yet take effect.
    void SetUp() override {
        m_app.emplace();
        m_scratch.Enter();
        if (const char* data = Data()) {
            WriteText(m_scratch / "figures.xml", data);
            StartGame(m_scratch / "figures.xml");
        } else {
            StartGame();
        }
    }
    // Takes things down in the reverse order of use: the card, then the application with any
    // remaining forms, and the game last.
    void TearDown() override {
        // A test that never called Card() has nothing to free.
        if (m_card)
            m_card->Free();
        ClearRichHint();
        // Forms a test left go with the application, while the game they show is there.
        m_app.reset();
        StopGame();
    }

    // The figure data the game reads; null for the embedded data file.
    virtual const char* Data() const { return TestFigures; }

    // Makes the card on the first call and returns the same one afterwards, so a test can change
    // its layout and then show several figures on it. It has no owner, which leaves freeing it to
    // TearDown(); a test must not free it itself.
    TformFigureStats& Card() {
        if (!m_card)
            m_card = TComponent::Create<TformFigureStats>(nullptr);
        return *m_card;
    }
    // An unknown number is recorded as a failure, but the test goes on and the caller receives a
    // null pointer.
    static RefPtr<IFigure> Figure(const std::string& number) {
        RefPtr<IFigure> f = Game->GetMasterList()->Find(number);
        EXPECT_TRUE(f) << number;
        return f;
    }
    // Shows the figure on the shared card, so a second call replaces the first figure:
    // CardWith("T001") followed by CardWith("T002") returns the same form.
    TformFigureStats& CardWith(const std::string& number) {
        Card().ShowFigure(Figure(number), true);
        return Card();
    }
    // Only the client area is grabbed, so control positions serve directly as pixel positions in
    // the image.
    QImage Snapshot() { return GrabClientArea(Card()); }
    std::filesystem::path Dir() const { return m_scratch.Path(); }
    static TApplication& App() { return *TApplication::Instance(); }

  private:
    // Optional so that TearDown() can end the application before StopGame(); a plain member would
    // live until the fixture is destroyed, after the game has stopped.
    std::optional<ScopedApplication> m_app;
    ScratchFolder m_scratch{"diradev-card"};
    // Null until Card() is first called.
    TformFigureStats* m_card = nullptr;
};

} // namespace diradev::test
