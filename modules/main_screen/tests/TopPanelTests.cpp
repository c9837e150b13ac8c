// The top panel: the location title, the sea-journey and effects buttons, the quest action
// pointer, the indicators' width in and out of fights, the panel height, the bank button's pulse;
// the buff strips: arrows, scrolling, the punishment icon, the buff row and the fight frames.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "gui/widgets/GUIListPanel.h"
#include "records/ItemTpl.h"
#include "tests/support/AmfTestHelpers.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/GUIBattleButton.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Gives a test its own MainGUI, registered in World, and an initialised top panel that is not a
// child of that gui. The tests therefore drive the panel by calling its handlers directly. World,
// its user and Model are singletons that outlive a test, so whatever a test writes there has to be
// put back, either by TearDown or by the test itself.
class TopPanelTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        resetScreenScaleFactor();  // the scale of this window, not of an earlier test's
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        // Default settings go in before the gui and the panel exist, so neither is built on values
        // set by an earlier test.
        World::getInstance()->setSettings(Settings());
        gui = MainGUI::create();
        gui->setSize(kWidth, kHeight);
        // Registered before the panel is made, so a lookup of the main gui during the panel's
        // construction or init finds this one.
        World::getInstance()->setMainGUI(gui);
        panel = std::make_shared<GUITopPanel>();
        panel->init();
    }
    void TearDown() override {
        // The fixture lets go of the panel while the gui is still registered; only then is the gui
        // unregistered, marked as torn down and released.
        panel.reset();
        World::getInstance()->setMainGUI(nullptr);
        gui->setState(MainGUI::kStateTornDown);
        gui.reset();
        // Drains events the test posted but did not deliver, so they cannot arrive during the next
        // test. Areas and settings are emptied after it.
        Model::getInstance()->flush();
        World::getInstance()->setAreas(AmfLongMap<Area>());
        World::getInstance()->setSettings(Settings());
        resetScreenScaleFactor();
        DirectorTestContext::TearDown();
    }
    // Hands the click straight to the panel's handler with the given widget as sender. There is no
    // hit test, so the button's position and visibility play no part, and a test that cares about
    // visibility has to check it separately.
    void click(const std::shared_ptr<GUIWidget>& sender) {
        panel->onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    }
    /// The module requests posted since the recorder started, "open:" or "close:" and the name.
    std::vector<std::string> moduleRequests() {
        // Requests are queued in Model and reach the recorder when flushed, so without this the
        // list would lack those just posted. The recorder's events are not cleared here: a second
        // call returns the earlier requests again unless the test empties bus.events in between.
        Model::getInstance()->flush();
        std::vector<std::string> out;
        for (const auto& e : bus.events) {
            const auto name = boost::any_cast<std::string>(e.second.at("module"));
            out.push_back((e.first == BusEvent::kOpenModule ? "open:" : "close:") + name);
        }
        return out;
    }

    // Subscribed to just these two ids, which is what lets moduleRequests take an event other than
    // kOpenModule for a close.
    qm::test::BusRecorder bus{{BusEvent::kOpenModule, BusEvent::kCloseModule}};
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUITopPanel> panel;
};

TEST_F(TopPanelTest, AreaChangeShowsTheAreaTitleAndUnknownAreasKeepIt) {
    AmfLongMap<Area> areas;
    // Field 25 of an area is the title the label is expected to show. Only area 7 is registered,
    // so id 8 further down is a lookup that fails.
    areas[7].m_fields[25] = std::string("Старый тракт");
    World::getInstance()->setAreas(std::move(areas));
    World::getInstance()->getUserVO()->setAreaId(7);
    panel->onEvent(BusEvent::kAreaChanged, Model::getInstance(), EventParams{{"areaId", 7}});
    EXPECT_EQ(panel->getArea()->getLocationLabel()->getText(), "Старый тракт");
    // The user is moved as well as the event sent, so the id agrees wherever the panel reads it.
    // With no area 8 to take a title from, the label must keep the old text and not go blank.
    World::getInstance()->getUserVO()->setAreaId(8);
    panel->onEvent(BusEvent::kAreaChanged, Model::getInstance(), EventParams{{"areaId", 8}});
    EXPECT_EQ(panel->getArea()->getLocationLabel()->getText(), "Старый тракт");
}

