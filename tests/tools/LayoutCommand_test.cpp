// diradev-tool layout: the card's visible controls as JSON, and on every
// figure of the shipped data, in both arrangements, no control on another.
#include "RunTool.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

// The tool's output for the arguments (separated by blanks).
diradev::test::TRun Layout(const std::string& args) {
    std::vector<std::string> argv{"layout"};
    std::istringstream words(args);
    for (std::string w; words >> w;)
        argv.push_back(w);
    return diradev::test::RunTool(argv);
}

// Every figure number of the shipped data, derived figures included: the
// viewer shows them all.
std::vector<std::string> ShippedNumbers() {
    const std::string data =
        diradev::test::ReadText(std::string(DIRADEV_SOURCE_DIR) + "/resources/DEREDURUVO.xml");
    std::vector<std::string> numbers;
    const std::regex num(R"re(<(fig|variant) [^>]*\bnum="([^"]+)")re");
    for (auto it = std::sregex_iterator(data.begin(), data.end(), num);
         it != std::sregex_iterator(); ++it)
        numbers.push_back((*it)[2]);
    return numbers;
}

bool Meet(const json& a, const json& b) {
    auto right = [](const json& c) { return c["left"].get<int>() + c["width"].get<int>(); };
    auto bottom = [](const json& c) { return c["top"].get<int>() + c["height"].get<int>(); };
    return a["left"].get<int>() < right(b) && b["left"].get<int>() < right(a) &&
           a["top"].get<int>() < bottom(b) && b["top"].get<int>() < bottom(a);
}

// Controls meant to lie under others. Only the background: it fills the
// client area under everything. (A cell's value is drawn into the cell's own
// picture, so it is no control of its own.)
bool MeantToStack(const json& a, const json& b) {
    return a["name"] == "imgBackground" || b["name"] == "imgBackground";
}

// The pairs of drawing controls of one card that meet, as "A x B".
std::vector<std::string> Overlaps(const json& card) {
    std::vector<json> drawn;
    for (const json& c : card["controls"])
        if (c["draws"].get<bool>())
            drawn.push_back(c);
    std::vector<std::string> found;
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t k = i + 1; k < drawn.size(); ++k)
            if (Meet(drawn[i], drawn[k]) && !MeantToStack(drawn[i], drawn[k]))
                found.push_back(drawn[i]["name"].get<std::string>() + " x " +
                                drawn[k]["name"].get<std::string>());
    return found;
}

TEST(LayoutCommand, DescribesEveryVisibleControl) {
    const diradev::test::TRun run = Layout("D134");
    ASSERT_EQ(run.status, 0);
    const json card = json::parse(run.out);
    EXPECT_EQ(card["figure"], "D134");
    EXPECT_FALSE(card["wide"].get<bool>());
    const json& client = card["client"];
    std::set<std::string> names;
    for (const json& c : card["controls"]) {
        EXPECT_FALSE(c["name"].get<std::string>().empty()) << c.dump();
        names.insert(c["name"].get<std::string>());
    }
    for (const char* name :
         {"imgBackground", "ImgFigure", "ImgFaction", "lblNumber", "lblPoints", "lblPlaytip",
          "lblClick[0]", "Cell[0][2]", "imgAbility[0]", "lblAbility[0]"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const json& c : card["controls"]) {
        if (c["name"] == "imgBackground") {
            EXPECT_EQ(c["width"], client["width"]);
            EXPECT_EQ(c["height"], client["height"]);
        }
        if (c["name"] == "lblNumber") {
            EXPECT_EQ(c["caption"], "134");
            EXPECT_EQ(c["font"]["height"], -15);
            EXPECT_EQ(c["font"]["style"], json::array({"bold"}));
        }
        if (c["name"] == "MiscInfoLabel") {
            EXPECT_EQ(c["font"]["colour"], "#FFFFFF");
            EXPECT_EQ(c["colour"], "#000000");
        }
    }
    // Hidden controls are left out: the wide arrangement's hover labels.
    EXPECT_FALSE(names.count("lblHover"));
    EXPECT_TRUE(Overlaps(card).empty());

    const diradev::test::TRun wide = Layout("D134 --wide");
    ASSERT_EQ(wide.status, 0);
    EXPECT_TRUE(json::parse(wide.out)["wide"].get<bool>());
}

TEST(LayoutCommand, RefusesBadCalls) {
    EXPECT_EQ(Layout("").status, 2);
    EXPECT_EQ(Layout("D001 D002").status, 2);
    EXPECT_EQ(Layout("D001 --tall").status, 2);
    const diradev::test::TRun unknown = Layout("Z999");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.out.empty());
}

// The overlap finder itself: two boxes that share an edge do not meet; one
// pixel more and they do; the background meets everything and counts not.
TEST(LayoutCommand, OverlapsAreFoundAsTheCardDrawsThem) {
    auto box = [](const char* name, int left, int top, bool draws = true) {
        return json{{"name", name}, {"left", left}, {"top", top},
                    {"width", 10},  {"height", 10}, {"draws", draws}};
    };
    const json card = {{"controls",
                        {box("imgBackground", 0, 0), box("a", 0, 0), box("b", 10, 0),
                         box("c", 19, 9), box("d", 5, 5, false)}}};
    EXPECT_EQ(Overlaps(card), std::vector<std::string>{"b x c"});
}

// Nothing covers anything else, on any figure, in either arrangement.
TEST(LayoutCommand, NoControlCoversAnotherOnAnyFigure) {
    const std::vector<std::string> numbers = ShippedNumbers();
    ASSERT_GE(numbers.size(), 200u);
    std::vector<std::pair<std::string, bool>> cards;
    for (bool wide : {false, true})
        for (const std::string& n : numbers)
            cards.emplace_back(n, wide);
    std::vector<std::string> failures(cards.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < cards.size();) {
            const auto& [number, wide] = cards[i];
            const std::string where = number + (wide ? " wide" : "");
            const diradev::test::TRun run = Layout(number + (wide ? " --wide" : ""));
            if (run.status != 0) {
                failures[i] = where + ": status " + std::to_string(run.status);
                continue;
            }
            for (const std::string& pair : Overlaps(json::parse(run.out)))
                failures[i] += (failures[i].empty() ? where + ":" : std::string()) + " " + pair;
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    for (const std::string& f : failures)
        EXPECT_TRUE(f.empty()) << f;
}

} // namespace
