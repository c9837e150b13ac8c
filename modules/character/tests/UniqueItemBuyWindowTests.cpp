// The purchase window of an item sold only by shops elsewhere: its shop rows (location by the
// player's kind, the route's price, the action widget), the list's height, the move action's
// checks and what closing leaves.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/GUIUniqueItemBuyWindow.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "records/AreaLink.h"
#include "records/AreaRecords.h"
#include "records/PartyRecords.h"
#include "tests/support/world/RecordedAlerts.h"
#include "user/DockVO.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Sets up a small world of shops, locations and one-way links, then opens the purchase window
// through setup and reads its rows, texts and outgoing requests. The player starts at home as a
// level 2 Valor with 1000 money, which is enough to move; a case spoils one of these conditions or
// changes the shop. The player's data and bag are shared by the passes of a loop, so each pass
// sets what it depends on again.
class UniqueItemBuyWindowTest : public ItemCardTest {
protected:
    // The cases read the window as it is before its first opening.
    bool keepsScreen() const override { return false; }
    // Location ids, followed by the ids of shopkeepers, item templates and kinds. The shopkeepers
    // stand for one situation each: reachable, at the player's home, in a location without a
    // record, and in a location no link leads to.
    static constexpr int kHome = 1, kValorShop = 4, kSadarShop = 3, kNoRoute = 5;
    static constexpr int kShop = 40, kOtherShop = 41, kHomeShop = 42, kLostShop = 43, kNoRouteShop = 44;
    static constexpr int kItem = 960, kTeleportItem = 961;
    static constexpr int kSadar = 1, kValor = 2;

