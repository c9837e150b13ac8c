// The level and rank indicators: the progress and its caption from the level and rank tables,
// the top level, the default rank pictures, the help links and the sharing of the width.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/GUITopIndicators.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fills the level, rank and link tables in World and the user's values, hands an indicator the
// matching bus event, and reads back its bar, caption, figure or picture. Changing a table or the
// user is not enough for a check here: the tests call fire afterwards to have the indicator read
// them. Clicks go through onWidgetEvent, and the URLs they open land in urls instead of a browser.
// World, Platform and CommandSender are shared between tests, so TearDown clears the tables,
// opener and session set here.
class TopIndicatorsTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        resetScreenScaleFactor();  // the scale of this window, not of an earlier test's
        // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
        // runs, so it must cope with indicators being null.
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        indicators = std::make_shared<GUITopIndicators>();
        indicators->init();
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        // The session's info domain is the front part of the help links that the click test
        // expects.
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("https://127.0.0.1:4443");
        CommandSender::getInstance()->setSession(std::move(session));
    }
    void TearDown() override {
        // Dropped before the shared state is emptied and the events are flushed, so that this
        // fixture no longer keeps the widgets alive while that happens.
        indicators.reset();
        // The opener captures this fixture and must not outlive it.
        Platform::setUrlOpener(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        World* world = World::getInstance();
        world->setLevels(AmfLongMap<Level>());
        world->setRanks(AmfLongMap<Rank>());
        world->setRanks2(AmfLongMap<Rank2>());
        world->setUrls(AmfMap<Url>());
        UserVO* user = world->getUserVO();
        user->setLevel(0);
        user->setExp(0);
        user->setRank(0);
        user->setRank2(0);
        Model::getInstance()->flush();
        resetScreenScaleFactor();
        DirectorTestContext::TearDown();
    }
    // Pairs of level and the total experience at which it begins. The level is both the key and
    // field 2, the threshold field 3.
    static void setLevels(std::initializer_list<std::pair<int, int>> levels) {
        AmfLongMap<Level> table;
        for (const auto& level : levels) {
            table[level.first].m_fields[2] = level.first;
            table[level.first].m_fields[3] = level.second;
        }
        World::getInstance()->setLevels(std::move(table));
    }
    // Calls the handler directly, so the effect is there on return without a flush. The parameters
    // are empty: new values have to come from World.
    void fire(GUITopIndicator& indicator, int eventId) {
        indicator.onEvent(eventId, Model::getInstance(), EventParams());
    }

    std::shared_ptr<GUITopIndicators> indicators;
    std::vector<std::string> urls;
};

TEST_F(TopIndicatorsTest, ExperienceBarAndCaptionFollowTheLevelTable) {
    setLevels({{4, 1000}, {5, 2500}});
    UserVO* user = World::getInstance()->getUserVO();
    user->setLevel(4);
    user->setExp(1600);
    GUITopIndicator& exp = *indicators->getExp();
    fire(exp, BusEvent::kExpChanged);
    // Level 4 runs from 1000 to 2500, a span of 1500. Experience 1600 is 600 into it: 600 * 100 /
    // 1500 = 40 percent, and the span is written as 1.50k.
    EXPECT_EQ(exp.getBar()->getPercent(), 40);
    EXPECT_EQ(exp.getCaption(), "600/1.50k");
    EXPECT_EQ(exp.getLevelLabel()->getText(), "4");

    // The two sides of the short form: a span of 1000 becomes 1.00k, while 999 is written out.
    const struct {
        int next;
        const char* caption;
    } spans[] = {{2000, "600/1.00k"}, {1999, "600/999"}};
    for (const auto& span : spans) {
        setLevels({{4, 1000}, {5, span.next}});
        fire(exp, BusEvent::kLevelChanged);
        EXPECT_EQ(exp.getCaption(), span.caption);
    }

    // At the top level the number follows, the bar stays.
    setLevels({{4, 1000}, {5, 2500}});
    // The loop left the caption at 600/999. This brings back 600/1.50k and 40 percent, the values
    // that must survive the step to level 5, which has no following row to measure a span against.
    fire(exp, BusEvent::kExpChanged);
    user->setLevel(5);
    user->setExp(3000);
    fire(exp, BusEvent::kExpChanged);
    EXPECT_EQ(exp.getLevelLabel()->getText(), "5");
    EXPECT_EQ(exp.getCaption(), "600/1.50k");
    EXPECT_EQ(exp.getBar()->getPercent(), 40);

    // Below the current threshold nothing changes.
    user->setLevel(4);
    // 900 is under level 4's start of 1000 and would make the progress -100.
    user->setExp(900);
    fire(exp, BusEvent::kExpChanged);
    EXPECT_EQ(exp.getCaption(), "600/1.50k");
}

