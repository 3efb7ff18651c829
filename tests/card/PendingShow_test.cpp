// Taking the card's deferred refresh at once (as the render tool does) gives
// the same picture as letting the message loop run until the delay is over.
#include "CardFixture.h"

#include "platform/gui/ExtCtrls.h"

#include <functional>

using namespace diradev;
using namespace diradev::test;

namespace {

struct Scenario {
    const char* name;
    // Brings a shown card to a state in which a refresh may be waiting.
    std::function<void(TformFigureStats&, const std::function<RefPtr<IFigure>(const char*)>&)>
        steps;
    // Whether the waiting refresh changes the picture.
    bool changes;
};

class PendingShowTest : public CardTest {
  protected:
    static RefPtr<IFigure> Find(const char* number) { return Figure(number); }

    TformFigureStats& NewCard(const Scenario& scenario) {
        auto* card = TComponent::Create<TformFigureStats>(nullptr);
        m_cards.push_back(card);
        card->Show();
        scenario.steps(*card, Find);
        return *card;
    }

    // Runs the application's own message loop until the delay is over and
    // the loop has gone idle since: the refresh is taken on an idle turn,
    // and on a slow machine one turn can outlast the delay, the timer then
    // firing before any idle turn.
    static void WaitForTheDeferredRefresh() {
        bool over = false;
        bool idleSince = false;
        TTimer* timer = TComponent::Create<TTimer>(nullptr);
        timer->SetInterval(DeferredShowDelay + 100);
        timer->OnTimer = [&](TComponent&) { over = true; };
        timer->SetEnabled(true);
        // Joins the idle turn after the cards, so it sees the turn they took.
        auto* idle = TComponent::Create<TApplicationEvents>(nullptr);
        idle->OnIdle = [&](TComponent&, bool& done) {
            idleSince = over;
            if (idleSince)
                done = false; // no waiting for further events
        };
        while (!idleSince)
            App().HandleMessage();
        idle->Free();
        timer->Free();
        App().ProcessMessages();
    }

    void TearDown() override {
        for (TformFigureStats* card : m_cards)
            card->Free();
        CardTest::TearDown();
    }

  private:
    std::vector<TformFigureStats*> m_cards;
};

const Scenario Scenarios[] = {
    {"render as the tool does", [](TformFigureStats& c, auto& f) { c.ShowFigure(f("T001"), true); },
     false},
    {"wide arrangement chosen before the figure",
     [](TformFigureStats& c, auto& f) {
         c.SetWideLayout(true);
         c.ShowFigure(f("T002"), true);
     },
     false},
    {"wide arrangement chosen after the figure",
     [](TformFigureStats& c, auto& f) {
         c.ShowFigure(f("T003"), true);
         c.SetWideLayout(true);
     },
     true},
    {"a facing button",
     [](TformFigureStats& c, auto& f) {
         c.ShowFigure(f("V010"), true);
         c.sbLeft->Click();
     },
     true},
    {"a request for another figure",
     [](TformFigureStats& c, auto& f) {
         c.ShowFigure(f("T001"), true);
         c.RequestShow(f("T002"));
     },
     true},
};

TEST_F(PendingShowTest, FlushGivesThePictureOfTheDeferredRefresh) {
    for (const Scenario& s : Scenarios) {
        SCOPED_TRACE(s.name);
        TformFigureStats& waited = NewCard(s);
        const QImage before = GrabClientArea(waited);
        WaitForTheDeferredRefresh();
        const QImage afterWait = GrabClientArea(waited);
        EXPECT_EQ(before != afterWait, s.changes);

        TformFigureStats& flushed = NewCard(s);
        flushed.FlushPendingShow();
        App().ProcessMessages();
        EXPECT_EQ(GrabClientArea(flushed), afterWait);
        EXPECT_EQ(flushed.Caption(), waited.Caption());

        // Once taken, the refresh does not run a second time.
        flushed.SetCaption("taken");
        flushed.FlushPendingShow();
        WaitForTheDeferredRefresh();
        EXPECT_EQ(flushed.Caption(), "taken");
    }
}

} // namespace
