// The ammunition panel and its selection pad: the shells, the captain's marker, the counts and
// prices, the modes' buttons, players and requests, closing on a touch outside.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/fight/GUIAmmoSelectionPad.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/sea/tests/SeaTestSupport.h"
#include "game/sender/CommandSender.h"
#include "gui/Tileset.h"
#include "records/AmfContainers.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace ammo_panel_tests {

using core::Amf;
using qm::test::object;

// Role ids shared by the battle, the battleground and the waiting teammates. The test user is a
// gunner, and the recommendation lists are filtered by these numbers.
constexpr int kCaptain = 21, kGunner = 22, kDefender = 23;
// The two item templates behind shells 2 and 3, and the store. The store id must stand both in the
// settings and in the offers, or the offers would belong to another NPC than the global store.
constexpr int kGrapeTpl = 601, kFireTpl = 602, kStoreNpc = 77;
// Two battle templates that differ in the trueAmmo flag alone: practice needs no shells from the
// bag, the real one takes them into account.
constexpr int kPractice = 1, kReal = 2;
const char* const kNick = "Мореход";

// The kind is set before anything is appended, so that an empty list still gives an Array.
Amf ammoArray(std::initializer_list<Amf> items) {
    Amf a;
    a.setKind(core::AmfKind::Array);
    for (const Amf& item : items) a.append(item);
    return a;
}