TEST_F(TopIndicatorsTest, RanksWithoutBigIconShowTheirDefaultPictures) {
    // Field 2 is the honor a rank begins at. With 250 honor, between 0 and 500, the caption is
    // 250/500. The rows set no picture, which is what brings up the defaults.
    AmfLongMap<Rank> ranks;
    ranks[1].m_fields[2] = 0;
    ranks[2].m_fields[2] = 500;
    World::getInstance()->setRanks(std::move(ranks));
    AmfLongMap<Rank2> ranks2;
    ranks2[1].m_fields[2] = 0;
    World::getInstance()->setRanks2(std::move(ranks2));
    UserVO* user = World::getInstance()->getUserVO();
    user->setRank(1);
    user->setRank2(1);
    user->setHonor(250);
    fire(*indicators->getRank(), BusEvent::kRankChanged);
    fire(*indicators->getRank2(), BusEvent::kRank2Changed);
    EXPECT_EQ(indicators->getRank()->getRankImage(), "static/data/gui/toppanel/questionPurple.png");
    EXPECT_EQ(indicators->getRank()->getCaption(), "250/500");
    EXPECT_EQ(indicators->getRank2()->getRankImage(), "static/data/gui/toppanel/questionOrange.png");
    EXPECT_EQ(indicators->getRank2()->getCaption(), "") << "no next second rank";
}

// The level figure (one and two digits) stands on the middle of its icon, a pixel low, and the
// rank pictures on the middle of theirs: the icon stands by its left middle, so its centre is half
// its size from its left and bottom edges (above it the figure ran off the screen's top edge).
TEST_F(TopIndicatorsTest, TheLevelFigureAndRankPicturesStandOnTheirIconsMiddle) {
    // Levels 1 and 37 each have a following row, so neither is measured as the top level.
    setLevels({{1, 0}, {2, 100}, {37, 5000}, {38, 6000}});
    AmfLongMap<Rank> ranks;
    ranks[1].m_fields[2] = 0;
    World::getInstance()->setRanks(std::move(ranks));
    AmfLongMap<Rank2> ranks2;
    ranks2[1].m_fields[2] = 0;
    World::getInstance()->setRanks2(std::move(ranks2));
    UserVO* user = World::getInstance()->getUserVO();
    user->setRank(1);
    user->setRank2(1);
    fire(*indicators->getRank(), BusEvent::kRankChanged);
    fire(*indicators->getRank2(), BusEvent::kRank2Changed);
    // Twice the centre, so that an odd size stays exact.
    const auto centre2 = [](const GUIWidget& w) {
        // A left edge of 10 and a width of 5 give 25, standing for a centre of 12.5 that whole
        // pixels would round.
        return std::make_pair(2 * w.getLeft() + w.getWidth(), 2 * w.getBottom() + w.getHeight());
    };
    for (int level : {1, 37}) {
        SCOPED_TRACE(level);
        user->setLevel(level);
        GUITopIndicator& exp = *indicators->getExp();
        fire(exp, BusEvent::kLevelChanged);
        const auto& label = *exp.getLevelLabel();
        // Stops here if the figure did not follow the level, as the position of an old text would
        // prove nothing.
        ASSERT_EQ(label.getText(), std::to_string(level));
        const auto icon = centre2(*exp.getIcon());
        EXPECT_NEAR(centre2(label).first, icon.first, 1);
        // In doubled units one pixel down is 2, and the tolerance of 1 is the half pixel by which
        // an odd and an even size can differ.
        EXPECT_NEAR(centre2(label).second, icon.second - 2, 1);
    }
    for (const auto& indicator : {indicators->getRank(), indicators->getRank2()}) {
        const auto& picture = *indicator->getRankIcon();
        EXPECT_NEAR(centre2(picture).first, centre2(*indicator->getIcon()).first, 1);
        EXPECT_NEAR(centre2(picture).second, centre2(*indicator->getIcon()).second, 1);
    }
}

TEST_F(TopIndicatorsTest, ClickOpensTheHelpPageOnlyWithANonEmptyLink) {
    AmfMap<Url> table;
    table["levels"].m_fields[3] = std::string("/help/levels");
    table["ranks"].m_fields[3] = std::string();
    World::getInstance()->setUrls(std::move(table));
    for (const auto& indicator : {indicators->getExp(), indicators->getRank(), indicators->getRank2()})
        indicator->onWidgetEvent(indicator->getIcon().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    // Three clicks and one page: an indicator without a usable link must open nothing, not even
    // the bare domain. As an assertion it also guards urls[0] below.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "https://127.0.0.1:4443/help/levels");
}

TEST_F(TopIndicatorsTest, AvailableWidthIsSharedAmongTheBars) {
    indicators->setAvailableWidth(900);
    // Two gaps between three indicators and one left padding come off before the whole-number
    // division. With a spacing and padding of 10, for example, (900 - 20 - 10) / 3 = 290. Each bar
    // then gets its share less its own icon and 4 pixels, so wider icons mean shorter bars.
    const int share = (900 - 2 * indicators->getSpacing() - indicators->getPaddingLeft()) / 3;
    for (const auto& indicator : {indicators->getExp(), indicators->getRank(), indicators->getRank2()})
        EXPECT_EQ(indicator->getBar()->getWidth(), share - indicator->getIcon()->getWidth() - 4);
}

}  // namespace
