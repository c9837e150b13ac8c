// The readability audit's openers of the catalogue's `Module` and `Call` windows in its later
// slots (ReadabilityAuditOpenedWindowsTests.cpp walks them): dialogs the double's replies open,
// the other player's profile and comparison, the location's tables and the shipyard.

#include "app/tests/ReadabilityAuditSession.h"
#include "tests/support/GeneratedServiceFacts.h"

#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "modules/bank/GUIClanExchanger.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/StatueObject.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/main_screen/GUITopBuffs.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/store/GUIAuctionButton.h"
#include "protocol/events/WorldEvents.h"
#include "user/ClanVO.h"
#include "user/Purchase.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;
namespace dc = qm::devcontent;

/// The location map's button of the link, once it stands still (the camera may still glide);
/// null when the location has none.
std::shared_ptr<GUIAreaButton> linkButton(MainGUI& gui, int linkId) {
    std::shared_ptr<GUIAreaButton> found;
    cocos2d::CCPoint last(-1.f, -1.f);
    int still = 0;
    framesUntil([&] {
        auto area = gui.getAreaMap();
        found = nullptr;
        if (area && area->getMap())
            for (const auto& object : area->getMap()->getButtons())
                if (object->getLinkId() == linkId) found = std::dynamic_pointer_cast<GUIAreaButton>(object);
        if (!found || !found->getButton()) return false;
        const cocos2d::CCPoint at = found->getButton()->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        still = at.x == last.x && at.y == last.y ? still + 1 : 0;
        last = at;
        return still >= 3;
    }, std::chrono::seconds(5));
    return found;
}

/// What the location's button of the link does: a click on it where it shows on the screen, else
/// the action it runs (the map is larger than the screen; the player would drag it into view).
/// False when the location has no such link.
bool clickLink(MainGUI& gui, int linkId) {
    auto button = linkButton(gui, linkId);
    if (!button || !button->getButton()) return false;
    if (clickAtCentre(*button->getButton())) return true;
    auto area = gui.getAreaMap();
    return area && area->runAction(linkId, core::Amf());
}

/// The public profile the double answers for the nick ("getUserFullPubData", sent as the user
/// menu's "Информация" and "Сравнить" send it), shown in the entry's window; false when it did
/// not come.
bool openProfile(MainGUI& gui, const WindowEntry& entry, const MeasureState& measure, const std::string& state,
                 const std::string& nick, bool compare) {
    UserVO* user = World::getInstance()->getUserVO();
    BusCount replies(BusEvent::kUserFullPubData);
    user->requestUserPubData(nick, compare);
    if (!framesUntil([&] { return replies.count() >= 1 && shownWindow(gui, entry); }, std::chrono::seconds(10)))
        return false;
    // Its avatar and pictures are read on the next frames.
    frames(20);
    auto window = shownWindow(gui, entry);
    if (!window) return false;
    measure(state, *window);
    return true;
}

/// A generated auction seller of the double with the richest profile: clan, medals, gifts, a dragon.
std::string seededPlayer() { return dc::kAuctionSellers[dc::kSellerProfiles[0].seller].nick; }

// Another player's information ("Информация" of the user menu): a seller the double seeds, with
// a clan, medals, gifts and a dragon. (The player's own profile is the character window; opened
// here on the own nick, its mounts page shows the best mount, not the ridden one, and draws no
// text at all.)
const RegisteredOpener userInfo("userExtInfoWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openProfile(gui, entry, measure, "", seededPlayer(), false);
});

// The comparison ("Сравнить" of another player's user menu): the player's own character beside
// the other's.
const RegisteredOpener userCompare("userCompare", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openProfile(gui, entry, measure, "", seededPlayer(), true);
});

/// Buys `count` of the template at the shop as the store's basket does; false when it did not
/// arrive in the bag.
bool buy(int itemTplId, int count) {
    UserVO* user = World::getInstance()->getUserVO();
    const int before = user->getBag().countByTemplate(itemTplId, "bag");
    const std::vector<const NpcItem*> offers = World::getInstance()->findNpcItems(itemTplId, dc::kShopNpcId, false);
    if (offers.empty()) return false;
    if (!user->purchase({PurchaseLine{offers.front(), count}}, std::string(), std::string())) return false;
    return framesUntil([&] { return user->getBag().countByTemplate(itemTplId, "bag") >= before + count; },
                       std::chrono::seconds(10));
}

