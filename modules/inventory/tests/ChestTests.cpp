// The chest window: its bag side (eligible items and tabs), the rented-room panel (states,
// buttons, money checks, countdown, occupancy, rent warning) and the clan chest panel (modes,
// treasury, permissions, transfers and the monthly limit).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUIMoney.h"
#include "gui/NotificationFrames.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/inventory/GUIChest.h"
#include "modules/inventory/GUIChestBag.h"
#include "modules/inventory/GUIChestPanel.h"
#include "modules/inventory/GUIClanChestPanel.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/AreaLink.h"
#include "records/ClanRecords.h"
#include "user/ClanVO.h"

namespace qm::test {
namespace chest_tests {

// Drives the chest widgets against a small invented world: SetUp stores five houses, one paid
// link, the clan settings and a player with money, and the tests then reshape the player's houses,
// clan or bag. Clicks are direct calls to a widget's event handler, and results are read from
// getters, from the commands collected in sent and from alerts caught by an observer. Widgets pick
// up their data in setup or open, so a test that changes the world later calls these again, posts
// a bus event or ticks update. Player data and the observer outlive the widgets, which is why
// TearDown resets them.
constexpr int kRoom = 1;
constexpr int kAlways = 2;
// joinClan writes the two clan house ids as the literal keys "3" and "4", so a new value here
// needs the same change there.
constexpr int kClanMain = 3;
constexpr int kClanOther = 4;
constexpr int kRealRentRoom = 5;
constexpr int kPaidLink = 40;
constexpr double kDay = 86400.0;

// One alert as the player would read it. The observer set in SetUp appends these in order of
// arrival, so a test that expects exactly one alert per case clears the list first.
struct Alert {
    std::string title;
    std::string text;
};

// Fixture shared by all chest tests. It owns the widgets a test opens and keeps them in the GUI
// tree until TearDown, so panels made in a loop exist side by side and none is destroyed in the
// middle of a case.
class ChestTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfLongMap<House> houses;
        // Rent costs 100 in game money while the purchase costs 800 in reals, so the two buttons
        // draw on different balances. The chest of 2 cells is small enough for three items to
        // overflow it.
        houses[kRoom] = House(object({{"id", kRoom},
                                      {"title", "Комната"},
                                      {"rentPeriod", 7 * 86400},
                                      {"rentPrice", 100},
                                      {"rentMoneyType", kGame},
                                      {"buyPrice", 800},
                                      {"chest", "room1"},
                                      {"chestSize", 2},
                                      {"linkShownInBoughtRoom", kPaidLink}}));
        // No rent or purchase record is needed to use this house. Its itemKinds list admits kind
        // 11 alone, which lets the bag test tell filtered tabs from unfiltered ones.
        houses[kAlways] = House(object({{"id", kAlways},
                                        {"title", "Кладовая"},
                                        {"availableAlways", true},
                                        {"chest", "store2"},
                                        {"chestSize", 10},
                                        {"itemKinds", object({{"0", 11}})}}));
        houses[kClanMain] = House(object({{"id", kClanMain}, {"title", "Дом"}, {"clan", true}, {"chest", "clan3"}, {"chestSize", 50}}));
        houses[kClanOther] = House(object({{"id", kClanOther}, {"title", "Склад"}, {"clan", true}, {"chest", "clan4"}, {"chestSize", 20}}));
        // The counterpart of the first room with its rent in reals. It proves that the money check
        // follows rentMoneyType and does not simply look at game money.
        houses[kRealRentRoom] = House(object({{"id", kRealRentRoom},
                                              {"title", "Покои"},
                                              {"rentPeriod", 86400},
                                              {"rentPrice", 300},
                                              {"rentMoneyType", kReal},
                                              {"buyPrice", 900},
                                              {"chest", "room5"},
                                              {"chestSize", 5}}));
        store(&World::setHouses, std::move(houses));
        AmfLongMap<AreaLink> links;
        links[kPaidLink] = AreaLink(object({{"id", kPaidLink},
                                            {"fromId", 1},
                                            {"toId", 2},
                                            {"cost", 200},
                                            {"areaObjBtnTitle", "Тайный ход"},
                                            {"areObjAlt", "Ход в лес"}}));
        store(&World::setAreaLinks, std::move(links));
        // Amounts in reals are counted in hundredths, so 300 is a monthly limit of 3 reals. Tests
        // that need another limit override it before they build or set up a panel again.
        setClanSettings(300);
        UserVO::Data& d = user()->getData();
        d.name = "Игрок";
        d.m_money = 1000;
        d.m_real = 1000;
        d.m_attrs["bagSize"] = 30;
        // The observer captures this, so it must not outlive the fixture; TearDown replaces it
        // with null. The alert's buttons and flags are ignored.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool, bool) {
            alerts.push_back({title, text});
        });
    }
    void TearDown() override {
        // Widgets leave the GUI before the player's data is emptied below, so no panel from this
        // test is still in the tree when the houses and the clan vanish. Clearing the list
        // afterwards drops the fixture's own references.
        for (const auto& w : made) {
            w->close();
            gui->removeChild(w, false);
        }
        made.clear();
        MainGUI::setAlertObserver(nullptr);
        UserVO::Data& d = user()->getData();
        user()->setHouses({});
        d.m_clan = ClanVO();
        d.m_areaLinks.clear();
        d.m_money = 0;
        d.m_real = 0;
        // Rent warnings live in the GUI's notification list and not in the panel that raised them,
        // so they have to be removed separately or the next test would count them.
        if (auto list = gui->findNotifications()) list->removeAllChildren(true);
        sent.clear();
        ItemCardTest::TearDown();
    }

    // A limit of 0 means that deposits are unlimited. This changes the stored settings alone; a
    // panel that is already open shows the new limit after its next setup.
    void setClanSettings(int limit) {
        store(&World::setClanSettings,
              ClanSettings(object({{"mainHouseId", kClanMain}, {"limitsRealMoney", limit}})));
    }
    // Rent is the absolute time at which the rent ends, not a duration, and a non-zero bought
    // marks a purchase. Size is extra capacity on top of the house's chestSize. The map is copied,
    // changed and set back, so other houses stay while a second call for the same id replaces the
    // record.
    void ownHouse(int id, double rent, double bought, int size = 0) {
        AmfLongMap<UserHouse> houses = user()->getHouses();
        houses[id] = UserHouse(object({{"rent", rent}, {"bought", bought}, {"size", size}}));
        user()->setHouses(houses);
    }
    /// The player in the clan with the role; the treasury and this month's real deposits.
    void joinClan(const char* role, int money, int real, int deposited, core::Amf items = core::Amf(core::AmfKind::Array)) {
        core::Amf members(core::AmfKind::Array);
        members["7"] = object({{"id", 7}, {"nick", "Игрок"}, {"clanRoleId", role}, {"leader", std::string(role) == "leader"}});
        core::Amf roles(core::AmfKind::Array);
        roles["member"] = object({{"id", "member"}, {"permissions", core::Amf(core::AmfKind::Array)}});
        core::Amf clan = object({{"id", 1},
                                 {"title", "Братство"},
                                 {"money", object({{"1", money}, {"2", real}})},
                                 {"houses", object({{"3", object({{"size", 0}})}, {"4", object({{"size", 5}})}})},
                                 {"limits", object({{"money", object({{"2", deposited}})}})},
                                 {"roles", roles},
                                 {"members", members},
                                 {"items", items}});
        user()->getData().m_clan.assignClanType(ClanType(clan));
    }
    template <class T>
    std::shared_ptr<T> make(int houseId, bool viewOnly) {
        auto panel = std::make_shared<T>(560, 500);
        panel->init();
        gui->addChild(panel, 5.f, 0);
        panel->setup(houseId, viewOnly);
        made.push_back(panel);
        return panel;
    }
    // Same lifecycle as make, but for the whole window, which builds its own inner panels in open.
    // Those panels can be replaced by a later open or close, so tests fetch them again from the
    // window instead of keeping them.
    std::shared_ptr<GUIChest> openChest(int houseId, bool viewOnly) {
        auto chest = std::make_shared<GUIChest>();
        chest->init();
        gui->addChild(chest, 5.f, 0);
        chest->open(houseId, viewOnly);
        made.push_back(chest);
        return chest;
    }
    static std::string text(const std::shared_ptr<GUICustomRichTextView>& view) { return view->getText(); }
    // Calls the handler directly, without hit testing, so a hidden or disabled sender would still
    // reach it. That is why the tests check visibility and interactivity separately.
    static void click(GUIWidget* target, GUIWidget* sender, int id = 0) {
        target->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // Counts rent warnings alone and skips other kinds of notification. A notification list that
    // does not exist yet counts as zero.
    int notificationCount() const {
        auto list = gui->findNotifications();
        int n = 0;
        if (list)
            for (const auto& child : list->getChildren())
                if (std::dynamic_pointer_cast<Modules::Notifications::HouseRentFinished::ItemFrame>(child)) ++n;
        return n;
    }
    // Returns the tags in display order, so comparing the result checks the order of the tabs as
    // well as their presence.
    static std::vector<int> tags(const GUITabPanel& tabs) {
        std::vector<int> out;
        for (const auto& tab : tabs.getTabs()) out.push_back(tab->getTag());
        return out;
    }

    // Alerts raised since the last clear.
    std::vector<Alert> alerts;
    // Every widget created through make or openChest, held until TearDown.
    std::vector<std::shared_ptr<GUIWidget>> made;
};

