/*
 * Checks the string list: entries and their indexes, the object or value record attached to each
 * entry, conversion to and from line text and comma text, sorting, and files. Ownership is
 * followed with a probe whose reference count shows when records go and with tracked objects that
 * count their destruction. A value record belongs to its entry and is freed with it, while a
 * caller's object is freed only if FreeObjects is on at the moment of release. Many tests
 * therefore depend on when the flag is switched.
 */
#include "ContainerTestSupport.h"
#include "foundation/StringList.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StringLists.h"
#include "tests/support/TextFile.h"

#include "core/Exception.h"
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

using namespace diradev;
using namespace diradev::test;

namespace {

// Runs the call and gives the text of its EListError, or a fixed text if nothing was thrown. An
// exception of another type passes through and fails the test.
template <class F> std::string ListErrorOf(F&& f) {
    try {
        f();
    } catch (const EListError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(StringListTest, NewListIsEmptyAndKeepsInsertionOrderAndDuplicates) {
    RefPtr<IStringList> list = NewStringList();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->GetFreeObjects());
    list->Add("b");
    list->Add("a");
    list->Add("b");
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_TRUE(list.Query<IStringList>());
}

TEST(StringListTest, EveryIndexErrorNamesTheIndexAndChangesNothing) {
    auto probe = MakeRef<TProbe>();
    // Adds a second reference to the probe for the whole test, so the comparison below is made
    // against a count taken in each round and not against 1.
    const RefPtr<IInterface> value(probe.get());
    struct Case {
        const char* name;
        std::function<void(IStringList&, int32_t)> op;
    };
    const std::vector<Case> cases = {
        {"GetItem", [](IStringList& l, int32_t i) { l.GetItem(i); }},
        {"SetItem", [](IStringList& l, int32_t i) { l.SetItem(i, "x"); }},
        {"GetObject", [](IStringList& l, int32_t i) { l.GetObject(i); }},
        {"SetObject", [](IStringList& l, int32_t i) { l.SetObject(i, nullptr); }},
        {"GetInteger", [](IStringList& l, int32_t i) { l.GetInteger(i); }},
        {"SetInteger", [](IStringList& l, int32_t i) { l.SetInteger(i, 1); }},
        {"GetString", [](IStringList& l, int32_t i) { l.GetString(i); }},
        {"SetString", [](IStringList& l, int32_t i) { l.SetString(i, "v"); }},
        {"GetInterface", [](IStringList& l, int32_t i) { l.GetInterface(i); }},
        {"SetInterface", [&](IStringList& l, int32_t i) { l.SetInterface(i, value); }},
        {"Delete", [](IStringList& l, int32_t i) { l.Delete(i); }},
    };
    for (const Case& c : cases) {
        // The list has two entries, so 2 is the first index past the end; the extremes would show
        // an overflow in the range check.
        for (int32_t index : {-1, 2, 3, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(index));
            // A new list for each index keeps one failed call from influencing the next.
            RefPtr<IStringList> list = ListOf({"a", "b"});
            list->SetInteger(0, 7);
            // SetInterface may build a record holding the probe before the index is rejected. If
            // that record leaked, the count would stay one higher.
            const int32_t refs = probe->RefCount();
            EXPECT_EQ(ListErrorOf([&] { c.op(*list, index); }),
                      "List index out of bounds (" + std::to_string(index) + ")");
            EXPECT_EQ(Entries(*list), (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(list->GetInteger(0), 7);
            // A value record made for a failed setter is released again.
            EXPECT_EQ(probe->RefCount(), refs);
        }
    }
}

TEST(StringListTest, InsertAcceptsCountButNotBeyond) {
    RefPtr<IStringList> list = ListOf({"a", "b"});
    list->Insert(0, "first");
    // The list has three entries here, so index 3 equals Count and appends. The insertion at 2
    // then lands between "a" and "b".
    list->Insert(3, "last");
    list->Insert(2, "mid");
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"first", "a", "mid", "b", "last"}));
    // With five entries 5 would still be valid; 6 is the first index refused.
    EXPECT_EQ(ListErrorOf([&] { list->Insert(6, "x"); }), "List index out of bounds (6)");
    EXPECT_EQ(ListErrorOf([&] { list->Insert(-1, "x"); }), "List index out of bounds (-1)");
    EXPECT_EQ(list->Count(), 5);
    RefPtr<IStringList> empty = NewStringList();
    empty->Insert(0, "only");
    EXPECT_EQ(Entries(*empty), (std::vector<std::string>{"only"}));
}

TEST(StringListTest, IndexOfIgnoresCaseAndFindsTheFirstMatch) {
    RefPtr<IStringList> list = ListOf({"a", "A", "melee", "Melee"});
    EXPECT_EQ(list->Count(), 4);
    // Case is ignored, so both spellings find the entry at 0 and the "A" at 1 is never reached.
    EXPECT_EQ(list->IndexOf("A"), 0);
    EXPECT_EQ(list->IndexOf("a"), 0);
    EXPECT_EQ(list->IndexOf("MELEE"), 2);
    // The whole entry has to match; the start of one is not enough.
    EXPECT_EQ(list->IndexOf("mele"), -1);
    // Empty text is no wildcard: it is found only once an empty entry exists.
    EXPECT_EQ(list->IndexOf(""), -1);
    list->Add("");
    EXPECT_EQ(list->IndexOf(""), 4);
    EXPECT_EQ(NewStringList()->IndexOf("a"), -1);
}

TEST(StringListTest, ValueRecordsHoldOneKindAtATime) {
    RefPtr<IStringList> list = ListOf({"e"});
    list->SetInteger(0, 5);
    EXPECT_EQ(list->GetInteger(0), 5);
    list->SetString(0, "x");
    // Setting a string replaces the whole record, so the integer is gone. This differs from the
    // string map, where the values of a key are kept side by side.
    EXPECT_EQ(list->GetInteger(0), 0);
    EXPECT_EQ(list->GetString(0), "x");
    EXPECT_FALSE(list->GetInterface(0));
    ASSERT_NE(list->GetObject(0), nullptr);
    // The record takes the entry's object slot, so GetObject returns it like any other attachment.
    EXPECT_EQ(typeid(*list->GetObject(0)), typeid(TStringListValue));

    auto probe = MakeRef<TProbe>();
    list->SetInterface(0, RefPtr<IInterface>(probe.get()));
    EXPECT_EQ(list->GetString(0), "");
    EXPECT_EQ(list->GetInterface(0).get(), static_cast<IInterface*>(probe.get()));
    EXPECT_EQ(probe->RefCount(), 2);
    list->SetInteger(0, -3);
    EXPECT_EQ(probe->RefCount(), 1) << "replacing a value record releases its interface";
    EXPECT_EQ(list->GetInteger(0), -3);
}

TEST(StringListTest, ValueGettersGiveEmptyValuesWithoutARecord) {
    int destroyed = 0;
    {
        RefPtr<IStringList> list = ListOf({"none"});
        // Entry 0 has no attachment and entry 1 has an object that is not a value record; the
        // value getters must treat both as empty.
        list->AddObject("caller", NewTracked(&destroyed));
        for (int32_t i : {0, 1}) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list->GetInteger(i), 0);
            EXPECT_EQ(list->GetString(i), "");
            EXPECT_FALSE(list->GetInterface(i));
        }
        EXPECT_EQ(list->GetObject(0), nullptr);
        // Switched on last so that the list frees the tracked object when it is destroyed.
        list->SetFreeObjects(true);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(StringListTest, ValueAddersAppendRecords) {
    auto probe = MakeRef<TProbe>();
    {
        RefPtr<IStringList> list = NewStringList();
        list->AddInteger("i", 42);
        list->AddString("s", "text");
        list->AddInterface("f", RefPtr<IInterface>(probe.get()));
        // A null interface is accepted, and the entry still reads back as empty.
        list->AddInterface("empty", nullptr);
        EXPECT_EQ(Entries(*list), (std::vector<std::string>{"i", "s", "f", "empty"}));
        EXPECT_EQ(list->GetInteger(0), 42);
        EXPECT_EQ(list->GetString(1), "text");
        EXPECT_EQ(list->GetInterface(2).get(), static_cast<IInterface*>(probe.get()));
        EXPECT_FALSE(list->GetInterface(3));
        EXPECT_EQ(probe->RefCount(), 2);
    }
    EXPECT_EQ(probe->RefCount(), 1) << "destruction releases the value records";
}

TEST(StringListTest, SetItemKeepsOrFreesTheAttachmentByFreeObjects) {
    RefPtr<IStringList> list = ListOf({"a", "b"});
    list->SetInteger(0, 9);
    // With the flag off, SetItem changes the text only and the integer stays attached.
    list->SetItem(0, "A");
    EXPECT_EQ(list->GetItem(0), "A");
    EXPECT_EQ(list->GetInteger(0), 9);

    int destroyed = 0;
    list->SetObject(1, NewTracked(&destroyed));
    list->SetItem(1, "B");
    EXPECT_EQ(destroyed, 0);
    // From here on a new text also drops the attachment. This holds for the integer record at 0
    // and for the caller's object at 1, which was attached while the flag was still off.
    list->SetFreeObjects(true);
    list->SetItem(0, "a2");
    EXPECT_EQ(list->GetInteger(0), 0);
    EXPECT_EQ(list->GetObject(0), nullptr);
    list->SetItem(1, "b2");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list->GetObject(1), nullptr);
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"a2", "b2"}));
}