TEST_F(TopPanelTest, FightModeSwapsLabelsHidesWingAndRightBlockAndWidensTheIndicators) {
    // Measured before the fight as the reference for the checks below. It must be positive, or the
    // widths in and out of a fight would be equal and the comparison would prove nothing.
    const int rightPanel = panel->getRightPanelWidth();
    ASSERT_GT(rightPanel, 0);
    EXPECT_EQ(panel->getIndicatorsWidth(), panel->getWidth() - rightPanel);
    panel->setFightMode(true);
    // In a fight the right side gives up two thirds of its room. With a panel 1000 wide and a
    // right side of 300, the indicators get 700 outside a fight and 1000 - 100 = 900 inside; the
    // division is an integer one and rounds down.
    EXPECT_EQ(panel->getIndicatorsWidth(), panel->getWidth() - rightPanel / 3);
    EXPECT_FALSE(panel->getRightBlock()->isVisible());
    EXPECT_FALSE(panel->getArea()->getLocationLabel()->isVisible());
    EXPECT_TRUE(panel->getArea()->getFightLabel()->isVisible());
    EXPECT_TRUE(panel->getPersPanel()->isInFight());
    // Leaving the fight must undo each change, so the same properties are read again and compared
    // with the reference width.
    panel->setFightMode(false);
    EXPECT_FALSE(panel->getPersPanel()->isInFight());
    EXPECT_EQ(panel->getIndicatorsWidth(), panel->getWidth() - rightPanel);
    EXPECT_TRUE(panel->getRightBlock()->isVisible());
    EXPECT_TRUE(panel->getArea()->getLocationLabel()->isVisible());
}

// The wing hangs its two buttons under the right block, which is drawn over it: on the generated
// pictures both captions show whole below that block, each inside its face, and "Сражения" fits
// the room its face leaves right of the face's left margin.
TEST_F(TopPanelTest, TheWingsCaptionsShowBelowTheRightBlockInsideTheirFaces) {
    using Gui::Units::S;
    // Edges are compared in world coordinates because the captions, faces and block have different
    // parents. Local y = 0 is a widget's bottom edge and local y = height its top, with y growing
    // upwards.
    auto bottomOf = [](GUIWidget& w) { return w.nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y; };
    auto topOf = [](GUIWidget& w) {
        return w.nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(w.getHeight()))).y;
    };
    const float blockBottom = bottomOf(*panel->getRightBlock());
    GUIWidget& pve = *panel->getPveButton();
    // The caption is found by type among the button's children; if there were several labels, the
    // last would be taken. The qualified call selects the base node's own child list.
    std::shared_ptr<GUILabel> pveCaption;
    for (const auto& child : pve.cocos2d::CCNode::getChildren())
        if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) pveCaption = label;
    ASSERT_TRUE(pveCaption);
    GUIWidget& battleFace = *panel->getBattleButton()->getBattleFrame();
    GUILabel& battleCaption = *panel->getBattleButton()->getBattleCaption();
    const std::pair<GUIWidget*, GUILabel*> faces[] = {{&battleFace, &battleCaption}, {&pve, pveCaption.get()}};
    for (const auto& [face, caption] : faces) {
        SCOPED_TRACE(caption->getStoredText());
        // A caption whose top is no higher than the block's bottom edge cannot be covered by the
        // block. The next two checks keep it between the top and bottom of its own face.
        EXPECT_LE(topOf(*caption), blockBottom);
        EXPECT_LE(topOf(*caption), topOf(*face));
        EXPECT_GE(bottomOf(*caption), bottomOf(*face));
    }
    // The fit is measured on a fresh label with the same text and font and no size given, since
    // the width of the caption on the button may come from its layout and not from the text.
    auto natural = GUILabel::create(battleCaption.getStoredText(), battleCaption.getFontPath(), 0, 0, false);
    // The room is the face less 80 units on the left and 12 on the right. If S left sizes
    // unchanged, a face 300 wide would leave 208 for the text.
    EXPECT_LE(natural->getWidth(), battleFace.getWidth() - S(80.f) - S(12.f));
}