// Checks the status text together with all four controls for each state, since one state decides
// them all. A rented room can still be bought, and view-only mode hides the buttons but leaves the
// cells of a bought room clickable.
TEST_F(ChestTest, TheRoomPanelShowsEachStateWithItsButtons) {
    struct Case {
        const char* name;
        int house;
        int rent;  // seconds from now; 0: no record
        bool bought;
        bool viewOnly;
        bool hasLink;
        std::string status;
        bool buy, link, rentButton, grid;
    };
    const std::vector<Case> cases = {
        {"free", kRoom, 0, false, false, false, "Выкупить 50 ячеек навсегда или арендовать 25 ячеек на 7 д.?", true,
         false, true, false},
        {"rented", kRoom, 3 * 3600 + 5, false, false, false, "Аренда заканчивается через 3 ч.", true, false,
         false, true},
        {"bought without the link", kRoom, 0, true, false, false, "Комната выкуплена", false, false, false, true},
        {"bought with the link", kRoom, 0, true, false, true, "Комната выкуплена", false, true, false, true},
        {"always available", kAlways, 0, false, false, false, "Кладовая", false, false, false, true},
        {"free, viewed only", kRoom, 0, false, true, false,
         "Выкупить 50 ячеек навсегда или арендовать 25 ячеек на 7 д.?", false, false, false, false},
        {"bought, viewed only", kRoom, 0, true, true, true, "Комната выкуплена", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no houses and no links; otherwise the purchase from one case would
        // still apply in the next.
        user()->setHouses({});
        user()->getData().m_areaLinks.clear();
        // The case gives seconds from now, while the record needs an end time. With neither rent
        // nor purchase no record is made, which is the free state.
        if (c.rent || c.bought) ownHouse(c.house, c.rent ? now + c.rent : 0, c.bought ? 1.0 : 0);
        // The stored value is 0, so it is the presence of the key that counts as owning the link.
        if (c.hasLink) user()->getData().m_areaLinks[kPaidLink] = 0;
        auto panel = make<GUIChestPanel>(c.house, c.viewOnly);
        EXPECT_EQ(panel->getStatusText(), c.status);
        EXPECT_EQ(panel->getBuyButton()->isVisible(), c.buy);
        EXPECT_EQ(panel->getLinkButton()->isVisible(), c.link);
        EXPECT_EQ(panel->getRentButton()->isVisible(), c.rentButton);
        EXPECT_EQ(panel->getCells()->isInteractive(), c.grid);
    }
}

// The player starts with 1000 of each currency, enough for the rent of 100 and the purchase at
// 800. Renting omits the buy key, purchasing sets it, and the rent button locks after its command
// so that a second press cannot repeat it.
TEST_F(ChestTest, RoomButtonsSendRentHouseOnlyWithTheMoney) {
    auto panel = make<GUIChestPanel>(kRoom, false);
    click(panel.get(), panel->getRentButton().get());
    ASSERT_EQ(sentWith("rentHouse").size(), 1u);
    EXPECT_EQ(sentWith("rentHouse")[0].get("id").toInt(), kRoom);
    EXPECT_FALSE(sentWith("rentHouse")[0].hasKey("buy"));
    EXPECT_FALSE(panel->getRentButton()->isInteractive());
    click(panel.get(), panel->getBuyButton().get());
    // The list was not cleared after the rent click, so the purchase is the second entry, at index
    // 1.
    ASSERT_EQ(sentWith("rentHouse").size(), 2u);
    EXPECT_TRUE(sentWith("rentHouse")[1].get("buy").toBool());
    // Without the money: the alert, nothing sent, the button still usable.
    struct Case {
        const char* name;
        int house;
        int money, real;
        bool buy;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"rent in game money", kRoom, 99, 1000, false,
         "Недостаточно денег для аренды комнаты. Воспользуйтесь банком для пополнения своего счета."},
        {"buy in reals", kRoom, 1000, 799, true,
         "Недостаточно денег для выкупа комнаты. Воспользуйтесь банком для пополнения своего счета."},
        {"rent in reals checks the reals", kRealRentRoom, 100000, 299, false,
         "Недостаточно денег для аренды комнаты. Воспользуйтесь банком для пополнения своего счета."},
    };
    // Each case is one unit short in the currency that matters and rich in the other: 99 of 100
    // game money, 799 of 800 reals, 299 of 300 reals. A check against the wrong balance would send
    // the command and fail here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        alerts.clear();
        user()->getData().m_money = c.money;
        user()->getData().m_real = c.real;
        auto room = make<GUIChestPanel>(c.house, false);
        auto button = c.buy ? room->getBuyButton() : room->getRentButton();
        click(room.get(), button.get());
        EXPECT_TRUE(sentWith("rentHouse").empty());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Аренда комнаты");
        EXPECT_EQ(alerts[0].text, c.message);
        EXPECT_TRUE(button->isInteractive());
    }
}

