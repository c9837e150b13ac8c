// The rank arithmetic over one reputation with ranks at 100, 500 and 2000, its status, the clan
// values and the progress widget drawn into a texture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "modules/professions/reputations/ReputationItem.h"
#include "modules/professions/reputations/ReputationRange.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"
#include "user/ClanVO.h"

using namespace Gui::Reputations;

namespace qm::test {
namespace {

// The fixture fills the world with four reputations, their ranks and three qualities before each
// test. A test sets attribute values and asks rangeOf for a range, which is built from iterators
// into the ranks member, so the range must not be used after the fixture or after that vector
// changes.
class ReputationRangeTest : public ProfessionsTest {
protected:
    // kMissing is stored nowhere and so plays the unknown reputation. kZero has thresholds of 0
    // and below, kShared has two ranks with the same threshold, and kClan takes its value from the
    // clan.
    static constexpr int kCraft = 40, kClan = 41, kShared = 42, kZero = 43, kMissing = 49;
    static constexpr int kFirst = 401, kSecond = 402, kThird = 403;

    void SetUp() override {
        ProfessionsTest::SetUp();
        AmfLongMap<Reputation> reputations;
        reputations[kCraft] = Reputation(object({{"id", kCraft}, {"title", "Алхимия"}, {"attr", "repAlchemy"}}));
        // With isClanReputation set, getReputationValue looks up clanRep in the clan's attributes
        // and ignores a player attribute of the same name.
        reputations[kClan] = Reputation(
            object({{"id", kClan}, {"title", "Клан"}, {"attr", "clanRep"}, {"isClanReputation", true}}));
        reputations[kShared] = Reputation(object({{"id", kShared}, {"title", "Общее"}, {"attr", "repShared"}}));
        reputations[kZero] = Reputation(object({{"id", kZero}, {"title", "Ноль"}, {"attr", "repZero"}}));
        store(&World::setReputations, std::move(reputations));
        // Stored out of threshold order: the ranges sort them.
        core::Amf ranks = object({
            {"403", rank(kThird, kCraft, 2000, 13, "Мастер")},
            {"401", rank(kFirst, kCraft, 100, 11, "Ученик")},
            {"402", rank(kSecond, kCraft, 500, 12, "Подмастерье")},
            {"411", rank(411, kClan, 1000, 11, "Союзник")},
            {"412", rank(412, kClan, 3000, 12, "Побратим")},
            {"421", rank(421, kShared, 10, 11, "Первый")},
            {"422", rank(422, kShared, 10, 12, "Второй")},
            {"423", rank(423, kShared, 40, 13, "Третий")},
            {"431", rank(431, kZero, 0, 11, "Нулевой")},
            {"432", rank(432, kZero, 100, 12, "Сотый")},
            {"433", rank(433, kZero, -10, 13, "Ниже нуля")},
        });
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
        AmfLongMap<Quality> qualities;
        // Each quality carries two colours that must stay different: color is expected for a
        // rank's text and repRankColor for its bar, so a mix-up of the two fails the colour
        // checks.
        qualities[11] = Quality(object({{"id", 11}, {"color", "#112233"}, {"repRankColor", "#C01010"}}));
        qualities[12] = Quality(object({{"id", 12}, {"color", "#445566"}, {"repRankColor", "#10C010"}}));
        qualities[13] = Quality(object({{"id", 13}, {"color", "#778899"}, {"repRankColor", "#1010C0"}}));
        store(&World::setQualities, std::move(qualities));
        flush();
    }
    void TearDown() override {
        // The attributes are emptied before the base class shuts down, because some tests rely on
        // an attribute that is absent reading as 0.
        user()->getData().m_attrs.clear();
        user()->getClan()->setInstanceAttrs({});
        ProfessionsTest::TearDown();
    }

    // The threshold goes into attrValue, the field that rangeOf sorts and compares by, and quality
    // picks the record that supplies the rank's colours.
    static core::Amf rank(int id, int reputation, int threshold, int quality, const char* title) {
        return object({{"id", id},
                       {"title", title},
                       {"attrValue", threshold},
                       {"quality", quality},
                       {"reputationId", reputation}});
    }
    // The name must match the reputation's attr, for example repAlchemy for kCraft. Other
    // attributes keep their values.
    static void setValue(const std::string& attr, int value) { user()->getData().m_attrs[attr] = value; }