TEST_F(TopPanelTest, ButtonsOpenTheirModules) {
    panel->setShipButtonsVisible(true);
    EXPECT_TRUE(panel->getAmmoButton()->isVisible());
    EXPECT_TRUE(panel->getShipBuffsButton()->isVisible());
    click(panel->getShipBuffsButton());
    click(panel->getAmmoButton());
    click(panel->getPveButton());
    // Three clicks give four requests, and the order counts: the ship buffs button first closes
    // ammoPanel and then opens its own window. The ammo click that follows opens ammoPanel again.
    EXPECT_EQ(moduleRequests(), (std::vector<std::string>{"close:ammoPanel", "open:shipBuffsWindow",
                                                          "open:ammoPanel", "open:areaFightsDialog"}));
}

TEST_F(TopPanelTest, JourneyWithDetectedShipsOpensTheShipsWindow) {
    std::map<int, ShipDetectedVO> ships;
    ships[1].setId(1);
    ships[2].setId(2);
    // The dock is reachable only through a const getter, and the test has to write to the very
    // object the panel will read, so a modified copy would not do.
    auto& dock = const_cast<DockVO&>(World::getInstance()->getUserVO()->getDock());
    dock.setDetectedShips(ships);
    panel->setJourneyMode(true);
    click(panel->getBattleButton());
    // The dock belongs to the shared user and TearDown does not touch it, so the test empties it
    // itself. This happens before moduleRequests flushes the queue, so the expected window must
    // not depend on the ships still being there at delivery.
    dock.setDetectedShips({});
    EXPECT_EQ(moduleRequests(), (std::vector<std::string>{"open:detectShipsWindow"}));
    EXPECT_EQ(panel->getBattleButton()->getColor().r, 255) << "journey mode never greys the button";
}

TEST_F(TopPanelTest, VipBuffTargetShowsThePointerUntilResetClearsIt) {
    TargetObjectVO target;
    target.setSubType("findInVipBuffs");
    panel->setActionTarget(target);
    EXPECT_TRUE(panel->getActionPointer()->isVisible());
    panel->onEvent(BusEvent::kUserRecordReset, Model::getInstance(), EventParams());
    EXPECT_FALSE(panel->getActionPointer()->isVisible());

    // The pointer is hidden at this point, so this part shows that a sub-type the panel does not
    // point at leaves it hidden.
    target.setSubType("somethingElse");
    panel->setActionTarget(target);
    EXPECT_FALSE(panel->getActionPointer()->isVisible());
}

TEST_F(TopPanelTest, EnterToBattleTargetShowsThePointerWhileAQueueIsMissing) {
    TargetObjectVO target;
    target.setSubType("enterToBattle");
    // The test adds no queue entries, so both ids count as missing and the pointer has something
    // to ask for.
    target.setIds({11, 12});
    panel->setActionTarget(target);
    EXPECT_TRUE(panel->getActionPointer()->isVisible()) << "no queue entries at all";
    target.setIds({});
    panel->setActionTarget(target);
    EXPECT_FALSE(panel->getActionPointer()->isVisible()) << "an empty list points nowhere";
    // Fight mode is set before the target. An id without a queue entry would bring the pointer up
    // outside a fight, so the hidden pointer is due to the fight alone.
    panel->setFightMode(true);
    target.setIds({11});
    panel->setActionTarget(target);
    EXPECT_FALSE(panel->getActionPointer()->isVisible()) << "never in a fight";
}

