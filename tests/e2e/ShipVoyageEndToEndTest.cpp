// The clan shipyard and a crew voyage against the double's --dock --clan_role=leader: the port's
// "Верфь" button opens the shipyard on the dock's ships, building and back; the links bar boards
// "Чайка", the voyage strip counts the voyage down, the crew's view of the shipyard lists the
// voyage in the journal, the kraken's trap counts down to the fight, and the arrival is noticed.
// With --kit=shipyard the bag tab's hull plating goes into "Чайка"'s hull slot through the cell's
// own button and comes back through the slot cell's, and through the item card's "Снять".

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NotificationFrames.h"
#include "gui/cells/GUICellButton.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIAreaLinksButton.h"
#include "modules/location/GUILinkButton.h"
#include "modules/location/GUILinksPanel.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/notifications/ShipKinds.h"
#include "modules/sea/GUISeaJourneyStatus.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipJournalPage.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/Bag.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
namespace ship_voyage_e2e {
namespace {

namespace dc = qm::devcontent;

class ShipVoyageEndToEnd : public EndToEndOnLocation {
protected:
    ShipVoyageEndToEnd() : EndToEndOnLocation("voyage", "voyage_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--dock", "--clan_role=leader"}; }
    // The voyage's 30 s to the trap, the trap's 20 s and the rest of its 120 s pass six times
    // sooner: the trap comes seconds after the journal was read and lasts 3.3 s, in which its
    // countdown (the short form, whose first tick comes one to two seconds after it shows) ticks.
    int clockScale() const override { return 6; }

    const DockVO& dock() const { return user()->getDock(); }
    std::shared_ptr<GUISeaDock> shipyard() const { return window<GUISeaDock>("seaDockWindow"); }
    std::shared_ptr<GUISeaJourneyStatus> strip() const {
        return window<GUISeaJourneyStatus>("GUISeaJourneyStatus");
    }
    int commandLines(const std::string& name) const {
        int n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + name, 0) == 0) ++n;
        return n;
    }
    /// The list's ship ids top to bottom (the list keeps its top row last).
    static std::vector<std::string> listedShips(const GUISeaDock& window) {
        std::vector<std::string> ids;
        const auto& list = window.getShipList()->getList();
        for (int i = list->getItemCount() - 1; i >= 0; --i)
            ids.push_back(std::dynamic_pointer_cast<GUIShipItem>(list->getItemAt(i))->getShipId());
        return ids;
    }
    void pressBottomButton(GUISeaDock& window) {
        ASSERT_TRUE(window.getBottomButton());
        window.getBottomButton()->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
    std::string stripText() const {
        auto s = strip();
        return s && s->getLabel() ? s->getLabel()->getStoredText() : std::string();
    }
};