    /// The sorted ranks of the reputation and a range whose current is the rank reached.
    ReputationRange rangeOf(int reputationId) {
        // Clearing the vector invalidates the iterators given to a range by an earlier call, so
        // only the range from the latest call may be used.
        ranks.clear();
        for (const auto& entry : ranksOfReputation(world->getReputationRanks(), reputationId))
            ranks.push_back(&entry.second);
        // Stable, so that ranks with equal thresholds keep the order in which they were collected:
        // 421 and 422 both stand at 10, and the tests count on 421 being first.
        std::stable_sort(ranks.begin(), ranks.end(), [](const ReputationRank* a, const ReputationRank* b) {
            return a->m_fields.getInt(ReputationRank::kAttrValue) < b->m_fields.getInt(ReputationRank::kAttrValue);
        });
        const Reputation* reputation = world->getReputation(reputationId);
        const int v = getReputationValue(*reputation);
        // end() means that no rank is reached. The thresholds rise, so the last match wins: for
        // kCraft at 499, 100 matches and 500 does not, which leaves current on 401, while at 50 it
        // stays end().
        auto current = ranks.end();
        for (auto it = ranks.begin(); it != ranks.end(); ++it)
            if ((*it)->m_fields.getInt(ReputationRank::kAttrValue) <= v) current = it;
        return ReputationRange(reputation, ranks.begin(), current, ranks.end());
    }
    static std::optional<int> idOfRank(const ReputationRank* rank) {
        // idOf gives 0 for a null position, so a null rank becomes an empty optional here and
        // can't be confused with an id. idOf expects a position in the vector, hence the address
        // of the pointer.
        if (!rank) return std::nullopt;
        return idOf(&rank);
    }

