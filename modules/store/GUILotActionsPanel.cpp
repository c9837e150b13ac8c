/*
 * Shows the actions that fit the selected lot and sends the chosen one to the server. The mode
 * given at construction decides which widgets exist, and setLot and clearSelection then decide
 * which of them are visible. A click is matched to its button and acts on the lot stored by the
 * last setLot. The sequence number of a sent request is handed to the page as pending. Bids and
 * buyouts first compare the player's money with the price and show an alert when it is too low.
 */
#include "modules/store/GUILotActionsPanel.h"

#include <list>
#include <set>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kLotSellerNick = 2;
const char* const kButtonFace = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h54_";
const char* const kButtonPressedFace = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h54_";
const char* const kNormalFont = "static/data/font/normal.fnt";

/// The localized caption with its spaces turned into line breaks.
std::string brokenCaption(const char* text) { return Utils::replaceAll(localize(text), " ", "\n"); }

std::shared_ptr<GUIAuctionButton> makeButton(const char* text) {
    return GUIAuctionButton::createWithLabel(S(200.f), brokenCaption(text), kButtonFace, kButtonPressedFace);
}

std::string sellerNick(const Lot& lot) { return lot.getUser().m_fields.getString(kLotSellerNick); }

// Without a user record the player counts as having 0, so any price above 0 leads to the alert.
int playerMoney() {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getMoney() : 0;
}

void showNoMoneyAlert(const char* title, const char* text) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(nullptr, localize("Закрыть"), "Red", -255);
    buttons.emplace_back(nullptr, localize("Банк"), "Green", MainGUI::kOpenBankTag);
    gui->showAlert(localize(title), localize(text), buttons, false, true, nullptr);
}

// Accepts null because each mode builds only some of the widgets; this lets setLot and
// clearSelection run the same code in all modes.
void show(const std::shared_ptr<GUIWidget>& widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

}  // namespace

// ---- the bid field -----------------------------------------------------------------------------

GUIBidField::GUIBidField(int width) : GUIFrame(width, S(80.f)) {
    setLayout(kLayoutHorizontal, 0);
    setPadding(S(8.f), S(4.f), S(8.f), S(4.f));
    m_caption = GUILabel::create(Utils::replaceAll(localize("Текущая ставка") + ":", " ", "\n"), kNormalFont, 0, 0,
                                 false);
    m_caption->setColor(cocos2d::ccColor3B{64, 32, 0});
    addChild(m_caption);
    m_money = GUIMoney::create(true, true, nullptr);
    addChild(m_money);
}

// ---- the panel ---------------------------------------------------------------------------------