TEST(StringListTest, DeleteFreesACallersObjectOnlyWithFreeObjects) {
    for (bool freeObjects : {false, true}) {
        SCOPED_TRACE(freeObjects);
        int destroyed = 0;
        // Declared outside the inner block so that it can take over the object when the list does
        // not free it. Either way exactly one destruction must be counted in the end.
        std::unique_ptr<TObject> keep;
        {
            RefPtr<IStringList> list = NewStringList();
            list->SetFreeObjects(freeObjects);
            TObject* obj = NewTracked(&destroyed);
            list->AddObject("x", obj);
            list->Add("y");
            list->Delete(0);
            EXPECT_EQ(Entries(*list), (std::vector<std::string>{"y"}));
            EXPECT_EQ(destroyed, freeObjects ? 1 : 0);
            if (!freeObjects)
                keep.reset(obj);
        }
        keep.reset();
        EXPECT_EQ(destroyed, 1);
    }
}

TEST(StringListTest, SetObjectReleasesThePreviousAttachment) {
    int destroyed = 0;
    auto probe = MakeRef<TProbe>();
    RefPtr<IStringList> list = ListOf({"e"});
    list->SetInterface(0, RefPtr<IInterface>(probe.get()));
    TObject* first = NewTracked(&destroyed);
    list->SetObject(0, first);
    // The record and its reference are released although FreeObjects is off, because the list made
    // the record itself.
    EXPECT_EQ(probe->RefCount(), 1) << "a value record is always freed";
    EXPECT_EQ(list->GetObject(0), first);
    EXPECT_EQ(list->GetInteger(0), 0) << "a caller's object is no value record";

    TObject* second = NewTracked(&destroyed);
    list->SetObject(0, second);
    EXPECT_EQ(destroyed, 0) << "without FreeObjects the caller keeps its object";
    // The list has let go of the first object without freeing it, so an owner is needed. It is
    // declared after the counter and so destroyed before it.
    std::unique_ptr<TObject> firstOwner(first);

    list->SetFreeObjects(true);
    // Now the flag is on, so detaching the second object frees it.
    list->SetObject(0, nullptr);
    EXPECT_EQ(destroyed, 1) << "the flag counts when the object is released";
    EXPECT_EQ(list->GetObject(0), nullptr);
}