    RankVector ranks;
};

TEST_F(ReputationRangeTest, RangesLocateTheRankReachedAndTheNext) {
    struct Case {
        int reputation;
        int value;
        std::optional<int> current, next;
        int progress;
        cocos2d::ccColor3B bar;
    };
    // These equal the repRankColor of qualities 11, 12 and 13. The expected bar is the colour of
    // the rank being worked towards, and the rank's own once no next one exists.
    const cocos2d::ccColor3B red{0xC0, 0x10, 0x10}, green{0x10, 0xC0, 0x10}, blue{0x10, 0x10, 0xC0};
    // Progress is the value as a percentage of the next threshold, not of the step between two
    // ranks: 100 of 500 is 20, and 499 of 500 is 99.8, cut to 99. For kZero the sorted thresholds
    // are -10, 0 and 100, so -5 has reached 433 and heads for 431.
    const Case cases[] = {
        {kCraft, 50, std::nullopt, kFirst, 50, red},     // below every threshold
        {kCraft, 100, kFirst, kSecond, 20, green},       // a threshold reached counts
        {kCraft, 499, kFirst, kSecond, 99, green},       // truncated
        {kCraft, 2000, kThird, std::nullopt, 100, blue},  // the last rank: its own colour
        {kCraft, -5, std::nullopt, kFirst, -5, red},      // negative, not clamped
        {kZero, -5, 433, 431, 0, red},                    // a next threshold of 0: 0 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reputation " << c.reputation << " value " << c.value);
        user()->getData().m_attrs.clear();
        setValue(c.reputation == kCraft ? "repAlchemy" : "repZero", c.value);
        const ReputationRange range = rangeOf(c.reputation);
        EXPECT_TRUE(range.hasReputation());
        EXPECT_EQ(range.getValue(), c.value);
        EXPECT_EQ(range.currentRankId(), c.current);
        EXPECT_EQ(idOfRank(range.currentRank()), c.current);
        EXPECT_EQ(idOfRank(range.nextRank()), c.next);
        EXPECT_EQ(range.hasNextRank(), c.next.has_value());
        EXPECT_EQ(range.getProgress(), c.progress);
        const cocos2d::ccColor3B bar = range.nextOrCurrentBarColor();
        EXPECT_EQ(rgb(bar), rgb(c.bar));
    }
}

TEST_F(ReputationRangeTest, RankLookupsColoursAndTheEmptyRange) {
    // The thresholds here are 10, 10 and 40, so 25 has passed both equal ranks but not the third.
    setValue("repShared", 25);
    const ReputationRange shared = rangeOf(kShared);
    // Two ranks at 10: the progress goes from the first of them to the rank after it (the second).
    EXPECT_EQ(shared.progressForRank(422), 100);
    EXPECT_EQ(shared.progressForRank(423), 62) << "the last rank goes towards itself: 25 of 40";
    // The rank is looked up by its threshold, not by its id. Asking for 421 searches for 10, finds
    // position 1 and steps back to position 0, which is 421 itself; 423 is at position 2 and steps
    // back to 422.
    EXPECT_EQ(idOfRank(shared.previousRank(421)), 421) << "the last of the pair is at position 1";
    EXPECT_EQ(idOfRank(shared.previousRank(423)), 422);
    EXPECT_EQ(shared.previousRank(kFirst), nullptr) << "a threshold of another reputation";
    EXPECT_EQ(rgb(shared.rankTextColor(423)), rgb(0x77, 0x88, 0x99));
    EXPECT_EQ(rgb(shared.rankBarColor(421)), rgb(0xC0, 0x10, 0x10));
    // An id that belongs to no rank falls back to grey, the same colour that the empty range gives
    // below.
    EXPECT_EQ(rgb(shared.rankBarColor(999)), rgb(128, 128, 128));

    const ReputationRange empty;
    EXPECT_FALSE(empty.hasReputation());
    // Default ranges share one empty position, so the ends of two separate empty ranges compare
    // equal and a loop over either runs zero times.
    EXPECT_TRUE(empty.begin() == ReputationRange::emptyPosition() && empty.end() == ReputationRange().end());
    EXPECT_EQ(empty.nextRank(), nullptr);
    // With no next rank there is nothing left to reach, so the progress reads 100 and not 0.
    EXPECT_EQ(empty.getProgress(), 100);
    EXPECT_EQ(rgb(empty.nextOrCurrentBarColor()), rgb(128, 128, 128));
    EXPECT_EQ(idOf(nullptr), 0);
}

TEST_F(ReputationRangeTest, StatusAndClanValues) {
    setValue("repAlchemy", 50);
    const ReputationRank* current = nullptr;
    const ReputationRank* next = nullptr;
    int value = -1;
    // This differs from ReputationRange: at 50 the range has no current rank, whereas here both
    // current and next are the first rank.
    getReputationStatus(current, next, value, kCraft);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(idOfRank(current), kFirst) << "below every threshold the first rank is current";
    EXPECT_EQ(idOfRank(next), kFirst);

    setValue("repAlchemy", 2500);
    current = next = nullptr;
    getReputationStatus(current, next, value, kCraft);
    EXPECT_EQ(idOfRank(current), kThird);
    EXPECT_EQ(next, nullptr);

    // An unknown reputation writes nothing.
    value = 7;
    // The markers from before must survive: value stays at the 7 just set and current still points
    // to the third rank from the previous call.
    getReputationStatus(current, next, value, kMissing);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(idOfRank(current), kThird);

    const Reputation* clan = world->getReputation(kClan);
    EXPECT_EQ(getReputationValue(*clan), 0) << "the clan lacks the attribute";
    // The clan stores doubles, and the conversion cuts towards zero: -2.5 becomes -2, where
    // rounding down would give -3.
    for (const auto& [stored, expected] : std::vector<std::pair<double, int>>{{1500.7, 1500}, {-2.5, -2}}) {
        AmfMap<double> attrs;
        attrs["clanRep"] = stored;
        user()->getClan()->setInstanceAttrs(attrs);
        EXPECT_EQ(getReputationValue(*clan), expected);
    }
    // The player now has 900 under the same name while the clan has nothing, so any answer but 0
    // would show that the wrong owner was read.
    setValue("clanRep", 900);
    user()->getClan()->setInstanceAttrs({});
    EXPECT_EQ(getReputationValue(*clan), 0) << "the player's own attribute is not read";
}

class ProgressWidgetTest : public ReputationRangeTest {
protected:
    static std::shared_ptr<GUIProgressBar> barOf(GUIFrame& frame) {
        // Only direct children are searched, and null is returned when none has the type, so
        // callers assert the result before using it.
        for (const auto& child : frame.getChildren())
            if (auto bar = std::dynamic_pointer_cast<GUIProgressBar>(child)) return bar;
        return nullptr;
    }
    static std::shared_ptr<GUILabel> labelOf(GUIFrame& frame) {
        for (const auto& child : frame.getChildren())
            if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) return label;
        return nullptr;
    }
};

TEST_F(ProgressWidgetTest, CaptionPercentAndColourFollowTheNextRank) {
    struct Case {
        int value;
        const char* caption;
        int percent;
    };
    // 1000 lies between 500 and 2000 and gives 1000 * 100 / 2000 = 50. At 4200 the last rank is
    // passed, so the caption drops the slash and the bar is full. At -5 the caption keeps the
    // negative value while the bar shows 0.
    const Case cases[] = {{1000, "1000/2000", 50}, {4200, "4200", 100}, {-5, "-5/100", 0}, {250, "250/500", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        setValue("repAlchemy", c.value);
        auto widget = createProgressWidget(kCraft);
        ASSERT_TRUE(widget);
        EXPECT_TRUE(widget->isVisible());
        auto bar = barOf(*widget);
        auto label = labelOf(*widget);
        ASSERT_TRUE(bar && label);
        EXPECT_EQ(label->getText(), c.caption);
        EXPECT_EQ(bar->getPercent(), c.percent);
    }
    // The clan's value: 1500 past the first rank, half the way to the second's 3000.
    AmfMap<double> attrs;
    attrs["clanRep"] = 1500.7;
    user()->getClan()->setInstanceAttrs(attrs);
    auto clan = createProgressWidget(kClan);
    ASSERT_TRUE(clan && barOf(*clan) && labelOf(*clan));
    EXPECT_EQ(labelOf(*clan)->getText(), "1500/3000");
    EXPECT_EQ(barOf(*clan)->getPercent(), 50);
    // An unknown reputation still yields a widget, only a hidden one, so callers get an object
    // rather than null.
    auto missing = createProgressWidget(kMissing);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isVisible());

    // 1000 of 2000: the filled quarter has the third rank's bar colour, three quarters the empty bar.
    setValue("repAlchemy", 1000);
    auto widget = createProgressWidget(kCraft);
    auto bar = barOf(*widget);
    ASSERT_TRUE(bar);
    bar->setPosition(0, 0, 0x24);
    render(*bar, bar->getWidth(), bar->getHeight());
    const int y = bar->getHeight() / 2;
    EXPECT_EQ(at(bar->getWidth() / 4, y), rgb(0x10, 0x10, 0xC0));
    EXPECT_NE(at(bar->getWidth() * 3 / 4, y), rgb(0x10, 0x10, 0xC0));
    // The reference bar has the same width but no fill, so its pixel at three quarters shows what
    // the unfilled part must look like.
    auto empty = GUIProgressBar::createSmall(static_cast<float>(bar->getWidth()), cocos2d::ccColor3B{0, 0, 0});
    empty->setPercent(0, true);
    empty->setPosition(0, 0, 0x24);
    // Read before the next render, because at() takes only coordinates and the second drawing
    // would replace the pixels of the first.
    const std::array<int, 3> filled = at(bar->getWidth() * 3 / 4, y);
    render(*empty, empty->getWidth(), empty->getHeight());
    EXPECT_EQ(at(empty->getWidth() * 3 / 4, y), filled);
}

}  // namespace
}  // namespace qm::test