TEST_F(ShipVoyageEndToEnd, TheShipyardOpensAtThePortAndACrewSailsThroughTheKrakensTrap) {
    enterAsNewPlayer("voyage@example.org", "voyage-pass-30", "Лоцман");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId) && dock().getShips().size() == 4; }))
        << testing::PrintToString(server.lines());

    // 1. At the port the "Верфь" button opens the shipyard on the dock's ships in template order.
    clickLinkButton(dc::portLinkId(dc::kAreaCount));
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::kDockAreaId && shows(dc::kDockAreaId); }))
        << testing::PrintToString(server.lines());
    clickLinkButton(dc::seaDockLinkId(dc::kAreaCount));
    auto dockWindow = shipyard();
    ASSERT_TRUE(dockWindow);
    ASSERT_TRUE(stepsUntil([&] { return dockWindow->isOpen(); }));
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(dockWindow->getMode(), SeadDockMode::ShipList);
    EXPECT_EQ(listedShips(*dockWindow), (std::vector<std::string>{"s1", "s3", "s4", "s2"}));
    EXPECT_EQ(dockWindow->getSelectedShipId(), "s1");
    EXPECT_EQ(dockWindow->getShipTitleLabel()->getStoredText(), "Чайка");
    EXPECT_EQ(dockWindow->getOccupancyLabel()->getStoredText(), "Занято: 4/5");
    EXPECT_EQ(dockWindow->getInfoPage()->getTopPanel()->getShipId(), "s1");
    int shownCells = 0;
    for (const auto& child : dockWindow->getInfoPage()->getEquipment()->getChildren()) shownCells += child->isVisible();
    EXPECT_EQ(shownCells, 2) << "a sloop's hull and sails";
    shoot("1_shipyard");

    // The bag tab (no ship equipment in a new player's bag).
    dockWindow->onWidgetEvent(dockWindow->getTabs().get(), GUISeaDock::kTabsId, GUITabPanel::kUiTabSelected,
                              UiEventPoint{0, 3, 0.f});
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(dockWindow->getBagPage()->isOpen());
    shoot("2_bag");

    // 3. "Создать корабль" shows the creation list with the warning, "Вернуться" the ships again.
    pressBottomButton(*dockWindow);
    ASSERT_TRUE(stepsUntil([&] { return dockWindow->getMode() == SeadDockMode::Construct; }));
    ASSERT_TRUE(dockWindow->getCreateFrame());
    EXPECT_EQ(dockWindow->getShipTitleLabel()->getStoredText(),
              "Внимание! При постойке корабля ресурсы будут списаны из вашего рюкзака.");
    EXPECT_GT(dockWindow->getCreateFrame()->getList()->getItemCount(), 0);
    shoot("3_create");
    pressBottomButton(*dockWindow);
    ASSERT_TRUE(stepsUntil([&] { return dockWindow->getMode() == SeadDockMode::ShipList; }));
    EXPECT_EQ(dockWindow->getSelectedShipId(), "s1");
    dockWindow->close();

    // 4. Back on the first location the links bar's "Корабли" boards "Чайка".
    clickLinkButton(dc::portBackLinkId(dc::kAreaCount));
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::kStartAreaId && shows(dc::kStartAreaId); }));
    const auto links = window<GUIAreaLinks>("GUIAreaLinks");
    ASSERT_TRUE(links);
    ASSERT_TRUE(stepsUntil([&] { return links->getShipsButton()->isVisible(); }));
    links->showShipLinks();
    for (int i = 0; i < 3; ++i) step();
    std::shared_ptr<GUILinkButton> seagull;
    for (const auto& button : links->getPanel()->getButtons())
        if (button->getShipKey() == "s1") seagull = button;
    ASSERT_TRUE(seagull);
    seagull->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return commandLines("boardShip") == 1; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return strip() && strip()->isOpen(); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(user()->getPartyShipId(), "s1");
    EXPECT_FALSE(stripText().empty());
    EXPECT_EQ(stripText().find("До начала боя"), std::string::npos);
    shoot("4_voyage");

    // The crew's shipyard: the ship's three tabs under the template's title, and the journal.
    gui()->openSeaDock();
    ASSERT_TRUE(stepsUntil([&] { return dockWindow->isOpen(); }));
    EXPECT_EQ(dockWindow->getMode(), SeadDockMode::ShipView);
    ASSERT_EQ(dockWindow->getTabs()->getTabCount(), 3);
    EXPECT_EQ(dockWindow->getSuperTitleLabel()->getStoredText(), Utils::toUpper(std::string("Шхуна")));
    dockWindow->onWidgetEvent(dockWindow->getTabs().get(), GUISeaDock::kTabsId, GUITabPanel::kUiTabSelected,
                              UiEventPoint{0, 4, 0.f});
    const auto journal = dockWindow->getJournalPage();
    ASSERT_TRUE(stepsUntil([&] { return journal->getProvider()->getCount() > 0; }))
        << testing::PrintToString(server.lines());
    const auto top = journal->getProvider()->getRecordInfo(0);
    EXPECT_TRUE(top.isHeader);
    const auto newest = journal->getProvider()->getRecordInfo(1);
    EXPECT_NE(newest.text.find("отплыл"), std::string::npos) << newest.text;
    EXPECT_NE(newest.text.find("Лоцман"), std::string::npos) << newest.text;
    shoot("5_journal");
    dockWindow->close();

    // 5. The kraken's trap counts down to the fight; then the voyage time again; then the arrival.
    ASSERT_TRUE(stepsUntil([&] { return stripText().rfind("До начала боя: ", 0) == 0; }, std::chrono::seconds(60)))
        << stripText();
    const std::string first = stripText();
    const std::string seconds = "с";
    ASSERT_GT(first.size(), seconds.size());
    EXPECT_EQ(first.substr(first.size() - seconds.size()), seconds) << "the short form: " << first;
    ASSERT_TRUE(stepsUntil([&] { return stripText() != first; }, std::chrono::seconds(5)));
    EXPECT_EQ(stripText().rfind("До начала боя: ", 0), 0u);
    shoot("6_trap");
    ASSERT_TRUE(stepsUntil([&] { return !stripText().empty() && stripText().rfind("До начала боя", 0) != 0; },
                           std::chrono::seconds(40)))
        << stripText();
    ASSERT_TRUE(strip()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return !strip()->isOpen(); }, std::chrono::seconds(120))) << stripText();
    auto notices = gui()->findNotifications();
    ASSERT_TRUE(notices);
    EXPECT_TRUE(notices->findItem<Modules::Notifications::Ship::Arrival::ItemFrame>());
    EXPECT_TRUE(dock().findShip("s1")->isIdle());
    shoot("7_arrival");
    expectNoAlertAndNoErrorLine();
}

