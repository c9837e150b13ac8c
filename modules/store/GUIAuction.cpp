/*
 * Builds the auction window on first need and keeps its widgets from one opening to the next.
 * Entry points such as a template search, a new lot or a stored quest target go through build(),
 * wake the current page, select the tab they need and then open the window. A flag shared by
 * opening and closing decides whether the sheet's current page must be shown again, so that page
 * is not shown twice when an entry point runs before onOpen(). The quest target and its buyout
 * price are stored apart from the widgets, so they can be set while the window is closed.
 */
#include "modules/store/GUIAuction.h"

#include <cctype>
#include <climits>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/store/GUIAuctionPages.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kAuctionSettingsMinExpireTime = 89;  // "minExpireTimeForAuction"
constexpr PropertyBag::Field kAuctionUrlUrl = 3;
const char* const kParamSeparators = ",{}\n";

// The trim lets callers compare the value exactly, even when the text has blanks after the prefix.
std::string paramValue(const std::string& params, const char* prefix) {
    std::string value = getCommandLineValue(params, prefix, kParamSeparators);
    return Utils::trim(value);
}

}  // namespace

// No content is made here: build() does it later, when the window is first needed.
GUIAuction::GUIAuction() : RecordableWindow<GUIWindow2>("GUIAuction", "auction", 2, 0) {
    setSubtitle(localize("Аукцион"));
    setHelpVisible(true);
    setHelpTopic(getName());
    setEventSound(kUiOpened, "auction");
}

GUIAuction::~GUIAuction() = default;

// With the type "customAuction", a price text of "250x" gives 250, while "x250" or an empty text
// gives 0. Callers therefore can't tell a missing price from a price of zero.
int GUIAuction::parseCustomBuyout(const std::string& params) {
    if (params.empty() || paramValue(params, "type:") != "customAuction") return 0;
    const std::string text = paramValue(params, "buyoutPrice:");
    // The leading digits; a value past int gives 0.
    long long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // the long long can't overflow. 2147483647 is returned as it is, 2147483648 gives 0.
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}

// The children must be removed while the pointers still name them, so the resets come second. The
// bids, purchases and sales pages have no member here and are reached through the sheet alone.
void GUIAuction::clearContent() {
    if (m_sheet) removeChild(std::shared_ptr<GUIWidget>(m_sheet), true);
    if (m_moneyLabel) removeChild(std::shared_ptr<GUIWidget>(m_moneyLabel), true);
    m_sheet.reset();
    m_moneyLabel.reset();
    m_searchPage.reset();
    m_myLotsPage.reset();
    hideTitleExtra();
}

// An existing sheet means the content is ready, which lets every entry point call this first at no
// cost.
void GUIAuction::build() {
    if (m_sheet) return;
    clearContent();
    // The window must get its size before anything else, because the sheet, the tabs and the money
    // label are measured from it.
    fitToScreen(2.0f);
    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), false, 0, 0, 0,
        0);
    m_sheet->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    addChild(m_sheet);

    // A fifth of the title width left beside the buttons, less a scaled margin. With a width of
    // 1100, buttons of 100 and S(100) equal to 100, a tab gets 1000 / 5 - 100 = 100.
    const int tabWidth = static_cast<int>((getWidth() - getTitleButtonsWidth()) / 5 - S(100.f));
    m_searchPage = std::make_shared<GUIFullPreviewPage>();
    m_searchPage->init();
    m_myLotsPage = std::make_shared<GUIMyLotsPage>();
    m_myLotsPage->init();
    auto bids = std::make_shared<GUIMyBidsPage>();
    bids->init();
    auto buyings = std::make_shared<GUIMyBuyingPage>();
    buyings->init();
    auto sales = std::make_shared<GUIMySalesPage>();
    sales->init();
    m_sheet->insertPage(m_searchPage, tabWidth, "", 0.f);
    m_sheet->insertPage(m_myLotsPage, tabWidth, "", 0.f);
    m_sheet->insertPage(bids, tabWidth, "", 0.f);
    m_sheet->insertPage(buyings, tabWidth, "", 0.f);
    m_sheet->insertPage(sales, tabWidth, "", 0.f);
    // The narrow tabs wrap their captions to two lines, higher than the tab faces.
    m_sheet->fitTabsToCaptions();

    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel);

    if (const Url* url = World::getInstance()->getUrl("auction")) {
        // Copied into the button's lambda by value, so a later click doesn't depend on the url
        // record still being there.
        const std::string address = url->m_fields.getString(kAuctionUrlUrl);
        hideTitleExtra();
        addTitleButton(localize("Подробнее"), [address] {
            MainGUI::openUrl(World::getInstance()->getMainGUI(), localize("Аукцион"), address, true, true);
        });
    }
}

// The flag starts true and is raised again by onClose(). It is lowered only when a sheet exists,
// so a call before build() doesn't use up the pending show.
void GUIAuction::showPendingPage() {
    if (m_sheet && m_pageShowPending) {
        m_sheet->showCurrentPage();
        m_pageShowPending = false;
    }
}