GUILotActionsPanel::GUILotActionsPanel(GUIAuctionBasePage* page, const std::string& mode, int width)
    : GUIFrame(width, S(20.f) + S(100.f)), m_page(page), m_mode(mode) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterY | kAlignRight);
    const int left = S(8.f);
    const int right = S(8.f);
    setPadding(left, S(4.f), right, S(4.f));

    // These modes get the history button, and "myLots" the cancel button too; the trading widgets
    // stay null. In all other modes it is the reverse.
    if (mode == "mySales" || mode == "myBuyings" || mode == "myLots" || mode == "myBids") {
        m_clearHistoryButton = makeButton("Очистить историю");
        m_clearHistoryButton->setTarget(this, 0);
        addChild(m_clearHistoryButton);
        if (mode == "myLots") {
            m_cancelButton = makeButton("Отменить аукцион");
            m_cancelButton->setTarget(this, 0);
            addChild(m_cancelButton);
        }
    } else {
        // The picker is shown for store offers, where the seller button and the bid field are
        // hidden, so it only has to leave room for the buyout button.
        m_countPicker = GUIItemCount::create(width - left - right - S(240.f));
        addChild(m_countPicker);
        m_sellerButton = std::make_shared<GUIAuctionPlayerButton>(S(340.f));
        m_sellerButton->init();
        m_sellerButton->setTarget(this, 0);
        addChild(m_sellerButton);
        // Takes what the seller button and the two action buttons leave: with unscaled units, a
        // panel of 1000 gives 1000 - 8 - 8 - 340 - 200 - 200 = 244.
        m_bidField = std::make_shared<GUIBidField>(width - left - right - S(340.f) - S(200.f) - S(200.f));
        m_bidField->init();
        addChild(m_bidField);
        m_bidButton = makeButton("Повысить ставку");
        m_bidButton->setName("button_lot_bid");
        m_bidButton->setTarget(this, 0);
        addChild(m_bidButton);
        m_buyoutButton = makeButton("Выкупить предмет");
        m_buyoutButton->setName("button_lot_buyout");
        m_buyoutButton->setTarget(this, 0);
        addChild(m_buyoutButton);
        m_limitNote = GUILabel::create(localize("Показаны первые 50 результатов. Уточните критерии поиска."),
                                       kNormalFont, 0, 0, false);
        m_limitNote->setColor(cocos2d::ccColor3B{64, 43, 0});
        // Kept out of the row layout and centred on the panel, so showing it does not move the
        // buttons.
        m_limitNote->setLayoutIgnored(true);
        m_limitNote->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
        addChild(m_limitNote);
    }

    m_lot.reset();
    // The casts give the braced list a single element type; a null pointer stays null and show
    // skips it.
    for (const std::shared_ptr<GUIWidget>& widget :
         {std::static_pointer_cast<GUIWidget>(m_countPicker), std::static_pointer_cast<GUIWidget>(m_sellerButton),
          std::static_pointer_cast<GUIWidget>(m_bidField), std::static_pointer_cast<GUIWidget>(m_bidButton),
          std::static_pointer_cast<GUIWidget>(m_buyoutButton), std::static_pointer_cast<GUIWidget>(m_cancelButton),
          std::static_pointer_cast<GUIWidget>(m_limitNote)})
        show(widget, false);
    // With no lot selected, the page decides whether there is history to clear; without a page the
    // button stays hidden.
    show(m_clearHistoryButton, m_page && m_page->hasFinishedLots());
}

GUILotActionsPanel::~GUILotActionsPanel() = default;

bool GUILotActionsPanel::isStoreOffer(const Lot& lot) { return lot.getLimitedStoreOffer() || lot.getStoreOffer(); }

// Ownership is judged by comparing nicknames, and without a user record no lot counts as the
// player's own.
bool GUILotActionsPanel::isMyLot(const Lot& lot) const {
    const UserVO* user = World::getInstance()->getUserVO();
    return user && sellerNick(lot) == user->getNick();
}

// Stores the lot before anything else, since the click handlers work on m_lot. Each widget's
// visibility is set anew here, so nothing remains from the lot shown before.
void GUILotActionsPanel::setLot(const Lot& lot) {
    m_lot = lot;
    const bool mine = isMyLot(lot);
    const bool offer = isStoreOffer(lot);
    const bool canBid = !mine && !lot.getMyBid() && !offer;
    show(m_limitNote, false);
    show(m_countPicker, false);
    if (offer && m_countPicker) {
        const int stock = lot.getItem().getPlaceType().getCount("shop");
        m_countPicker->setVisible(true);
        // A stock of 5 passes 5 and 5 to the picker; an empty stock passes 0 and 1.
        if (stock > 0)
            m_countPicker->setup(false, 0, false, 0, stock, stock, true, 0);
        else
            m_countPicker->setup(false, 0, false, 0, 0, 1, true, 0);
    }
    if (m_bidField) {
        m_bidField->setVisible(canBid);
        // This amount is also the bid itself, as a click on the bid button reads it back from the
        // field. A minimum price of 0 falls back to the lot's price: 0 and 100 show 100.
        m_bidField->m_money->setMoney(lot.getMinPrice() != 0 ? lot.getMinPrice() : lot.getPrice(), false);
    }
    show(m_bidButton, canBid);
    // The player's own lot keeps its buyout button; the server refuses trading one's own lot.
    show(m_buyoutButton, lot.getBuyout() >= 1);
    if (m_sellerButton) {
        const bool visible = !mine && !offer;
        m_sellerButton->setVisible(visible);
        if (visible) m_sellerButton->getNick()->setText(sellerNick(lot));
    }
    const bool cancel = m_cancelButton && mine && lot.getCancel() && !offer;
    show(m_cancelButton, cancel);
    // The cancel and history buttons are never shown together: a lot that can be cancelled hides
    // the history button, whatever its status.
    show(m_clearHistoryButton, !cancel && !lot.getStatus().empty());
    // Has to come after all the visibility changes, so that the row is laid out for the widgets
    // now shown.
    updateLayout();
}

