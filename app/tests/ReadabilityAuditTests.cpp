// The readability audit: the real client (world, main screen, director; a real window with
// software GL) signs a new player in against quillmoor-devserver on 127.0.0.1, then opens in turn
// the windows and states of a first session through the main screen's own openers, and measures
// every visible text of each on the drawn frame (ReadabilityAudit.h: contrast against what is
// drawn under it, cut by clipping or the screen, covered by what is drawn after it). A case fails
// with one row per failure: window, text, what, ratio, rectangle. The session is made once per
// process, on the first case that needs it: these cases share one process, each closing what it
// opened (the fixture closes what is left).

#include "app/tests/ReadabilityAuditSession.h"

namespace {

using namespace readability_audit;

TEST_F(ReadabilityAudit, LoginPages) {
    EXPECT_GT(Session::get().loginTexts(), 0);
    addRows(Session::get().loginFailures());
}

TEST_F(ReadabilityAudit, MainScreen) {
    auto scene = cocos2d::CCDirector::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    add("главный экран", *scene);
}

TEST_F(ReadabilityAudit, StoreEveryTab) {
    MainGUI* gui = Session::gui();
    ASSERT_TRUE(gui->openModule("store", EventParams()));
    frames(10);
    std::shared_ptr<GUIStore> store;
    for (const auto& node : gui->cocos2d::CCNode::getChildren())
        if (auto s = std::dynamic_pointer_cast<GUIStore>(node)) store = s;
    ASSERT_NE(store, nullptr);
    for (int id : store->getTabIds()) {
        if (id == GUIStore::kGiftsTab) continue;  // opens the gifts window instead
        auto tab = store->getTabs()->findItemByTag(id);
        if (!tab) continue;
        store->onWidgetEvent(tab.get(), GUIStore::kTabId, GUIWidget::kUiClicked, UiEventPoint{});
        frames(6);
        const ItemSubType* subtype = World::getInstance()->getItemSubType(id);
        add("магазин: " + (subtype ? subtype->getTitle() : std::to_string(id)), *store);
    }
    store->close();
    frames(4);
}

struct WindowStep {
    const char* name;
    const char* module;  // opened through MainGUI::openModule when set
    const char* cls;     // else the main screen's child window of this class, opened directly
};

// The windows of a first session that open without a server state of their own.
const WindowStep kFirstSessionWindows[] = {
    {"сумка", "bag", "GUIPersWindow"},
    {"аукцион", "auction", "GUIAuction"},
    {"задания", "taskslog", "GUIQuestsWindow"},
    {"карта", "", "GUIMap"},
    {"профессии", "professions", "Gui::Professions::Window"},
    {"достижения", "achievements", "GUIAchievementsWindow"},
    {"настройки", "settings", "GUIGlobalSettings"},
    {"бои", "battles", "GUIArenaWindow"},
    {"банк", "", "GUIBank"},
};

TEST_F(ReadabilityAudit, FirstSessionWindows) {
    MainGUI* gui = Session::gui();
    for (const WindowStep& step : kFirstSessionWindows) {
        SCOPED_TRACE(step.name);
        bool opened = std::string(step.module).empty() ? false : gui->openModule(step.module, EventParams());
        frames(6);
        auto window = childOfClass(*gui, step.cls);
        if (!opened && window) opened = window->open();
        frames(10);
        EXPECT_TRUE(opened && window && window->isOpen()) << step.name << " did not open";
        if (window && window->isOpen()) {
            add(step.name, *window);
            window->close();
        }
        frames(6);
    }
}

TEST_F(ReadabilityAudit, ItemCardsOfTheBag) {
    MainGUI* gui = Session::gui();
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(gui->openModule("bag", EventParams()));
    frames(10);
    // The cards of the first few templates (each card is measured whole; more add time only).
    std::set<int> seen;
    for (const auto& [id, item] : user->getBag().getItems()) {
        if (seen.size() >= 8) break;
        if (!seen.insert(item.getItemTplId()).second) continue;
        gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", item.getItemTplId()}, {"itemData", item}});
        frames(6);
        auto card = gui->getItemInfo();
        ASSERT_TRUE(card && card->isOpen()) << id;
        add("карточка предмета", *card);
        card->close();
        frames(2);
    }
    EXPECT_FALSE(seen.empty());
    if (auto bag = childOfClass(*gui, "GUIPersWindow")) bag->close();
    frames(4);
}

TEST_F(ReadabilityAudit, AuctionSearchLotAndKeypad) {
    MainGUI* gui = Session::gui();
    const std::shared_ptr<GUIAuction> auction = openAuctionLots(10);  // a template the double seeds lots of
    ASSERT_TRUE(auction);
    add("аукцион: поиск", *auction);
    auto page = auction->getSearchPage()->getLotsPage();
    page->onWidgetEvent(page->rowAt(0).get(), -51, GUIWidget::kUiClicked, UiEventPoint{});
    frames(10);
    add("аукцион: выбранный лот", *auction);

    // A bag item put up as a lot, and the keypad of its start price.
    UserVO* user = World::getInstance()->getUserVO();
    bool started = false;
    for (const auto& [id, item] : user->getBag().getItems()) {
        (void)item;
        if (auction->startCreateLot(id, 0, false) != 0) {
            started = true;
            break;
        }
    }
    ASSERT_TRUE(started);
    frames(10);
    auto form = auction->getMyLotsPage()->getLotForm();
    ASSERT_TRUE(form && form->isVisible());
    add("аукцион: новый лот", *auction);
    auto price = form->getStartPrice();
    price->onWidgetEvent(price->getSilverField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    frames(10);
    auto numpad = gui->getNumpad();
    ASSERT_TRUE(numpad && numpad->isOpen());
    add("аукцион: клавиатура", *numpad);
    add("аукцион: новый лот под клавиатурой", *auction);
    numpad->close();
    frames(4);
    auction->close();
    frames(4);
}

TEST_F(ReadabilityAudit, AuctionLotsOfARareTemplate) {
    // "Клинок зари", of the rare quality, a template the double seeds lots of.
    const std::shared_ptr<GUIAuction> auction = openAuctionLots(7);
    ASSERT_TRUE(auction);
    add("аукцион: редкие лоты", *auction);
    auto page = auction->getSearchPage()->getLotsPage();
    page->onWidgetEvent(page->rowAt(0).get(), -51, GUIWidget::kUiClicked, UiEventPoint{});
    frames(10);
    add("аукцион: выбранный редкий лот", *auction);
    auction->close();
    frames(4);
}
// A translucent caption of a list that scrolls is measured as drawn: the menu column (a scroll
// panel longer than its view) with one caption set to grey at opacity 110 gives that caption's
// row. A rule that skipped every translucent text of such a list read nothing there.
TEST_F(ReadabilityAudit, ATranslucentCaptionInAScrolledListIsMeasured) {
    MainGUI* gui = Session::gui();
    auto item = moduleButton(*gui, "reputations");
    ASSERT_TRUE(item && item->getTitleLabel());
    auto* panel = dynamic_cast<GUIScrollPanel*>(item->getParent() ? item->getParent()->getParent() : nullptr);
    ASSERT_TRUE(panel && panel->getContent());
    const int length = panel->isHorizontal() ? panel->getContent()->getWidth() : panel->getContent()->getHeight();
    ASSERT_GT(length, panel->isHorizontal() ? panel->getInnerWidth() : panel->getInnerHeight())
        << "the menu column is not longer than its view";
    auto label = item->getTitleLabel();
    const std::string caption = label->getText();
    const cocos2d::ccColor3B colour = label->getColor();
    const std::uint8_t opacity = label->getOpacity();
    // Set again after each scroll: the panel's fade sets its items' opacity as they move.
    const auto plant = [&] {
        frames(3);
        label->setColor(cocos2d::ccColor3B{170, 170, 170});
        label->setOpacity(110);
        frames(1);
    };
    plant();
    const auto rows = audit::measureScrolled("меню", *gui->getButtonPanel(), plant);
    label->setColor(colour);
    label->setOpacity(opacity);
    frames(2);
    EXPECT_TRUE(audit::measuredUnder(*label)) << caption << " was not measured";
    const bool failed = std::any_of(rows.begin(), rows.end(), [&](const audit::Failure& f) {
        return f.text == caption && f.what == "contrast";
    });
    EXPECT_TRUE(failed) << "the grey caption " << caption << " at opacity 110 gave no row";
}
}  // namespace
