/*
 * Checks the string map: its four kinds of value per key, its bucket arithmetic and growth, and
 * the ownership of what is stored. Most tests use TSafeStringHash directly because they also look
 * at Capacity, Count and HashOf; the others go through IStringHash. Reference counts of a probe
 * and a counter of destroyed objects show when values are released. Several expectations depend on
 * the exact order of insertions, since a new key goes to the front of its chain and growth
 * rebuilds the chains.
 */
#include "ContainerTestSupport.h"
#include "foundation/StringHash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace diradev;
using namespace diradev::test;

namespace {

// Reads the map it is stored in from its destructor.
class THolder final : public TInterfacedObject<IProbe> {
  public:
    // Both pointers are borrowed: the map and the int must still exist when the destructor runs. A
    // counted reference to the map would form a cycle with the entry that stores this object.
    THolder(IStringHash* hash, int* seen) : m_hash(hash), m_seen(seen) {}
    ~THolder() override { *m_seen = static_cast<int>(m_hash->GetKeys()->Count()); }

  private:
    IStringHash* m_hash;
    int* m_seen;
};

std::vector<std::string> Keys(IStringHash& hash) {
    RefPtr<IStringList> keys = hash.GetKeys();
    std::vector<std::string> out;
    for (int32_t i = 0; i < keys->Count(); ++i)
        out.push_back(keys->GetItem(i));
    return out;
}

// The explicit length keeps Byte(0) a key of one character instead of an empty one. The byte sum
// of such a key is its value, which lets a test choose the bucket directly.
std::string Byte(int b) {
    return std::string(1, static_cast<char>(b));
}

} // namespace

TEST(StringHashTest, GettersOfAMissingKeyGiveEmptyValuesAndAddNothing) {
    auto hash = MakeRef<TSafeStringHash>();
    EXPECT_EQ(hash->GetInteger("k"), 0);
    EXPECT_EQ(hash->GetString("k"), "");
    EXPECT_EQ(hash->GetObject("k"), nullptr);
    EXPECT_FALSE(hash->GetInterface("k"));
    EXPECT_FALSE(hash->Exists("k"));
    EXPECT_EQ(hash->Count(), 0);
    // Reading must not even allocate the buckets, so the capacity is still 0.
    EXPECT_EQ(hash->Capacity(), 0);
    EXPECT_TRUE(Keys(*hash).empty());
    EXPECT_FALSE(hash->GetFreeObjects());
}

TEST(StringHashTest, EachValueIsSetOnItsOwnAndAddsTheKey) {
    RefPtr<IStringHash> hash = NewStringHash();
    hash->SetInteger("i", 4);
    EXPECT_TRUE(hash->Exists("i"));
    EXPECT_EQ(hash->GetString("i"), "");
    EXPECT_EQ(hash->GetObject("i"), nullptr);
    EXPECT_FALSE(hash->GetInterface("i"));
    hash->SetString("i", "four");
    EXPECT_EQ(hash->GetInteger("i"), 4) << "values of one key sit side by side";
    EXPECT_EQ(hash->GetString("i"), "four");

    int destroyed = 0;
    std::unique_ptr<TObject> obj(NewTracked(&destroyed));
    hash->SetObject("o", obj.get());
    EXPECT_EQ(hash->GetObject("o"), obj.get());
    EXPECT_EQ(hash->GetInteger("o"), 0);

    auto probe = MakeRef<TProbe>();
    hash->SetInterface("f", RefPtr<IInterface>(probe.get()));
    // One reference is held by the local variable and one by the map.
    EXPECT_EQ(probe->RefCount(), 2);
    EXPECT_EQ(hash->GetInterface("f").get(), static_cast<IInterface*>(probe.get()));
    // Setting a null interface releases the old one but leaves the key in the map; only
    // SetExists(false) or Clear removes keys.
    hash->SetInterface("f", nullptr);
    EXPECT_EQ(probe->RefCount(), 1);
    EXPECT_TRUE(hash->Exists("f"));

    hash->SetExists("e", true);
    hash->SetExists("i", true);
    EXPECT_EQ(hash->GetString("i"), "four") << "SetExists(true) keeps a present key";
    EXPECT_TRUE(hash->Exists("e"));
    // The keys are i, o, f and e.
    EXPECT_EQ(hash->GetKeys()->Count(), 4);
}

TEST(StringHashTest, KeysAreCaseSensitiveAndMayBeEmpty) {
    auto hash = MakeRef<TSafeStringHash>();
    hash->SetInteger("Melee", 1);
    hash->SetInteger("melee", 2);
    hash->SetInteger("", 3);
    EXPECT_EQ(hash->Count(), 3);
    EXPECT_EQ(hash->GetInteger("Melee"), 1);
    EXPECT_EQ(hash->GetInteger("melee"), 2);
    EXPECT_EQ(hash->GetInteger(""), 3);
    EXPECT_EQ(hash->HashOf(""), 0);
    std::vector<std::string> keys = Keys(*hash);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "") << "the empty key is in bucket 0";
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Melee"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "melee"), keys.end());
}