// ---- the list rows ------------------------------------------------------------------------------

namespace qm::test {
namespace {

using ReputationRowsTest = ReputationRangeTest;

// Gives the first child if it is a label and null otherwise. It doesn't check that there are no
// others, which lets it serve the status box that also holds a tick.
std::shared_ptr<GUILabel> onlyLabel(GUIFrame& box) {
    return box.getChildren().empty() ? nullptr : std::dynamic_pointer_cast<GUILabel>(box.getChildren().front());
}

TEST_F(ReputationRowsTest, GroupCaptionNamesTheRankHeld) {
    struct Case {
        int value;
        const char* caption;
        int percent;
        cocos2d::ccColor3B bar;
    };
    // The name is that of the rank held, while number and colour follow the next one: 600 has
    // reached 500, so it shows the second rank's title, 600 * 100 / 2000 = 30 percent and the
    // third rank's colour. Below 100 no rank is held and a neutral word takes its place.
    const Case cases[] = {
        {50, "50/100 (Нейтральное)", 50, {0xC0, 0x10, 0x10}},
        {600, "600/2000 (Подмастерье)", 30, {0x10, 0x10, 0xC0}},
        {2400, "2400 (Мастер)", 100, {0x10, 0x10, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        setValue("repAlchemy", c.value);
        auto row = make<Gui::Reputations::List::GroupItem>(600, 80, rangeOf(kCraft));
        EXPECT_EQ(row->getReputationId(), kCraft);
        EXPECT_EQ(row->getCaption()->getText(), c.caption);
        EXPECT_EQ(row->getBar()->getPercent(), c.percent);
        ASSERT_TRUE(row->getBar()->getFill());
        EXPECT_EQ(rgb(row->getBar()->getFill()->getColor()), rgb(c.bar));
    }
}

TEST_F(ReputationRowsTest, GroupTitleIsBrownWhileSelectedAndWrapsAgainWhenTheIconLoads) {
    setValue("repAlchemy", 600);
    auto row = make<Gui::Reputations::List::GroupItem>(600, 80, rangeOf(kCraft));
    auto title = onlyLabel(*row->getTitleBox());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "Алхимия");
    EXPECT_EQ(rgb(title->getColor()), rgb(Gui::getStandartTextColor()));
    row->setSelected(true);
    row->updateTitle();
    // The label is fetched again because updateTitle may replace it. The child count below makes
    // sure that the old label was removed and not left beside the new one.
    title = onlyLabel(*row->getTitleBox());
    ASSERT_TRUE(title);
    EXPECT_EQ(rgb(title->getColor()), rgb(Gui::getNamedColor("brown")));
    EXPECT_EQ(row->getTitleBox()->getChildren().size(), 1u);

    // The icon takes room once it has loaded: the title box keeps the width left beside it.
    const int before = row->getTitleBox()->getWidth();
    // The test still owns the old label through title, so a rebuilt label can't reuse its address
    // and the comparison of the two pointers is reliable.
    row->getIcon()->setImage("test_big_C.png", false);
    const auto after = onlyLabel(*row->getTitleBox());
    ASSERT_TRUE(after);
    EXPECT_NE(after, title) << "rebuilt on event 326";
    EXPECT_LT(row->getTitleBox()->getWidth(), before);
}

TEST_F(ReputationRowsTest, RankStatusFollowsThePercent) {
    struct Case {
        int percent;
        const char* text;
        cocos2d::ccColor3B colour;
        std::size_t children;
    };
    // Only exactly 0 and exactly 100 have their own wording, and only 100 adds a tick as a second
    // child. Any other number is printed as it is, even a negative one.
    const Case cases[] = {
        {0, "Не получено", {210, 159, 120}, 1},
        {100, "Получено", {108, 110, 48}, 2},
        {37, "Прогресс: 37%", {108, 110, 48}, 1},
        {-12, "Прогресс: -12%", {108, 110, 48}, 1},
    };
    const ReputationRank* rank = world->getReputationRank(kSecond);
    ASSERT_TRUE(rank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto row = make<Gui::Reputations::List::Item>(rank, 500, 40, c.percent);
        EXPECT_EQ(row->getRank(), rank);
        EXPECT_EQ(row->getPercent(), c.percent);
        ASSERT_EQ(row->getChildren().size(), 2u);
        auto titleLabel = std::dynamic_pointer_cast<GUILabel>(row->getChildren()[0]);
        auto box = std::dynamic_pointer_cast<GUIFrame>(row->getChildren()[1]);
        ASSERT_TRUE(titleLabel && box);
        EXPECT_EQ(titleLabel->getText(), "Подмастерье");
        ASSERT_EQ(box->getChildren().size(), c.children);
        auto label = onlyLabel(*box);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getText(), c.text);
        EXPECT_EQ(rgb(label->getColor()), rgb(c.colour));
        if (c.children == 2) {
            auto tick = std::dynamic_pointer_cast<GUISprite>(box->getChildren()[1]);
            EXPECT_TRUE(tick);
        }
        // Refilled, the box holds the new status only.
        Gui::Reputations::List::Item::setStatus(*label, *box, 0);
        EXPECT_EQ(box->getChildren().size(), 1u);
    }
}

}  // namespace
}  // namespace qm::test