// The clock and the frame time are moved separately: now decides what the text says, update
// decides when it is rewritten.
TEST_F(ChestTest, TheCountdownTicksOncePerSecondAndStopsAtZero) {
    ownHouse(kRoom, now + 65, 0);
    auto panel = make<GUIChestPanel>(kRoom, false);
    EXPECT_EQ(panel->getStatusText(), "Аренда заканчивается через 1 мин. 5 сек.");
    now += 1;
    // The clock already stands at 64 seconds left, but only half a second of frame time has
    // passed, so the old text stays. The second half completes the second and triggers the
    // rewrite.
    panel->update(0.5f);
    EXPECT_EQ(panel->getStatusText(), "Аренда заканчивается через 1 мин. 5 сек.") << "half a second";
    panel->update(0.5f);
    EXPECT_EQ(panel->getStatusText(), "Аренда заканчивается через 1 мин. 4 сек.");
    // The clock is now 101 seconds past the start of a 65-second rent, 36 seconds beyond its end.
    // The text stops at 0 instead of going negative, and the tick leaves the rented layout in
    // place, with the rent button still hidden.
    now += 100;
    panel->update(1.f);
    EXPECT_EQ(panel->getStatusText(), "Аренда заканчивается через 0 сек");
    EXPECT_TRUE(panel->getBuyButton()->isVisible());
    EXPECT_FALSE(panel->getRentButton()->isVisible());
}