// The double's question on using an action scroll: the scroll bought at the shop and used from
// the bag; the double answers with "actionDialog".
const RegisteredOpener actionDialog("actionDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    if (!buy(dc::kActionScrollATpl, 1)) return false;
    const ItemData* scroll = World::getInstance()->getUserVO()->getBag().findByTemplate(dc::kActionScrollATpl, "bag");
    if (!scroll) return false;
    const std::string id = scroll->getId();
    return openThen(gui, entry, measure, [&] { ScriptClient::useItem(id, "bag"); });
});

// The statue of the first location: selecting it (the player's click) opens its history, as the
// double's "statuesInfo" gave it.
const RegisteredOpener statue("statueWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    std::shared_ptr<StatueObject> found;
    framesUntil([&] {
        auto area = gui.getAreaMap();
        if (area && area->getMap())
            for (const auto& object : area->getMap()->getSwfObjects())
                if (auto s = std::dynamic_pointer_cast<StatueObject>(object); s && !s->getData().empty()) found = s;
        return found != nullptr;
    }, std::chrono::seconds(5));
    if (!found) return false;
    return openThen(gui, entry, measure, [&] { gui.openStatueWindow(found->getData()); });
});

// The mill's location preloader, as the server's move into the mill asks for it: measured once it
// has popped up with its picture.
const RegisteredOpener areaPreloader("areaPreloader", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    gui.showLocationPreloader(dc::kMillPreloaderId);
    std::shared_ptr<TAreaPreloaderWnd> window;
    const bool shown = framesUntil([&] {
        window = std::dynamic_pointer_cast<TAreaPreloaderWnd>(shownWindow(gui, entry));
        return window && window->getPicture() && window->getPopTime() <= 0.f;
    }, std::chrono::seconds(10));
    if (!shown) return false;
    frames(6);
    measure("", *window);
    return true;
});

// The punishments window, as the top panel's shackles open it; a new player has none.
const RegisteredOpener prison("prisonWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openModule(entry.name, EventParams()); });
});

// The ship's shell picker: the sea battle's case clicks a target's mark and measures it.
const RegisteredOpener ammoPanel("ammoPanel", "ReadabilityAuditAtSea.TheSeaBattlesScreenShellPickerAndItsResults");

// The player's effects: a click on the top panel's strip beside its cells (the starting buff and
// the saddle of the ridden mount).
const RegisteredOpener buffsList("GUIBuffsList", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto top = gui.getTopPanel();
    auto panel = top ? top->getBuffsPanel() : nullptr;
    auto strip = panel ? panel->getMyStrip() : nullptr;
    auto cells = strip ? strip->getMyBuffFrame() : nullptr;
    if (!cells || !framesUntil([&] { return cells->getWidth() > 0; }, std::chrono::seconds(5))) return false;
    const cocos2d::CCPoint beside = cells->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(cells->getWidth()) + 12.f, static_cast<float>(cells->getHeight()) / 2.f));
    return openThen(gui, entry, measure, [&] { clickAt(beside); });
});

// The quick purchase of special effects, as the top panel's "find in the effects" link opens it.
const RegisteredOpener quickBuy("quickBuyEffect", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openModule(entry.name, EventParams()); });
});

// The bag's enlargement, as a way refused to an overloaded player offers it: the location's way on.
const RegisteredOpener bagBoost("bagBoostWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openBagBoostWindow(1); });
});

// The shipyard, as the port's "Верфь" button opens it (the player stands in the first location,
// not in the port).
const RegisteredOpener seaDock("seaDockWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openSeaDock(); });
});

// A ship's card, as the shipyard's rows open it: the first ship the double builds.
const RegisteredOpener shipInfo("shipInfoWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openShipInfo(dc::kShipTplDocks[0].id, std::string()); });
});

// The ships in sight at sea, as the sea's battle button opens it; the double sights none here.
const RegisteredOpener detectShips("detectShipsWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openModule(entry.name, EventParams()); });
});

// The garden's mini-game: its button on the first location.
const RegisteredOpener miniGame("miniGameWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLink(gui, dc::miniGameLinkId(dc::kAreaCount)); });
});

// The dice table: its button on the first location; the double seats the player and its bots.
const RegisteredOpener dice("diceWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLink(gui, dc::diceTableLinkId(dc::kAreaCount)); });
});

