// The action-points strip and the stances panel: the point icons' places, widths and dimming, the
// caption's life, the stance icons and titles by stance type, the one-row and two-row layouts,
// and the mana and rage gains started one at a time on their bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "engine/sprites/CCSprite.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "modules/fight_screen/GUIFightStands.h"
#include "modules/fight_screen/tests/FightScreenFixture.h"

namespace qm::test {
namespace {

using ActionPointsTest = FightScreenTest;
using StandsTest = FightScreenTest;

// Each child of the points frame is cast to a sprite in child order, so index 0 is the leftmost
// point. A child of another type becomes a null entry, which the caller's check on the icon
// catches before it is used.
std::vector<std::shared_ptr<GUISprite>> pointIcons(const GUIActionPointsBar& bar) {
    std::vector<std::shared_ptr<GUISprite>> icons;
    for (const auto& child : bar.getPointsFrame()->getChildren())
        icons.push_back(std::dynamic_pointer_cast<GUISprite>(child));
    return icons;
}

// One bar serves all the cases in turn, so the icon count goes 5, 5, 1, 10. Every call of
// setPoints() has to leave exactly the new total, with nothing over from the call before.
TEST_F(ActionPointsTest, PointsFillTheStripFromMarginToMarginTheSpentOnesDimmed) {
    auto bar = GUIActionPointsBar::create();
    // The positions and widths in the table hold for a strip of this width only, so the test stops
    // here if it changes.
    ASSERT_EQ(bar->getWidth(), 200);
    struct Case {
        int filled, total;
        std::vector<int> xs;
        std::vector<int> widths;
        int dimmed;
    };
    // The strip has a margin of 10 at each end, which leaves 180 for the points. With 5 points the
    // step is 180 / 5 = 36: each icon is 34 wide with a gap of 2, and the last takes its gap too,
    // so it ends at 154 + 36 = 190. More filled points than the total (7 of 5) dims none.
    const Case cases[] = {
        {2, 5, {10, 46, 82, 118, 154}, {34, 34, 34, 34, 36}, 3},
        {7, 5, {10, 46, 82, 118, 154}, {34, 34, 34, 34, 36}, 0},
        {0, 1, {10}, {180}, 1},
        {10, 10, {10, 28, 46, 64, 82, 100, 118, 136, 154, 172}, {16, 16, 16, 16, 16, 16, 16, 16, 16, 18}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filled) + "/" + std::to_string(c.total));
        bar->setPoints(c.filled, c.total);
        const auto icons = pointIcons(*bar);
        // The loop below indexes xs and widths by icon, so a wrong count must end the test here.
        ASSERT_EQ(icons.size(), c.xs.size());
        int dimmed = 0;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            ASSERT_TRUE(icons[i]);
            EXPECT_EQ(icons[i]->getLeft(), c.xs[i]) << i;
            EXPECT_EQ(icons[i]->getWidth(), c.widths[i]) << i;
            // Centred vertically on the strip.
            EXPECT_EQ(icons[i]->getBottom() + icons[i]->getHeight() / 2, bar->getHeight() / 2) << i;
            const bool dim = icons[i]->getOpacity() == 192;
            // Both sides are truth values, so this checks both ways: an icon from index filled
            // onwards is dimmed and one before it is not. For 2 of 5, the icons 2, 3 and 4 are
            // dim.
            EXPECT_EQ(dim, static_cast<int>(i) >= c.filled) << i;
            if (dim) {
                EXPECT_EQ(icons[i]->getColor().r, 64);
                EXPECT_EQ(icons[i]->getColor().g, 64);
                EXPECT_EQ(icons[i]->getColor().b, 64);
                ++dimmed;
            }
        }
        EXPECT_EQ(dimmed, c.dimmed);
    }
    // A total of 0 keeps the icons as they are.
    bar->setPoints(3, 0);
    // The ten icons of the last case are still there, so the call with a total of 0 neither
    // cleared nor rebuilt the strip to another count.
    EXPECT_EQ(pointIcons(*bar).size(), 10u);
}