// A full chest is not an overfull one: 3/3 stays plain and 3/2 turns red.
TEST_F(ChestTest, OccupancyTurnsRedOnlyOverTheCapacity) {
    ownHouse(kRoom, now + 1000, 0, 1);  // capacity 2 + 1
    for (const char* id : {"a", "b", "c"}) addToBag(item(id, kSword, {{"room1", 1}}));
    auto panel = make<GUIChestPanel>(kRoom, false);
    EXPECT_EQ(panel->getOccupied(), 3);
    EXPECT_EQ(text(panel->getOccupancyText()), "<b>Занято: 3/3</b>");
    // Dropping the extra cell leaves a capacity of 2 with three items inside. The same panel is
    // set up again to read it, and all three items must still be shown so that none becomes
    // unreachable.
    user()->setHouses({});
    ownHouse(kRoom, now + 1000, 0, 0);
    panel->setup(kRoom, false);
    EXPECT_EQ(text(panel->getOccupancyText()), "<b>Занято: {sys 3/2, 0xFF0000}</b>");
    EXPECT_EQ(panel->getCells()->countFilledCells(), 3);
}

// The set of long-rented houses is the memory behind the warning: a house leaves it when its
// warning is shown, so the same record cannot warn twice. The panel shows a third house, which
// proves that the check covers the player's rents and not just the room on screen.
TEST_F(ChestTest, ARentEndingWithinADayWarnsOncePerRecordAndOnePerFrame) {
    ownHouse(kRoom, now + 2 * kDay, 0);
    ownHouse(kRealRentRoom, now + 3 * kDay, 0);
    UserVO::Data& d = user()->getData();
    // The set holds addresses of the stored records, so the loop takes entries by reference and
    // runs after the last ownHouse, which hands the user a whole new map.
    for (auto& entry : d.m_houses) d.m_longRentedHouses.insert(&entry.second);
    auto panel = make<GUIChestPanel>(kAlways, false);
    panel->update(0.1f);
    EXPECT_EQ(notificationCount(), 0) << "more than a day left";
    // The first rent ended half a day ago and the second has half a day left. Both qualify at
    // once, yet each update shows one warning and takes one house out of the set, so two updates
    // are needed.
    now += 2.5 * kDay;  // both within a day now
    panel->update(0.1f);
    EXPECT_EQ(notificationCount(), 1);
    EXPECT_EQ(user()->getLongRentedHouses().size(), 1u);
    panel->update(0.1f);
    EXPECT_EQ(notificationCount(), 2);
    EXPECT_TRUE(user()->getLongRentedHouses().empty());
    panel->update(0.1f);
    EXPECT_EQ(notificationCount(), 2);
}