// Here the history button depends on the page's finished lots, while in setLot it depends on the
// status of the one lot.
void GUILotActionsPanel::clearSelection(bool showLimitNote) {
    m_lot.reset();
    for (const std::shared_ptr<GUIWidget>& widget :
         {std::static_pointer_cast<GUIWidget>(m_sellerButton), std::static_pointer_cast<GUIWidget>(m_bidField),
          std::static_pointer_cast<GUIWidget>(m_bidButton), std::static_pointer_cast<GUIWidget>(m_buyoutButton),
          std::static_pointer_cast<GUIWidget>(m_cancelButton), std::static_pointer_cast<GUIWidget>(m_countPicker)})
        show(widget, false);
    show(m_limitNote, showLimitNote);
    show(m_clearHistoryButton, m_page && m_page->hasFinishedLots());
    updateLayout();
}

void GUILotActionsPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A null sender must be turned away first: buttons that this mode did not build are null too,
    // and the comparisons below would match them.
    if (code != kUiClicked || !sender) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    if (sender == m_bidButton.get()) {
        raiseBid(m_page, m_lot, m_bidField ? m_bidField->m_money->getMoney() : 0);
    } else if (sender == m_buyoutButton.get()) {
        // The count matters for store offers only; for a player's lot it is 0 and buyoutLot does
        // not use it.
        const int count = isStoreOffer(m_lot) && m_countPicker ? m_countPicker->getCount() : 0;
        buyoutLot(m_page, m_lot, count);
    } else if (sender == m_sellerButton.get()) {
        contactSeller(m_page, m_lot);
    } else if (sender == m_clearHistoryButton.get()) {
        // The button can be visible with no lot selected; the request then carries the id of the
        // reset m_lot.
        const int seq = ScriptClient::auctionClean(m_mode, m_lot.getId());
        if (m_page) m_page->setPendingSeq(seq);
    } else if (sender == m_cancelButton.get()) {
        const int seq = ScriptClient::auctionCancel(m_lot.getId());
        if (m_page) m_page->setPendingSeq(seq);
    } else {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
    }
}

// Returns the request's sequence number, or 0 when nothing was sent or the number is not positive.
// Money equal to the price is enough: 100 covers a bid of 100.
int GUILotActionsPanel::raiseBid(GUIAuctionBasePage* page, const Lot& lot, int price) {
    if (playerMoney() < price) {
        showNoMoneyAlert("Повышение ставки по лоту",
                         "Недостаточно денег для повышения ставки. Воспользуйтесь банком для пополнения своего счета.");
        return 0;
    }
    const int seq = ScriptClient::auctionBid(lot.getId(), price);
    if (page) page->setPendingSeq(seq);
    return seq > 0 ? seq : 0;
}

// A result of 0 does not always mean refusal: a store offer goes through the user's purchase limit
// check, which yields no sequence number here, so it returns 0 as well.
int GUILotActionsPanel::buyoutLot(GUIAuctionBasePage* page, const Lot& lot, int count) {
    if (isStoreOffer(lot)) {
        if (page) {
            if (UserVO* user = World::getInstance()->getUserVO()) user->checkPurchaseLimit(page->getShopOffer(), count, "");
        }
        return 0;
    }
    if (playerMoney() >= lot.getBuyout()) {
        const int seq = ScriptClient::auctionBuyout(lot.getId());
        if (page) page->setPendingSeq(seq);
        return seq > 0 ? seq : 0;
    }
    showNoMoneyAlert("Выкуп лота", "Недостаточно денег для выкупа. Воспользуйтесь банком для пополнения своего счета.");
    return 0;
}

// Puts the seller's nick into the chat's addressees first, then swaps the auction for the chat.
// The nick is read before closeModule because lot may be the panel's own m_lot. The swap takes
// place even if there is no chat panel to address.
void GUILotActionsPanel::contactSeller(GUIAuctionBasePage*, const Lot& lot) {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
        if (std::shared_ptr<GUIChatPanel> chat = gui->getChatPanel()) chat->setAddressees({sellerNick(lot)}, true);
    }
    closeModule("auction");
    openModule("chat", EventParams());
}