TEST_F(ActionPointsTest, ACaptionIsMadeChangedAndRemovedCentred) {
    auto bar = GUIActionPointsBar::create();
    EXPECT_FALSE(bar->getCaption());
    // An empty text on a bar without a caption must not create an empty label.
    bar->setCaption("", "static/data/font/normal.fnt", cocos2d::ccColor3B{1, 2, 3});
    EXPECT_FALSE(bar->getCaption());
    bar->setCaption("3 / 10", "static/data/font/normal.fnt", cocos2d::ccColor3B{10, 20, 30});
    // This pointer is kept to the end: it shows that a later call changes the same label, and it
    // keeps the label alive after the bar has let go of it.
    auto caption = bar->getCaption();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getStoredText(), "3 / 10");
    EXPECT_EQ(caption->getColor().g, 20);
    // The centres may differ by up to 1, which leaves room for rounding when the spare width is
    // odd.
    EXPECT_NEAR(caption->getLeft() + caption->getWidth() / 2.0, bar->getWidth() / 2.0, 1.0);
    bar->setCaption("10 / 10", "static/data/font/normal.fnt", cocos2d::ccColor3B{40, 50, 60});
    // A new text and colour go into the existing label; a second label would give another pointer
    // here.
    EXPECT_EQ(bar->getCaption(), caption);
    EXPECT_EQ(caption->getStoredText(), "10 / 10");
    EXPECT_EQ(caption->getColor().b, 60);
    bar->setCaption("", "static/data/font/normal.fnt", cocos2d::ccColor3B{1, 2, 3});
    EXPECT_FALSE(bar->getCaption());
    // The label must also leave the widget tree, not just be forgotten by getCaption().
    EXPECT_EQ(caption->getParent(), nullptr);
}