// The item card receives the house id from the cell click. An id of 0 stands for no house in
// view-only mode, while the place stays "room1" in both modes.
TEST_F(ChestTest, ViewOnlyCellsOpenTheCardWithoutTheHouse) {
    ownHouse(kRoom, 0, 1.0);
    addToBag(item("a", kSword, {{"room1", 1}}));
    for (bool viewOnly : {true, false}) {
        auto panel = make<GUIChestPanel>(kRoom, viewOnly);
        auto cell = panel->getCells()->getCellAt(0);
        ASSERT_TRUE(cell);
        click(panel.get(), cell.get(), MainGUI::kItemCellEventId);
        const EventParams& params = gui->getLastItemInfo();
        // The casts need the exact stored types, int and std::string; any other type would throw
        // and fail the test.
        EXPECT_EQ(boost::any_cast<int>(params.at("houseId")), viewOnly ? 0 : kRoom);
        EXPECT_EQ(boost::any_cast<std::string>(params.at("place")), "room1");
        // Closes the card so that the second pass starts without the one opened by the first.
        if (auto info = card()) info->close();
    }
}

// The treasury caption and the mode buttons belong to the main clan house; another clan house
// shows a plain caption and its items. There the capacity is 20 from the house plus 5 from the
// clan's record, hence 0/25.
TEST_F(ChestTest, TheClanPanelShowsTheTreasuryAndTheButtonsOfTheRole) {
    joinClan("member", 5000, 1000, 0);
    auto other = make<GUIClanChestPanel>(kClanOther, false);
    EXPECT_EQ(other->getCaptionText(), "Все предметы");
    EXPECT_FALSE(other->getModeButtons()->isVisible());
    EXPECT_FALSE(other->getTransferRow()->isVisible());
    EXPECT_EQ(other->getOccupancyString(), "Вес: 0/25");
    auto main = make<GUIClanChestPanel>(kClanMain, false);
    EXPECT_EQ(main->getCaptionText(), "Клановая казна: {real 1000} {money 5000}");
    EXPECT_TRUE(main->getModeButtons()->isVisible());
    EXPECT_EQ(main->getModeButtons()->getChildCount(), 2);
    // joinClan changes the data without touching the open panel, so setup has to run again before
    // the button count goes from 2 for a member to 4 for a leader.
    joinClan("leader", 5000, 1000, 0);
    main->setup(kClanMain, false);
    EXPECT_EQ(main->getModeButtons()->getChildCount(), 4);
    auto viewed = make<GUIClanChestPanel>(kClanMain, true);
    EXPECT_EQ(viewed->getCaptionText(), "Клановая казна: {real 1000} {money 5000}");
    EXPECT_FALSE(viewed->getModeButtons()->isVisible());
    EXPECT_FALSE(viewed->getTransferRow()->isVisible());
}