TEST(StringListTest, ReattachingTheSameObjectDoesNotFreeIt) {
    int destroyed = 0;
    {
        RefPtr<IStringList> list = ListOf({"e"});
        list->SetFreeObjects(true);
        TObject* obj = NewTracked(&destroyed);
        list->SetObject(0, obj);
        // Freeing the old attachment before storing the new one would leave a dangling pointer
        // here, as both are the same object.
        list->SetObject(0, list->GetObject(0));
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(list->GetObject(0), obj);
    }
    // The destructor frees the object once, at the end of the block.
    EXPECT_EQ(destroyed, 1);
}

TEST(StringListTest, AValueRecordFromAnotherEntryIsCopied) {
    auto probe = MakeRef<TProbe>();
    RefPtr<IStringList> source = ListOf({"s"});
    source->SetInterface(0, RefPtr<IInterface>(probe.get()));
    {
        RefPtr<IStringList> target = ListOf({"t"});
        // A record belongs to a single entry. If the pointer were shared, two lists would free the
        // same record, so a record from elsewhere is copied together with its interface reference.
        target->SetObject(0, source->GetObject(0));
        target->AddObject("u", source->GetObject(0));
        // The entry's own record is set again, which must neither copy nor free it.
        source->SetObject(0, source->GetObject(0));
        EXPECT_NE(target->GetObject(0), source->GetObject(0));
        EXPECT_EQ(target->GetInterface(0).get(), static_cast<IInterface*>(probe.get()));
        EXPECT_EQ(target->GetInterface(1).get(), static_cast<IInterface*>(probe.get()));
        // One reference is the local variable's, one is in the source record and two are in the
        // copies held by target.
        EXPECT_EQ(probe->RefCount(), 4);
    }
    // The two copies went with target; the source record is untouched.
    EXPECT_EQ(probe->RefCount(), 2);
    source->Clear();
    EXPECT_EQ(probe->RefCount(), 1);
}