TEST_F(StandsTest, TheStanceTypeChoosesTheIconAndTheTitleAlwaysFollows) {
    auto panel = GUIFightStands::create();
    World* world = World::getInstance();
    ASSERT_TRUE(panel->getOwnStance()->getSprite());
    // A title lies on a dark plate; no plate stands empty before there is a title.
    const auto plateShown = [](const GUIFrame& frame) {
        // The plate is the frame's first decoration. A frame without one counts the same as a
        // frame whose plate is hidden.
        const auto plate = frame.getDecoration(0);
        return plate && plate->isVisible();
    };
    EXPECT_FALSE(plateShown(*panel->getOwnLabelFrame()));
    EXPECT_FALSE(plateShown(*panel->getOppLabelFrame()));
    struct Case {
        int standId;
        const char* image;
        const char* title;
    };
    const Case cases[] = {
        {1, "static/data/gui/fight/buttons/stanceAttack.png", "Атака"},
        {2, "static/data/gui/fight/buttons/stanceGuard.png", "Защита"},
        {3, "static/data/gui/fight/buttons/stanceMagic.png", "Магия"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A sprite made from the expected image gives the texture position to compare with, so the
        // test needs no fixed atlas coordinates.
        auto expected = GUISprite::create(c.image);
        panel->setOwnStance(world->getFightStand(c.standId));
        panel->setOpponentStance(world->getFightStand(c.standId));
        // The same checks run on the player's side and the opponent's side, since both were given
        // the same stance.
        for (const auto& [icon, label] : {std::pair{panel->getOwnStance(), panel->getOwnStanceLabel()},
                                          std::pair{panel->getOppStance(), panel->getOppStanceLabel()}}) {
            ASSERT_TRUE(icon->getSprite());
            EXPECT_EQ(icon->getSprite()->getTextureRect().x,
                      expected->getSprite()->getTextureRect().x);
            EXPECT_EQ(icon->getSprite()->getTextureRect().y,
                      expected->getSprite()->getTextureRect().y);
            EXPECT_EQ(label->getStoredText(), c.title);
        }
        EXPECT_TRUE(plateShown(*panel->getOwnLabelFrame()));
        EXPECT_TRUE(plateShown(*panel->getOppLabelFrame()));
    }
    // A type of no known name keeps the magic icon and still shows the title; null changes nothing.
    FightStand odd(object({{"id", 9}, {"title", "Ярость"}, {"type", 7}}));
    // The last case of the loop was the magic stance, so this is the position of the magic icon.
    // Type 7 must leave it as it is while the title changes.
    const auto before = panel->getOwnStance()->getSprite()->getTextureRect();
    panel->setOwnStance(&odd);
    EXPECT_EQ(panel->getOwnStance()->getSprite()->getTextureRect().x, before.x);
    EXPECT_EQ(panel->getOwnStance()->getSprite()->getTextureRect().y, before.y);
    EXPECT_EQ(panel->getOwnStanceLabel()->getStoredText(), "Ярость");
    FightStand untitled(object({{"id", 10}, {"title", ""}, {"type", 7}}));
    // The opponent's frame still shows its plate from the loop, so this checks that an empty title
    // takes a visible plate away again.
    panel->setOpponentStance(&untitled);
    EXPECT_FALSE(plateShown(*panel->getOppLabelFrame())) << "an empty title, no plate";
    panel->setOwnStance(nullptr);
    // The title set before the null call is still there, so null does not clear the label.
    EXPECT_EQ(panel->getOwnStanceLabel()->getStoredText(), "Ярость");
    // Hiding the opponent's stance leaves the player's.
    panel->setOpponentStanceVisible(false);
    EXPECT_FALSE(panel->getOppStance()->isVisible());
    EXPECT_FALSE(panel->getOppLabelFrame()->isVisible());
    EXPECT_TRUE(panel->getOwnStance()->isVisible());
    EXPECT_TRUE(panel->getOwnLabelFrame()->isVisible());
}

// The layout is checked with the mana bar alone, then with each of the other two bars as the
// second row, then with the mana bar alone again.
TEST_F(StandsTest, ASecondBarDoublesThePanelAndLiftsTheTitlesByOneBar) {
    auto panel = GUIFightStands::create();
    const int barHeight = panel->getManaBar()->getHeight();
    ASSERT_GT(barHeight, 0);
    EXPECT_FALSE(panel->getRageBar()->isVisible());
    EXPECT_EQ(panel->getPadWidth(), panel->getWidth() - S(540.f));
    // Made in one row; the second bar waits for the fight control's choice.
    EXPECT_EQ(panel->getHeight(), barHeight);
    // The titles stand above the mana bar from the start, before any call of updateLayout().
    EXPECT_EQ(panel->getOwnLabelFrame()->getBottom(), S(8.f) + barHeight + S(4.f));
    // One row: the action-points bar is hidden by the fight control before the layout.
    panel->getActionPointsBar()->setVisible(false);
    // Changing a bar's visibility moves nothing by itself here; the layout has to run afterwards
    // to take it into account.
    panel->updateLayout();
    const int height = panel->getHeight();
    const int ownTitle = panel->getOwnLabelFrame()->getBottom();
    const int oppTitle = panel->getOppLabelFrame()->getBottom();
    EXPECT_EQ(height, barHeight);
    EXPECT_EQ(ownTitle, S(8.f) + barHeight + S(4.f));
    EXPECT_EQ(panel->getManaBar()->getBottom(), S(4.f));
    for (auto bar : {std::shared_ptr<GUIWidget>(panel->getRageBar()),
                     std::shared_ptr<GUIWidget>(panel->getActionPointsBar())}) {
        // Both candidates are hidden first, so that just the bar of this round forms the second
        // row and the other one's state from the last round has no effect.
        panel->getRageBar()->setVisible(false);
        panel->getActionPointsBar()->setVisible(false);
        bar->setVisible(true);
        panel->updateLayout();
        EXPECT_EQ(panel->getHeight(), 2 * height);
        // The lift is one bar height less S(4). With h for the bar height, the own title goes from
        // S(8) + h + S(4) to S(8) + 2h.
        EXPECT_EQ(panel->getOwnLabelFrame()->getBottom(), ownTitle + barHeight - S(4.f));
        EXPECT_EQ(panel->getOppLabelFrame()->getBottom(), oppTitle + barHeight - S(4.f));
        EXPECT_EQ(bar->getBottom(), barHeight);
        EXPECT_EQ(panel->getManaBar()->getBottom(), S(4.f));
    }
    panel->getRageBar()->setVisible(false);
    panel->getActionPointsBar()->setVisible(false);
    panel->updateLayout();
    EXPECT_EQ(panel->getHeight(), height);
    // Back in one row the title returns to its first place, so the layout does not add up shifts
    // from call to call.
    EXPECT_EQ(panel->getOwnLabelFrame()->getBottom(), ownTitle);
}

TEST_F(StandsTest, GainsStartOneAtATimeEighteenFramesApartAtTheFillOfTheirBar) {
    auto panel = GUIFightStands::create();
    auto mana = panel->getManaBar();
    auto rage = panel->getRageBar();
    // The rage fill stays at 25 for the whole test while the mana fill moves, so each symbol can
    // be matched with the fill of its own bar.
    mana->setPercent(50, true);
    rage->setPercent(25, true);
    FightSeam::post(BusEvent::kFightManaGained, {{"mp", 5}});
    FightSeam::post(BusEvent::kFightManaGained, {{"mp", 6}});
    FightSeam::post(BusEvent::kFightRageGained, {{"rage", 7}});
    // Without its int parameter (or with another type) a gain adds nothing.
    FightSeam::post(BusEvent::kFightManaGained, {});
    FightSeam::post(BusEvent::kFightManaGained, {{"rage", 3}});
    // The key is right but 2.5 is not an int, so no symbol is made.
    FightSeam::post(BusEvent::kFightRageGained, {{"rage", 2.5}});
    ASSERT_EQ(panel->getPendingSymbols().size(), 3u);

    std::vector<int> startFrames;
    // The panel's list shrinks as symbols finish. These copies keep the order and keep the symbols
    // alive for the checks at the end.
    std::vector<std::shared_ptr<FlightSymbolSmall>> symbols(panel->getPendingSymbols().begin(),
                                                            panel->getPendingSymbols().end());
    std::vector<bool> seen(symbols.size(), false);
    for (int frame = 0; frame < 40; ++frame) {
        mana->setPercent(50 + frame, true);  // a symbol starts at the fill of its start frame
        // The fill is read before the update, in whole pixels. At frame 18 the mana bar stands at
        // 68 percent, so a symbol placed by the 50 percent of the time of its event would fail.
        const int fillX = mana->getWidth() * mana->getPercent() / 100;
        // The time step is 0, so the gap between two starts is counted in calls of update() and
        // not in seconds.
        panel->update(0.f);
        for (std::size_t i = 0; i < symbols.size(); ++i)
            if (!seen[i] && symbols[i]->isShown()) {
                seen[i] = true;
                startFrames.push_back(frame);
                auto& bar = symbols[i]->isRed() ? rage : mana;
                EXPECT_EQ(symbols[i]->getParent(), bar.get()) << i;
                const int x = symbols[i]->isRed() ? rage->getWidth() * 25 / 100 : fillX;
                EXPECT_EQ(symbols[i]->getX(), x) << i;
                EXPECT_EQ(symbols[i]->getY(), -S(14.f)) << i;
            }
    }
    // The wait is shared by both bars: the rage gain comes 18 frames after the second mana gain,
    // although its own bar is free.
    EXPECT_EQ(startFrames, (std::vector<int>{0, 18, 36}));
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // In the order of the events: the two mana gains, then the rage gain.
    EXPECT_FALSE(symbols[0]->isRed());
    EXPECT_EQ(symbols[0]->getLabel()->getStoredText(), "+5");
    EXPECT_EQ(symbols[1]->getLabel()->getStoredText(), "+6");
    EXPECT_TRUE(symbols[2]->isRed());

    // Finished symbols leave their bars and the list.
    for (int frame = 0; frame < 200 && !panel->getPendingSymbols().empty(); ++frame)
        panel->updateTree(FlightSymbolSmall::kStepTime);
    EXPECT_TRUE(panel->getPendingSymbols().empty());
    for (const auto& symbol : symbols) {
        EXPECT_TRUE(symbol->isFinished());
        EXPECT_EQ(symbol->getParent(), nullptr);
    }
}

TEST_F(StandsTest, TheGoneGainPanelNoLongerListens) {
    auto panel = GUIFightStands::create();
    std::weak_ptr<GUIFightStands> weak = panel;
    panel.reset();
    // The panel is destroyed by dropping this one pointer, so its subscription to the gains must
    // not own it.
    EXPECT_TRUE(weak.expired());
    FightSeam::post(BusEvent::kFightManaGained, {{"mp", 5}});  // reaches no dead listener (ASan)
}

}  // namespace
}  // namespace qm::test