// Fills World's tables with three shells, their items and their offers, builds a whole MainGUI and
// takes the ammunition panel out of it. The cases then choose a battle, open the panel with
// setMode or build a pad of their own, and drive it by widget events and bus events. Posted events
// take effect at flushBus, dispatched ones at once. What the panel requests is collected in sent
// through the command sink.
class AmmoPanelTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<SeaFightTpl> tpls;
        // Both templates offer shells 1, 2 and 3 and name shell 1 as the default, which is why 1
        // is the selection expected wherever no recommendation applies.
        for (int id : {kPractice, kReal}) {
            Amf tpl;
            tpl["trueAmmo"] = id == kReal;
            tpl["defaultAmmo"] = 1;
            tpl["ammoTplIds"] = ammoArray({1, 2, 3});
            tpls[id] = SeaFightTpl(tpl);
        }
        world->setSeaFightTpls(std::move(tpls));
        // 1 "Ядро" without item, 2 "Картечь" and 3 "Брандскугель" bag shells.
        AmfLongMap<SeaFightAmmoItem> ammo;
        // Both arrays are indexed by shell id, so slot 0 is filler. Shell 1 gets item template 0,
        // which stands for having no item: it has no count, no price and nothing to buy.
        const char* titles[] = {"", "Ядро", "Картечь", "Брандскугель"};
        const int items[] = {0, 0, kGrapeTpl, kFireTpl};
        for (int id = 1; id <= 3; ++id)
            ammo[id] = SeaFightAmmoItem(object({{"id", id},
                                                {"title", titles[id]},
                                                {"itemTplId", items[id]},
                                                {"order", id},
                                                {"picture", "static/data/gui/seafight/ammo.png"},
                                                {"description", std::string("Снаряд ") + titles[id]}}));
        world->setSeaFightAmmo(std::move(ammo));
        AmfLongMap<BgRole> roles;
        for (int id : {kCaptain, kGunner, kDefender})
            roles[id] = BgRole(object({{"id", id}, {"icon", "static/data/gui/seafight/role.png"}}));
        world->setBgRoles(std::move(roles));
        AmfLongMap<ItemTpl> itemTpls;
        itemTpls[kGrapeTpl] = ItemTpl();
        itemTpls[kFireTpl] = ItemTpl();
        world->setItemTpls(std::move(itemTpls));
        AmfMap<AmfMap<int>> enums;
        // The numbers used as moneyType by the offers. An offer with type 1 is expected to show as
        // {money 30}, one with type 2 as {real 7}.
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        world->setEnum(std::move(enums));
        // Has to name the same NPC as offer() writes, since the pad's prices and the buying list
        // come from this store's offers.
        world->setSettings(Settings(object({{"globalStoreNpc", kStoreNpc}})));
        setOffers(true);

        // Installed before the GUI is built, so no request of these cases goes past it. The lambda
        // holds this, so TearDown must take it out before the fixture dies.
        CommandSender::setSendSink([this](const Amf& command, bool) {
            sent.push_back(command);
            return 1;
        });
        // Drops commands still queued from an earlier case, which would otherwise land in this
        // case's sent list at the next update.
        CommandsManager::getInstance()->clear();
        // The windows named first are those the panel's cases open or read: each case makes them anew.
        qm::test::KeptWorldWindows::start("AmmoPanel",
                                          {"GUIAmmoPanel", "GUIStore", "GUIShipBuffs",
                                           "GUIDetectedShipsWindow", "GUIShipInfo", "GUISeaDock"},
                                          {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow",
                                           "GUIPartyLootDialog", "GUILootDistribution"});
        // Built after the tables above, so that whatever the widgets look up in World while they
        // are made is already there.
        gui = std::make_shared<MainGUI>();
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        gui->rebuildRegistry();
        gui->refreshHud();
        // The panel belongs to the MainGUI tree and is found by name. If it is missing, the
        // assertion ends SetUp here, the test body is skipped and TearDown still runs, hence the
        // null check there.
        panel = std::dynamic_pointer_cast<GUIAmmoPanel>(gui->findChildByName("ammoPanel", true, false));
        ASSERT_TRUE(panel);

        UserVO* user = world->getUserVO();
        user->getData().name = kNick;
        // The battleground lists one user whose nick equals the test user's, which is what ties
        // the user to the gunner role. Team 1 matches the team that battle() sets.
        user->setBattleground(BgVO(object({{"team", 1},
                                            {"users", ammoArray({object({{"nick", kNick}, {"roleId", kGunner}})})}})));
        // A practice battle without recommendation is the starting state. Cases that need another
        // one call battle() again, which replaces it.
        battle(kPractice);
    }
    // Undoes SetUp from the widgets inwards: first the panel and the events it may have left, then
    // the GUI, then the sink, the model and World's tables. These are singletons, so anything left
    // in them would leak into the next case.
    void TearDown() override {
        if (panel) panel->close();
        panel.reset();
        // Delivers what closing may have posted while the GUI still exists to receive it.
        flushBus();
        World* world = World::getInstance();
        // World holds its own reference to the GUI. It is dropped first, so that the reset on the
        // next line can release the tree.
        world->setMainGUI(nullptr);
        gui.reset();
        qm::test::KeptWorldWindows::stop("AmmoPanel");
        CommandsManager::getInstance()->clear();
        // The sink captured this fixture, and a command sent after its destruction would reach a
        // dead object.
        CommandSender::setSendSink(nullptr);
        SeaFightModel::getInstance()->reset();
        // Cleared explicitly, since the teammates are set apart from the battle through waiting()
        // and should not depend on what reset covers.
        SeaFightModel::getInstance()->setWaitingTeammates({});
        world->setSeaFightTpls(AmfLongMap<SeaFightTpl>());
        world->setSeaFightAmmo(AmfLongMap<SeaFightAmmoItem>());
        world->setBgRoles(AmfLongMap<BgRole>());
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setEnum(AmfMap<AmfMap<int>>());
        world->setSettings(Settings());
        world->setNpcItems(AmfLongMap<NpcItem>());
        // The index is built from the table, so it has to be rebuilt after the table is emptied,
        // or lookups could still find the removed offers. setOffers keeps the same order.
        world->indexNpcItems();
        world->getUserVO()->setBattleground(BgVO());
        world->getUserVO()->getBag().clear();
        SeaTest::TearDown();
    }

    // Replaces the whole offer table. With offers, shell 2 costs 30 of money type 1 and shell 3
    // costs 7 of type 2, while shell 1 is never on sale. With false the store is left empty.
    static void setOffers(bool withOffers) {
        AmfLongMap<NpcItem> offers;
        if (withOffers) {
            offers[1] = offer(1, kGrapeTpl, 30, 1);
            offers[2] = offer(2, kFireTpl, 7, 2);
        }
        World::getInstance()->setNpcItems(std::move(offers));
        World::getInstance()->indexNpcItems();
    }
    // Writes the record's fields directly by key, with the NPC fixed to the global store.
    static NpcItem offer(int id, int tpl, int price, int moneyType) {
        NpcItem o;
        o.m_fields.setInt(NpcItem::kId, id);
        o.m_fields.setInt(NpcItem::kNpcId, kStoreNpc);
        o.m_fields.setInt(NpcItem::kItemTplId, tpl);
        o.m_fields.setInt(NpcItem::kPrice, price);
        o.m_fields.setInt(NpcItem::kMoneyType, moneyType);
        return o;
    }
    /// A started battle of the template with the recommendation (-1: none).
    static void battle(int tplId, int recommendedAmmo = -1, int recommendedPart = -1) {
        // Starts from a reset so that a recommendation of the previous row in a table-driven case
        // cannot survive. Both recommendation values are then written every time, -1 included.
        SeaFightModel* model = SeaFightModel::getInstance();
        model->reset();
        model->setSeaFightTplId(tplId);
        model->setThird(1);
        model->setTeam(1);
        model->setCaptainRoleId(kCaptain);
        model->setGunnerRoleId(kGunner);
        model->setDefenderRoleId(kDefender);
        model->setRecommendedAmmo(recommendedAmmo);
        model->setRecommendedPart(recommendedPart);
    }
    // Replaces the list of waiting teammates. Entries are keyed by id, so a repeated id keeps the
    // later role. The id is also the tag by which the panel's list item is found and the id sent
    // in the request.
    static void waiting(std::initializer_list<std::pair<int, int>> idAndRole) {
        AmfLongMap<SeaFightTeammateData> list;
        for (const auto& [id, role] : idAndRole)
            list[id] = SeaFightTeammateData(object({{"id", id}, {"role", role}, {"nick", "Юнга" + std::to_string(id)}}));
        SeaFightModel::getInstance()->setWaitingTeammates(list);
    }
    // Sets the count of one template and leaves the other shells alone: the items are copied, the
    // entry is added or overwritten, and the whole set is put back. For template 601 the entry is
    // s601, so a second call replaces the count and does not add to it. Cases that change the bag
    // under an open pad post the bag event themselves afterwards.
    static void bagShells(int tpl, int count) {
        CpyItemsCL::Items items = World::getInstance()->getUserVO()->getBag().getItems();
        const std::string id = "s" + std::to_string(tpl);
        items[id] = ItemData(object({{"id", id}, {"itemTplId", tpl}, {"place", object({{"bag", count}})}}));
        World::getInstance()->getUserVO()->getBag().setItems(items);
    }
    // Borrowed pointers to World's records in the order 1, 2, 3. The list owns nothing, so the
    // shell table must not be replaced while a pad still uses them.
    std::vector<const SeaFightAmmoItem*> allShells() const {
        std::vector<const SeaFightAmmoItem*> list;
        for (int id = 1; id <= 3; ++id) list.push_back(World::getInstance()->getSeaFightAmmoItem(id));
        return list;
    }
    // Returns the tags of the cells whose selection frame is shown, in child order. Despite its
    // name, this frame is the captain's marker and not the player's choice, which is read with
    // isSelected. A pad can have shell 1 selected and nothing marked.
    static std::vector<int> marked(const GUIAmmoSelectionPad& pad) {
        std::vector<int> out;
        for (const auto& child : pad.getCells()->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child))
                if (!cell->getSelectionFrame()->isHidden()) out.push_back(cell->getTag());
        return out;
    }
    // Calls the panel's handler directly, without hit testing and without asking whether the
    // button is interactive. Cases that care about a disabled button check usable() separately.
    void click(const std::shared_ptr<GUIWidget>& widget) {
        panel->onWidgetEvent(widget.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// A touch at the panel's centre (inside) or at the screen's corner (outside).
    void touch(bool inside) {
        // The box is measured from the bottom of the window, while the touch is built with y from
        // the top, hence the flip. In a window 720 high, the outside point at y 1 is passed as
        // 719. The event is dispatched and not posted, so the panel has reacted by the time this
        // returns.
        const float winHeight = cocos2d::CCDirector::getInstance()->getWinSize().height;
        const cocos2d::CCRect box = panel->getBoundingBox();
        const float glX = inside ? box.x + box.width / 2 : 1.f;
        const float glY = inside ? box.y + box.height / 2 : 1.f;
        EventParams params;
        params["touches"] = cocos2d::TouchSet{std::make_shared<cocos2d::CCTouch>(glX, winHeight - glY)};
        Model::getInstance()->dispatch(BusEvent::kTouchesBegan, params);
    }
    /// The requests sent, urgent ones at once.
    std::vector<Amf> sentNamed(const std::string& cmd) const {
        // Filters by the cmd field and keeps the order of sending. Recommendations are here right
        // after the click. The fire command is queued in CommandsManager and appears after its
        // update.
        std::vector<Amf> out;
        for (const Amf& c : sent)
            if (c.get("cmd").toString() == cmd) out.push_back(c);
        return out;
    }
    // Besides answering, it checks that looks and behaviour agree: background opacity 255 when
    // interactive, 128 when not. A mismatch is reported as a failure even if the returned value is
    // the expected one. A missing button counts as not usable, and a button without background is
    // taken as fully opaque.
    static bool usable(const std::shared_ptr<GUIFrameButton>& button) {
        if (!button) return false;
        const int opacity = button->getBackground() ? button->getBackground()->getOpacity() : 255;
        EXPECT_EQ(opacity, button->isInteractive() ? 255 : 128);
        return button->isInteractive();
    }

    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUIAmmoPanel> panel;
    // Grows over the whole case. A case that wants to judge later requests alone clears it first.
    std::vector<Amf> sent;
};

TEST_F(AmmoPanelTest, PadHeaderMarkerAndSelectionFollowTheRecommendation) {
    // The rows separate three results that can differ. With a recommendation for part 2 and a pad
    // for part 1, the header still names the shell, but no cell is marked and default shell 1 is
    // selected. When the parts match, shell 3 is both marked and selected. When the captain is
    // choosing, the recommendation is ignored altogether.
    const struct {
        const char* name;
        bool chooseType;
        int recommendedAmmo, recommendedPart, part;
        std::string header;
        std::vector<int> marked;
        int selected;
    } cases[] = {
        {"another part", false, 3, 2, 1, "Капитан рекомендует использовать: <b>Брандскугель</b>", {}, 1},
        {"this part", false, 3, 1, 1, "Капитан рекомендует использовать: <b>Брандскугель</b>", {3}, 3},
        {"no recommendation", false, -1, -1, 1, "", {}, 1},
        {"the captain chooses", true, 3, 1, 1, "Выберете тип снаряда: ", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle(kPractice, c.recommendedAmmo, c.recommendedPart);
        // The fourth argument says whether shells come from the bag. It is false here, so items
        // and prices stay out of the tooltip and the description.
        auto pad = std::make_shared<GUIAmmoSelectionPad>(300, c.chooseType, allShells(), false, c.part);
        EXPECT_EQ(pad->getHeaderView()->getText(), c.header);
        EXPECT_EQ(marked(*pad), c.marked);
        EXPECT_EQ(pad->getSelectedAmmo(), c.selected);
        // The pad's number and the cell's own state are kept separately, so both are checked.
        EXPECT_TRUE(pad->findCell(c.selected)->isSelected());
        EXPECT_EQ(pad->getCells()->getChildren().size(), 3u);
        // Without bag shells the tooltip names no item and the description no price.
        EXPECT_FALSE(pad->findCell(2)->getCustomData().count("itemTplId"));
        EXPECT_EQ(pad->getDescriptionView()->getText().find("Цена"), std::string::npos);
    }
}

TEST_F(AmmoPanelTest, PadAnnouncesTheSelectionAndShowsTheOffersPrice) {
    battle(kReal);
    bagShells(kFireTpl, 4);
    auto pad = std::make_shared<GUIAmmoSelectionPad>(300, false, allShells(), true, 1);
    // The listener is added after the pad was built and still gets the first selection, because
    // the constructor posts it and delivery waits for flushBus.
    Model::getInstance()->addListener(BusEvent::kSeaAmmoSelected, recorder.get());
    flushBus();
    ASSERT_EQ(recorder->count(BusEvent::kSeaAmmoSelected), 1u);
    EXPECT_EQ(boost::any_cast<int>(recorder->of(BusEvent::kSeaAmmoSelected).back().at("ammoId")), 1);
    EXPECT_EQ(pad->getDescriptionView()->getText(), "<b>Ядро:</b> Снаряд Ядро");  // no item, no price

    // A click on a cell goes through the pad's handler. It moves the selection, so the old cell
    // must lose it, and rewrites the description with the price of offer 2, which is 7 of money
    // type 2.
    pad->onWidgetEvent(pad->findCell(3).get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(pad->getSelectedAmmo(), 3);
    EXPECT_TRUE(pad->findCell(3)->isSelected());
    EXPECT_FALSE(pad->findCell(1)->isSelected());
    EXPECT_EQ(pad->getDescriptionView()->getText(), "Цена: {real 7}\n<b>Брандскугель:</b> Снаряд Брандскугель");
    // Selecting by call has the same effect as the click. The description changes at once, without
    // a flush.
    pad->selectCell(pad->findCell(2));
    EXPECT_EQ(pad->getDescriptionView()->getText(), "Цена: {money 30}\n<b>Картечь:</b> Снаряд Картечь");
    flushBus();
    // Two selections were posted since the last flush, 3 and then 2, so the last event must carry
    // 2.
    EXPECT_EQ(boost::any_cast<int>(recorder->of(BusEvent::kSeaAmmoSelected).back().at("ammoId")), 2);
    EXPECT_EQ(pad->findCell(2)->getCustomData().count("itemTplId"), 1u);
    // The bus was given a raw pointer, so the recorder has to be taken off before it is destroyed.
    Model::getInstance()->removeListener(BusEvent::kSeaAmmoSelected, recorder.get());
}

TEST_F(AmmoPanelTest, PadCountsTheBagAndFollowsItsChanges) {
    // The recommended shell 2 is not in the bag, while shell 3 is. This shows that an empty stock
    // dims a cell without stopping the pad from selecting the recommendation.
    battle(kReal, 2, 1);
    bagShells(kFireTpl, 4);
    auto pad = std::make_shared<GUIAmmoSelectionPad>(300, false, allShells(), true, 1);
    // No item: never dimmed, no count. None in the bag: dimmed, count hidden.
    EXPECT_TRUE(pad->findCell(1)->isEnabled());
    EXPECT_FALSE(pad->findCell(1)->getCountLabel()->isVisible());
    EXPECT_FALSE(pad->findCell(2)->isEnabled());
    EXPECT_FALSE(pad->findCell(2)->getCountLabel()->isVisible());
    EXPECT_TRUE(pad->findCell(3)->isEnabled());
    EXPECT_EQ(pad->findCell(3)->getCountLabel()->getText(), "4");

    bagShells(kGrapeTpl, 2);
    // The pad recounts on this event. The new stock of 2 turns the dimmed cell into an enabled one
    // with a visible count.
    Model::getInstance()->post(BusEvent::kBagItemsChanged, {});
    flushBus();
    EXPECT_TRUE(pad->findCell(2)->isEnabled());
    EXPECT_EQ(pad->findCell(2)->getCountLabel()->getText(), "2");

    // The recommendation moves: the markers follow, the selection stays.
    EXPECT_EQ(marked(*pad), std::vector<int>{2});
    EXPECT_EQ(pad->getSelectedAmmo(), 2);
    // The model is left as it was, so the new marker can come from the ammoId in the event. The
    // value -1 removes the marker. The player's selection of 2 must survive both changes.
    Model::getInstance()->post(BusEvent::kSeaRecommendedAmmoChanged, {{"ammoId", 3}});
    flushBus();
    EXPECT_EQ(marked(*pad), std::vector<int>{3});
    Model::getInstance()->post(BusEvent::kSeaRecommendedAmmoChanged, {{"ammoId", -1}});
    flushBus();
    EXPECT_TRUE(marked(*pad).empty());
    EXPECT_EQ(pad->getSelectedAmmo(), 2);
    EXPECT_TRUE(pad->findCell(2)->isSelected());
}

TEST_F(AmmoPanelTest, CaptainRecommendsAShellOnceThePadHasChosen) {
    battle(kPractice);
    // Teammate 6 has the wrong role for a shell and must not be listed, which leaves 5 and 7.
    waiting({{5, kGunner}, {6, kDefender}, {7, kGunner}});
    panel->setMode(1, GUIAmmoPanelMode::RecommendShell);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->getTitleLabel()->getText(), "ВЫБОР СНАРЯДА");
    EXPECT_FALSE(panel->getBuyButton());
    ASSERT_TRUE(panel->getActionButton());
    // Disabled for now: the pad has posted its first selection, but the panel learns of it through
    // the bus and still has no shell to send.
    EXPECT_FALSE(usable(panel->getActionButton()));
    ASSERT_TRUE(panel->getPlayersList());
    ASSERT_EQ(panel->getPlayersList()->getItemCount(), 2);  // the gunners only
    EXPECT_TRUE(panel->getPlayersList()->findItemByTag(5));
    EXPECT_TRUE(panel->getPlayersList()->findItemByTag(7));
    EXPECT_TRUE(panel->getPad()->isChooseType());

    flushBus();  // the pad's first selection
    EXPECT_EQ(panel->getSelectedAmmo(), 1);
    EXPECT_TRUE(usable(panel->getActionButton()));

    // Checking the box with tag 7 picks the receiver. The request must then carry id 7, part 1
    // from setMode and shell 1 from the pad.
    std::dynamic_pointer_cast<Gui::Default::CheckBox>(panel->getPlayersList()->findItemByTag(7))->setChecked(true);
    click(panel->getActionButton());
    const auto requests = sentNamed("seaFightRecommend");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("id").toInt(), 7);
    EXPECT_EQ(requests[0].get("part").toInt(), 1);
    EXPECT_EQ(requests[0].get("ammo").toInt(), 1);
    // Sending closes the panel, and closing drops the pad and puts the mode back to Buy.
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->getPad());
    EXPECT_EQ(panel->getMode(), GUIAmmoPanelMode::Buy);
}

