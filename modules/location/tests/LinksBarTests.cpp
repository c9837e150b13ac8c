// The location links bar and its panel: the list order and styles, the vigour gauge, the follow
// marks and the category buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIAreaLinksButton.h"
#include "modules/location/GUILinkButton.h"
#include "modules/location/GUILinksPanel.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/ActionPointer.h"
#include "records/Settings.h"

namespace qm::test {
namespace {

// One row of links(): the fields that differ between cases. The area the link leaves and its title
// are filled in by links(). agilAmount is the amount before the agilCostMult setting is applied to
// it.
struct LinkRow {
    int id;
    int toId;
    const char* group;
    int order;
    const char* locIcon;
    int agilAmount;
};

class LinksBarTest : public LocationTest {
protected:
    // The base fixture comes first because it installs the clock that answers `now` and sets the
    // player's area. Vigour then runs from 500 s before `now` to 500 s after it with a maximum of
    // 100, so the gauge stands at 500 / 1000 = 50 percent. The multiplier 300 makes a link cost
    // three times its agilAmount.
    void SetUp() override {
        LocationTest::SetUp();
        auto& data = world->getUserVO()->getData();
        data.m_skills["maxAgil"] = 100;
        data.m_attrs["agilCostMult"] = 300;
        // Half full at `now`, full 500 s later.
        data.m_agilT0 = now - 500.0;
        data.m_agilT1 = now + 500.0;
        // The base fixture's clock function already answers `now`. This hands the same time to the
        // command sender, so the two sources agree.
        setServerTime(now);
    }
    // Passes the time in the way a server answer would, with "time" as its single member. The
    // flush handles whatever the answer queued in the Model before the caller goes on.
    static void setServerTime(double time) {
        CommandSender::getInstance()->onResponse(object({{"time", time}}));
        Model::getInstance()->flush();
    }
    // The user data and the command sender are singletons that outlive the case, so what SetUp and
    // the cases wrote is put back here. It also runs after a failed ASSERT has left a case early.
    // The bar is released first, while the data and the director context still exist, and the base
    // teardown comes last.
    void TearDown() override {
        bar.reset();
        auto& data = world->getUserVO()->getData();
        data.m_skills.clear();
        data.m_attrs.clear();
        data.m_agilT0 = data.m_agilT1 = 0.0;
        data.m_areaLinks.clear();
        data.m_eventFollowTarget = 0;
        setServerTime(0.0);
        LocationTest::TearDown();
    }
    /// Stores the links (all leaving the player's area) and gives the player all of them.
    void links(std::initializer_list<LinkRow> rows, int clanHallArea = 0) {
        // A link needs both halves: its record in the static table and its id among the player's
        // links. With clanHallArea left at 0, rows whose toId is 0 are still listed under their
        // own group.
        AmfLongMap<AreaLink> table;
        auto& userLinks = world->getUserVO()->getData().m_areaLinks;
        for (const LinkRow& row : rows) {
            table[row.id] = AreaLink(object({{"id", row.id},
                                             {"fromId", kPlayerArea},
                                             {"toId", row.toId},
                                             {"group", std::string(row.group)},
                                             {"order", row.order},
                                             {"locIcon", std::string(row.locIcon)},
                                             {"agilAmount", row.agilAmount},
                                             {"title", "link " + std::to_string(row.id)}}));
            userLinks[row.id] = 0;
        }
        store(&World::setAreaLinks, std::move(table));
        store(&World::setClanSettings, ClanSettings(object({{"clanHallAreaTplId", clanHallArea}})));
    }
    // Call links() first: the list is filled here once, from the ids the player has at this
    // moment. refresh() follows the rebuild because the category buttons depend on which groups
    // the list holds.
    void makeBar() {
        bar = std::make_shared<GUIAreaLinks>();
        bar->init();
        bar->getPanel()->rebuild(world->getUserVO()->getAreaLinks());
        bar->refresh();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& button : bar->getPanel()->getButtons()) out.push_back(button->getName());
        return out;
    }
    // The tag of a list item is its link id. The result is null when the list has no such link
    // button, and the callers use it unchecked, so pass only ids that the case expects in the
    // list.
    std::shared_ptr<GUILinkButton> button(int tag) const {
        return std::dynamic_pointer_cast<GUILinkButton>(bar->getPanel()->getList()->findItemByTag(tag));
    }

