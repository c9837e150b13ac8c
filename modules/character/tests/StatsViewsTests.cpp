// The value and difference texts of a skill, the replaced-item stats, and the two character
// pages: the doll's shown and hidden with its page, the stats panel refreshed to the page's size.

#include <gtest/gtest.h>

#include "effects/particles/MagicEmitter.h"
#include "modules/character/CharacterViewBase.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/character/StatsViews.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "records/SkillRecords.h"

namespace qm::test {
namespace {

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

TEST(StatTexts, DifferenceForms) {
    EXPECT_EQ(formatStatDiff(skill(false, 0, 0), 10, 12), "2");
    EXPECT_EQ(formatStatDiff(skill(false, 0, 0), 10, 7.5), "2.5");
    EXPECT_EQ(formatStatDiff(skill(false, 0, 0), 10, 10), "");
    EXPECT_EQ(formatStatDiff(skill(false, 100, 0), 0.5, 0.625), "12.5");
    EXPECT_EQ(formatStatValue(skill(false, 100, 0), 0.625), "62");
}

TEST(StatTexts, ReplacedAndComparedStats) {
    using Values = std::map<std::string, std::vector<double>>;
    EXPECT_EQ(buildReplacedStats({{"a", 10}}, {{"a", 4}}, {}), (Values{{"a", {10, 10}}}));
    EXPECT_EQ(buildReplacedStats({{"a", 10}}, {{"a", 4}}, {{"a", 6}}), (Values{{"a", {10, 12}}}));
    EXPECT_EQ(buildReplacedStats({{"a", 10}}, {}, {{"a", 6}, {"b", 1}}), (Values{{"a", {10, 16}}}));
    const auto merged = mergeSkillsForCompare({{"a", 5}}, {{"a", 3}, {"b", 2}});
    EXPECT_EQ(merged.at("a"), std::make_pair(5.0, 7.0));
    EXPECT_EQ(merged.at("b"), std::make_pair(0.0, -2.0));
}

class Doll : public CharacterViewBase {
public:
    Doll() : CharacterViewBase("slots", 410, 402, false, false) {}
    void updateFigure() override { ++dressed; }
    int dressed = 0;
};

class SizedStats : public StatsViewBase {
public:
    void refresh(int width, int height) override {
        w = width;
        h = height;
    }
    int w = -1;
    int h = -1;
};

class CharacterPagesTest : public ItemCardTest {};

TEST_F(CharacterPagesTest, PagesShowHideAndRefreshTheirViews) {
    auto doll = std::make_shared<Doll>();
    GUICharacterInfoPage page(doll, "userinfo");
    EXPECT_EQ(page.getName(), "userinfo");
    page.onPageShown();
    EXPECT_EQ(doll->dressed, 1);
    EXPECT_TRUE(doll->getFigure());
    doll->getEffect()->setState(1, true);
    page.onPageHidden();
    EXPECT_EQ(doll->getEffect()->getState(), 0);

    auto stats = std::make_shared<SizedStats>();
    stats->init();
    GUICharacterInfoStatsPage statsPage(stats);
    statsPage.setSize(300, 220);
    statsPage.onPageShown();
    EXPECT_EQ(stats->w, 300);
    EXPECT_EQ(stats->h, 220 - statsPage.getPaddingBottom());
    EXPECT_EQ(statsPage.getList()->getWidth(), 300);
}

}  // namespace
}  // namespace qm::test
