// The value and difference texts of a skill, the replaced-item stats, and the two character
// pages: the doll's shown and hidden with its page, the stats panel refreshed to the page's size.

#include <gtest/gtest.h>

#include "effects/particles/MagicEmitter.h"
#include "modules/character/CharacterViewBase.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/character/StatsViews.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "records/SkillRecords.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "core/names/FontPaths.h"
#include "records/Settings.h"

namespace qm::test {
namespace {

// Sets just the three members the formatting depends on. A 0 for showK or showRange means that it
// is not applied: a value of 10 with both at 0 still reads "10" and is not multiplied away.
Skill skill(bool percent, double showK, double showRange) {
    Skill s;
    s.setPercent(percent);
    s.setShowK(showK);
    s.setShowRange(showRange);
    return s;
}

TEST(StatTexts, ValueForms) {
    struct Case {
        Skill s;
        double x;
        const char* text;
    };
    // Plain values are cut, not rounded, so 7.9 gives "7". A percentage is scaled and keeps two
    // decimals: 0.125 * 100 = 12.50. A range of 0.2 spreads the value both ways: 100 * 0.8 = 80
    // and 100 * 1.2 = 120.
    const Case cases[] = {
        {skill(false, 0, 0), 10, "10"},
        {skill(false, 0, 0), 7.9, "7"},
        {skill(true, 100, 0), 0.125, "12.50 %"},
        {skill(false, 0, 0.2), 100, "80 - 120"},
        // "showK" scales the plain integer form too, as the difference uses it.
        {skill(false, 100, 0), 0.5, "50"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatStatValue(c.s, c.x), c.text) << c.x;
}

// The difference comes without a sign, 10 to 7.5 being "2.5", so whoever shows it has to add plus
// or minus. It also keeps its fraction where the value form drops it: (0.625 - 0.5) * 100 gives
// "12.5", while 0.625 itself, 62.5 when scaled, reads "62".
TEST(StatTexts, DifferenceForms) {
    EXPECT_EQ(formatStatDiff(skill(false, 0, 0), 10, 12), "2");
    EXPECT_EQ(formatStatDiff(skill(false, 0, 0), 10, 7.5), "2.5");
    EXPECT_EQ(formatStatDiff(skill(false, 0, 0), 10, 10), "");
    EXPECT_EQ(formatStatDiff(skill(false, 100, 0), 0.5, 0.625), "12.5");
    EXPECT_EQ(formatStatValue(skill(false, 100, 0), 0.625), "62");
}

// Each result pairs the present value with the one after the exchange: 10 - 4 + 6 = 12. With an
// empty third map the 4 is not taken off and the pair stays 10, 10. A skill missing from the first
// map, like "b", gives no entry.
TEST(StatTexts, ReplacedAndComparedStats) {
    using Values = std::map<std::string, std::vector<double>>;
    EXPECT_EQ(buildReplacedStats({{"a", 10}}, {{"a", 4}}, {}), (Values{{"a", {10, 10}}}));
    EXPECT_EQ(buildReplacedStats({{"a", 10}}, {{"a", 4}}, {{"a", 6}}), (Values{{"a", {10, 12}}}));
    EXPECT_EQ(buildReplacedStats({{"a", 10}}, {}, {{"a", 6}, {"b", 1}}), (Values{{"a", {10, 16}}}));
    // The second number is the first plus the lead over the other side: 5 + (5 - 3) = 7 for "a". A
    // skill the first side lacks counts as 0 there, hence 0 + (0 - 2) = -2 for "b".
    const auto merged = mergeSkillsForCompare({{"a", 5}}, {{"a", 3}, {"b", 2}});
    EXPECT_EQ(merged, (Values{{"a", {5, 7}}, {"b", {0, -2}}}));
}

// Replaces the dressing of the figure with a counter, so the test can tell how often a page asked
// for it.
class Doll : public CharacterViewBase {
public:
    Doll() : CharacterViewBase("slots", 410, 402, false, false) {}
    void updateFigure() override { ++dressed; }
    int dressed = 0;
};

// Records the size a page passes on. The starting -1 cannot be mistaken for a real size, so a
// refresh that did not happen is noticed.
class SizedStats : public StatsViewBase {
public:
    void refresh(int width, int height) override {
        w = width;
        h = height;
    }
    int w = -1;
    int h = -1;
};

/// Skill tables over a small skill set: "plain" and "range" in group 3 "Защита", "pct" in
/// group 1 "Атака" (the dragon's group), "A"/"B" with the titles "А"/"Б" in group 1, "hidden"
/// invisible, "lost" in a group without a record.
class StatsTableTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfMap<Skill> skills;
        // The extra members are written after the common four, so they add to the record and would
        // win over a common member of the same name.
        auto add = [&](const char* code, const char* title, int group, bool visible,
                       std::initializer_list<std::pair<std::string, core::Amf>> extra) {
            core::Amf source =
                object({{"code", code}, {"title", title}, {"groupId", group}, {"visibility", visible}});
            for (const auto& member : extra) source[member.first] = member.second;
            skills[code] = Skill(source);
        };
        add("plain", "Сила", 3, true, {});
        add("range", "Урон", 3, true, {{"showRange", 0.2}});
        add("pct", "Крит", 1, true, {{"percent", true}, {"showK", 100.0}});
        add("A", "А", 1, true, {});
        add("B", "Б", 1, true, {});
        add("hidden", "Тайна", 1, false, {});
        // Group 7 is not among the groups stored below, which gives the tests a table whose title
        // cannot be looked up.
        add("lost", "Потеря", 7, true, {});
        store(&World::setSkills, std::move(skills));
        AmfLongMap<SkillGroup> groups;
        groups[1] = SkillGroup(object({{"id", 1}, {"title", "Атака"}}));
        groups[3] = SkillGroup(object({{"id", 3}, {"title", "Защита"}}));
        store(&World::setSkillGroups, std::move(groups));
        core::Amf dragonGroups(core::AmfKind::Array);
        // Group 3 is the single entry of the list, so with the dragon flag "plain" and "range"
        // remain and the skills of group 1 drop out.
        dragonGroups["0"] = 3;
        setSettings({{"dragonCharGroup", dragonGroups}});
    }