// Covers the path from typed text to command. Reals travel in hundredths, so 1.5 becomes 150. With
// a limit of 300 and 179 already deposited, 121 remain and a typed 2 reals, or 200, is refused.
// The limit concerns deposits of reals alone: game money passes even when it is used up, and a
// limit of 0 lets 900 through after 5000.
TEST_F(ChestTest, TransfersSendTheTypedAmountsOrExplainWhyNot) {
    struct Case {
        const char* name;
        ClanChestMode mode;
        const char* typedReal;  // null: none typed
        int typedGold;          // the gold field (× 10,000)
        int treasuryMoney, treasuryReal;
        int limit, deposited;
        std::string cmd;  // empty: nothing sent
        int game, real;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"one and a half reals", ClanChestMode::DepositReal, "1.5", 0, 0, 0, 300, 0, "moneyToClan", 0, 150, ""},
        {"0.29 reals", ClanChestMode::DepositReal, "0.29", 0, 0, 0, 300, 0, "moneyToClan", 0, 29, ""},
        {"2.3 reals", ClanChestMode::DepositReal, "2.3", 0, 0, 0, 300, 0, "moneyToClan", 0, 230, ""},
        {"past the limit", ClanChestMode::DepositReal, "2", 0, 0, 0, 300, 179, "", 0, 0,
         "На данный момент в клановую казну можно внести {real 121} реалов."},
        {"the limit used up", ClanChestMode::DepositReal, "1", 0, 0, 0, 300, 300, "", 0, 0,
         "Лимит по внесению реалов в клановую казну исчерпан."},
        {"game money with the limit used up", ClanChestMode::DepositMoney, nullptr, 1, 0, 0, 300, 400, "moneyToClan",
         10000, 0, ""},
        {"no limit", ClanChestMode::DepositReal, "9", 0, 0, 0, 0, 5000, "moneyToClan", 0, 900, ""},
        {"nothing typed", ClanChestMode::DepositMoney, nullptr, 0, 0, 0, 300, 0, "", 0, 0, ""},
        {"taking game money", ClanChestMode::WithdrawMoney, nullptr, 1, 20000, 0, 300, 0, "moneyFromClan", 10000,
         0, ""},
        {"taking more than the treasury", ClanChestMode::WithdrawMoney, nullptr, 3, 20000, 0, 300, 0, "", 0, 0,
         "Можно взять максимум {money 20000}"},
        {"taking more reals than the treasury", ClanChestMode::WithdrawReal, "5", 0, 0, 100, 300, 0, "", 0, 0,
         "Можно взять максимум {real 100}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        alerts.clear();
        // Settings and clan must be in place before the panel is made, because its setup reads
        // them. The player's own balances are then set high so that they never restrict the amount
        // and only the limit or the treasury can.
        setClanSettings(c.limit);
        joinClan("leader", c.treasuryMoney, c.treasuryReal, c.deposited);
        user()->getData().m_money = 100000;
        user()->getData().m_real = 100000;
        auto panel = make<GUIClanChestPanel>(kClanMain, false);
        // The panel acts as its own sender here: the event id carries the number of the mode to
        // switch to.
        click(panel.get(), panel.get(), static_cast<int>(c.mode));
        ASSERT_EQ(panel->getMode(), c.mode);
        ASSERT_TRUE(panel->getTransferRow()->isVisible());
        const auto& amount = panel->getAmount();
        // Rounding is needed because 0.29 * 100 is slightly below 29 in floating point and plain
        // truncation would give 28; 2.3 has the same problem with 230.
        if (c.typedReal) amount->setReal(static_cast<int>(std::lround(std::stod(c.typedReal) * 100)));
        // The typed text as the player left it.
        for (const auto& field : amount->getChildren())
            if (auto input = std::dynamic_pointer_cast<GUIInputNumber>(field))
                if (c.typedReal && input->isVisible() && input == amount->getRealField()) input->setText(c.typedReal);
        // The case counts in gold while the widget takes the smallest unit, so a typed 1 becomes
        // 10000 and a typed 3 becomes 30000, more than the treasury's 20000.
        if (c.typedGold) amount->setMoney(c.typedGold * 10000, false);
        click(panel.get(), panel->getTransferButton().get());
        // The panel returns to the overview whether the transfer was sent, refused or empty.
        EXPECT_EQ(panel->getMode(), ClanChestMode::Overview);
        if (c.cmd.empty()) {
            EXPECT_TRUE(sentWith("moneyToClan").empty() && sentWith("moneyFromClan").empty());
        } else {
            const auto commands = sentWith(c.cmd);
            ASSERT_EQ(commands.size(), 1u);
            // A deposit is checked for both amounts, zero included. A withdrawal carries a key
            // just for the currency being taken, so the presence of each key is checked as well.
            if (c.cmd == "moneyToClan") {
                EXPECT_EQ(commands[0].get("game").toInt(), c.game);
                EXPECT_EQ(commands[0].get("real").toInt(), c.real);
            } else {
                EXPECT_EQ(commands[0].hasKey("game"), c.game > 0);
                EXPECT_EQ(commands[0].hasKey("real"), c.real > 0);
                EXPECT_EQ(commands[0].get("game").toInt(), c.game);
            }
        }
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Клановый сундук");
            EXPECT_EQ(alerts[0].text, c.alert);
        }
    }
}