TEST(StringHashTest, HashIsTheByteSumModuloCapacity) {
    auto hash = MakeRef<TSafeStringHash>();
    // The first key creates the 7 buckets; before that there is no capacity to take a remainder
    // by.
    hash->SetExists("x", true);
    ASSERT_EQ(hash->Capacity(), 7);
    struct Case {
        std::string key;
        int32_t bucket;
    };
    // Sums of 97, 195 and 510 all leave 6. The two 0xFF bytes show that bytes count as unsigned:
    // as signed values their sum would be -2.
    const std::vector<Case> cases = {
        {"a", 97 % 7},
        {"ab", (97 + 98) % 7},
        {"ba", (97 + 98) % 7},
        {"\xFF\xFF", 510 % 7},
        {Byte(7), 0},
        {Byte(0), 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(hash->HashOf(c.key), c.bucket);
    }
    // A sum past the 32-bit range still gives the true bucket, not a wrapped one.
    const std::string huge(8421505, '\xFF');
    // The sum is 2147483775, which is 128 above the largest signed 32-bit value, and the true
    // bucket is 3.
    EXPECT_EQ(hash->HashOf(huge), static_cast<int32_t>(uint64_t{255} * 8421505 % 7));
    hash->SetInteger(huge, 9);
    EXPECT_EQ(hash->GetInteger(huge), 9);
}

TEST(StringHashTest, PermutedKeysShareABucketAndAreBothFound) {
    auto hash = MakeRef<TSafeStringHash>();
    hash->SetString("ab", "first");
    hash->SetString("ba", "second");
    EXPECT_EQ(hash->HashOf("ab"), hash->HashOf("ba"));
    EXPECT_EQ(hash->GetString("ab"), "first");
    EXPECT_EQ(hash->GetString("ba"), "second");
    EXPECT_EQ(Keys(*hash), (std::vector<std::string>{"ba", "ab"})) << "newest first in a chain";
}

TEST(StringHashTest, CapacityGrowsAtThreeQuartersLoad) {
    struct Case {
        int keys;
        int32_t capacity;
    };
    // Pairs on both sides of each growth step. The limit is capacity * 3 / 4 rounded down: 7
    // allows 5 keys, so the sixth leads to 15; 15 allows 11, so the twelfth leads to 31.
    const std::vector<Case> cases = {
        {0, 0},   {1, 7},    {5, 7},    {6, 15},   {11, 15},   {12, 31},   {23, 31},   {24, 63},
        {47, 63}, {48, 127}, {95, 127}, {96, 255}, {191, 255}, {192, 511}, {383, 511}, {384, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto hash = MakeRef<TSafeStringHash>();
        for (int i = 0; i < c.keys; ++i)
            hash->SetInteger("key" + std::to_string(i), i);
        EXPECT_EQ(hash->Capacity(), c.capacity);
        EXPECT_EQ(hash->Count(), c.keys);
        // Each value is read back because growth has moved every entry to a new chain.
        for (int i = 0; i < c.keys; ++i)
            ASSERT_EQ(hash->GetInteger("key" + std::to_string(i)), i);
        EXPECT_EQ(static_cast<int>(Keys(*hash).size()), c.keys);
    }
}

TEST(StringHashTest, KeysComeInBucketOrderAndGrowthReversesAChain) {
    auto hash = MakeRef<TSafeStringHash>();
    // Byte sums 1, 106 and 211 fall in bucket 1 at 7 and at 15 buckets.
    for (int b : {0x01, 0x6A, 0xD3, 0x03, 0x02})
        hash->SetExists(Byte(b), true);
    ASSERT_EQ(hash->Capacity(), 7);
    // Bucket 1 lists its newest key first, then buckets 2 and 3 follow, although 0x03 was added
    // before 0x02.
    EXPECT_EQ(Keys(*hash), (std::vector<std::string>{Byte(0xD3), Byte(0x6A), Byte(0x01), Byte(0x02),
                                                     Byte(0x03)}));
    // The sixth key passes the limit of 5. Growth takes the chain D3, 6A, 01 from its head and
    // puts each key in front of the new chain, so it comes out as 01, 6A, D3.
    hash->SetExists(Byte(0x04), true);
    ASSERT_EQ(hash->Capacity(), 15);
    EXPECT_EQ(Keys(*hash), (std::vector<std::string>{Byte(0x01), Byte(0x6A), Byte(0xD3), Byte(0x02),
                                                     Byte(0x03), Byte(0x04)}));
    hash->SetExists(Byte(0x10), true); // sum 16: bucket 1 again, in front
    EXPECT_EQ(Keys(*hash)[0], Byte(0x10));
}

TEST(StringHashTest, RemovingAKeyUnlinksOnlyThatKey) {
    auto hash = MakeRef<TSafeStringHash>();
    // The first three keys have the same letters and so the same sum, 294, which puts them in
    // bucket 0 as cab, bca, abc. The sum of "zz" is 244, which puts it in bucket 6.
    for (const char* k : {"abc", "bca", "cab", "zz"})
        hash->SetString(k, k);
    hash->SetExists("missing", false);
    // This key falls in the same chain as the three but is not in it, so the full text has to be
    // compared before anything is unlinked.
    hash->SetExists("acb", false);
    EXPECT_EQ(hash->Count(), 4);
    hash->SetExists("bca", false); // the middle of its chain
    EXPECT_EQ(hash->Count(), 3);
    EXPECT_FALSE(hash->Exists("bca"));
    EXPECT_EQ(hash->GetString("abc"), "abc");
    EXPECT_EQ(hash->GetString("cab"), "cab");
    EXPECT_EQ(Keys(*hash).size(), 3u);
    hash->SetExists("cab", false); // the head
    hash->SetExists("abc", false); // the last one
    EXPECT_EQ(Keys(*hash), (std::vector<std::string>{"zz"}));
    EXPECT_EQ(hash->Capacity(), 7) << "the table never shrinks";

    RefPtr<IStringHash> empty = NewStringHash();
    // A removal also has to work while the table has no buckets.
    empty->SetExists("x", false);
    EXPECT_FALSE(empty->Exists("x"));
}

TEST(StringHashTest, ObjectsAreFreedOnlyOnRemovalWithFreeObjects) {
    int destroyed = 0;
    auto hash = MakeRef<TSafeStringHash>();
    hash->SetFreeObjects(true);
    // The first object needs an owner outside the map because replacing it below does not free it.
    std::unique_ptr<TObject> first(NewTracked(&destroyed));
    hash->SetObject("k", first.get());
    hash->SetObject("k", NewTracked(&destroyed));
    EXPECT_EQ(destroyed, 0) << "SetObject never frees the previous object";
    hash->SetExists("k", false);
    // Only the second object, still attached at the removal, is freed by the map.
    EXPECT_EQ(destroyed, 1);
    first.reset();
    EXPECT_EQ(destroyed, 2);

    hash->SetFreeObjects(false);
    std::unique_ptr<TObject> kept(NewTracked(&destroyed));
    hash->SetObject("k", kept.get());
    // With the flag off, neither SetExists nor Clear may free the object; kept still owns it.
    hash->SetExists("k", false);
    hash->SetObject("k", kept.get());
    hash->Clear();
    EXPECT_EQ(destroyed, 2);

    // The flag is read at removal, not at attachment.
    hash->SetObject("late", NewTracked(&destroyed));
    hash->SetFreeObjects(true);
    hash->Clear();
    EXPECT_EQ(destroyed, 3);
}

TEST(StringHashTest, ClearEmptiesTheTableAndReleasesValues) {
    int destroyed = 0;
    auto probe = MakeRef<TProbe>();
    auto hash = MakeRef<TSafeStringHash>();
    // Clearing a map that was never filled must do nothing.
    hash->Clear();
    EXPECT_EQ(hash->Capacity(), 0);
    for (int i = 0; i < 20; ++i)
        hash->SetInterface("k" + std::to_string(i), RefPtr<IInterface>(probe.get()));
    // The object joins the interface already stored under k0, so Clear has to release both values
    // of that entry.
    hash->SetObject("k0", NewTracked(&destroyed));
    hash->SetFreeObjects(true);
    // Twenty entries and the local variable.
    EXPECT_EQ(probe->RefCount(), 21);
    hash->Clear();
    EXPECT_EQ(probe->RefCount(), 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(hash->Count(), 0);
    EXPECT_EQ(hash->Capacity(), 0);
    EXPECT_TRUE(Keys(*hash).empty());
    EXPECT_FALSE(hash->Exists("k1"));
    hash->SetString("again", "x");
    // After Clear the table starts again at its first size instead of the one it had grown to.
    EXPECT_EQ(hash->Capacity(), 7);
}

TEST(StringHashTest, DestructionReleasesInterfacesAndFreesOwnedObjects) {
    int destroyed = 0;
    auto probe = MakeRef<TProbe>();
    std::unique_ptr<TObject> kept(NewTracked(&destroyed));
    {
        RefPtr<IStringHash> hash = NewStringHash();
        hash->SetInterface("p", RefPtr<IInterface>(probe.get()));
        // The flag was never set in this map, so its destructor must leave the object to kept.
        hash->SetObject("kept", kept.get());
    }
    EXPECT_EQ(probe->RefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    {
        RefPtr<IStringHash> hash = NewStringHash();
        hash->SetFreeObjects(true);
        hash->SetObject("owned", NewTracked(&destroyed));
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(StringHashTest, AReleasedValueMaySafelyUseTheMap) {
    // The interface released by a removal reads the map from its destructor.
    RefPtr<IStringHash> hash = NewStringHash();
    int seen = -1;
    hash->SetInterface("a", RefPtr<IInterface>(MakeRef<THolder>(hash.get(), &seen).get()));
    hash->SetInterface("b", RefPtr<IInterface>(MakeRef<THolder>(hash.get(), &seen).get()));
    hash->SetExists("a", false);
    // The destructor of the first holder counts one key: its own is already unlinked and "b" is
    // still there.
    EXPECT_EQ(seen, 1);
    hash->Clear();
    // Clear must have emptied the table before it releases the values, so the second holder finds
    // no keys.
    EXPECT_EQ(seen, 0);
}