TEST(StringListTest, ClearAndDestructionFreeByTheFlagAtThatMoment) {
    int destroyed = 0;
    std::vector<std::unique_ptr<TObject>> kept;
    {
        RefPtr<IStringList> list = NewStringList();
        TObject* a = NewTracked(&destroyed);
        list->AddObject("a", a);
        list->Clear();
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(destroyed, 0);
        // Clear ran with the flag off, so the object is still alive and passes to the test.
        kept.emplace_back(a);
        list->AddObject("b", NewTracked(&destroyed));
        list->AddObject("c", NewTracked(&destroyed));
        // Both objects were attached with the flag off, but the destructor goes by its present
        // value and frees them.
        list->SetFreeObjects(true);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(StringListTest, FreedObjectsSeeTheListWithoutThem) {
    // A destructor that reads the list it is being removed from.
    class TReader : public TObject {
      public:
        // The list is held by a plain pointer, which stays valid because the list is still alive
        // whenever it frees its entries.
        TReader(IStringList* list, int32_t* seen) : m_list(list), m_seen(seen) {}
        ~TReader() override {
            *m_seen = m_list->Count();
            // Reading every attachment would touch freed memory if the list still held the entry
            // being released.
            for (int32_t i = 0; i < m_list->Count(); ++i)
                (void)m_list->GetObject(i);
        }

      private:
        IStringList* m_list;
        int32_t* m_seen;
    };
    RefPtr<IStringList> list = NewStringList();
    list->SetFreeObjects(true);
    int32_t seen = -1;
    // The list takes a raw pointer and, with FreeObjects on, becomes its owner; release gives up
    // the ownership of the unique_ptr.
    list->AddObject("a", std::make_unique<TReader>(list.get(), &seen).release());
    list->AddObject("b", std::make_unique<TReader>(list.get(), &seen).release());
    list->Delete(0);
    // The entry is taken out before its object is freed, so the destructor sees only "b".
    EXPECT_EQ(seen, 1);
    list->Clear();
    // Clear likewise empties the list before it frees the objects.
    EXPECT_EQ(seen, 0);
}

TEST(StringListTest, TextIsEveryEntryFollowedByCrLf) {
    struct Case {
        std::vector<std::string> entries;
        std::string text;
    };
    // A list with one empty entry gives a single line break and an empty list gives nothing, so
    // the two stay distinct. High bytes pass through unchanged.
    const std::vector<Case> cases = {
        {{}, ""},
        {{""}, "\r\n"},
        {{"a", "b"}, "a\r\nb\r\n"},
        {{"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {{"\xE9t\xE9", "\x80"}, "\xE9t\xE9\r\n\x80\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ListOf(c.entries)->GetText(), c.text);
    }
}

TEST(StringListTest, SetTextSplitsAtCrLfLoneCrAndLoneLf) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;
    };
    // CR LF counts as one break, but LF CR as two, so "a\n\rb" has an empty entry in the middle. A
    // break at the very end adds no further entry. Reading stops at the first zero byte: of the
    // seven characters with a zero after "b", only "a" and "b" remain.
    const std::vector<Case> cases = {
        {"", {}},
        {"one", {"one"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {"  spaced  \r\n", {"  spaced  "}},
    };
    for (const Case& c : cases) {
        // Printing it this way makes line breaks and zero bytes visible in the failure message.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        RefPtr<IStringList> list = ListOf({"old"});
        // Gives the old entry a record, so the loop below would find it if an attachment survived
        // SetText.
        list->SetInteger(0, 1);
        list->SetText(c.text);
        EXPECT_EQ(Entries(*list), c.entries);
        for (int32_t i = 0; i < list->Count(); ++i)
            EXPECT_EQ(list->GetObject(i), nullptr);
    }
    RefPtr<IStringList> four = NewStringList();
    four->SetText("1\r2\n3\r\n4");
    // All three kinds of break come back as CR LF, and the last line gains one it did not have.
    EXPECT_EQ(four->GetText(), "1\r\n2\r\n3\r\n4\r\n");
}

TEST(StringListTest, SetTextDisposesOfOldEntriesAsClear) {
    int destroyed = 0;
    RefPtr<IStringList> list = NewStringList();
    list->SetFreeObjects(true);
    list->AddObject("a", NewTracked(&destroyed));
    list->SetText("x\ny");
    // Replacing the whole text releases the old attachments by the flag, just as Clear does.
    EXPECT_EQ(destroyed, 1);
    list->AddObject("b", NewTracked(&destroyed));
    list->SetCommaText("p,q");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"p", "q"}));
}