// Both cases enter 900 while the player owns 250. The deposit field cuts that to 250; the
// withdrawal keeps 900, since it is paid from the treasury of 5000. The limit is switched off so
// that it cannot affect the result.
TEST_F(ChestTest, ADepositStopsAtWhatThePlayerOwnsAWithdrawalDoesNot) {
    const std::pair<ClanChestMode, int> cases[] = {{ClanChestMode::DepositReal, 250},
                                                   {ClanChestMode::WithdrawReal, 900}};
    for (const auto& [mode, typed] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        setClanSettings(0);
        joinClan("leader", 0, 5000, 0);
        user()->getData().m_real = 250;
        auto panel = make<GUIClanChestPanel>(kClanMain, false);
        click(panel.get(), panel.get(), static_cast<int>(mode));
        ASSERT_EQ(panel->getMode(), mode);
        panel->getAmount()->setReal(900);
        EXPECT_EQ(panel->getAmount()->getReal(), typed);
    }
}

TEST_F(ChestTest, TheLimitTextHidesWithoutALimitAndADepositSurvivesAClanUpdate) {
    joinClan("member", 100, 100, 179);
    auto panel = make<GUIClanChestPanel>(kClanMain, false);
    EXPECT_EQ(panel->getLimitString(), "Месячный лимит на внесение реалов: {real 121}");
    click(panel.get(), panel.get(), static_cast<int>(ClanChestMode::DepositReal));
    EXPECT_TRUE(panel->getLimitText()->isVisible());
    // 150 is above the remaining 121 and is still kept, because the limit is applied when the
    // transfer is sent and not while the amount is entered.
    panel->getAmount()->setReal(150);
    // Another member's action can change the clan while the player is typing. The refresh must
    // keep both the mode and the entered amount, or the player would lose the input.
    Model::getInstance()->post(BusEvent::kClanInfoChanged, {});
    flush();
    EXPECT_EQ(panel->getMode(), ClanChestMode::DepositReal);
    EXPECT_EQ(panel->getAmount()->getReal(), 150);
    EXPECT_EQ(panel->getAmount()->getMoney(), 0);
    setClanSettings(0);
    panel->setup(kClanMain, false);
    EXPECT_EQ(panel->getLimitString(), "");
    EXPECT_FALSE(panel->getLimitText()->isVisible());
}

// Tabs follow from the items that the open chest would accept: tag -1 is all items and is present
// even for an empty bag, 30 appears for the sword and 31 for the potion. A kind without an
// eligible item gets no tab.
TEST_F(ChestTest, TheBagSideOffersWhatTheChestAccepts) {
    ownHouse(kRoom, now + 1000, 0);
    auto chest = openChest(kAlways, false);
    ASSERT_TRUE(chest->getBag());
    EXPECT_EQ(tags(*chest->getBag()->getTabs()), (std::vector<int>{-1}));
    EXPECT_EQ(chest->getBag()->getPage(), 0);
    EXPECT_EQ(chest->getBag()->getCells()->countFilledCells(), 0);
    // The store room takes potions (kind 11) only; the room every kind.
    addToBag(item("p", kPotion, {{"bag", 2}}));
    addToBag(item("s", kSword, {{"bag", 1}}));
    chest->open(kAlways, false);
    EXPECT_EQ(tags(*chest->getBag()->getTabs()), (std::vector<int>{-1, 31}));
    EXPECT_EQ(chest->getBag()->countEligibleItems(-1), 1);
    chest->open(kRoom, false);
    EXPECT_EQ(tags(*chest->getBag()->getTabs()), (std::vector<int>{-1, 30, 31}));
    // Choosing the potions' tab, then losing the last potion (bus 146): back to all items.
    chest->getBag()->onWidgetEvent(chest->getBag()->getTabs().get(), GUIChestBag::kTabsEventId,
                                   GUITabPanel::kUiTabSelected, UiEventPoint{0, 31, 0.f});
    EXPECT_EQ(chest->getBag()->getTab(), 31);
    // Removing the item does not update the bag view by itself; the posted event does. Tab 31 then
    // disappears, and a selection left on it would point at a tab that no longer exists.
    user()->getBag().removeItem("p");
    Model::getInstance()->post(BusEvent::kBagItemDropped, {});
    flush();
    EXPECT_EQ(tags(*chest->getBag()->getTabs()), (std::vector<int>{-1, 30}));
    EXPECT_EQ(chest->getBag()->getTab(), -1);
    // A clan house counts tradable items only (the potion template is not tradable).
    addToBag(item("p2", kPotion, {{"bag", 1}}));
    joinClan("member", 0, 0, 0);
    chest->open(kClanMain, false);
    EXPECT_EQ(tags(*chest->getBag()->getTabs()), (std::vector<int>{-1, 30}));
    EXPECT_EQ(chest->getBag()->countEligibleItems(-1), 1);
}

