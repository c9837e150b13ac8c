// The collections' purchase against the development server, with the "collections" kit (a
// silver coin and a seal): the old coins collection is not ready and at most two can be
// completed within the coins' group; the buy window opens at two with the limit and the double's
// prices; "Купить" sends one purchase of the missing parts, which the double prices and counts
// toward the group; afterwards the collection is ready, the group is used up and a further coin
// is refused; bus 169 opens "Коллекция собрана" with the two coins.

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/CollectionExchange.h"
#include "modules/spellbook/collections/CollectionPageItem.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/spellbook/collections/CollectionsFilter.h"
#include "modules/store/GUIFilterLevel.h"
#include "gui/widgets/GUIFlyPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/spellbook/collections/GUICollectionBuyWnd.h"
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace collections_e2e {
namespace {

namespace dc = devcontent;

// Both tests begin from the same kit: no copper coin, one silver coin and one seal. One set of the
// old coins takes 1 copper, 1 silver and 2 seals, and the counts expected below follow from these
// two facts. A change to the kit or to the collection's parts therefore changes the numbers in
// both tests.
class CollectionsEndToEnd : public EndToEndOnLocation {
protected:
    CollectionsEndToEnd() : EndToEndOnLocation("collections", "collections_") { stepsLimit = std::chrono::seconds(20); }
    std::vector<std::string> extraServerArguments() const override { return {"--kit=collections"}; }
    // Gives null when there is no main GUI, when no child has the name, or when the child found is
    // not a W. Callers assert the result before they use it.
    template <class W>
    std::shared_ptr<W> window(const char* name) const {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<W>(g->findChildByName(name, false, false)) : nullptr;
    }
    // Counts the server's log lines from index `from` on that begin with "cmd <cmd> seq " and
    // contain " ok" and `part`. The empty default `part` is found in any line, so it filters
    // nothing. Take `from` as the log's size just before the action: an earlier command of the
    // same name is then not counted.
    int acceptedSince(const std::string& cmd, std::size_t from, const std::string& part = "") const {
        int n = 0;
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd " + cmd + " seq ", 0) == 0 && lines[i].find(" ok") != std::string::npos &&
                lines[i].find(part) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(CollectionsEndToEnd, TheMissingPartsAreBoughtWithinTheGroupLimitAndTheReadyWindowShowsTheParts) {
    enterAsNewPlayer("collections@example.org", "secret-pass-12", "Собиратель");
    // A failed ASSERT inside the helper returns only from the helper, so the test has to stop here
    // itself before it uses the player.
    if (HasFatalFailure()) return;
    UserVO* player = user();
    World* world = World::getInstance();
    const Template::Collection* coins = world->getCollection(dc::kOldCoinsCollectionId);
    // The controller below is built from the dereferenced pointer, so a missing collection has to
    // end the test here.
    ASSERT_TRUE(coins);

    // 1. The kit's coin and seal: not ready, two at most within the coins' group.
    auto controller = std::make_shared<CollectionBuyController>(*coins);
    EXPECT_FALSE(controller->isReady());
    // The limit comes from the coins, not from the seals. For n sets the player lacks n copper and
    // n - 1 silver coins, together 2n - 1. Two sets need 3 units, which is all the group allows;
    // three sets would need 5.
    EXPECT_EQ(controller->getMaxCollectable(), 2);
    EXPECT_EQ(player->getGroupPurchasesLeft(dc::kCoinGroupId), dc::kCoinGroupMaxCnt);

    // 2. The window opens at two with the limit and the cost.
    gui()->openCollectionBuyWindow(controller);
    // Looked up straight after the call, so the window must already be among the GUI's children
    // then; only its opening is waited for.
    auto buy = window<GUICollectionBuyWnd>("collectionBuyWindow");
    ASSERT_TRUE(buy);
    ASSERT_TRUE(stepsUntil([&] { return buy->isOpen(); }));
    EXPECT_EQ(buy->getCount(), 2);
    EXPECT_EQ(buy->getMaxLabel()->getText(), "(макс. 2)");
    EXPECT_TRUE(buy->getMaxLabel()->isVisible());
    EXPECT_EQ(buy->getCostView()->getText(), "Общая стоимость покупаемых частей: {money 23}");
    for (int i = 0; i < 20; ++i) step();
    shoot("buy");

    // 3. "Купить": one purchase of 9180 x2, 9181 x1, 9182 x3 for 23 game money, three units of the group.
    const int money = player->getMoney();
    const std::size_t from = server.lines().size();
    // The click is handed to the window's own handler with the button as the sender, so no pointer
    // position is involved.
    buy->onWidgetEvent(buy->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
    // No step runs between the click and this check: the window has to close within the handler,
    // without waiting for the server.
    EXPECT_FALSE(buy->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == money - 23; })) << testing::PrintToString(server.lines());
    EXPECT_EQ(acceptedSince("processStore", from), 1) << testing::PrintToString(server.lines());
    // The three offers are matched as one string, so they must stand in a single command and in
    // this order. The amounts are two sets less the kit: copper 2 - 0, silver 2 - 1, seals 4 - 1.
    EXPECT_EQ(acceptedSince("processStore", from,
                            "offer " + std::to_string(dc::kCopperCoinOfferId) + " x2 offer " +
                                std::to_string(dc::kSilverCoinOfferId) + " x1 offer " +
                                std::to_string(dc::kSealOfferId) + " x3"),
              1)
        << testing::PrintToString(server.lines());
    // The money, the group's remainder and the bag are each waited for separately, so the test
    // does not rely on their changing in the same step.
    ASSERT_TRUE(stepsUntil([&] { return player->getGroupPurchasesLeft(dc::kCoinGroupId) == 0; }));
    ASSERT_TRUE(stepsUntil([&] { return CollectionBuyController::ownedCount(dc::kSealItemTpl) == 4; }));

    // 4. Ready: two of each coin, four seals; a further coin is refused by the double.
    controller->refresh();
    EXPECT_TRUE(controller->isReady());
    EXPECT_EQ(controller->getOwnedCounts().at(dc::kCopperCoinItemTpl), 2);
    EXPECT_EQ(controller->getOwnedCounts().at(dc::kSilverCoinItemTpl), 2);
    EXPECT_EQ(controller->getOwnedCounts().at(dc::kSealItemTpl), 4);
    // Still two although the group is used up: the parts now owned cover two sets, and a third
    // would need further coins.
    EXPECT_EQ(controller->getMaxCollectable(), 2);
    // Sent directly, without the buy window, so that the refusal comes from the server and not
    // from the window's limit. The sequence number ties the wait below to this one command.
    const int seq = ScriptClient::processStore(dc::kShopNpcId, "", 0, {ProcessStoreItem(dc::kCopperCoinOfferId, 1, "")});
    ASSERT_TRUE(answered("processStore", seq, false));
    // The alert is waited for apart from the answer; `alerts.back()` below needs a list that is
    // not empty.
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Лимит покупок исчерпан"), std::string::npos) << alerts.back();
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    // This empties only the recorded texts, so that the last check of the test sees new alerts
    // alone. The alert widgets on the screen are closed separately by the loop.
    alerts.clear();
    for (const auto& child : gui()->getChildren())
        if (auto alert = std::dynamic_pointer_cast<GUIAlert>(child)) alert->close();

    // 5. Bus 169 opens "Коллекция собрана" with the two coins.
    Model::getInstance()->post(BusEvent::kCollectionChanged, {{"collectionId", dc::kOldCoinsCollectionId}});
    auto ready = window<GUICollectionReadyWindow>("collectionReadyWindow");
    ASSERT_TRUE(ready);
    // The grid is part of the condition because the loop below dereferences it.
    ASSERT_TRUE(stepsUntil([&] { return ready->isOpen() && ready->getPartsGrid(); }));
    std::vector<int> parts;
    for (const auto& child : ready->getPartsGrid()->getChildren())
        if (auto cell = std::dynamic_pointer_cast<GUICell>(child)) parts.push_back(cell->getItemId());
    // The order counts too, copper before silver, and a cell for the seal would fail the
    // comparison.
    EXPECT_EQ(parts, (std::vector<int>{dc::kCopperCoinItemTpl, dc::kSilverCoinItemTpl}));
    EXPECT_EQ(ready->getTitleNameLabel()->getText(), "\"Старинные монеты\"");
    for (int i = 0; i < 20; ++i) step();
    shoot("ready");
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

namespace cw = Modules::Collections;

/// The rows of the page built so far, by collection id.
std::map<int, std::shared_ptr<cw::PageItem>> collectionRows(const std::shared_ptr<cw::Page>& page) {
    // The result is a snapshot: it is empty while the page or its frame is missing, and children
    // that are not rows are passed over. The map shares ownership of the rows, so a held copy
    // keeps them alive even after the page has replaced them. Call again to see the present state.
    std::map<int, std::shared_ptr<cw::PageItem>> rows;
    if (!page || !page->getPageFrame()) return rows;
    for (const auto& child : page->getPageFrame()->getChildren())
        if (auto row = std::dynamic_pointer_cast<cw::PageItem>(child))
            rows[row->getCollection().m_fields.getInt(2)] = row;
    return rows;
}

// Calls the button's handler with the button itself as the sender. The pointer is dereferenced
// unchecked, so it must not be null.
void clickCollectionButton(const std::shared_ptr<GUIWidget>& button) {
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
}

TEST_F(CollectionsEndToEnd, TheWindowBuysExchangesAndTheDoubleRefusesAnIncompleteCollection) {
    const std::string email = "collector@example.org", password = "secret-pass-12";
    enterAsNewPlayer(email, password, "Хранитель");
    if (HasFatalFailure()) return;
    // Kept as a plain number because it is needed after the restart, when the player object of
    // this sign-in can no longer be used.
    const int uid = user()->getId();
    // The key press is posted on the model's bus instead of going through SDL's queue. It carries
    // both the scan code and a whole SDL event, which is zeroed first so that no field is left
    // undefined.
    const auto pressC = [] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_C;
        Model::getInstance()->post(BusEvent::kKeyDown,
                                   {{"keyCode", static_cast<int>(SDL_SCANCODE_C)}, {"event", key}});
    };

    // 1. The key C: the tabs by order, the antiques' rows; the admin-only collection is absent.
    pressC();
    auto win = window<cw::Window>("collections");
    ASSERT_TRUE(win);
    ASSERT_TRUE(stepsUntil([&] { return win->isOpen() && win->getSheetIfBuilt(); }));
    auto sheet = win->getSheetIfBuilt();
    // Guards the two `getPage` calls below, whose results are dereferenced without a check.
    ASSERT_GE(sheet->getPageCount(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<cw::Page>(sheet->getPage(0))->getTypeId(), dc::kTrophiesCollectionType);
    EXPECT_EQ(std::dynamic_pointer_cast<cw::Page>(sheet->getPage(1))->getTypeId(), dc::kAntiquesCollectionType);
    win->selectGroup(dc::kAntiquesCollectionType);
    auto page = win->getCurrentCollectionsPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->getTypeId(), dc::kAntiquesCollectionType);
    // Waiting for exactly two rows gives the absence check below its meaning: the page is filled
    // by then, and both places are taken by the coins and the hunting set.
    ASSERT_TRUE(stepsUntil([&] { return collectionRows(page).size() == 2; }));
    auto rows = collectionRows(page);
    EXPECT_FALSE(rows.count(dc::kAdminCollectionId));
    auto coins = rows.at(dc::kOldCoinsCollectionId);
    auto hunt = rows.at(dc::kHuntCollectionId);
    // Both collections are incomplete but differ in their button: the coins offer the purchase,
    // while the hunting set shows its collect button at opacity 127, about half of 255, as greyed.
    EXPECT_TRUE(coins->getBuyButton()->isVisible());
    EXPECT_FALSE(coins->getCollectButton()->isVisible());
    EXPECT_TRUE(hunt->getCollectButton()->isVisible());
    EXPECT_EQ(hunt->getCollectButton()->getOpacity(), 127);
    for (int i = 0; i < 20; ++i) step();
    shoot("window");

    // 2. "Купить": the buy window; its purchase is the double's; the row then shows "Собрать".
    clickCollectionButton(coins->getBuyButton());
    auto buy = window<GUICollectionBuyWnd>("collectionBuyWindow");
    ASSERT_TRUE(buy);
    ASSERT_TRUE(stepsUntil([&] { return buy->isOpen(); }));
    std::size_t from = server.lines().size();
    buy->onWidgetEvent(buy->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil([&] { return CollectionBuyController::ownedCount(dc::kSealItemTpl) == 4; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(acceptedSince("processStore", from), 1);
    // The rows are fetched anew on every try, because the page may replace them when the bag
    // changes. The `count` test comes first since `at` throws for a missing id.
    ASSERT_TRUE(stepsUntil([&] {
        auto now = collectionRows(page);
        return now.count(dc::kOldCoinsCollectionId) && now.at(dc::kOldCoinsCollectionId)->getController()->isReady();
    }));
    // The pointer taken before the purchase may belong to a row that is no longer on the page, so
    // the button is read from the present one.
    coins = collectionRows(page).at(dc::kOldCoinsCollectionId);
    EXPECT_TRUE(coins->getCollectButton()->isVisible());
    EXPECT_FALSE(coins->getBuyButton()->isVisible());

    // 3. "Собрать": the double's exchange; the ready window opens after its reply.
    from = server.lines().size();
    clickCollectionButton(coins->getCollectButton());
    // Looked up before the reply is waited for: the window must already exist at this point, and
    // only its opening depends on the exchange.
    auto ready = window<GUICollectionReadyWindow>("collectionReadyWindow");
    ASSERT_TRUE(stepsUntil([&] { return acceptedSince("exchangeCollection", from) == 1; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(ready);
    ASSERT_TRUE(stepsUntil([&] { return ready->isOpen(); }));
    // The exchange takes one of the two sets: 4 - 2 seals, 2 - 1 copper and 2 - 1 silver remain,
    // and one coin box is added.
    ASSERT_TRUE(stepsUntil([&] { return CollectionBuyController::ownedCount(dc::kSealItemTpl) == 2; }));
    EXPECT_EQ(CollectionBuyController::ownedCount(dc::kCopperCoinItemTpl), 1);
    EXPECT_EQ(CollectionBuyController::ownedCount(dc::kSilverCoinItemTpl), 1);
    EXPECT_EQ(user()->getBag().countByTemplate(dc::kCoinBoxItemTpl, "collections"), 1);
    for (int i = 0; i < 20; ++i) step();
    shoot("exchanged");
    ready->close();

    // 4. The gear, "Не собранные", "Сохранить": the setting is stored and the exchanged collection leaves the page.
    auto gear = win->findChildByName("button_collections_filter", true, false);
    ASSERT_TRUE(gear);
    clickCollectionButton(gear);
    ASSERT_TRUE(win->getFilterWidgets());
    ASSERT_TRUE(win->getFilterPanelIfBuilt()->isOpen());
    // The untouched filter spans level 1 up to the player's own level.
    EXPECT_EQ(win->getFilterWidgets()->level->getMinLevel(), 1);
    EXPECT_EQ(win->getFilterWidgets()->level->getMaxLevel(), user()->getLevel());
    win->getFilterWidgets()->notCollected->setChecked(true);
    for (int i = 0; i < 10; ++i) step();
    shoot("filter");
    from = server.lines().size();
    clickCollectionButton(win->getFilterWidgets()->saveButton);
    ASSERT_TRUE(stepsUntil([&] { return acceptedSince("storeCustomData", from) == 1; }))
        << testing::PrintToString(server.lines());
    // Either outcome is accepted, a popup that is gone or one that still exists but is closed.
    EXPECT_FALSE(win->getFilterPanelIfBuilt() && win->getFilterPanelIfBuilt()->isOpen());
    // Only the hunting set stays. The coins leave although the bag again holds a full set of 1
    // copper, 1 silver and 2 seals.
    ASSERT_TRUE(stepsUntil([&] {
        auto now = collectionRows(win->getCurrentCollectionsPage());
        return now.size() == 1 && now.count(dc::kHuntCollectionId);
    }));
    // The settings are keyed by the collection type's id written as a string, so this entry is the
    // one of the antiques tab.
    const core::Amf& stored = user()->getCollectionsFilterSettings().get(std::to_string(dc::kAntiquesCollectionType));
    EXPECT_TRUE(stored.get("notCollectedIsChecked").toBool());
    EXPECT_EQ(stored.get("collectionTypeId").toInt(), dc::kAntiquesCollectionType);

    // A restart of the client and a new sign-in: the stored filter still hides the collection.
    // The restart reloads the static tables: nothing of the old screen may stay held here.
    rows.clear();
    coins.reset();
    hunt.reset();
    buy.reset();
    ready.reset();
    gear.reset();
    sheet.reset();
    page.reset();
    win.reset();
    signInAgain(email, password, uid);
    if (HasFatalFailure()) return;
    // Read through `user()` again, because `stored` was taken from the player before the restart.
    EXPECT_TRUE(user()->getCollectionsFilterSettings()
                    .get(std::to_string(dc::kAntiquesCollectionType))
                    .get("notCollectedIsChecked")
                    .toBool());
    pressC();
    // The window is looked up inside the condition, so `win` holds the new client's window once
    // the wait succeeds.
    ASSERT_TRUE(stepsUntil([&] {
        win = window<cw::Window>("collections");
        return win && win->isOpen() && win->getSheetIfBuilt();
    }));
    win->selectGroup(dc::kAntiquesCollectionType);
    ASSERT_TRUE(stepsUntil([&] {
        auto now = collectionRows(win->getCurrentCollectionsPage());
        return now.size() == 1 && now.count(dc::kHuntCollectionId);
    })) << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) step();
    // Checked again after ten more steps, so that a coins row appearing late would be noticed.
    EXPECT_EQ(collectionRows(win->getCurrentCollectionsPage()).size(), 1u);
    shoot("filtered_after_restart");

    // "Сбросить" brings it back.
    clickCollectionButton(win->findChildByName("button_collections_filter", true, false));
    ASSERT_TRUE(win->getFilterWidgets());
    EXPECT_TRUE(win->getFilterWidgets()->notCollected->isChecked()) << "the popup reads the stored choice";
    from = server.lines().size();
    clickCollectionButton(win->getFilterWidgets()->resetButton);
    ASSERT_TRUE(stepsUntil([&] { return acceptedSince("storeCustomData", from) == 1; }))
        << testing::PrintToString(server.lines());
    // The reset stores its setting with a command of its own, and the coins row has to return
    // without the window being reopened.
    ASSERT_TRUE(stepsUntil([&] { return collectionRows(win->getCurrentCollectionsPage()).size() == 2; }));

    // 5. An incomplete collection: the double refuses; no ready window follows.
    alerts.clear();
    from = server.lines().size();
    // Sent without the row's greyed button, so that the server itself has to judge the incomplete
    // set.
    ASSERT_TRUE(sendCollectionExchange(dc::kHuntCollectionId));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); })) << testing::PrintToString(server.lines());
    EXPECT_NE(alerts.back().find("Недостаточно элементов"), std::string::npos) << alerts.back();
    // Gives a ready window opened by mistake the time to appear before its absence is checked.
    for (int i = 0; i < 10; ++i) step();
    ready = window<GUICollectionReadyWindow>("collectionReadyWindow");
    // Passes both when the window was never created and when it exists but is closed.
    EXPECT_FALSE(ready && ready->isOpen());
    // A refusal must settle the request as well: none may be left waiting for a reply.
    EXPECT_EQ(pendingCollectionExchanges(), 0);
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace collections_e2e
}  // namespace qm::test