TEST(StringListTest, CommaTextQuotesOnlyWhatNeedsIt) {
    struct Case {
        std::vector<std::string> entries;
        std::string text;
    };
    // An entry is quoted if it holds a control character, a blank, a comma or a quote, and quotes
    // inside are doubled. An empty entry is normally written as nothing between commas; alone in
    // the list it becomes a pair of quotes, because empty text already stands for the empty list.
    // Byte 0xA0 does not count as a blank.
    const std::vector<Case> cases = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a b", "say \"hi\"", ""}, "\"a b\",\"say \"\"hi\"\"\","},
        {{"ballistic", "energy"}, "ballistic,energy"},
        {{"a", "", "b"}, "a,,b"},
        {{"", ""}, ","},
        {{"", "a"}, ",a"},
        {{"x,y"}, "\"x,y\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"\x01"}, "\"\x01\""},
        {{"\xA0\xE9!"}, "\xA0\xE9!"},
        {{"\""}, "\"\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ListOf(c.entries)->GetCommaText(), c.text);
    }
}

TEST(StringListTest, SetCommaTextSplitsAtCommasAndBlanks) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;
    };
    // Blanks separate entries like commas, but a run of them counts once, and they are dropped
    // around a comma. A comma at the end adds an empty entry, though not when a blank follows it.
    // A closing quote ends its entry even without a separator, so the text "a"b,c gives three. If
    // the closing quote is missing, the last character is lost: "ab gives a. A zero byte ends the
    // text.
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {"a", {"a"}},
        {"  ballistic,energy  ", {"ballistic", "energy"}},
        {" ballistic , energy ", {"ballistic", "energy"}},
        {"one two, three", {"one", "two", "three"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {"a,,b", {"a", "", "b"}},
        {"\"ab", {"a"}},
        {"\"a", {""}},
        {"\"", {""}},
        {"\"a\"\"b", {"a\""}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\ty\nz", {"x", "y", "z"}},
        {std::string("a,b\0,c", 6), {"a", "b"}},
        {std::string("a,\0b", 4), {"a", ""}},
        {"\xE9t\xE9,\x80", {"\xE9t\xE9", "\x80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        RefPtr<IStringList> list = ListOf({"old"});
        list->SetCommaText(c.text);
        EXPECT_EQ(Entries(*list), c.entries);
    }
}

TEST(StringListTest, CommaTextRoundTripsAnyListWithoutByteZero) {
    // Zero bytes are left out because they end the parsing. The lists cover the forms that are
    // easily confused: no entry, one empty entry, and empty entries first or last.
    const std::vector<std::vector<std::string>> lists = {
        {},
        {""},
        {"", ""},
        {"a", ""},
        {"", "a", ""},
        {" lead", "trail ", "in side", "\"", "\"\"", ",", ",,", "a,\"b\",c"},
        {"\x01\x1F", "\x7F\xFF", "plain"},
    };
    for (const auto& entries : lists) {
        SCOPED_TRACE(::testing::PrintToString(entries));
        RefPtr<IStringList> list = NewStringList();
        list->SetCommaText(ListOf(entries)->GetCommaText());
        EXPECT_EQ(Entries(*list), entries);
    }
}

TEST(StringListTest, SortOrdersByTheListComparisonAndMovesAttachments) {
    RefPtr<IStringList> list = ListOf({"b", "A", "c"});
    // The integers mark each entry with its expected place, so reading 1, 2, 3 after the sort
    // proves that attachments moved with their texts.
    list->SetInteger(0, 2);
    list->SetInteger(1, 1);
    list->SetInteger(2, 3);
    list->Sort();
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(list->GetInteger(0), 1);
    EXPECT_EQ(list->GetInteger(1), 2);
    EXPECT_EQ(list->GetInteger(2), 3);
    list->Add("a0");
    // Sorting happens once and is not kept up: "a0" would belong before "b" but stays where it was
    // added.
    EXPECT_EQ(list->GetItem(3), "a0") << "later additions go to the end";

    RefPtr<IStringList> one = ListOf({"z"});
    one->SetInteger(0, 1);
    one->Sort();
    EXPECT_EQ(Entries(*one), (std::vector<std::string>{"z"}));
    EXPECT_EQ(one->GetInteger(0), 1);
    // An empty list must be accepted as well.
    NewStringList()->Sort();
}

TEST(StringListTest, SortHandlesManyOrdersAndDuplicates) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int n = 1 + static_cast<int>(rng() % 300);
        // Limits how many letters are in use. With a spread of 3 only a, b and c occur in either
        // case, so long lists are full of equal texts.
        const int spread = 1 + static_cast<int>(rng() % 50);
        std::vector<std::string> items;
        for (int i = 0; i < n; ++i) {
            std::string s(1 + rng() % 3, 'a');
            for (char& ch : s)
                ch = static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % spread % 26);
            items.push_back(s);
        }
        // One round in four starts in ascending byte order and another in descending order; these
        // are inputs on which a simple partitioning sort can degrade.
        if (round % 4 == 1)
            std::sort(items.begin(), items.end());
        if (round % 4 == 2)
            std::sort(items.rbegin(), items.rend());
        RefPtr<IStringList> list = ListOf(items);
        // Each entry carries its original index, which tells equal texts apart after the sort.
        for (int32_t i = 0; i < list->Count(); ++i)
            list->SetInteger(i, i);
        list->Sort();
        ASSERT_EQ(list->Count(), n);
        std::vector<bool> seen(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            int32_t from = list->GetInteger(i);
            // No original index may turn up twice. As the count is unchanged, this means that
            // every entry is still there exactly once.
            ASSERT_FALSE(seen[static_cast<size_t>(from)]);
            seen[static_cast<size_t>(from)] = true;
            // The text must still be the one that was added together with this index.
            EXPECT_EQ(list->GetItem(i), items[static_cast<size_t>(from)]);
            if (i > 0) {
                EXPECT_LE(CompareText(list->GetItem(i - 1), list->GetItem(i)), 0);
            }
        }
    }
}