TEST_F(TopPanelTest, HeightWithoutBuffsEqualsTheFullHeightWithoutABuffsStrip) {
    EXPECT_GT(panel->getPanelHeight(false), 0);
    ASSERT_TRUE(panel->getBuffsPanel());
    // The argument true leaves out the buffs strip. A full height of 150 with a strip of 40 would
    // give 110.
    EXPECT_EQ(panel->getPanelHeight(true),
              panel->getPanelHeight(false) - panel->getBuffsPanel()->getHeight());
    // A hidden strip takes no height, so there is nothing left to subtract and both calls must
    // agree.
    panel->getBuffsPanel()->setVisible(false);
    EXPECT_EQ(panel->getPanelHeight(true), panel->getPanelHeight(false));
}

TEST_F(TopPanelTest, TheBankButtonPulsesWhileTheMoneyBonusRuns) {
    // A reference into the live user record: changing the expiry here is what the panel sees when
    // the event makes it look again. The huge value means a bonus still running, zero one that has
    // ended.
    UserMoneyBonus& bonus = World::getInstance()->getUserVO()->getData().m_moneyBonus;
    bonus.setExpireTime(1e12);
    panel->onEvent(BusEvent::kUserInfoApplied, Model::getInstance(), EventParams());
    EXPECT_TRUE(panel->getBankButton()->isPulse());
    bonus.setExpireTime(0.0);
    panel->onEvent(BusEvent::kUserInfoApplied, Model::getInstance(), EventParams());
    EXPECT_FALSE(panel->getBankButton()->isPulse());
}

// ---- the buff strips ------------------------------------------------------------------------------

class TopBuffsTest : public TopPanelTest {
protected:
    void SetUp() override {
        TopPanelTest::SetUp();
        ASSERT_TRUE(panel->getBuffsPanel());
        // Taken from the panel that the base SetUp built, so the base must run first. These are
        // shared pointers, and TearDown drops them before the base releases the panel.
        mine = panel->getBuffsPanel()->getMyStrip();
        opp = panel->getBuffsPanel()->getOppStrip();
        ASSERT_TRUE(mine && opp);
    }
    void TearDown() override {
        // Punishments, buffs, enums and item templates live in the shared World and user, and the
        // base TearDown does not reset them. Left in place, they would show up in the strips of
        // the next test.
        UserVO::Data& data = World::getInstance()->getUserVO()->getData();
        data.m_punishments.clear();
        data.m_buffs.clear();
        World::getInstance()->setEnum({});
        World::getInstance()->setItemTpls(AmfLongMap<ItemTpl>());
        mine.reset();
        opp.reset();
        TopPanelTest::TearDown();
    }
    // The picture path is the arrow's observable state: buf_arrow0 when there is nothing to scroll
    // to on that side, buf_arrow1 when there is.
    static std::string arrowImage(const std::shared_ptr<GUISpriteButton>& arrow) { return arrow->getPath(); }
    // Replaces the user's punishments and tells the strip at once. Ids run from 1 and the type
    // goes into field 1, so punish({3}) leaves one record, id 1 with type 3, while punish({})
    // lifts the punishments.
    void punish(std::initializer_list<int> types) {
        auto& punishments = World::getInstance()->getUserVO()->getData().m_punishments;
        punishments.clear();
        int id = 1;
        for (int type : types) punishments[id++].setInt(1, type);
        mine->onEvent(BusEvent::kPunishmentsChanged, Model::getInstance(), EventParams());
    }

    std::shared_ptr<GUITopBuffs> mine;
    std::shared_ptr<GUITopBuffs> opp;
};