// Gives an empty id when there is no user or no such item. startCreateLot() then still opens the
// lots tab, but without the creation form.
std::string GUIAuction::targetBagItem() const {
    const UserVO* user = World::getInstance()->getUserVO();
    const ItemData* item = user ? user->getBag().findByTemplate(m_target.getId(), "bag") : nullptr;
    return item ? item->getId() : std::string();
}

// Any action other than the two known ones, including that of an empty target, just opens the
// window on its current tab.
int GUIAuction::openFromTarget() {
    logCall("openFromTarget");
    build();
    if (m_target.getAction() == "buyInAuction") return searchItem(m_target.getId());
    if (m_target.getAction() == "createLot") return startCreateLot(targetBagItem(), m_customBuyout, true);
    return open() ? 1 : 0;
}

void GUIAuction::showQuestTarget(const TargetObjectVO& target, const std::string& params) {
    logCall("showQuestTarget", target.getSubType() + "," + params);
    // Parsed on each call, so a target without a custom price clears the price left by the one
    // before. Both values are stored ahead of the isOpen() test, because a closed window needs
    // them for openFromTarget().
    m_customBuyout = parseCustomBuyout(params);
    m_target = target;
    if (!isOpen()) return;
    if (m_target.getAction() == "buyInAuction")
        searchItem(m_target.getId());
    else if (m_target.getAction() == "createLot")
        startCreateLot(targetBagItem(), m_customBuyout, true);
}

int GUIAuction::searchItem(int itemTplId) {
    logCall("searchItem", arg(itemTplId));
    build();
    if (!World::getInstance()->getItemTpl(itemTplId)) return 0;
    // The pending page is shown before the tab changes, so the flag is already down when the
    // window opens.
    showPendingPage();
    m_sheet->selectPage(m_searchPage);
    m_searchPage->searchItemTpl(itemTplId);
    return open() ? 1 : 0;
}

// The lifetime check comes before build(), so a refused item neither creates content nor changes
// the selected tab.
int GUIAuction::startCreateLot(const std::string& itemId, int buyout, bool showPointer) {
    logCall("startCreateLot", itemId + "," + arg(buyout) + "," + arg(showPointer));
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (const ItemData* item = user ? user->getBag().findItem(itemId) : nullptr) {
        const int minimum = world->getSettings().m_fields.getInt(kAuctionSettingsMinExpireTime);
        // An expire time of 0 skips the check. With a minimum of 3600, an item with 1800 left is
        // refused (3600 > 1800), and one with exactly 3600 left passes.
        if (item->getExpireTime() > 0 && minimum > item->getExpireTime() - getServerTime()) {
            std::string duration = Utils::formatDuration(minimum, false, 2);
            if (auto gui = world->getMainGUI())
                gui->showAlert(localize("Аукцион"),
                               Utils::replaceAll(localize("Нельзя создать лот для предмета время жизни которого меньше %s"),
                                                 "%s", Utils::trim(duration)),
                               {}, false, true, nullptr);
            return 0;
        }
    }
    build();
    showPendingPage();
    m_sheet->selectPage(m_myLotsPage);
    if (!itemId.empty()) m_myLotsPage->showLotPanel(itemId, buyout, showPointer);
    return open() ? 1 : 0;
}

void GUIAuction::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_target = TargetObjectVO();
    m_customBuyout = 0;
    if (m_myLotsPage) m_myLotsPage->hideLotPointer();
}

// After searchItem() or startCreateLot() the first two calls do nothing, since the sheet exists
// and the flag is down.
void GUIAuction::onOpen() {
    build();
    showPendingPage();
    RecordableWindow<GUIWindow2>::onOpen();
    if (m_moneyLabel) m_moneyLabel->listen();
}

// The widgets stay for the next opening; the page is hidden, the search results are released and
// the money label stops listening. Raising the flag is what makes the hidden page come back.
void GUIAuction::onClose() {
    if (m_moneyLabel) m_moneyLabel->stopListening();
    RecordableWindow<GUIWindow2>::onClose();
    if (m_sheet) m_sheet->hideCurrentPage();
    if (m_searchPage) m_searchPage->releaseResults();
    m_pageShowPending = true;
    // Only its own field gives the keyboard up: the chat line beside it keeps it.
    World::getInstance()->dropKeyboardFocusWithin(this);
    if (auto gui = World::getInstance()->getMainGUI()) gui->closeModule("numpad");
}

void GUIAuction::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A click on the help button first brings up the search tab, then still goes to the base class
    // for its usual handling.
    if (code == kUiClicked && sender == static_cast<GUIWidget*>(getHelpButton().get()) && eventId == kHelpButtonId && !getHelpTopic().empty() &&
        m_sheet)
        m_sheet->selectPage(m_searchPage);
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