TEST_F(AmmoPanelTest, ShieldRecommendationHasNoPadAndNoShell) {
    battle(kPractice);
    waiting({{5, kGunner}, {6, kDefender}});
    // A shield needs no shell, so no pad is built and the button is usable without waiting for a
    // selection event. The list now holds defenders, which leaves teammate 6.
    panel->setMode(3, GUIAmmoPanelMode::RecommendShield);
    EXPECT_EQ(panel->getTitleLabel()->getText(), "ВЫБОР ИГРОКА");
    EXPECT_FALSE(panel->getPad());
    EXPECT_TRUE(usable(panel->getActionButton()));
    ASSERT_EQ(panel->getPlayersList()->getItemCount(), 1);
    std::dynamic_pointer_cast<Gui::Default::CheckBox>(panel->getPlayersList()->getItemAt(0))->setChecked(true);
    click(panel->getActionButton());
    const auto requests = sentNamed("seaFightRecommend");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("id").toInt(), 6);
    EXPECT_EQ(requests[0].get("part").toInt(), 3);
    // The key must be absent altogether, not sent with a value such as -1.
    EXPECT_FALSE(requests[0].hasKey("ammo"));

    // No box checked: nothing is sent, the panel still closes.
    sent.clear();
    // Opening again builds a new list with nobody checked, although a box was checked before the
    // panel closed.
    panel->setMode(2, GUIAmmoPanelMode::RecommendShield);
    click(panel->getActionButton());
    EXPECT_TRUE(sentNamed("seaFightRecommend").empty());
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(AmmoPanelTest, ThePlayersListIsCappedAtAQuarterOfTheScreen) {
    battle(kPractice);
    // Ten teammates of the right role give a list long enough to test against the height limit.
    std::initializer_list<std::pair<int, int>> many = {{1, kGunner}, {2, kGunner}, {3, kGunner}, {4, kGunner},
                                                        {5, kGunner}, {6, kGunner}, {7, kGunner}, {8, kGunner},
                                                        {9, kGunner}, {10, kGunner}};
    waiting(many);
    panel->setMode(1, GUIAmmoPanelMode::RecommendShell);
    // The body takes a third of the GUI's width in whole pixels, 373 of 1120.
    EXPECT_EQ(panel->getBody()->getWidth(), 1120 / 3);
    const auto list = panel->getPlayersList();
    ASSERT_EQ(list->getItemCount(), 10);
    const int full = list->getContentHeight();
    ASSERT_GT(full, 0);
    // The list is as high as its content up to a quarter of the screen, here 180. The content
    // height depends on the font and the items, so it is measured and not written down.
    EXPECT_EQ(list->getHeight(), std::min(full, 720 / 4));

    // A screen whose quarter is lower than the list: the list is cut to it and scrolls.
    panel->close();
    // The height is derived from the measured content so that the limit surely applies. A content
    // of 300 gives a screen of 600 and a limit of 150, half the list, so the rest must be
    // reachable by scrolling.
    gui->setSize(1120, full * 2);
    panel->setMode(1, GUIAmmoPanelMode::RecommendShell);
    EXPECT_EQ(panel->getPlayersList()->getHeight(), full * 2 / 4);
    EXPECT_GT(panel->getPlayersList()->getMaxScroll(), 0);
}

