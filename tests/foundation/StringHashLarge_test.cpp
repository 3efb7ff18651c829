// Large maps of keys with close byte sums (figure numbers): the same keys,
// values and GetKeys order as the plain chained table, with removals and
// growth mixed in.
#include "foundation/StringHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace diradev;

namespace {

// The table as described: buckets of chains, new keys in front, Grow moving
// nodes in old bucket order to the front of their new chain.
class TChainModel {
  public:
    // The check for no buckets comes first because Hash takes the remainder by their number, which
    // would divide by zero.
    bool Exists(const std::string& key) const {
        if (m_buckets.empty())
            return false;
        const auto& chain = m_buckets[Hash(key)];
        return std::find(chain.begin(), chain.end(), key) != chain.end();
    }

    // A key already present keeps its place in the chain. The count is raised before the load
    // test, so with 7 buckets (7 * 3 / 4 = 5) the sixth key makes the table grow before it is
    // inserted.
    void Add(const std::string& key) {
        if (Exists(key))
            return;
        ++m_count;
        if (static_cast<int64_t>(m_buckets.size()) * 3 / 4 < m_count)
            Grow();
        // The bucket is worked out after Grow, since the remainder changes with the number of
        // buckets.
        auto& chain = m_buckets[Hash(key)];
        chain.insert(chain.begin(), key);
    }

    void Remove(const std::string& key) {
        if (m_buckets.empty())
            return;
        auto& chain = m_buckets[Hash(key)];
        auto it = std::find(chain.begin(), chain.end(), key);
        if (it != chain.end()) {
            chain.erase(it);
            --m_count;
        }
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const auto& chain : m_buckets)
            out.insert(out.end(), chain.begin(), chain.end());
        return out;
    }

  private:
    // Each char is taken as unsigned, so bytes from 0x80 up add 128 to 255 instead of a negative
    // amount.
    size_t Hash(const std::string& key) const {
        uint64_t sum = 0;
        for (char c : key)
            sum += static_cast<unsigned char>(c);
        return sum % m_buckets.size();
    }

    void Grow() {
        std::vector<std::vector<std::string>> old = std::move(m_buckets);
        // Sizes run 7, 15, 31, 63 and so on.
        m_buckets.assign(old.empty() ? 7 : old.size() * 2 + 1, {});
        for (const auto& chain : old)
            for (const auto& key : chain) {
                auto& target = m_buckets[Hash(key)];
                // Inserting each key in front reverses the relative order of keys that stay
                // together in one chain, which Keys then shows.
                target.insert(target.begin(), key);
            }
    }

    std::vector<std::vector<std::string>> m_buckets;
    int32_t m_count = 0;
};

std::vector<std::string> Keys(IStringHash& hash) {
    RefPtr<IStringList> keys = hash.GetKeys();
    std::vector<std::string> out;
    for (int32_t i = 0; i < keys->Count(); ++i)
        out.push_back(keys->GetItem(i));
    return out;
}

// Gives a distinct key for each n from 0 to 8999. Adding 1000 and cutting the first digit pads to
// three places: 7 becomes 1007 and then "007". The thousands pick the letter and each full 4000
// adds a suffix, so 7 gives D007, 1007 gives F007 and 4007 gives D007-1.
std::string FigureNumber(int n) {
    static const char prefixes[] = {'D', 'F', 'V', 'R'};
    std::string digits = std::to_string(1000 + n % 1000).substr(1);
    return prefixes[(n / 1000) % 4] + digits + (n >= 4000 ? "-" + std::to_string(n / 4000) : "");
}

TEST(StringHashLargeTest, ManyCloseKeysKeepTheChainOrderValuesAndRemovals) {
    RefPtr<IStringHash> hash = NewStringHash();
    TChainModel model;
    // The fixed seed repeats the same sequence of keys and removals in every run.
    std::mt19937 rng(9);
    std::vector<std::string> added;
    for (int step = 0; step < 12000; ++step) {
        if (step % 5 == 4 && !added.empty()) {
            // The list of added keys keeps duplicates and keys removed earlier, so some of these
            // removals meet a key that is no longer there.
            const std::string& key = added[rng() % added.size()];
            hash->SetExists(key, false);
            model.Remove(key);
        } else {
            std::string key = FigureNumber(static_cast<int>(rng() % 9000));
            // A key drawn again only has its integer replaced; it must not move within its chain.
            hash->SetInteger(key, step);
            model.Add(key);
            added.push_back(key);
        }
        if (step % 997 == 0 || step == 63 || step == 64 || step == 65) {
            ASSERT_EQ(Keys(*hash), model.Keys()) << "after step " << step;
        }
    }
    EXPECT_EQ(Keys(*hash), model.Keys());
    for (const std::string& key : added)
        EXPECT_EQ(hash->Exists(key), model.Exists(key)) << key;
    // Values are found again, also after a removal and a new insert of the key.
    hash->SetString("D001", "again");
    hash->SetExists("D001", false);
    EXPECT_FALSE(hash->Exists("D001"));
    hash->SetString("D001", "back");
    EXPECT_EQ(hash->GetString("D001"), "back");
    // The loop may have stored an integer under this key; a removal has to drop all its values, so
    // the new entry starts at 0.
    EXPECT_EQ(hash->GetInteger("D001"), 0);

    hash->Clear();
    EXPECT_TRUE(Keys(*hash).empty());
    EXPECT_FALSE(hash->Exists(added.front()));
    hash->SetInteger("x", 1);
    EXPECT_EQ(hash->GetInteger("x"), 1);
    EXPECT_EQ(Keys(*hash), std::vector<std::string>{"x"});
}

// Reads the map it is stored in from its destructor.
class IProbe : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{0F3E7C52-6A1D-4B89-9E27-C54B8A1D3F60}");
};

class TReader final : public TInterfacedObject<IProbe> {
  public:
    // The map is held by a plain pointer. A counted reference from a value to the map that stores
    // it would form a cycle and keep both alive.
    TReader(IStringHash* hash, std::string key, bool* found)
        : m_hash(hash), m_key(std::move(key)), m_found(found) {}
    ~TReader() override { *m_found = m_hash->Exists(m_key); }

  private:
    IStringHash* m_hash;
    std::string m_key;
    bool* m_found;
};

TEST(StringHashLargeTest, AValueReleasedByARemovalSeesItsKeyGone) {
    RefPtr<IStringHash> hash = NewStringHash();
    for (int i = 0; i < 200; ++i)
        hash->SetInteger(FigureNumber(i), i);
    // Starts as true so that the test also fails if the destructor never runs.
    bool found = true;
    hash->SetInterface("D007",
                       RefPtr<IInterface>(MakeRef<TReader>(hash.get(), "D007", &found).get()));
    // The temporary references are gone by now, so the map holds the last one and the reader is
    // destroyed inside this call. Its key must already be unlinked at that point.
    hash->SetExists("D007", false);
    EXPECT_FALSE(found);
    EXPECT_EQ(hash->GetInteger("D008"), 8);
}

} // namespace