TEST_F(TopBuffsTest, TheArrowsShowWhetherTheListCanScrollAndTheForwardArrowScrolls) {
    auto list = mine->getList();
    // The list's scroll state reaches the strip in the next frames.
    auto settle = [&] {
        // The list runs before the strip in each round, so a state the list reports late can still
        // be picked up by the strip. No time passes, so nothing moves because of the updates' time
        // step.
        for (int i = 0; i < 2; ++i) {
            list->update(0.f);
            mine->update(0.f);
        }
    };
    list->updateScroll();
    settle();
    EXPECT_EQ(arrowImage(mine->getLeftArrow()), "static/data/gui/toppanel/buf_arrow0.png");
    EXPECT_EQ(arrowImage(mine->getRightArrow()), "static/data/gui/toppanel/buf_arrow0.png");
    // Both arrows use the same picture and the right one is mirrored, so the path alone does not
    // tell them apart.
    EXPECT_TRUE(mine->getRightArrow()->isFlipX());

    // One filler four times as wide as the list leaves roughly three list widths to scroll,
    // without needing real buffs.
    list->addItem(GUIFrame::create(list->getWidth() * 4, 10));
    list->relayout();
    list->scrollTo(0);  // the start of a long list
    settle();
    // The range must be strictly larger than one step. Otherwise the forward click would be cut
    // short at the end of the list and the position check below could not hold.
    ASSERT_GT(list->getMaxScroll(), Gui::Units::S(GUITopBuffs::kScrollStep));
    EXPECT_EQ(arrowImage(mine->getLeftArrow()), "static/data/gui/toppanel/buf_arrow0.png");
    EXPECT_EQ(arrowImage(mine->getRightArrow()), "static/data/gui/toppanel/buf_arrow1.png");

    mine->onWidgetEvent(mine->getRightArrow().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    settle();
    EXPECT_EQ(list->getScrollPosition(), Gui::Units::S(GUITopBuffs::kScrollStep));
    EXPECT_EQ(arrowImage(mine->getLeftArrow()), "static/data/gui/toppanel/buf_arrow1.png");
    // One step back from one step forward lands exactly on 0. No settling is needed, as only the
    // list's own position is read.
    mine->onWidgetEvent(mine->getLeftArrow().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_EQ(list->getScrollPosition(), 0);
}

TEST_F(TopBuffsTest, PunishmentsBringTheirAlertIconAndLiftingThemRemovesIt) {
    AmfMap<AmfMap<int>> enums;
    // Makes type 3 the prison punishment. The test then uses 3 for the alert icon and 5, which
    // this enum does not name, for the no_money icon.
    enums["punishmentType"]["prison"] = 3;
    World::getInstance()->setEnum(std::move(enums));
    punish({3});
    ASSERT_TRUE(mine->getAlertIcon());
    EXPECT_EQ(mine->getAlertIcon()->getPath(), "static/data/gui/icons/notification/i_alert1.png");
    punish({});
    EXPECT_FALSE(mine->getAlertIcon());
    punish({5});
    ASSERT_TRUE(mine->getAlertIcon());
    EXPECT_EQ(mine->getAlertIcon()->getPath(), "static/data/gui/icons/no_money.png");
    // The icon is scaled to the height of a buff cell so it lines up with the row; one pixel is
    // allowed for rounding.
    const int cell = mine->getMyBuffFrame()->getCellHeight();
    EXPECT_NEAR(mine->getAlertIcon()->getWidth(), cell, 1);

    // A click while punished opens the prison; once lifted (before the event) nothing.
    mine->onWidgetEvent(mine->getAlertIcon().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_EQ(moduleRequests(), (std::vector<std::string>{"open:prisonWindow"}));
    // Without this the prisonWindow request recorded above would still be in the list and the
    // final emptiness check would fail.
    bus.events.clear();
    // The data is cleared without sending kPunishmentsChanged, so the strip has not been told. The
    // click must look at the user's current punishments and not rely on the icon being there.
    World::getInstance()->getUserVO()->getData().m_punishments.clear();
    mine->onWidgetEvent(mine->getAlertIcon().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(moduleRequests().empty());
}

TEST_F(TopBuffsTest, BuffsChangedRebuildsThePlayersRowCompletely) {
    // The buffs below name these templates through itemTplId, so the templates have to be in World
    // before the strip builds its row.
    AmfLongMap<ItemTpl> tpls;
    for (int id : {120, 121})
        tpls[id] = ItemTpl(qm::test::object({{"id", id}, {"picture", std::string("test_white.png")}}));
    World::getInstance()->setItemTpls(std::move(tpls));
    auto& buffs = World::getInstance()->getUserVO()->getData().m_buffs;
    buffs[1] = BuffData(qm::test::object({{"id", 1}, {"itemTplId", 120}}));
    mine->onEvent(BusEvent::kBuffsChanged, Model::getInstance(), EventParams());
    EXPECT_EQ(mine->getMyBuffFrame()->getBuffCount(), 1);
    buffs.clear();
    // Buff 9 is put in before buff 4, yet the row must read 4, 9, in order of id. Buff 1 from the
    // first event must be gone, which shows the row is replaced and not added to.
    buffs[9] = BuffData(qm::test::object({{"id", 9}, {"itemTplId", 121}}));
    buffs[4] = BuffData(qm::test::object({{"id", 4}, {"itemTplId", 120}}));
    mine->onEvent(BusEvent::kBuffsChanged, Model::getInstance(), EventParams());
    std::vector<int> ids;
    for (const auto& entry : mine->getMyBuffFrame()->getBuffs()) ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{4, 9}));
}

TEST_F(TopBuffsTest, TheVipBuffPointerHangsUnderTheQuickBuyButton) {
    TargetObjectVO target;
    target.setSubType("findInVipBuffs");
    panel->setActionTarget(target);
    auto pointer = panel->getActionPointer();
    ASSERT_TRUE(pointer->isVisible());
    auto button = mine->getQuickBuyButton();
    // The middle of the button's bottom edge in world coordinates. The pointer's top middle has to
    // meet it, within one unit because widget positions are whole numbers.
    const cocos2d::CCPoint anchor = button->nodeToWorld(cocos2d::CCPoint(button->getWidth() / 2.f, 0.f));
    EXPECT_EQ(panel->getBuffsPanel()->getQuickBuyButtonPoint().x, anchor.x);
    const cocos2d::CCPoint top = pointer->nodeToWorld(
        cocos2d::CCPoint(pointer->getWidth() / 2.f, static_cast<float>(pointer->getHeight())));
    EXPECT_NEAR(top.x, anchor.x, 1.f);
    EXPECT_NEAR(top.y, anchor.y, 1.f);
}

TEST_F(TopBuffsTest, FightModeShowsBothStripsWithTheirFightFrames) {
    EXPECT_FALSE(opp->isVisible());
    EXPECT_TRUE(mine->getMyBuffFrame()->isVisible());
    // The argument picks the side: false is the opponent's strip, true the player's. The frame
    // must be available even while it is hidden.
    EXPECT_EQ(panel->getFightBuffFrame(false), opp->getFightBuffFrame()) << "also out of fights";
    EXPECT_FALSE(opp->getFightBuffFrame()->isVisible());
    // Kept from before the fight, when the player's strip has the room to itself. In the fight the
    // two strips must be equally wide, so the player's has to come out narrower than this.
    const int fullWidth = mine->getWidth();
    EXPECT_EQ(mine->getName(), "my_buffs_panel");
    EXPECT_EQ(opp->getName(), "opp_buffs_panel");
    EXPECT_EQ(mine->getQuickBuyButton()->getName(), "button_quickBuyEffect");
    EXPECT_FALSE(opp->getQuickBuyButton());

    panel->setFightMode(true);
    EXPECT_TRUE(opp->isVisible());
    EXPECT_TRUE(mine->isVisible());
    EXPECT_FALSE(mine->getMyBuffFrame()->isVisible());
    EXPECT_TRUE(mine->getFightBuffFrame()->isVisible());
    EXPECT_TRUE(opp->getFightBuffFrame()->isVisible());
    EXPECT_EQ(mine->getWidth(), opp->getWidth());
    EXPECT_LT(mine->getWidth(), fullWidth);
    EXPECT_EQ(panel->getFightBuffFrame(true), mine->getFightBuffFrame());
}

// A click on the player's strip's own ground opens the main screen's buffs list on the player's
// buffs; a click on a cell or an arrow, or a press dragged along the list, leaves it closed.
TEST_F(TopBuffsTest, AClickOnTheStripsGroundOpensTheBuffsList) {
    AmfLongMap<ItemTpl> tpls;
    for (int id : {120, 121})
        tpls[id] = ItemTpl(qm::test::object({{"id", id}, {"picture", std::string("test_white.png")}}));
    World::getInstance()->setItemTpls(std::move(tpls));
    auto& buffs = World::getInstance()->getUserVO()->getData().m_buffs;
    buffs[4] = BuffData(qm::test::object({{"id", 4}, {"itemTplId", 120}}));
    buffs[9] = BuffData(qm::test::object({{"id", 9}, {"itemTplId", 121}}));
    // Here the panel does join the gui's tree, together with the list, because the strip's click
    // has to reach a list that belongs to the main screen.
    gui->addChild(panel);
    auto list = std::make_shared<GUIBuffsList>(false);
    list->init();
    list->close();  // as the main screen keeps it
    gui->addChild(list);
    mine->onEvent(BusEvent::kBuffsChanged, Model::getInstance(), EventParams());
    // Lays the tree out after the event has filled the row. The points below are taken from world
    // positions, so they would be wrong if computed earlier.
    gui->updateTree(0.f);
    const auto& frame = mine->getMyBuffFrame();
    std::shared_ptr<GUIWidget> cell;
    for (const auto& child : frame->getChildren())
        if (std::dynamic_pointer_cast<GUIBuffCell>(child)) cell = child;
    ASSERT_TRUE(cell);
    auto middle = [](GUIWidget& w) {
        return w.nodeToWorld(cocos2d::CCPoint(w.getWidth() / 2.f, w.getHeight() / 2.f));
    };
    // A spot just right of the last cell, halfway up the row. The assertion after it makes sure
    // the spot is still inside the list and so counts as the strip's ground.
    const cocos2d::CCPoint ground =
        frame->nodeToWorld(cocos2d::CCPoint(frame->getWidth() + 12.f, frame->getHeight() / 2.f));
    ASSERT_TRUE(mine->getList()->isPointInside(ground));
    // Both events carry the strip itself as sender, even for the cell and the arrow, so the strip
    // has to decide from the points alone what was hit. Event coordinates are 16-bit integers, so
    // fractions are dropped.
    auto press = [&](const cocos2d::CCPoint& from, const cocos2d::CCPoint& to) {
        auto at = [](const cocos2d::CCPoint& p) {
            return UiEventPoint{static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), 0.f};
        };
        mine->onWidgetEvent(mine.get(), 0, GUIWidget::kUiPressed, at(from));
        mine->onWidgetEvent(mine.get(), 0, GUIWidget::kUiClicked, at(to));
    };
    // The drag ends on the same ground point that opens the list further down. Only its start, 40
    // units to the right, differs, so the strip must compare press and release and not just look
    // at where the finger came up.
    const struct {
        const char* name;
        cocos2d::CCPoint from, to;
    } closed[] = {
        {"a cell", middle(*cell), middle(*cell)},
        {"the forward arrow", middle(*mine->getRightArrow()), middle(*mine->getRightArrow())},
        {"a drag along the list", cocos2d::CCPoint(ground.x + 40.f, ground.y), ground},
    };
    for (const auto& c : closed) {
        SCOPED_TRACE(c.name);
        press(c.from, c.to);
        EXPECT_FALSE(list->isOpen());
    }
    // Press and release at one point on free ground: neither a drag nor a hit on a cell or arrow,
    // so this is the case that opens the list.
    press(ground, ground);
    ASSERT_TRUE(list->isOpen());
    std::vector<int> ids;
    for (const auto& entry : list->getBuffs()) ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{4, 9}));
    EXPECT_FALSE(list->isInFightShown());
    list->close();
    // The gui holds shared references to its children. Taking both out here means the fixture's
    // panel.reset() is not outlived by a reference in the gui's tree.
    gui->removeChild(list, true);
    gui->removeChild(panel, true);
}

}  // namespace