    std::shared_ptr<GUIAreaLinks> bar;
};

// Ten rows give nine names, as the group "unknown" is left out. The groups run instance, store,
// sea, npc, location, and the order field counts within a group: the store link with order 5 still
// stands before the sea link with order 1. Link 8 leads the location links by its order 1, and the
// four with order 2 then run portal, t, r, b.
TEST_F(LinksBarTest, ListOrderRunsByGroupThenOrderThenDirection) {
    links({{1, 8, "location", 2, "b", 0},
           {2, 8, "location", 2, "t", 0},
           {3, 0, "npc", 1, "", 0},
           {4, 9, "sea", 1, "", 0},
           {5, 0, "store", 5, "", 0},
           {6, 8, "location", 2, "portal", 0},
           {7, 8, "instance", 1, "", 0},
           {8, 8, "location", 1, "l", 0},
           {9, 8, "location", 2, "r", 0},
           {10, 8, "unknown", 1, "", 0}});
    makeBar();
    EXPECT_EQ(names(), (std::vector<std::string>{"button_link_7", "button_link_5", "button_link_4",
                                                 "button_link_3", "button_link_8", "button_link_6",
                                                 "button_link_2", "button_link_9", "button_link_1"}));
    // Where locIcon is set it chooses the picture, so "t" gives arrt.png and "portal" gives
    // locPortal.png. Link 5 has an empty one and gets the picture of its store group.
    EXPECT_EQ(button(2)->getIconPath(), "static/data/gui/icons/arrt.png");
    EXPECT_EQ(button(6)->getIconPath(), "static/data/gui/icons/locPortal.png");
    EXPECT_EQ(button(5)->getIconPath(), "static/data/gui/icons/locBlueBuildingIcon.png");
    EXPECT_TRUE(button(3)->isBlinking());
}

TEST_F(LinksBarTest, ALinkIntoTheClanHallComesFirstOnceInItsStyle) {
    links({{1, 8, "location", 1, "t", 0}, {2, 0, "npc", 1, "", 0}, {3, 50, "npc", 1, "", 0}}, 50);
    makeBar();
    // Links 2 and 3 share group and order, so only the target 50, which equals the clan hall's
    // area, lifts link 3 to the front. Three names for three rows show that it is not repeated
    // among the npc links.
    EXPECT_EQ(names(), (std::vector<std::string>{"button_link_3", "button_link_2", "button_link_1"}));
    const auto hall = button(3);
    EXPECT_EQ(hall->getStyle(), "blue");
    EXPECT_EQ(hall->getTextColor().r, 255);
    EXPECT_EQ(hall->getTextColor().g, 127);
    EXPECT_EQ(hall->getTextColor().b, 0);
    EXPECT_EQ(hall->getIconPath(), "static/data/gui/icons/clanhall.png");
    EXPECT_EQ(button(1)->getStyle(), "green");
}

TEST_F(LinksBarTest, IdsWithoutATemplateGiveNoEntry) {
    links({{1, 8, "location", 1, "t", 0}});
    // Written past links(), so id 99 belongs to the player but has no record in the table. It must
    // be there before makeBar(), which reads the ids.
    world->getUserVO()->getData().m_areaLinks[99] = 0;
    makeBar();
    EXPECT_EQ(names(), (std::vector<std::string>{"button_link_1"}));
}

TEST_F(LinksBarTest, TheGaugeShowsVigourAndTheHoveredLinksCost) {
    // agilCostMult 300: agilAmount 20 costs 60, 50 costs 150 x 3 / 100 -> integers.
    links({{1, 8, "location", 1, "t", 20}, {2, 8, "location", 1, "b", 10}});
    makeBar();
    // Link 1 costs 20 x 3 = 60, more than the 50 in hand, and link 2 costs 10 x 3 = 30, which
    // fits. The stamina frame shows together with the location links; the npc category hides it.
    bar->showLocationLinks();
    auto panel = bar->getPanel();
    ASSERT_TRUE(panel->getStaminaFrame()->isVisible());
    EXPECT_EQ(panel->getStaminaBar()->getPercent(), 50);
    EXPECT_EQ(panel->getPreviewBar()->getPercent(), 50);
    EXPECT_FALSE(panel->getWaitLabel()->isVisible());

    button(1)->setHovered(true);
    // The gauge is worked out in updateStamina(), so a change of hover needs this call before the
    // bars and the label are read. Here 50 - 60 would be -10.
    panel->updateStamina();
    EXPECT_EQ(panel->getPreviewBar()->getPercent(), 0) << "clamped at 0";
    EXPECT_TRUE(panel->getWaitLabel()->isVisible());
    // (60 - 50) x (full - now) / (100 - 50) = 100 s.
    EXPECT_EQ(panel->getWaitLabel()->getText(),
              "Бодрость восстановится через " + Utils::formatDuration(100, true, 2));

    button(1)->setHovered(false);
    // The hovered id goes back to 0 as soon as the hover ends, before the next updateStamina().
    EXPECT_EQ(panel->getHoveredLinkId(), 0);
    panel->updateStamina();
    EXPECT_FALSE(panel->getWaitLabel()->isVisible());

    button(2)->setHovered(true);
    panel->updateStamina();
    EXPECT_EQ(panel->getPreviewBar()->getPercent(), 20) << "30 of 100 spent";
    EXPECT_FALSE(panel->getWaitLabel()->isVisible());

    // With a maximum of 0 there is no share to work out: both bars read full, although link 2 is
    // still hovered and would cost 30.
    world->getUserVO()->getData().m_skills["maxAgil"] = 0;
    panel->updateStamina();
    EXPECT_EQ(panel->getStaminaBar()->getPercent(), 100);
    EXPECT_EQ(panel->getPreviewBar()->getPercent(), 100);
}

TEST_F(LinksBarTest, CategoriesFollowTheListAndASecondPressClosesIt) {
    links({{1, 8, "location", 1, "t", 0}, {2, 0, "npc", 1, "", 0}});
    makeBar();
    EXPECT_FALSE(bar->getObjectsButton()->isInteractive()) << "no store";
    EXPECT_EQ(bar->getObjectsButton()->getBackground()->getColor().r, 128);
    EXPECT_TRUE(bar->getNpcButton()->isInteractive());
    EXPECT_FALSE(bar->getShipsButton()->isVisible()) << "no ships, no invitations";

    // The press is handed straight to the bar. Both category buttons are sent with the same second
    // argument, so the bar has to tell them apart by the sender.
    bar->onWidgetEvent(bar->getLocationsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(bar->getPanel()->isOpen());
    EXPECT_TRUE(button(1)->isVisible());
    EXPECT_FALSE(button(2)->isVisible());
    // Pressing another category while the panel is open swaps the visible links and keeps it open.
    // Pressing the selected category again, as below, closes it.
    bar->onWidgetEvent(bar->getNpcButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(bar->getPanel()->isOpen());
    EXPECT_TRUE(bar->getNpcButton()->isSelected());
    EXPECT_FALSE(bar->getPanel()->getStaminaFrame()->isVisible());
    EXPECT_TRUE(button(2)->isVisible());
    bar->onWidgetEvent(bar->getNpcButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(bar->getPanel()->isOpen());
    EXPECT_FALSE(bar->getNpcButton()->isSelected());
}

TEST_F(LinksBarTest, TheMoveCooldownGreysTheMovementButtonsForItsFrames) {
    links({{1, 8, "location", 1, "t", 0}});
    makeBar();
    bar->setMoveCooldown(3);
    EXPECT_FALSE(bar->getLocationsButton()->isInteractive());
    EXPECT_FALSE(bar->getShipsButton()->isInteractive());
    // The cooldown runs down in the buttons' own update. Five steps of 0.5 s make 2.5 s, short of
    // 3, and two more make 3.5 s.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            for (const auto& button : {bar->getLocationsButton(), bar->getShipsButton()})
                button->update(0.5f);
    };
    frames(5);
    EXPECT_FALSE(bar->getLocationsButton()->isInteractive());
    frames(2);
    EXPECT_TRUE(bar->getLocationsButton()->isInteractive());
    EXPECT_EQ(bar->getLocationsButton()->getBackground()->getColor().r, 255);
}

TEST_F(LinksBarTest, ALinkPressWithoutALocationScreenClosesThePanel) {
    links({{1, 8, "location", 1, "t", 0}});
    makeBar();
    bar->showLocationLinks();
    ASSERT_TRUE(bar->getPanel()->isOpen());
    // This fixture sets no main screen, so the press finds no location screen to act on. The panel
    // must close and the category must be released even then.
    bar->onWidgetEvent(button(1).get(), -7, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(bar->getPanel()->isOpen());
    EXPECT_FALSE(bar->getLocationsButton()->isSelected());
}

TEST_F(LinksBarTest, MarksFollowTheTravelTargetAndTalkingNpcs) {
    links({{1, 8, "location", 1, "t", 10}, {2, 0, "npc", 1, "", 0}});
    makeBar();
    // A talk mark: the NPC link carries "talk", "Персонажи" its icon.
    bar->getPanel()->markLink(2, "talk");
    bar->applyFollowMarks(bar->getPanel()->getMarks());
    EXPECT_EQ(bar->getNpcButton()->getMark(), "static/data/gui/follow/talkActionIcon.png");
    EXPECT_EQ(bar->getLocationsButton()->getMark(), "");
    EXPECT_EQ(bar->getShipsButton()->getMark(), "");
    // A travel target marks only "Переходы" with the move icon.
    world->getUserVO()->getData().m_eventFollowTarget = 8;
    // Link 1 leads to area 8. The talk mark of link 2 is still among the panel's marks, but a set
    // target takes over and the NPC button loses its icon.
    bar->applyFollowMarks(bar->getPanel()->getMarks());
    EXPECT_EQ(bar->getLocationsButton()->getMark(), "static/data/gui/follow/moveActionIcon.png");
    EXPECT_EQ(bar->getNpcButton()->getMark(), "");
    // An empty mark gives a location link the move icon, another group a plain pointer.
    EXPECT_EQ(button(1)->showMark(""), "static/data/gui/follow/moveActionIcon.png");
    EXPECT_EQ(button(2)->showMark(""), "");
    bar->getPanel()->clearMarks();
    EXPECT_FALSE(button(1)->getPointer()->isVisible());
    EXPECT_TRUE(bar->getPanel()->getMarks().empty());
}

TEST_F(LinksBarTest, TheNpcIconBlinksOnTheFrameClock) {
    links({{2, 0, "npc", 1, "", 0}});
    makeBar();
    const auto npc = button(2);
    ASSERT_TRUE(npc->isBlinking());
    // Half a second is half of the way: 50 + 205 / 2 is about 152, so the range of 140 to 160
    // leaves room for rounding.
    npc->update(0.5f);
    const int first = npc->getIcon()->getOpacity();
    EXPECT_GT(first, 140);
    EXPECT_LT(first, 160) << "from 50 toward 255, half way";
}

TEST_F(LinksBarTest, MarkPointersKeepTheScreenScaleOnASmallWindow) {
    // At the client's smallest windows two design pixels are less than one screen pixel: the
    // pointers take the fraction, not a whole pixel count of 0 that draws nothing.
    const auto director = cocos2d::CCDirector::getInstance();
    const cocos2d::CCSize before = director->getWinSize();
    director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
    // The scale factor is reset after each change of the window size, here and on the way back, so
    // that scaleToScreen() works from the new size.
    resetScreenScaleFactor();
    const float scale = scaleToScreen(2.f);
    ASSERT_GT(scale, 0.f);
    ASSERT_LT(scale, 1.f);
    links({{1, 8, "location", 1, "t", 10}, {2, 0, "npc", 1, "", 0}});
    makeBar();
    bar->getPanel()->markLink(2, "talk");
    bar->applyFollowMarks(bar->getPanel()->getMarks());
    // The pointers took their scale in applyFollowMarks(), so the old size can return before the
    // loop below, whose ASSERT may end the case.
    director->setWinSize(before);
    resetScreenScaleFactor();
    const std::shared_ptr<ActionPointer> pointers[] = {bar->getNpcButton()->getPointer(),
                                                       button(2)->getPointer()};
    for (const auto& pointer : pointers) {
        ASSERT_TRUE(pointer->isVisible());
        EXPECT_FLOAT_EQ(pointer->getArrow()->getScale(), scale);
        EXPECT_GT(pointer->getArrow()->getWidth(), 0);
        EXPECT_GT(pointer->getWidth(), 0);
    }
}

}  // namespace
}  // namespace qm::test