// The clan's exchanger, for the leader of the double's clan: the exchanger's button on the
// location; then a real put up (taken at once by a member's open deposit of coins: the player
// gets the coins) and those coins put up, open: the player's deposit on show.
const RegisteredOpener clanExchanger("clanexchanger", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!leadTheDoublesClan()) return false;
    if (!openThen(gui, entry, measure, [&] {
            if (!clickLink(gui, dc::clanExchangerLinkId(dc::kAreaCount))) gui.openModule(entry.name, EventParams());
        }))
        return false;
    auto exchanger = std::dynamic_pointer_cast<GUIClanExchanger>(shownWindow(gui, entry));
    if (!exchanger) return false;
    const auto myDeposit = [&] { return user->getClan()->getMoneyExchange().getInt(2); };
    const int coins = user->getMoney();
    clickAtCentre(*exchanger->getRealMore());
    clickAtCentre(*exchanger->getDepositRealButton());
    if (!framesUntil([&] { return user->getMoney() > coins; }, std::chrono::seconds(10))) return false;
    frames(4);
    clickAtCentre(*exchanger->getGameMore());
    clickAtCentre(*exchanger->getDepositGameButton());
    if (!framesUntil([&] { return myDeposit() > 0; }, std::chrono::seconds(10))) return false;
    frames(6);
    measure("вклад на обмене", *exchanger);
    // The deposit taken back.
    clickAtCentre(*exchanger->getTakeBackButton());
    framesUntil([&] { return myDeposit() == 0; }, std::chrono::seconds(10));
    return true;
});

/// The chat lines the client is given, as the chat panel receives them.
class ChatLines : public EventListener {
public:
    ChatLines() { Model::getInstance()->addListener(BusEvent::kChatMessage, this); }
    ~ChatLines() override { Model::getInstance()->removeListener(BusEvent::kChatMessage, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        const auto found = params.find("chatMessage");
        if (found == params.end()) return;
        if (const auto* line = boost::any_cast<std::shared_ptr<ChatMessage>>(&found->second)) lines.push_back(*line);
    }
    std::vector<std::shared_ptr<ChatMessage>> lines;
};

// A chat line's window: the player says a line on the location's channel; the double gives it
// back to the chat, where a click on its time opens it (the opener that click calls, with the line
// the chat was given).
const RegisteredOpener chatMessage("chatMessageWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const std::string text = "Есть кто в таверне?";
    ChatLines chat;
    ScriptClient::sendChatMessage(text, {}, 2, "ru");
    std::shared_ptr<ChatMessage> said;
    framesUntil([&] {
        for (const auto& line : chat.lines)
            if (line && line->getMsg() == text) said = line;
        return said != nullptr;
    }, std::chrono::seconds(10));
    if (!said) return false;
    return openThen(gui, entry, measure, [&] { gui.showChatMessage(said); });
});

}  // namespace

namespace {

using namespace readability_audit;

// The auction's whole list of lots, longer than two of its screens: the audit steps it a screen at
// a time, so every row, those of the middle too, is read whole once.
TEST_F(ReadabilityAudit, TheAuctionsWholeLotListScreenByScreen) {
    MainGUI* gui = Session::gui();
    const WindowEntry* entry = MainScreen::findWindowEntry("auction");
    ASSERT_TRUE(entry);
    auto window = openAsPlayer(*gui, *entry);
    auto auction = std::dynamic_pointer_cast<GUIAuction>(window);
    ASSERT_TRUE(auction);
    auto search = auction->getSearchPage();
    ASSERT_TRUE(search);
    // The window opens on the tab the player left it on: the search tab's click.
    for (const auto& tab : MainScreen::windowTabs(*auction))
        if (tab->getPage().get() == search.get() && !tab->isSelected()) {
            clickAtCentre(*tab);
            frames(6);
        }
    ASSERT_TRUE(search->isOpen() && !search->isOutOfSight()) << "the search tab is not on show";
    ASSERT_TRUE(search->getResetButton() && search->getSearchButton());
    // "Искать" with no filter (the filters reset, as another search may have left them): every lot
    // the double holds.
    clickAtCentre(*search->getResetButton());
    frames(2);
    clickAtCentre(*search->getSearchButton());
    std::shared_ptr<GUIAuctionBasePage> page;
    ASSERT_TRUE(framesUntil([&] {
        page = search->getLotsPage();
        return page && page->rowCount() > 10 && page->getPendingSeq() != 0;
    }, std::chrono::seconds(20)));
    frames(10);
    const auto& list = page->getLotList();
    ASSERT_GT(list->getMaxScroll(), list->getInnerHeight()) << "the list is not longer than two screens";
    list->scrollTo(list->getMaxScroll() / 3);  // where the player left it
    frames(3);
    const int shown = list->getScrollPosition();
    measureState("аукцион: все лоты", *auction, *page, nullptr);
    EXPECT_EQ(list->getScrollPosition(), shown) << "the list was not put back where it stood";
    for (int i = 0; i < page->rowCount(); ++i)
        EXPECT_TRUE(audit::measuredUnder(*page->rowAt(i))) << "row " << i << " of " << page->rowCount() << " was not read";
    auction->close();
    frames(4);
}

}  // namespace