    void SetUp() override {
        // The windows named first are those the character cases open or read: each case makes
        // them anew.
        KeptWorldWindows::start(
            "UniqueItemBuyWindow",
            {"GUIBonusInfoWindow", "GUIBank", "GUIDragonRenameWindow", "GUIPresetRenameWindow",
             "GUIUniqueItemBuyWindow", "GUIMedalInfo", "GUITeleportItemBuyDialog"},
            {"GUIPersWindow", "GUIPartyLootDialog", "GUILootDistribution"});
        ItemCardTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["kind"]["sadar"] = kSadar;
        enums["kind"]["valor"] = kValor;
        store(&World::setEnum, std::move(enums));
        // The level limit equals the player's starting level, so the default player stands exactly
        // on the lowest level that may move.
        setSettings({{"minTeleportLevel", 2}, {"teleportItemTplId", kTeleportItem}});
        putTemplate(kItem, {{"title", "Секира"}, {"picture", "test_white.png"}, {"kindId", 10}, {"quality", 1}});
        putTemplate(kTeleportItem, {{"title", "Свиток перемещения"}, {"picture", "test_white.png"}});
        AmfLongMap<Area> areas;
        // Location 77, where the lost shopkeeper stands, is left out on purpose: his row cannot be
        // built without a location record.
        for (int id : {kHome, kSadarShop, kValorShop, kNoRoute})
            areas[id] = Area(object({{"id", id}, {"title", "Локация " + std::to_string(id)}}));
        store(&World::setAreas, std::move(areas));
        AmfLongMap<Npc> npcs;
        npcs[kShop] = npc(kShop, "Оружейник", kSadarShop, kValorShop);
        npcs[kOtherShop] = npc(kOtherShop, "Бронник", kSadarShop, kValorShop);
        npcs[kHomeShop] = npc(kHomeShop, "Лавочник", kHome, kHome);
        npcs[kLostShop] = npc(kLostShop, "Бродяга", 77, 77);
        npcs[kNoRouteShop] = npc(kNoRouteShop, "Отшельник", kNoRoute, kNoRoute);
        store(&World::setNpcs, std::move(npcs));
        // Home to the Sadar shop costs 30, to the Valor shop 30 + 45 = 75 (through the Sadar one).
        AmfLongMap<AreaLink> links;
        links[1] = AreaLink(object({{"id", 1}, {"fromId", kHome}, {"toId", kSadarShop}, {"cost", 30}}));
        links[2] = AreaLink(object({{"id", 2}, {"fromId", kSadarShop}, {"toId", kValorShop}, {"cost", 45}}));
        store(&World::setAreaLinks, std::move(links));
        // The alerts go into a member of this object, so the observer has to be removed in
        // TearDown before the member is gone.
        recordAlerts(alerts);
        UserVO::Data& d = user()->getData();
        d.m_areaId = kHome;
        d.m_kind = kValor;
        d.m_level = 2;
        d.m_money = 1000;
    }
    void TearDown() override {
        if (auto w = window()) w->close();
        if (auto dialog = gui->getTeleportItemBuyDialog()) dialog->close();
        MainGUI::setAlertObserver(nullptr);
        gui->setState(MainGUI::kStateWorld);
        UserVO::Data& d = user()->getData();
        // Undoes what the crew cases set: with the party and the ships left in place, a later case
        // would be refused the move.
        d.m_party = PartyVO();
        d.m_dock.setShips({});
        user()->getBag().clear();
        flush();
        ItemCardTest::TearDown();
        KeptWorldWindows::stop("UniqueItemBuyWindow");
    }
    // The two locations go directly into the record's fields, the first for a Sadar player and the
    // second for a Valor one, which lets one shopkeeper stand in two places.
    static Npc npc(int id, const std::string& title, int sadarArea, int valorArea) {
        Npc n(object({{"id", id}, {"title", title}, {"shopDescr", "Товары " + title}}));
        n.m_fields.setInt(10, sadarArea);
        n.m_fields.setInt(11, valorArea);
        return n;
    }
    std::shared_ptr<GUIUniqueItemBuyWindow> window() const { return gui ? gui->getUniqueItemBuyWindow() : nullptr; }
    static void giveTeleportItem() { addToBag(item("tp", kTeleportItem, {{"bag", 1}}, 0)); }
    // Reduces a row to one comparable word or message. A button wins over a text, and "none" means
    // that the row offers neither.
    static std::string actionOf(const GUIUniqueItemBuyWindow::ShopRow& row) {
        if (row.moveButton) return "move";
        return row.actionText.empty() ? "none" : row.actionText;
    }
    static std::vector<std::string> texts(const cocos2d::CCNode* node) {
        std::vector<std::string> out;
        collect(node, out);
        return out;
    }
    // Walks the tree depth first, a node before its children, and takes text from plain labels and
    // rich text alike, so the tests do not depend on which of the two shows a phrase. A null node
    // adds nothing.
    static void collect(const cocos2d::CCNode* node, std::vector<std::string>& out) {
        if (!node) return;
        if (const auto* l = dynamic_cast<const GUILabel*>(node)) out.push_back(l->getText());
        if (const auto* r = dynamic_cast<const GUIRichTextView*>(node)) out.push_back(r->getText());
        for (const auto& child : node->getChildren()) collect(child.get(), out);
    }
    // Looks for a part of a text, so markup around a phrase does not matter; a phrase split over
    // two nodes is not found.
    static bool contains(const std::vector<std::string>& all, const std::string& text) {
        for (const auto& t : all)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    // Runs the main-thread queue first and the event bus after it, so that work the handler put
    // off, and the events coming from it, are finished when click returns.
    static void click(const std::shared_ptr<GUIFrameButton>& button) {
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        MainThreadQueue::getInstance()->drain();
        flush();
    }
    std::vector<RecordedAlert> alerts;
};

TEST_F(UniqueItemBuyWindowTest, AnEmptySetOpensNothingAndUnknownShopsOrAreasGiveNoRow) {
    auto w = window();
    ASSERT_TRUE(w);
    w->setup({}, kItem);
    EXPECT_FALSE(w->isOpen());
    // There is no content before the first real opening. Once made, the frame outlives closing, so
    // this holds just for a window that has not been opened yet.
    EXPECT_FALSE(w->getContent());

    // Three shops are asked for and one row remains: the lost shop's location has no record, and
    // no shopkeeper has the id 99.
    w->setup({kShop, kLostShop, 99}, kItem);
    ASSERT_TRUE(w->isOpen());
    ASSERT_EQ(w->getRows().size(), 1u);
    EXPECT_EQ(w->getRows()[0].npcId, kShop);
    // Top to bottom: the item, the caption, the shop's location and name, its description.
    const auto all = texts(w->getContent().get());
    EXPECT_TRUE(contains(all, "Секира"));
    EXPECT_TRUE(contains(all, "Предмет отсутствует в основном магазине."));
    // The shopkeeper has a location for either kind; the Valor player is shown number 4.
    EXPECT_TRUE(contains(all, "Локация 4"));
    EXPECT_TRUE(contains(all, "Оружейник"));
    EXPECT_TRUE(contains(all, "Товары Оружейник"));
    EXPECT_EQ(w->getWidth(), gui->getWidth() * 2 / 3);
}

// Being in a ship's crew is decided before the location: at home the row is normally without an
// action, but a crew member gets the refusal there too. For the others the player's own location
// gives no action, a missing route gives a text, and a route gives the button.
TEST_F(UniqueItemBuyWindowTest, TheActionWidgetFollowsCrewLocationAndRoute) {
    struct Case {
        const char* what;
        int npcId;
        bool crew;
        std::string action;
    } cases[] = {
        {"a reachable shop", kShop, false, "move"},
        {"the player's own location", kHomeShop, false, "none"},
        {"no route", kNoRouteShop, false, "Перемещение невозможно"},
        {"in a ship's crew", kShop, true, "Невозможно телепортироваться к магазину \nнаходясь на корабле."},
        {"in a ship's crew at home", kHomeShop, true,
         "Невозможно телепортироваться к магазину \nнаходясь на корабле."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserVO::Data& d = user()->getData();
        d.m_party = PartyVO();
        if (c.crew) {
            SeaportSettings seaport;
            // Three things are made to agree for a crew: the party's template equals the one in
            // the seaport settings, and the dock holds a ship under the party's own id.
            seaport.m_fields.setInt(12, 7);  // "partyTplId": the ship crew party
            World::getInstance()->setSeaportSettings(std::move(seaport));
            d.m_party.setId("s1");
            d.m_party.setTplId(7);
            std::map<std::string, ShipVO> ships;
            ships["s1"].setId("s1");
            d.m_dock.setShips(ships);
        }
        window()->setup({c.npcId}, kItem);
        ASSERT_EQ(window()->getRows().size(), 1u);
        EXPECT_EQ(actionOf(window()->getRows()[0]), c.action);
    }
    // The last case left the player in a crew, which would put the refusal in place of the button
    // read below.
    user()->getData().m_party = PartyVO();
    window()->setup({kShop}, kItem);
    const auto& button = window()->getRows()[0].moveButton;
    ASSERT_TRUE(button);
    EXPECT_TRUE(contains(texts(button.get()), "Переместиться {MONEY 75}"));
}

TEST_F(UniqueItemBuyWindowTest, ThePriceIsTheRouteCostTimesTheCostPercentageAndTheKindPicksTheLocation) {
    struct Case {
        const char* what;
        int kind;
        bool hasMult;
        double mult;
        int area, price;
    } cases[] = {
        {"50 on 75", kValor, true, 50, kValorShop, 37},
        {"0 keeps the cost", kValor, true, 0, kValorShop, 75},
        {"absent keeps the cost", kValor, false, 0, kValorShop, 75},
        {"negative keeps the cost", kValor, true, -20, kValorShop, 75},
        {"a Sadar player goes to the Sadar location", kSadar, false, 0, kSadarShop, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserVO::Data& d = user()->getData();
        d.m_kind = c.kind;
        // The attribute of the pass before would otherwise still be there in the cases that test
        // its absence.
        d.m_attrs.erase("teleportCostMult");
        if (c.hasMult) d.m_attrs["teleportCostMult"] = c.mult;
        window()->setup({kShop}, kItem);
        ASSERT_EQ(window()->getRows().size(), 1u);
        EXPECT_EQ(window()->getRows()[0].areaId, c.area);
        EXPECT_EQ(window()->getRows()[0].price, c.price);
        EXPECT_FALSE(window()->getRows()[0].route.empty());
    }
}

TEST_F(UniqueItemBuyWindowTest, ManyShopsStopTheListAtHalfTheScreenAndScroll) {
    AmfLongMap<Npc> npcs;
    std::set<int> ids;
    for (int id = 100; id < 112; ++id) {
        npcs[id] = npc(id, "Лавка " + std::to_string(id), kSadarShop, kValorShop);
        ids.insert(id);
    }
    // Stores a new set of twelve shopkeepers, all reachable, so that each id gives a row and the
    // list outgrows its limit.
    store(&World::setNpcs, std::move(npcs));
    window()->setup(ids, kItem);
    ASSERT_EQ(window()->getRows().size(), ids.size());
    const auto& list = window()->getShopList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getHeight(), gui->getHeight() / 2);
    EXPECT_GT(list->getMaxScroll(), 0);

    // One shop fits: the list is as high as its content.
    window()->setup({100}, kItem);
    // Half the screen is an upper limit and not a fixed height: one row stays below it and leaves
    // nothing to scroll.
    EXPECT_LT(window()->getShopList()->getHeight(), gui->getHeight() / 2);
    EXPECT_EQ(window()->getShopList()->getMaxScroll(), 0);
}

// Each refused case breaks a single condition and meets the rest, so its outcome can be put down
// to that condition. The price is 75: with 74 the player is sent to the bank, with exactly 75 the
// move goes through. A missing scroll is no refusal but opens the dialog that sells one.
TEST_F(UniqueItemBuyWindowTest, MovingChecksFightLevelItemAndMoneyAndAlwaysClosesTheWindow) {
    struct Case {
        const char* what;
        bool fight;
        int level;
        bool item;
        int money;
        std::string alert;  // empty: none
        int alertTag;
        bool teleport, itemDialog, bagClosed;
    } cases[] = {
        {"in a fight", true, 5, true, 1000, "Перемещение в режиме боя невозможно", 0, false, false, false},
        {"below the teleport level", false, 1, true, 1000, "Перемещение доступно с 2 уровня", 0, false, false, false},
        {"money one short", false, 2, true, 74,
         "Недостаточно денег для перемещения. Воспользуйтесь банком для пополнения своего счета.", -63, false, false,
         false},
        {"money equal, the level equal", false, 2, true, 75, "", 0, true, false, true},
        {"no teleport item", false, 2, false, 1000, "", 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserVO::Data& d = user()->getData();
        d.m_level = c.level;
        d.m_money = c.money;
        user()->getBag().clear();
        if (c.item) giveTeleportItem();
        gui->setState(c.fight ? MainGUI::kStateFight : MainGUI::kStateWorld);
        // The dialog may be open from an earlier pass, and its state is one of the results checked
        // below.
        if (auto dialog = gui->getTeleportItemBuyDialog()) dialog->close();
        flush();
        window()->setup({kShop}, kItem);
        ASSERT_TRUE(window()->isOpen());
        ASSERT_EQ(window()->getRows().size(), 1u);
        // A copy of the pointer, because the click closes the window and empties its content while
        // the button is still handling the event.
        const auto button = window()->getRows()[0].moveButton;
        ASSERT_TRUE(button);
        // Cleared after the window is open, so that what is recorded from here on comes from the
        // click.
        alerts.clear();
        sent.clear();
        BusRecorder closes({BusEvent::kCloseModule});
        click(button);
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Сообщение");
            EXPECT_EQ(alerts[0].text, c.alert);
            ASSERT_EQ(alerts[0].buttons.size(), 1u);
            EXPECT_EQ(alerts[0].buttons.front().tag, c.alertTag);
            EXPECT_EQ(alerts[0].buttons.front().text, c.alertTag == -63 ? "Банк" : "Закрыть");
        }
        const auto teleports = sentWith("teleport");
        ASSERT_EQ(teleports.size(), c.teleport ? 1u : 0u);
        if (c.teleport) {
            EXPECT_EQ(teleports[0].get("areaId").toInt(), kValorShop);
            EXPECT_EQ(teleports[0].get("cost").toInt(), 75);
            const core::Amf& path = teleports[0].get("path");
            ASSERT_EQ(path.size(), 2);
            // The path lists the ids of the links and not of the locations: link 1 from home to
            // the Sadar shop, then link 2 on to the Valor shop.
            EXPECT_EQ(path.get(0).toInt(), 1);
            EXPECT_EQ(path.get(1).toInt(), 2);
        }
        auto dialog = gui->getTeleportItemBuyDialog();
        // The dialog object is expected in every case, even where it must stay closed; the
        // difference lies in isOpen.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->isOpen(), c.itemDialog);
        if (c.itemDialog) EXPECT_EQ(dialog->getCost(), 75) << "the dialog's route leads to the shop";
        bool bag = false, self = false;
        for (const auto& params : closes.of(BusEvent::kCloseModule)) {
            // The cast throws unless the parameter holds exactly a std::string, so an event with
            // another type of name would fail the test here.
            const auto name = boost::any_cast<std::string>(params.at("module"));
            bag = bag || name == "bag";
            self = self || name == "uniqueItemBuyWindow";
        }
        EXPECT_EQ(bag, c.bagClosed);
        // The window asks to be closed after a refusal just as after a move, while the bag is
        // closed only when the request was sent.
        EXPECT_TRUE(self);
        EXPECT_FALSE(window()->isOpen());
    }
}

TEST_F(UniqueItemBuyWindowTest, ClosingEmptiesTheContentAndKeepsItsFrame) {
    window()->setup({kShop}, kItem);
    // Held across closing and opening again, to show that the frame stays the same object and that
    // only its children are replaced.
    const auto content = window()->getContent();
    ASSERT_TRUE(content);
    ASSERT_GT(content->getChildren().size(), 0u);
    click(window()->getCancelButton());
    EXPECT_FALSE(window()->isOpen());
    EXPECT_EQ(window()->getContent(), content);
    EXPECT_EQ(content->getChildren().size(), 0u);
    // Opened again, the same frame is filled anew.
    window()->setup({kShop}, kItem);
    EXPECT_EQ(window()->getContent(), content);
    EXPECT_GT(content->getChildren().size(), 0u);
}

}  // namespace
}  // namespace qm::test
