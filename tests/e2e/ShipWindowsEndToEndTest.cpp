// The ship windows against the double's --dock --sea_sighting: the two ships in sight listed by
// the detected ships window and attacked one by one until it closes, a ship renamed for the
// rename price, the second rename refused for want of real money; a ship's journal listed under
// its date headers with a record copied into the chat input, and a ship built from the store's
// materials.

#include <gtest/gtest.h>

#include <list>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/SeaFacts.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/sea/GUIDetectedShipsWindow.h"
#include "modules/sea/shipyard/GUIShipJournalPage.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
namespace ship_windows_e2e {
namespace {

namespace dc = qm::devcontent;

class ShipWindowsEndToEnd : public EndToEndOnLocation {
protected:
    ShipWindowsEndToEnd() : EndToEndOnLocation("shipwindows", "shipwindows_") {}
    std::vector<std::string> extraServerArguments() const override {
        return {"--dock", "--sea_sighting", "--clan_role=leader"};
    }
    const DockVO& dock() const { return user()->getDock(); }
    bool logged(const std::string& prefix, const std::string& suffix) const {
        for (const std::string& line : server.lines())
            if (line.find(prefix) != std::string::npos && line.size() >= suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        return false;
    }
    std::vector<std::string> refusals() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(ShipWindowsEndToEnd, ShipsInSightAreAttackedAndAShipIsRenamedOnce) {
    enterAsNewPlayer("shipwindows@example.org", "ship-pass-27", "Боцман");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. Two ships in sight; the window lists them and follows the attacks until it closes.
    ASSERT_TRUE(stepsUntil([&] { return dock().getDetectedShips().size() == 2; }))
        << testing::PrintToString(server.lines());
    Model::getInstance()->post(BusEvent::kOpenModule, EventParams{{"module", std::string("detectShipsWindow")}});
    const auto window = this->window<GUIDetectedShipsWindow>("detectShipsWindow");
    ASSERT_TRUE(window);
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen(); }));
    ASSERT_EQ(window->getList()->getItemCount(), 2);
    for (int i = 0; i < 40; ++i) step();
    shoot("1_ships_in_sight");
    auto first = std::dynamic_pointer_cast<GUIDetectedShipUnit>(window->getList()->findItemByTag(101));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->getAttackButton());
    first->onWidgetEvent(first->getAttackButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return dock().getDetectedShips().size() == 1; }));
    EXPECT_TRUE(logged("attackShip ", " 101"));
    ASSERT_TRUE(stepsUntil([&] { return window->getList()->getItemCount() == 1; }));
    EXPECT_TRUE(window->isOpen());
    auto second = std::dynamic_pointer_cast<GUIDetectedShipUnit>(window->getList()->findItemByTag(102));
    ASSERT_TRUE(second);
    second->onWidgetEvent(second->getAttackButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !window->isOpen(); }));
    EXPECT_TRUE(dock().getDetectedShips().empty());

    // 2. The rename: affordable with the start's real money, renamed, then refused.
    auto rename = this->window<GUIShipRenameWindow>("shipRenameWindow");
    ASSERT_TRUE(rename);
    rename->openForRename("s1");
    rename->close();
    rename->setTemplateId(0);
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == dc::kStartRealMoney; }));
    EXPECT_TRUE(rename->canAfford());
    ScriptClient::renameShip("s1", "Ласточка");
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s1") && dock().findShip("s1")->getTitle() == "Ласточка"; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == 0; }));
    EXPECT_FALSE(rename->canAfford());
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
    ScriptClient::renameShip("s1", "Чайка-2");
    ASSERT_TRUE(stepsUntil([&] { return !refusals().empty(); }));
    ASSERT_EQ(refusals().size(), 1u);
    EXPECT_EQ(refusals()[0].rfind("cmd renameShip ", 0), 0u) << refusals()[0];
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(dock().findShip("s1")->getTitle(), "Ласточка");
    // No alert but the refusal's.
    for (const std::string& alert : alerts) EXPECT_NE(alert.find("Недостаточно денег"), std::string::npos) << alert;
}

