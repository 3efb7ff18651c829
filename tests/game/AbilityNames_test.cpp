// The ability texts are read and written through a table kept in collation
// order; these tests hold them to the plain way, which asks the string list
// for every table name in turn and sorts the captions with the list's Sort.
#include "foundation/StringList.h"
#include "foundation/tavXMLTree.h"
#include "game/brconsts.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace diradev {
namespace {

TSimpleStatAbilitiesSet PairwiseSimple(const std::string& text) {
    auto list = NewStringList();
    list->SetCommaText(text);
    TSimpleStatAbilitiesSet out;
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i)
        if (list->IndexOf(std::string(StatAbilitiesSimpleDetails[i].Id)) >= 0)
            out.IncludeOrdinal(i);
    return out;
}

TExhaustiveStatAbilitiesSet PairwiseExhaustive(const std::string& text) {
    auto list = NewStringList();
    list->SetCommaText(text);
    TExhaustiveStatAbilitiesSet out;
    for (int i = 0; i < StatAbilitiesExhaustiveCount; ++i)
        if (list->IndexOf(std::string(StatAbilitiesExhaustiveDetails[i].Token)) >= 0)
            out.IncludeOrdinal(i);
    return out;
}

std::string SortedCaptions(const TSimpleStatAbilitiesSet& set) {
    auto list = NewStringList();
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i)
        if (set.ContainsOrdinal(i))
            list->Add(std::string(StatAbilitiesSimpleDetails[i].Caption));
    list->Sort();
    std::string out;
    for (int i = 0; i < list->Count(); ++i)
        out += (i ? ", " : "") + list->GetItem(i);
    return out;
}

void ExpectBothAgree(const std::string& text) {
    EXPECT_EQ(SimpleAbilitiesFromText(text), PairwiseSimple(text)) << '"' << text << '"';
    EXPECT_EQ(ExhaustiveAbilitiesFromText(text), PairwiseExhaustive(text)) << '"' << text << '"';
}

// Every value and attribute text of the figure data file.
std::vector<std::string> DataFileTexts() {
    std::unique_ptr<TtavXMLTree> tree =
        TtavXMLTree::CreateFromText(test::ReadText(DIRADEV_SOURCE_DIR "/resources/DEREDURUVO.xml"));
    std::set<std::string> texts;
    std::vector<const TtavXMLNode*> pending{tree.get()};
    while (!pending.empty()) {
        const TtavXMLNode* n = pending.back();
        pending.pop_back();
        texts.insert(n->ValueText());
        for (size_t i = 0; i < n->AttributeCount(); ++i)
            texts.insert(n->Attribute(i)->ValueText());
        for (size_t i = 0; i < n->ChildCount(); ++i)
            pending.push_back(n->Child(i));
    }
    return {texts.begin(), texts.end()};
}

TEST(AbilityNames, AgreeWithPairwiseSearchOnEveryTextOfTheDataFile) {
    std::vector<std::string> texts = DataFileTexts();
    ASSERT_GT(texts.size(), 100u);
    size_t named = 0;
    for (const std::string& text : texts) {
        ExpectBothAgree(text);
        named += !PairwiseExhaustive(text).Empty() || !PairwiseSimple(text).Empty();
    }
    // The file's ability lists are among the texts, so the comparison saw hits.
    EXPECT_GT(named, 10u);
}

TEST(AbilityNames, AgreeWithPairwiseSearchOnTrickyTexts) {
    std::vector<std::string> texts = {
        "",
        ",",
        " , ,",
        "BALLISTIC,Energy,mElEe",
        "saexprimaryballistic,SAEXPRIMARYBALLISTIC",
        "\"saexprimaryballistic\"",
        "\"saexprimaryballistic",
        "  ballistic  ,  energy  ",
        "\" ballistic \"",
        "ballistic energy melee",
        "ballis,ballistica,ballistic2",
        // Accents count: an accented letter is another text.
        "b\xE1llistic,\xC9nergy,m\xEAlee",
        // Characters the collation ignores altogether.
        "bal\x01listic,en\x7F"
        "ergy,mel\xAD"
        "ee",
        // Sharp s against ss, ligatures against their letters.
        "cla\xDF,cl\xE6w,\x9C",
        // Tokens with their first or last letter cut or doubled.
        "saexprimaryballisti,aexprimaryballistic,saexprimaryballisticc",
        "avoidshutdown,AvoidShutdown,AVOIDSHUTDOWNCRITICAL",
        "repair,repairclick,Repair Click",
        "\xFF\xFE,\x80,\xA0",
        std::string("ballistic\0energy", 16),
        std::string(300, 'a') + ",ballistic",
    };
    // Every name of both tables, as it stands and upper-cased.
    for (const auto& d : StatAbilitiesSimpleDetails) {
        texts.emplace_back(d.Id);
        std::string upper(d.Id);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        texts.push_back(upper);
    }
    for (const auto& d : StatAbilitiesExhaustiveDetails)
        texts.push_back(std::string(d.Token) + "," + std::string(d.Token).substr(1));
    for (const std::string& text : texts)
        ExpectBothAgree(text);
}

TEST(SimpleAbilitiesToText, AgreesWithSortingTheCaptions) {
    std::vector<TSimpleStatAbilitiesSet> sets(1);
    TSimpleStatAbilitiesSet all;
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
        TSimpleStatAbilitiesSet one;
        one.IncludeOrdinal(i);
        sets.push_back(one);
        all.IncludeOrdinal(i);
        // Every pair, so each two captions meet once.
        for (int j = i + 1; j < StatAbilitiesSimpleCount; ++j) {
            TSimpleStatAbilitiesSet two = one;
            two.IncludeOrdinal(j);
            sets.push_back(two);
        }
    }
    sets.push_back(all);
    uint32_t seed = 12345;
    for (int k = 0; k < 200; ++k) {
        TSimpleStatAbilitiesSet some;
        for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 3 == 0)
                some.IncludeOrdinal(i);
        }
        sets.push_back(some);
    }
    for (const TSimpleStatAbilitiesSet& set : sets)
        EXPECT_EQ(SimpleAbilitiesToText(set), SortedCaptions(set));
}

} // namespace
} // namespace diradev