TEST(StringListTest, CustomSortUsesTheCallersComparison) {
    RefPtr<IStringList> list = ListOf({"10", "9", "100", "1"});
    // The comparison gets indexes and reads the entries through the list, so it depends on the
    // list being readable during the sort.
    list->CustomSort([](IStringList& l, int32_t a, int32_t b) {
        long x = std::strtol(l.GetItem(a).c_str(), nullptr, 10);
        long y = std::strtol(l.GetItem(b).c_str(), nullptr, 10);
        // Gives -1, 0 or 1 without subtracting the numbers, whose difference might not fit the
        // result. For 9 and 10 this is 0 - 1 = -1.
        return static_cast<int32_t>((x > y) - (x < y));
    });
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"1", "9", "10", "100"}));
    RefPtr<IStringList> one = ListOf({"x"});
    // One entry needs no comparison, so an empty function is accepted here, while the list of four
    // below must refuse it.
    one->CustomSort({});
    EXPECT_THROW(list->CustomSort({}), EListError);
}

TEST(StringListTest, CustomSortSurvivesInconsistentComparisons) {
    std::mt19937 rng(7);
    // Always less, always greater and random. None of these is a valid order, and a sort that
    // trusts the comparison to stop its scans could run past the ends of the list.
    const std::vector<std::function<int32_t(IStringList&, int32_t, int32_t)>> comparisons = {
        [](IStringList&, int32_t, int32_t) { return -1; },
        [](IStringList&, int32_t, int32_t) { return 1; },
        [&](IStringList&, int32_t, int32_t) { return static_cast<int32_t>(rng() % 3) - 1; },
    };
    for (size_t k = 0; k < comparisons.size(); ++k) {
        SCOPED_TRACE(k);
        std::vector<std::string> items;
        for (int i = 0; i < 200; ++i)
            items.push_back(std::to_string(i));
        RefPtr<IStringList> list = ListOf(items);
        list->CustomSort(comparisons[k]);
        std::vector<std::string> after = Entries(*list);
        std::sort(after.begin(), after.end());
        std::sort(items.begin(), items.end());
        // Both sides were sorted by bytes first, so only the set of entries is compared and not
        // the order the sort left them in.
        EXPECT_EQ(after, items) << "entries are reordered, never lost";
    }
}