// The bag and the room share what is left of the inner width after the separator, halved with
// integer division. View-only mode has no bag, so the window gets narrower and drops its exclusive
// flag.
TEST_F(ChestTest, TheWindowSplitsItsWidthAndViewOnlyLeavesTheBagOut) {
    ownHouse(kRoom, now + 1000, 0);
    auto chest = openChest(kRoom, false);
    ASSERT_TRUE(chest->getBag() && chest->getRoomPanel() && chest->getSeparator());
    const int side = (chest->getInnerWidth() - chest->getSeparator()->getWidth()) / 2;
    EXPECT_EQ(chest->getBag()->getWidth(), side);
    EXPECT_EQ(chest->getRoomPanel()->getWidth(), side);
    EXPECT_EQ(chest->getRoomPanel()->getHeight(), chest->getInnerHeight());
    EXPECT_TRUE(chest->hasFlags(GUIWidget::kFlagExclusive));
    const int fullWidth = chest->getWidth();
    // Reopening the same window must undo the first layout completely, including the bag and the
    // flag, and not merely hide them.
    chest->open(kRoom, true);
    EXPECT_FALSE(chest->getBag());
    EXPECT_FALSE(chest->hasFlags(GUIWidget::kFlagExclusive));
    EXPECT_LT(chest->getWidth(), fullWidth);
    EXPECT_FALSE(chest->getRoomPanel()->getBuyButton()->isVisible());
    chest->close();
    EXPECT_FALSE(chest->getRoomPanel());
}

// The alert needs three things together: an expired rent record, items left in that room and a
// window that is not view-only. The steps below add or remove one of them at a time.
TEST_F(ChestTest, AnExpiredRoomWithItemsOpensWithTheAlert) {
    // A rent end before the sender's server clock (0 in this world).
    ownHouse(kRoom, -10, 0);
    auto chest = openChest(kRoom, false);
    EXPECT_TRUE(alerts.empty()) << "no items";
    addToBag(item("a", kSword, {{"room1", 1}}));
    chest->open(kRoom, false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Срок аренды истек");
    EXPECT_EQ(alerts[0].text, "Продлите срок аренды, чтобы получить возможность забрать предметы из хранилища");
    alerts.clear();
    chest->open(kRoom, true);
    EXPECT_TRUE(alerts.empty()) << "viewed only";
}

// The window itself remembers the hint, because closing it destroys the room panel and the next
// open makes a new one that must blink again. A target with a different subtype has no effect, and
// clearing the targets also stops the buttons' pulse.
TEST_F(ChestTest, TheRentHintPulsesTheRoomButtonsAndOutlivesClosing) {
    auto chest = openChest(kRoom, false);
    TargetObjectVO other;
    other.setSubType("findInBag");
    chest->showQuestTarget(other);
    EXPECT_FALSE(chest->getRoomPanel()->isBlinking());
    TargetObjectVO hint;
    hint.setSubType("buyOrRentChest");
    chest->showQuestTarget(hint);
    EXPECT_TRUE(chest->getRoomPanel()->isBlinking());
    EXPECT_TRUE(chest->getRoomPanel()->getRentButton()->isPulsing());
    chest->close();
    chest->open(kRoom, false);
    EXPECT_TRUE(chest->getRoomPanel()->isBlinking()) << "a panel made after the hint";
    chest->clearQuestTargets();
    EXPECT_FALSE(chest->getRoomPanel()->getBuyButton()->isPulsing());
}

}  // namespace chest_tests
}  // namespace qm::test