TEST_F(ShipWindowsEndToEnd, AShipsJournalIsListedAndCopiedAndAShipIsBuiltFromTheStoresMaterials) {
    enterAsNewPlayer("shipjournal@example.org", "ship-pass-28", "Штурман");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s3") != nullptr; }));
    // The alerts with their buttons, so that the confirmation can be answered.
    std::vector<std::list<GUIAlertButtonWithTag>> answers;
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        alerts.push_back(title + ": " + text);
        answers.push_back(buttons);
    });

    // 2. The journal of "s3" on the running screen, asked as the shipyard's page switch asks it.
    // On a light backdrop, as the shipyard window's pages frame shows it.
    auto backdrop = GUIFilledRect::create(cocos2d::ccColor3B{236, 222, 186}, 255);
    backdrop->setSize(620, 420);
    backdrop->setPosition(cocos2d::CCPoint(250.f, 150.f));
    gui()->addChild(backdrop, 50.f, 0);
    auto page = std::make_shared<GUIShipJournalPage>(620, 420);
    page->init();
    backdrop->addChild(page, 0.f, 0);
    Model::getInstance()->addListener(BusEvent::kShipJournal, page.get());
    ScriptClient::getShipJournal("s3");
    ASSERT_TRUE(stepsUntil([&] { return page->getProvider()->getCount() > 0; })) << testing::PrintToString(server.lines());
    EXPECT_FALSE(page->getEmptyLabel()->isVisible());
    const auto areaTitle = [](int id) {
        const auto* area = World::getInstance()->getArea(id);
        return area ? area->m_fields.getString(25) : std::string();  // "areas" "title"
    };
    const std::string harbour = areaTitle(1), forest = areaTitle(2);
    ASSERT_FALSE(harbour.empty());
    std::vector<ShipJournalProvider::RecordInfo> rows;
    for (int i = 0; i < page->getProvider()->getCount(); ++i) rows.push_back(page->getProvider()->getRecordInfo(i));
    // The configuration's offset is three hours: the departure at 23:59:30 UTC falls on the
    // arrival's date, the other record at 20:00 UTC stays on the first of March. The record of a
    // user missing from the actors is left out.
    ASSERT_EQ(World::getInstance()->getTimezoneOffset(), 10800);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].isHeader);
    EXPECT_EQ(rows[0].stamp, "02.03.2026");
    EXPECT_EQ(rows[1].stamp, "03:00");
    EXPECT_TRUE(rows[1].firstOfDay);
    const std::string arrival = std::string("{userinfo Юнга[b]} приплыл к \"") + forest + "\", отчалив от \"" + harbour +
                                "\". Количество сидиана на борту: 40";
    EXPECT_EQ(rows[1].text, arrival);
    EXPECT_EQ(rows[2].stamp, "02:59");
    EXPECT_FALSE(rows[2].firstOfDay);
    EXPECT_EQ(rows[2].text, std::string("{userinfo Штурман} отплыл из \"") + harbour + "\", направляясь к \"" + forest +
                                "\". Количество сидиана на борту: 40");
    EXPECT_TRUE(rows[3].isHeader);
    EXPECT_EQ(rows[3].stamp, "01.03.2026");
    EXPECT_EQ(rows[4].stamp, "23:00");
    EXPECT_EQ(rows[4].text, "");
    for (int i = 0; i < 20; ++i) step();
    shoot("2_ship_journal");

    // The first record's copy button, then "Да": the chat input holds the record's text.
    auto row = page->getProvider()->getItem(1);
    ASSERT_TRUE(row);
    // The row's copy button, wherever the row's blocks hold it.
    std::shared_ptr<GUISpriteButton> copy;
    std::function<void(const cocos2d::CCNode&)> findCopy = [&](const cocos2d::CCNode& node) {
        for (const auto& child : node.getChildren()) {
            if (auto button = std::dynamic_pointer_cast<GUISpriteButton>(child)) copy = button;
            findCopy(*child);
        }
    };
    findCopy(*row);
    ASSERT_TRUE(copy);
    copy->onWidgetEvent(copy.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !answers.empty(); }));
    ASSERT_EQ(answers[0].size(), 2u);
    EXPECT_EQ(answers[0].front().text, "Да");
    ASSERT_TRUE(answers[0].front().callback);
    answers[0].front().callback();
    ASSERT_TRUE(gui()->getChatPanel());
    EXPECT_EQ(gui()->getChatPanel()->getInput()->getText(), arrival);

    // "s2" has no records.
    ScriptClient::getShipJournal("s2");
    ASSERT_TRUE(stepsUntil([&] { return page->getEmptyLabel()->isVisible(); }));
    EXPECT_FALSE(page->getList()->isVisible());
    EXPECT_EQ(page->getProvider()->getCount(), 0);
    page->onClose();
    gui()->removeChild(backdrop);

    // 4. The planks and canvas bought at the store, then a ship built: the dock is full.
    const int money = user()->getMoney();
    ScriptClient::processStore(dc::kShopNpcId, "", 0,
                               {ProcessStoreItem(dc::kShipPlankOfferId, 1, ""), ProcessStoreItem(dc::kShipCanvasOfferId, 1, "")});
    const int materials = dc::kShopOffers[dc::kShipPlankOfferId - 1].price + dc::kShopOffers[dc::kShipCanvasOfferId - 1].price;
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - materials; })) << testing::PrintToString(server.lines());
    EXPECT_EQ(dock().getUsedSections(), 4);
    ScriptClient::startShipBuilding(1, "Чайка-2");
    const ShipVO* built = nullptr;
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& [id, ship] : dock().getShips())
            if (ship.getTitle() == "Чайка-2") built = &ship;
        return built != nullptr;
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(built->getState(), dc::kShipConstructingState);
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - materials - dc::kShipTplDocks[0].price; }));
    EXPECT_EQ(dock().getUsedSections(), 5);
    EXPECT_EQ(dock().getMaxSections(), 5);

    // 5. No refusal, no alert but the copy's confirmation.
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
    ASSERT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(alerts[0], "Внимание: Вы действительно хотите скопировать запись в поле ввода чата?");
}

}  // namespace
}  // namespace ship_windows_e2e
}  // namespace qm::test