TEST_F(AmmoPanelTest, FireWithRealShellsNeedsOneInTheBag) {
    // Shell 2 is recommended for part 2, the part the panel opens for, but the bag holds shell 3
    // alone. The panel therefore starts on a shell it cannot fire.
    battle(kReal, 2, 2);
    bagShells(kFireTpl, 1);
    panel->setMode(2, GUIAmmoPanelMode::Fire);
    flushBus();
    ASSERT_TRUE(panel->getBuyButton());
    std::string caption;
    // The caption sits in a label among the button's children. If there are several labels, the
    // last one wins.
    for (const auto& child : panel->getActionButton()->getChildren())
        if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) caption = label->getText();
    EXPECT_EQ(caption, "Использовать");
    EXPECT_EQ(panel->getSelectedAmmo(), 2);  // the recommended shell for this part
    EXPECT_FALSE(usable(panel->getActionButton()));  // none in the bag
    EXPECT_TRUE(usable(panel->getBuyButton()));
    EXPECT_NE(panel->getPad()->getHeaderView()->getText().find("<b>Картечь</b>"), std::string::npos);

    bagShells(kGrapeTpl, 1);
    // Another event than the one in the pad's case: the change of a single item must refresh the
    // action button too.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {});
    flushBus();
    EXPECT_TRUE(usable(panel->getActionButton()));

    // Shell 1 reverses the two buttons. It needs no stock, so it can be fired, and it has no
    // offer, so it cannot be bought.
    panel->getPad()->selectCell(panel->getPad()->findCell(1));  // no item: usable whatever the bag
    flushBus();
    EXPECT_TRUE(usable(panel->getActionButton()));
    EXPECT_FALSE(usable(panel->getBuyButton()));  // nothing to buy

    click(panel->getActionButton());
    // The click queues the fire command, and the update hands it to the sink.
    CommandsManager::getInstance()->update(0.f);
    const auto fires = sentNamed("seaFightSetFire");
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].get("part").toInt(), 2);
    EXPECT_EQ(fires[0].get("ammo").toInt(), 1);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(AmmoPanelTest, AnEmptyShellListSendsNothing) {
    // The battle template still lists ids 1 to 3, but none of them has a record any more, so the
    // pad has nothing to select and the panel's shell stays at -1. The practice button is usable
    // all the same, and the click closes the panel.
    World::getInstance()->setSeaFightAmmo(AmfLongMap<SeaFightAmmoItem>());
    battle(kPractice);
    panel->setMode(1, GUIAmmoPanelMode::Fire);
    flushBus();
    EXPECT_EQ(panel->getSelectedAmmo(), -1);
    EXPECT_TRUE(usable(panel->getActionButton()));
    click(panel->getActionButton());
    EXPECT_TRUE(sentNamed("seaFightSetFire").empty());
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(AmmoPanelTest, ATouchOutsideClosesOnlyPanelsWithoutABuyButton) {
    // What decides is the buy button. Practice fire has none and closes, while the same mode with
    // real shells has one and stays open, as does buying.
    const struct {
        const char* name;
        GUIAmmoPanelMode mode;
        int tpl;
        bool closes;
    } cases[] = {
        {"captain's shell", GUIAmmoPanelMode::RecommendShell, kPractice, true},
        {"captain's shield", GUIAmmoPanelMode::RecommendShield, kPractice, true},
        {"practice fire", GUIAmmoPanelMode::Fire, kPractice, true},
        {"real fire", GUIAmmoPanelMode::Fire, kReal, false},
        {"buy", GUIAmmoPanelMode::Buy, kReal, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle(c.tpl);
        panel->setMode(1, c.mode);
        touch(true);
        EXPECT_TRUE(panel->isOpen());
        // Parameters of the wrong type or with no touches at all must neither throw nor count as a
        // touch outside.
        EventParams none;
        none["touches"] = 5;  // mistyped: no touch
        Model::getInstance()->dispatch(BusEvent::kTouchesBegan, none);
        Model::getInstance()->dispatch(BusEvent::kTouchesBegan, {});
        EXPECT_TRUE(panel->isOpen());
        touch(false);
        EXPECT_EQ(panel->isOpen(), !c.closes);
        // The rows that stay open would otherwise carry their panel into the next one.
        panel->close();
    }
}

TEST_F(AmmoPanelTest, ANewRoundOrAnAcceptedRecommendationCloses) {
    // Either event closes the panel, and the second pass also shows that it opens again after such
    // a close. Closing resets the part to 0 and empties the body.
    for (int event : {BusEvent::kSeaRoundStarted, BusEvent::kSeaRecommendAccepted}) {
        panel->setMode(1, GUIAmmoPanelMode::RecommendShield);
        Model::getInstance()->post(event, {});
        flushBus();
        EXPECT_FALSE(panel->isOpen());
        EXPECT_EQ(panel->getPart(), 0);
        EXPECT_TRUE(panel->getBody()->getChildren().empty());
    }
    // Closed, the panel no longer listens.
    Model::getInstance()->post(BusEvent::kSeaAmmoSelected, {{"ammoId", 2}});
    flushBus();
    // An event naming shell 2 must leave the cleared selection at -1.
    EXPECT_EQ(panel->getSelectedAmmo(), -1);
}

TEST_F(AmmoPanelTest, BuyingListsTheStoresShellsAndOpensTheOffersCard) {
    // Buying is tied to no part of the ship, hence 0. The pad is filled from the store's offers,
    // so shell 1, which has none, is left out.
    panel->setMode(0, GUIAmmoPanelMode::Buy);
    flushBus();
    EXPECT_EQ(panel->getTitleLabel()->getText(), "ПОКУПКА СНАРЯДА");
    EXPECT_FALSE(panel->getActionButton());
    ASSERT_TRUE(panel->getPad());
    ASSERT_EQ(panel->getPad()->getCells()->getChildren().size(), 2u);  // the shells the store sells
    EXPECT_TRUE(panel->getPad()->findCell(2));
    EXPECT_TRUE(panel->getPad()->findCell(3));
    EXPECT_TRUE(usable(panel->getBuyButton()));

    // The count is compared with its value before the click, so cards opened earlier do not
    // matter.
    const int before = gui->getItemInfoCount();
    click(panel->getBuyButton());
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    const EventParams& card = gui->getLastItemInfo();
    // Shell 2 is the first in the list and therefore selected, so the card must show its template
    // and the offer with id 1.
    EXPECT_EQ(boost::any_cast<int>(card.at("itemTplId")), kGrapeTpl);
    EXPECT_EQ(boost::any_cast<NpcItem>(card.at("npcItem")).m_fields.getInt(NpcItem::kId), 1);
    EXPECT_EQ(boost::any_cast<std::string>(card.at("place")), "store");
    EXPECT_TRUE(boost::any_cast<bool>(card.at("showNpcPrice")));
    EXPECT_EQ(boost::any_cast<GUIItemInfoState>(card.at("state")), GUIItemInfoState::Buy);
    EXPECT_TRUE(panel->isOpen());  // the panel stays

    // Without offers there is nothing to buy.
    panel->close();
    // The offers are removed while the panel is closed, since the list is made when setMode opens
    // it.
    setOffers(false);
    panel->setMode(0, GUIAmmoPanelMode::Buy);
    EXPECT_TRUE(panel->getPad()->getCells()->getChildren().empty());
    EXPECT_FALSE(usable(panel->getBuyButton()));
}

}  // namespace ammo_panel_tests