    /// The value cell's label of the only row of the only table.
    static GUILabel* valueLabel(const StatsViewImmutable& view) {
        auto tables = view.getTables();
        if (tables.size() != 1 || tables[0]->getBody()->getChildCount() != 1) return nullptr;
        auto row = std::dynamic_pointer_cast<GUIFrame>(tables[0]->getBody()->getChildAt(0));
        if (!row || row->getChildCount() != 2) return nullptr;
        auto cell = std::dynamic_pointer_cast<GUIFrame>(row->getChildAt(1));
        return cell ? dynamic_cast<GUILabel*>(cell->getChildAt(0).get()) : nullptr;
    }
};

// A pair of values shows the first with the signed change, or the second for a dragon: 10 and 12
// read "10(+2)" or "12(+2)". A change also brings bold type and the gain or loss colour; an equal
// pair looks like a single value.
TEST_F(StatsTableTest, RowTextsColoursAndFonts) {
    struct Case {
        const char* code;
        std::vector<double> values;
        bool dragon;
        const char* text;
        std::array<int, 3> colour;
        bool bold;
    };
    const std::array<int, 3> title = rgb(Gui::getNamedColor("title"));
    const std::array<int, 3> gain = rgb(67, 95, 0);
    // A loss reads on the light stripe: the red as deep as the stripe needs.
    const std::array<int, 3> loss = rgb(Gui::readableOn(Gui::getNamedColor("redred"), cocos2d::ccColor3B{250, 250, 250}));
    const Case cases[] = {
        {"plain", {10, 12}, false, "10(+2)", gain, true},
        {"plain", {10, 12}, true, "12(+2)", gain, true},
        {"plain", {10, 7.5}, false, "10(-2.5)", loss, true},
        {"plain", {10, 10}, false, "10", title, false},
        {"pct", {0.125}, false, "12.50 %", title, false},
        {"range", {100}, false, "80 - 120", title, false},
        {"plain", {10, 12, 14}, false, nullptr, title, false},
    };
    for (const Case& c : cases) {
        // The map type is spelled out because create is also called with one number per skill, and
        // a bare brace list would not say which is meant.
        auto view = StatsViewImmutable::create(std::map<std::string, std::vector<double>>{{c.code, c.values}},
                                               {200, 100}, false, c.dragon, false);
        GUILabel* label = valueLabel(*view);
        // A null text marks the case of three values, where valueLabel has nothing to find; the
        // row itself must still exist, but without cells.
        if (!c.text) {
            // Any other number of values: the row stays empty.
            ASSERT_EQ(view->getTables().size(), 1u);
            auto row = std::dynamic_pointer_cast<GUIFrame>(view->getTables()[0]->getBody()->getChildAt(0));
            ASSERT_TRUE(row);
            EXPECT_EQ(row->getChildCount(), 0);
            continue;
        }
        ASSERT_TRUE(label) << c.text;
        EXPECT_EQ(label->getText(), c.text);
        EXPECT_EQ(rgb(label->getColor()), c.colour) << c.text;
        EXPECT_EQ(label->getFontPath(), c.bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath()) << c.text;
    }
}

TEST_F(StatsTableTest, SortsFiltersAndGroups) {
    const std::map<std::string, double> values{{"plain", 1}, {"range", 2}, {"pct", 0.1}, {"A", 3},
                                               {"B", 4},     {"hidden", 5}, {"lost", 6}, {"unknown", 7}};
    auto view = StatsViewImmutable::create(values, {200, 100}, true, false, false);
    auto tables = view->getTables();
    ASSERT_EQ(tables.size(), 3u);
    // Ascending group id from the top; a group without a record has no title.
    EXPECT_EQ(tables[0]->getTitle(), "Атака");
    EXPECT_EQ(tables[1]->getTitle(), "Защита");
    EXPECT_EQ(tables[2]->getTitle(), "");
    // Heights grow upwards here, so the upper table's bottom lies at or above the lower table's
    // top.
    EXPECT_GE(tables[0]->getBottom(), tables[1]->getTop());
    // Descending titles (UTF-16 units) within a group: "Крит", "Б", "А", added bottom first.
    std::vector<std::string> codes;
    for (const auto& stat : tables[0]->getStats()) codes.push_back(stat.getSkill().getCode());
    EXPECT_EQ(codes, (std::vector<std::string>{"pct", "B", "A"}));
    // Unknown and invisible skills are left out; the dragon flag keeps only "dragonCharGroup".
    EXPECT_EQ(view->getRowCount(), 6);
    auto dragon = StatsViewImmutable::create(values, {200, 100}, true, true, false);
    EXPECT_EQ(dragon->getSkillNames(), (std::vector<std::string>{"plain", "range"}));
    // Without group titles every table is untitled; an empty map gives no table.
    for (const auto& table : StatsViewImmutable::create(values, {}, false, false, false)->getTables())
        EXPECT_EQ(table->getTitle(), "");
    EXPECT_EQ(StatsViewImmutable::create(std::map<std::string, double>{}, {}, true, false, false)->getChildCount(), 0);
}

TEST_F(StatsTableTest, ColumnWidthsDefaultTo130AndOddRowsAreStriped) {
    auto view = StatsViewImmutable::create(std::map<std::string, double>{{"plain", 1}, {"range", 2}, {"lost", 3}},
                                           {150}, false, false, true);
    EXPECT_TRUE(view->isGrey());
    auto tables = view->getTables();
    ASSERT_EQ(tables.size(), 2u);
    auto body = tables[0]->getBody();
    ASSERT_EQ(body->getChildCount(), 2);
    auto row = std::dynamic_pointer_cast<GUIFrame>(body->getChildAt(0));
    ASSERT_TRUE(row && row->getChildCount() == 2);
    const int padding = body->getPaddingLeft() + body->getPaddingRight();
    EXPECT_EQ(row->getChildAt(0)->getWidth(), 150 - padding);
    // One width was passed, so the second column takes the default. The default goes through the S
    // scaling, the given 150 does not, and both lose the body's side padding.
    EXPECT_EQ(row->getChildAt(1)->getWidth(), S(130.f) - padding);

    // Drawn: the first (odd, lowest) row carries the stripe, the second not.
    auto colour = StatsViewImmutable::create(std::map<std::string, double>{{"plain", 1}, {"range", 2}},
                                             {150, 100}, false, false, false);
    auto table = colour->getTables().at(0);
    auto first = table->getBody()->getChildAt(0);
    auto second = table->getBody()->getChildAt(1);
    // The table is drawn by itself at its own size, so the positions below are counted from its
    // corner: the row's offset within the body plus the body's offset within the table. The extra
    // 4 moves the sample off the row's edge.
    render(*table, table->getWidth(), table->getHeight());
    const int x = first->getLeft() + table->getBody()->getLeft() + 4;
    EXPECT_EQ(at(x, table->getBody()->getBottom() + first->getBottom() + 4), rgb(250, 250, 250));
    EXPECT_NE(at(x, table->getBody()->getBottom() + second->getBottom() + 4), rgb(250, 250, 250));
}

class CharacterPagesTest : public ItemCardTest {};

TEST_F(CharacterPagesTest, PagesShowHideAndRefreshTheirViews) {
    auto doll = std::make_shared<Doll>();
    GUICharacterInfoPage page(doll, "userinfo");
    EXPECT_EQ(page.getName(), "userinfo");
    page.onPageShown();
    EXPECT_EQ(doll->dressed, 1);
    EXPECT_TRUE(doll->getFigure());
    // A state is switched on first; without it the 0 read after hiding would hold even if hiding
    // did nothing.
    doll->getEffect()->setState(1, true);
    page.onPageHidden();
    EXPECT_EQ(doll->getEffect()->getState(), 0);

    auto stats = std::make_shared<SizedStats>();
    stats->init();
    GUICharacterInfoStatsPage statsPage(stats);
    statsPage.setSize(300, 220);
    statsPage.onPageShown();
    EXPECT_EQ(stats->w, 300);
    // The stats get the page's full width, but the bottom padding is taken off the height.
    EXPECT_EQ(stats->h, 220 - statsPage.getPaddingBottom());
    EXPECT_EQ(statsPage.getList()->getWidth(), 300);
}

}  // namespace
}  // namespace qm::test