class ShipEquipEndToEnd : public ShipVoyageEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override {
        return {"--dock", "--clan_role=leader", "--kit=shipyard"};
    }
    static cocos2d::CCPoint centre(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2.f,
                                                   static_cast<float>(widget.getHeight()) / 2.f));
    }
    /// The action of the cell's default button once the pointer rests on it ("" for the plain one).
    std::string defaultActionUnderPointer(GUIItemCell& cell) {
        hover(centre(cell));
        step();
        const auto frame = cell.getActionsFrame();
        if (!frame->isOpen()) return "closed";
        for (const auto& child : frame->getChildren())
            if (auto* button = dynamic_cast<GUICellButton*>(child.get()); button && button->isDefault()) {
                const core::Amf& params = button->getParams();
                return params.hasKey("action") ? params.get("action").toString() : std::string();
            }
        return "none";
    }
    void showTab(GUISeaDock& window, int page) {
        const auto tab = window.getTabs()->getTab(page);
        ASSERT_TRUE(tab) << page;
        hover(centre(*tab));
        click(centre(*tab));
        ASSERT_TRUE(stepsUntil([&] { return window.getPage() == page; })) << page;
    }
    std::shared_ptr<HeroSlotCell> hullCell(GUISeaDock& window) const {
        for (const auto& child : window.getInfoPage()->getEquipment()->getChildren())
            if (auto cell = std::dynamic_pointer_cast<HeroSlotCell>(child);
                cell && cell->getSlotId() == dc::kShipEquipment[0].mask)
                return cell;
        return nullptr;
    }
    int platings() const { return user()->getBag().countByTemplate(dc::kShipHullPlatingItemTpl, "bag"); }
    /// The double's accepted command lines of the name.
    std::vector<std::string> accepted(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : commandsWith("cmd " + name + " seq "))
            if (line.find(" ok") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(ShipEquipEndToEnd, TheBagTabsPlatingGoesIntoItsSlotAndComesBack) {
    enterAsNewPlayer("shipequip@example.org", "ship-pass-33", "Корабел");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId) && dock().getShips().size() == 4; }))
        << testing::PrintToString(server.lines());
    ASSERT_EQ(platings(), 1);
    clickLinkButton(dc::portLinkId(dc::kAreaCount));
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::kDockAreaId && shows(dc::kDockAreaId); }))
        << testing::PrintToString(server.lines());
    clickLinkButton(dc::seaDockLinkId(dc::kAreaCount));
    auto dockWindow = shipyard();
    ASSERT_TRUE(dockWindow);
    ASSERT_TRUE(stepsUntil([&] { return dockWindow->isOpen() && dockWindow->getSelectedShipId() == "s1"; }));
    for (int i = 0; i < 5; ++i) step();

    // The bag tab lists the plating (the tar is no ship equipment); its button puts it on "Чайка".
    showTab(*dockWindow, 3);
    if (HasFatalFailure()) return;
    const auto grid = dockWindow->getBagPage()->getCells();
    ASSERT_TRUE(stepsUntil([&] { return grid->countFilledCells() == 1; }));
    auto plating = grid->findCellByItemId(dc::kShipHullPlatingItemTpl);
    ASSERT_TRUE(plating);
    const std::string itemId = plating->getItemData().getId();
    ASSERT_FALSE(itemId.empty());
    EXPECT_TRUE(stepsUntil([&] { return plating->getIcon()->isVisible() && plating->getIcon()->getTexture(); }))
        << "the plating's picture is served";
    ASSERT_EQ(defaultActionUnderPointer(*plating), "equip");
    shoot("equip_1_bag");
    click(centre(*plating));
    ASSERT_TRUE(stepsUntil([&] { return accepted("equipShip").size() == 1; })) << testing::PrintToString(commands());
    EXPECT_NE(accepted("equipShip")[0].find("ship s1 item " + itemId), std::string::npos) << accepted("equipShip")[0];
    ASSERT_TRUE(stepsUntil([&] { return platings() == 0 && grid->countFilledCells() == 0; }));
    ASSERT_TRUE(dock().findShip("s1"));
    EXPECT_EQ(dock().findShip("s1")->getItems().count(itemId), 1u);

    // The info tab shows it in the hull slot; the slot cell's button takes it off again.
    showTab(*dockWindow, 1);
    if (HasFatalFailure()) return;
    auto hull = hullCell(*dockWindow);
    ASSERT_TRUE(hull);
    ASSERT_TRUE(stepsUntil([&] { return hull->getItemData().getId() == itemId; }));
    EXPECT_EQ(hull->getItemId(), dc::kShipHullPlatingItemTpl);
    EXPECT_TRUE(stepsUntil([&] { return hull->getIcon()->isVisible() && hull->getIcon()->getTexture(); }));
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(defaultActionUnderPointer(*hull), "tobag");
    shoot("equip_2_fitted");
    click(centre(*hull));
    ASSERT_TRUE(stepsUntil([&] { return accepted("unequipShip").size() == 1; }))
        << testing::PrintToString(commands());
    EXPECT_NE(accepted("unequipShip")[0].find("ship s1 item " + itemId), std::string::npos)
        << accepted("unequipShip")[0];
    ASSERT_TRUE(stepsUntil([&] { return platings() == 1 && hull->getItemId() == 0; }));
    EXPECT_TRUE(dock().findShip("s1")->getItems().empty());
    shoot("equip_3_taken_off");

    // Back in the bag tab, on again; then off through the slot cell's item card and its "Снять".
    showTab(*dockWindow, 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return grid->countFilledCells() == 1; }));
    plating = grid->findCellByItemId(dc::kShipHullPlatingItemTpl);
    ASSERT_TRUE(plating);
    ASSERT_EQ(defaultActionUnderPointer(*plating), "equip");
    click(centre(*plating));
    ASSERT_TRUE(stepsUntil([&] { return accepted("equipShip").size() == 2 && platings() == 0; }))
        << testing::PrintToString(commands());
    showTab(*dockWindow, 1);
    if (HasFatalFailure()) return;
    hull = hullCell(*dockWindow);
    ASSERT_TRUE(hull);
    ASSERT_TRUE(stepsUntil([&] { return hull->getItemData().getId() == itemId; }));
    ASSERT_EQ(defaultActionUnderPointer(*hull), "tobag");
    std::shared_ptr<GUICellButton> info;
    for (const auto& child : hull->getActionsFrame()->getChildren())
        if (auto button = std::dynamic_pointer_cast<GUICellButton>(child);
            button && button->getParams().get("action").toString() == "info")
            info = button;
    ASSERT_TRUE(info);
    hover(centre(*info));
    click(centre(*info));
    auto card = gui()->getItemInfo();
    ASSERT_TRUE(card);
    ASSERT_TRUE(stepsUntil([&] { return card->isOpen(); }));
    std::shared_ptr<GUIWidget> takeOff;
    for (const auto& child : card->getButtonBar()->getChildren())
        if (child->getName() == "item_tobag") takeOff = child;
    ASSERT_TRUE(takeOff) << "the card of a ship's item offers \"Снять\"";
    for (int i = 0; i < 3; ++i) step();
    shoot("equip_4_card");
    hover(centre(*takeOff));
    click(centre(*takeOff));
    ASSERT_TRUE(stepsUntil([&] { return accepted("unequipShip").size() == 2; }))
        << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return platings() == 1 && hull->getItemId() == 0 && !card->isOpen(); }));
    EXPECT_TRUE(dock().findShip("s1")->getItems().empty());
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace ship_voyage_e2e
}  // namespace qm::test