TEST(StringListTest, AComparisonThatFailsOrShrinksTheListEndsTheSort) {
    RefPtr<IStringList> list = ListOf({"c", "b", "a", "d", "e"});
    EXPECT_THROW(list->CustomSort(
                     [](IStringList&, int32_t, int32_t) -> int32_t { throw EConvertError("bad"); }),
                 EConvertError);
    // The exception of the comparison reaches the caller and no entry is lost.
    EXPECT_EQ(list->Count(), 5);
    // Each comparison deletes the last entry, so the sort soon works with indexes beyond the end.
    // It has to stop with the list's own index error instead of reading entries that are gone.
    EXPECT_THROW(list->CustomSort([](IStringList& l, int32_t a, int32_t b) {
        if (l.Count() > 1)
            l.Delete(l.Count() - 1);
        return static_cast<int32_t>(l.GetItem(a) < l.GetItem(b) ? -1 : 1);
    }),
                 EListError);
}

// Gives each test its own folder object; the paths are built below it.
class StringListFileTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return m_dir / name; }

    ScratchFolder m_dir{"sltest"};
};

TEST_F(StringListFileTest, SaveWritesTheTextAndLoadSplitsIt) {
    const std::string file = Path("list.txt");
    RefPtr<IStringList> list = ListOf({"\xC4rger", "", "end"});
    list->SaveToFile(file);
    // The file holds the same bytes as GetText, with no marker in front and no conversion of the
    // high byte.
    EXPECT_EQ(ReadText(file), "\xC4rger\r\n\r\nend\r\n");

    RefPtr<IStringList> loaded = ListOf({"old"});
    loaded->LoadFromFile(file);
    // The old entry is replaced and not added to, and the empty line in the middle survives.
    EXPECT_EQ(Entries(*loaded), Entries(*list));

    // A shorter save truncates what was there.
    ListOf({"x"})->SaveToFile(file);
    loaded->LoadFromFile(file);
    EXPECT_EQ(Entries(*loaded), (std::vector<std::string>{"x"}));
    NewStringList()->SaveToFile(file);
    loaded->LoadFromFile(file);
    // An empty list writes an empty file, which loads as no entries and not as one empty entry.
    EXPECT_EQ(loaded->Count(), 0);
}

TEST_F(StringListFileTest, FileErrorsNameTheFileAndKeepTheList) {
    RefPtr<IStringList> list = ListOf({"keep"});
    const std::string missing = Path("missing.txt");
    try {
        list->LoadFromFile(missing);
        // Reached only if no exception came; without it a load that wrongly succeeds would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
    // A folder is no readable file and has to fail in the same way as a missing one.
    EXPECT_THROW(list->LoadFromFile(m_dir.Path()), EFileError);
    // Neither failed load may have cleared the list.
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"keep"}));

    // The parent folders do not exist, and saving must report that instead of creating them.
    const std::string nowhere = Path("no/such/folder.txt");
    try {
        list->SaveToFile(nowhere);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + nowhere);
    }
    EXPECT_THROW(list->SaveToFile(m_dir.Path()), EFileError);
}
