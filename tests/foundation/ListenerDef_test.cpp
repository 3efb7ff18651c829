/*
 * Checks how a listener manager registers, calls and removes callbacks, how nested updates hold
 * notifications back, and what callbacks may do to the manager while it is calling them. The
 * fixture owns one subject and one manager for it, and its recorder callbacks append their names
 * to a shared list. A test registers callbacks, triggers Notify or EndUpdate and compares that
 * list with the expected order.
 */
#include "foundation/ListenerDef.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace diradev;

namespace {

class ISubject : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{3A7C5E19-8B24-4D6F-A0E3-6C1F9B2D4E87}");
};

class TSubject final : public TInterfacedObject<ISubject> {};

// Owns a manager the way a figure list does.
class ListenerTest : public testing::Test {
  protected:
    // The subject is declared before the manager, so it is already built when its pointer is
    // passed on here. It is also destroyed after the fixture's reference to the manager.
    ListenerTest() : subject(MakeRef<TSubject>()), manager(NewListenerManager(subject.get())) {}

    // A callback that records its name and checks the subject it is given.
    TListenerCallback Recorder(const std::string& name) {
        return [this, name](IInterface* s) {
            EXPECT_EQ(s, static_cast<IInterface*>(subject.get()));
            calls.push_back(name);
        };
    }
    // AddListener may write a new id into its argument, so the local copy is returned for callers
    // that need the final text.
    std::string Add(const std::string& name, std::string id = "") {
        manager->AddListener(id, Recorder(name));
        return id;
    }

    RefPtr<TSubject> subject;
    RefPtr<IListenerManager> manager;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(ListenerTest, AnEmptyIdIsReplacedByANewGuidText) {
    const std::regex braced("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    std::string first = Add("a");
    std::string second = Add("b");
    EXPECT_TRUE(std::regex_match(first, braced)) << first;
    EXPECT_TRUE(std::regex_match(second, braced)) << second;
    EXPECT_NE(first, second);
    std::string given = "mine";
    manager->AddListener(given, Recorder("c"));
    EXPECT_EQ(given, "mine");
}

TEST_F(ListenerTest, NotifyCallsEveryListenerInRegistrationOrder) {
    manager->Notify();
    EXPECT_TRUE(calls.empty());
    Add("a");
    Add("b", "id");
    Add("b", "id");
    manager->Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_TRUE(subject.Query<ISubject>());
    // The one reference is the fixture's own.
    EXPECT_EQ(subject->RefCount(), 1) << "the manager does not keep its subject alive";
    EXPECT_TRUE(manager.Query<IListenerManager>());
}

TEST_F(ListenerTest, RemoveListenerRemovesEveryMatchAndKeepsTheRestInOrder) {
    Add("a", "x");
    Add("b", "same");
    Add("c", "y");
    Add("d", "same");
    Add("e", "z");
    // Ids are compared with case, so this removes neither listener registered as "same"; an
    // unknown id is ignored without an error.
    manager->RemoveListener("SAME");
    manager->RemoveListener("missing");
    manager->Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    calls.clear();
    manager->RemoveListener("same");
    manager->Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "e"}));
}

TEST_F(ListenerTest, UpdatesNestAndOnlyTheLastEndUpdateNotifies) {
    struct Case {
        const char* steps; // B = BeginUpdate, E = EndUpdate, N = Notify
        int calls;
    };
    // Expected counts follow a depth that B raises and E lowers, with calls only when it is
    // exactly 0. BBNE ends at depth 1 and gives none; BBNEE reaches 0 once, and the N inside adds
    // no second call. An E too many takes the depth to -1: EN stays silent, while in EBN the B
    // brings it back to 0 and N calls.
    const std::vector<Case> cases = {
        {"N", 1},  {"BE", 1},  {"BBNE", 0}, {"BBNEE", 1}, {"BNBENE", 1},
        {"EN", 0}, {"EBN", 1}, {"EBE", 0},  {"BEBE", 2},  {"BBEBEE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        auto own = NewListenerManager(subject.get());
        int count = 0;
        std::string id;
        own->AddListener(id, [&](IInterface*) { ++count; });
        for (const char* p = c.steps; *p; ++p) {
            if (*p == 'B')
                own->BeginUpdate();
            else if (*p == 'E')
                own->EndUpdate();
            else
                own->Notify();
        }
        EXPECT_EQ(count, c.calls);
    }
}

TEST_F(ListenerTest, AFailingCallbackEndsTheNotification) {
    Add("a");
    std::string id;
    manager->AddListener(id, [](IInterface*) { throw EConvertError("listener failed"); });
    Add("c");
    manager->BeginUpdate();
    EXPECT_THROW(manager->EndUpdate(), EConvertError);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // The depth must be back at 0 although a callback threw out of EndUpdate, or later
    // notifications would stay blocked.
    EXPECT_EQ(static_cast<TListenerManager*>(manager.get())->UpdateDepth(), 0);
}

TEST_F(ListenerTest, CallbacksMayAddAndRemoveListenersDuringANotification) {
    std::string selfId = "self";
    std::string laterId = "later";
    // The callback changes the list while it is being walked. A listener removed before its turn
    // is skipped in the same round, and one added during the round is first called in the next.
    manager->AddListener(selfId, [&](IInterface*) {
        calls.push_back("self");
        manager->RemoveListener("self");
        manager->RemoveListener("later");
        std::string added;
        manager->AddListener(added, Recorder("added"));
    });
    manager->AddListener(laterId, Recorder("later"));
    Add("stays");
    manager->Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "stays"}));
    calls.clear();
    manager->Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"stays", "added"}));
    // "stays" and one "added" remain: "self" removed itself in the first round, so it could not
    // add another in the second.
    EXPECT_EQ(static_cast<TListenerManager*>(manager.get())->ListenerCount(), 2);
}

TEST_F(ListenerTest, ACallbackMayDropTheLastReferenceToTheManager) {
    Add("a");
    std::string id;
    manager->AddListener(id, [this](IInterface*) { manager.reset(); });
    Add("b");
    // The member is reset during the call, so Notify goes through a raw pointer. The manager has
    // to stay alive until the round is done, as "b" is still called after the reset; raw must not
    // be used after that.
    IListenerManager* raw = manager.get();
    raw->Notify();
    EXPECT_FALSE(manager);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ListenerTest, ListenerMethodBindsAnObjectAndItsMethod) {
    struct TWatcher {
        int seen = 0;
        void Changed(IInterface*) { ++seen; }
    } watcher;
    std::string id;
    // The watcher is bound by address, so it has to outlive the registration.
    manager->AddListener(id, ListenerMethod(&watcher, &TWatcher::Changed));
    manager->Notify();
    manager->Notify();
    EXPECT_EQ(watcher.seen, 2);
    manager->RemoveListener(id);
    manager->Notify();
    EXPECT_EQ(watcher.seen, 2);
}
