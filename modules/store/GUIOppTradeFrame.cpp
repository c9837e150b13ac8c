/*
 * Shows the opponent's half of a trade and turns the trade events of the event bus into changes of
 * both halves. The constructor builds the rows and then subscribes; trade info resets both halves
 * before it fills them, and later events update single rows, the sum or the note. Each accepted
 * change of the opponent's offer runs through clearBothAgreements(), so an agreement does not
 * outlast the offer it was given for. Changes of the player's own bag are passed on to the own
 * half while the window is open. The dialog pointer may be null, and the code then skips whatever
 * needs the window.
 */
#include "modules/store/GUIOppTradeFrame.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/notifications/SocialRequests.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "modules/store/GUITradeCondition.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/store/GUITradeItem.h"
#include "modules/store/TradeOfferParts.h"
#include "protocol/events/PayloadRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace opptradeframe {

constexpr const char* kCountFormat = "Игрок предлагает (предметов: %s)";
constexpr const char* kCheckIcon = "static/data/gui/icons/checkBigIcon.png";
// The constructor subscribes and the destructor unsubscribes by walking this one list, so an id
// added here is covered on both sides; it still needs its own case in onEvent().
constexpr int kTradeEvents[] = {BusEvent::kTradeInfo,          BusEvent::kTradeClosed,
                                BusEvent::kTradeOppCancelled,  BusEvent::kTradeOppConfirmed,
                                BusEvent::kTradeOppItemDropped, BusEvent::kTradeOppItemChanged,
                                BusEvent::kTradeOppMoney,      BusEvent::kTradeOppNote,
                                BusEvent::kBagItemChanged};
// These positions index different records: kOppUser and kOppNote count within Opp, kUserClan
// within User, kClanId within the clan. That is why 0 appears twice without a clash. They must
// stay in step with the field order of those records.
constexpr PropertyBag::Field kOppUser = 0;
constexpr PropertyBag::Field kOppNote = 2;
constexpr PropertyBag::Field kUserClan = 11;
constexpr PropertyBag::Field kClanId = 0;

// Reads one event parameter and returns a copy. The stored type must be exactly T: a number stored
// as long and asked for as int yields the fallback, just as a missing key does. The pointer form
// of any_cast returns null on a mismatch instead of throwing.
template <class T>
T param(const EventParams& params, const char* key, T fallback) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    if (const T* value = boost::any_cast<T>(&it->second)) return *value;
    return fallback;
}

/// The count of an item lying in the trade: its "trade" entry of a count map; 1 when "place"
/// came as the single name "trade"; else 0.
int tradeCount(const ItemData& item) {
    const ItemPlaceType& place = item.getPlaceType();
    if (place.isMap()) return place.getCount("trade");
    // With a single place name the number itself is not passed on: whatever is above 0 becomes 1,
    // while a map whose "trade" entry is 3 yields 3 above.
    return place.getCount("trade") > 0 ? 1 : 0;
}

}  // namespace opptradeframe


GUIOppTradeFrame::GUIOppTradeFrame(GUITradeDialog* dialog, int width, int height)
    : GUIFrame(width, height), m_dialog(dialog) {
    m_content = TradeOffer::createContent(*this);
    const int inner = m_content->getInnerWidth();

    // The row has to exist before rebuildStatusRow() fills it, and that call makes the inner frame
    // which showAgreementStatus() writes into.
    m_statusRow = TradeOffer::createRow(inner, S(128.f), kLayoutHorizontal, S(20.f));
    rebuildStatusRow();
    showAgreementStatus();

    m_moneyRow = TradeOffer::createRow(inner, S(162.f), kLayoutVertical, 0);
    setMoney(0);

    m_conditionRow = TradeOffer::createRow(inner, S(128.f), kLayoutHorizontal, S(20.f));
    rebuildConditionButton();

    m_countLabel = TradeOffer::boldLabel(std::string());
    // Made before the stacking below because the list area takes it in as a child. It may be null,
    // hence the checks, and it stays hidden until updateListVisibility() first runs.
    m_emptyLabel = TradeOffer::emptyOfferLabel(m_dialog, "Со стороны игрока пока нет предметов для обмена");
    if (m_emptyLabel) m_emptyLabel->setVisible(false);

    // The fixed rows are handed over together with a builder for the list area, which receives the
    // height it has to fill. The offer list is created inside that builder, so code that uses
    // m_offerList has to come after this call.
    TradeOffer::stackContent(*this, m_content,
                             {TradeOffer::row(m_statusRow), TradeOffer::separator(), TradeOffer::row(m_moneyRow),
                              TradeOffer::separator(), TradeOffer::row(m_conditionRow), TradeOffer::fill(),
                              TradeOffer::separator(), TradeOffer::row(m_countLabel)},
                             [this, inner](int height) {
                                 auto listArea = TradeOffer::createRow(inner, height, kLayoutVertical, 0);
                                 m_offerList = GUIListPanel::create(false, false);
                                 m_offerList->setSize(listArea->getInnerWidth(), listArea->getInnerHeight());
                                 m_offerList->setSpacing(S(4.f));
                                 listArea->addChild(m_offerList);
                                 if (m_emptyLabel) listArea->addChild(m_emptyLabel);
                                 listArea->updateLayout();
                                 return listArea;
                             });
    updateCountLabel(0);

    // Subscribing comes last, so an event can only meet a frame whose rows and list are already
    // built.
    for (int id : opptradeframe::kTradeEvents) Model::getInstance()->addListener(id, this);
}

GUIOppTradeFrame::~GUIOppTradeFrame() {
    for (int id : opptradeframe::kTradeEvents) Model::getInstance()->removeListener(id, this);
    // The button holds this frame as its click target and is shared, so it may live longer than
    // the frame; detaching it keeps a later click from reaching a destroyed object.
    if (m_conditionButton) m_conditionButton->setTarget(nullptr, 0);
}

// Puts the half back to an empty offer: no agreement, no rows, a sum of 0. The list is cleared
// before the count label is written, and rebuildConditionButton() also wipes the opponent's
// condition, so a new note has to be set after this call.
void GUIOppTradeFrame::onOpen() {
    GUIFrame::onOpen();
    m_agreed = false;
    m_offerList->clear();
    rebuildStatusRow();
    showAgreementStatus();
    setMoney(0);
    rebuildConditionButton();
    updateCountLabel(0);
}

// Changes the flag and the display only; nothing is sent from here.
void GUIOppTradeFrame::setAgreed(bool agreed) {
    m_agreed = agreed;
    rebuildStatusRow();
    showAgreementStatus();
}

// Leaves an empty frame and drops the old label and icon, so showAgreementStatus() has to follow
// to put text back.
void GUIOppTradeFrame::rebuildStatusRow() {
    m_statusRow->removeAllChildren();
    m_statusFrame = GUIFrame::create(m_statusRow->getInnerWidth(), m_statusRow->getInnerHeight());
    m_statusFrame->setLayout(kLayoutHorizontal, S(10.f));
    m_statusFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_statusRow->addChild(m_statusFrame);
    m_statusRow->updateLayout();
    m_statusLabel.reset();
    m_statusIcon.reset();
}

void GUIOppTradeFrame::showAgreementStatus() {
    m_statusFrame->removeAllChildren();
    m_statusIcon.reset();
    if (m_agreed) {
        // The icon is optional: if the sprite cannot be created, the green text stands alone. It
        // is added before the label and so comes first in the row.
        if (auto icon = GUISprite::create(opptradeframe::kCheckIcon)) {
            m_statusIcon = icon;
            m_statusFrame->addChild(icon);
        }
        m_statusLabel = TradeOffer::boldLabel(localize(std::string("Игрок согласен на сделку")), "green");
    } else {
        m_statusLabel = TradeOffer::boldLabel(localize(std::string("Игрок ещё не согласен на сделку")), "red");
    }
    m_statusFrame->addChild(m_statusLabel);
    m_statusFrame->updateLayout();
}

// Builds a new display on each call instead of updating the old one. The widget is the only place
// the sum is kept, and getMoney() reads it back from there.
void GUIOppTradeFrame::setMoney(int amount) {
    m_moneyRow->removeAllChildren();
    auto label = TradeOffer::boldLabel(localize(std::string("Игрок предлагает Вам сумму")) + ":", "standart");
    m_moneyDisplay = GUIMoney::create(true, false, nullptr);
    m_moneyDisplay->setMoney(amount, false);
    // The window's light face carries the dark words above: the light figures stand on their plate.
    m_moneyDisplay->addPlate();
    m_moneyRow->addChild(m_moneyDisplay);
    m_moneyRow->addChild(label);
    m_moneyRow->updateLayout();
}

int GUIOppTradeFrame::getMoney() const { return m_moneyDisplay ? m_moneyDisplay->getMoney() : 0; }

// Detaches the old button before replacing it, so one still held elsewhere no longer reports
// clicks here. As a side effect the condition window is cleared, so callers that have a note write
// it after this call.
void GUIOppTradeFrame::rebuildConditionButton() {
    if (m_conditionButton) m_conditionButton->setTarget(nullptr, 0);
    m_conditionRow->removeAllChildren();
    auto button = Gui::Default::createLightYellowTextButton(localize(std::string("Просмотреть условие игрока")));
    button->setAutoWidth(false);
    // S(160) is a minimum: a longer caption keeps the wider width the button already has.
    button->setWidth(std::max(button->getWidth(), S(160.f)));
    button->setTarget(this, 0);
    m_conditionButton = button;
    m_conditionRow->addChild(m_conditionButton);
    m_conditionRow->updateLayout();
    if (m_dialog) TradeOffer::clearCondition(m_dialog->getOppCondition());
}

void GUIOppTradeFrame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender || sender != m_conditionButton.get() || !m_dialog) return;
    const auto& condition = m_dialog->getOppCondition();
    if (!condition) return;
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const int screenWidth = gui ? gui->getWidth() : 0;
    condition->setPosition(screenWidth - S(120.f), m_dialog->getInnerHeight() + S(40.f), 0x18);
    // When the condition window is already open, another click only moves it back to its place.
    if (!condition->isOpen()) condition->open();
}

// The list and the empty notice take turns: exactly one of them is meant to be visible. It reads
// the current row count, so call it after rows were added or removed.
void GUIOppTradeFrame::updateListVisibility() {
    const bool hasRows = m_offerList->getItemCount() > 0;
    m_offerList->setVisible(hasRows);
    if (m_emptyLabel) m_emptyLabel->setVisible(!hasRows);
}

// pendingRemovals stands for rows that are still in the list but about to go, which lets the label
// be written before the removal.
void GUIOppTradeFrame::updateCountLabel(int pendingRemovals) {
    m_countLabel->setText(TradeOffer::countText(opptradeframe::kCountFormat, m_offerList.get(), pendingRemovals));
}

std::shared_ptr<GUITradeItem> GUIOppTradeFrame::findRow(const std::string& itemId) const {
    return TradeOffer::findRow(m_offerList.get(), itemId);
}

void GUIOppTradeFrame::clearBothAgreements() {
    setAgreed(false);
    if (m_dialog)
        if (const auto& mine = m_dialog->getMyFrame()) mine->setAgreed(false);
}

// Starts a trade from the server's data. Both halves are reset first, because the reset would
// otherwise erase the sum, rows and note filled in afterwards.
void GUIOppTradeFrame::onTradeInfo(const EventParams& params) {
    // A local copy of the payload; user may refer into it, so opp has to stay alive for the whole
    // method.
    const Opp opp = opptradeframe::param<Opp>(params, "opp", Opp());
    const User& user = opp.m_fields.get<User>(opptradeframe::kOppUser);
    const std::shared_ptr<GUIMyTradeFrame> mine = m_dialog ? m_dialog->getMyFrame() : nullptr;
    onOpen();
    if (mine) mine->onOpen();
    if (mine) mine->setOpponentClan(user.m_fields.get<BaseUser::Clan>(opptradeframe::kUserClan).m_fields.getInt(opptradeframe::kClanId));
    if (m_dialog) m_dialog->showHeader(user);
    setMoney(opptradeframe::param<int>(params, "money", 0));
    m_offerList->clear();
    for (const auto& entry : user.getItems()) {
        const ItemData& item = entry.second;
        m_offerList->addItem(
            std::make_shared<GUITradeItem>(item, opptradeframe::tradeCount(item), m_offerList->getItemWidth(), nullptr));
    }
    updateListVisibility();
    updateCountLabel(0);
    if (m_dialog) {
        // With "ready" set the window opens at once. Otherwise the player gets a request
        // notification, provided there is a main GUI to show it, and the window is not opened
        // here.
        if (opptradeframe::param<bool>(params, "ready", false)) {
            m_dialog->open();
        } else if (const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
            auto request = std::make_shared<Modules::Notifications::Request::Trade::ItemFrame>(user);
            request->init();
            gui->addNotification(request);
        }
    }
    // Clears the condition window, so it must come before the note is written; swapped, the new
    // note would be lost.
    rebuildConditionButton();
    if (m_dialog)
        if (const auto& condition = m_dialog->getOppCondition())
            condition->getTextBox()->setText(RichText::markupPlain(opp.m_fields.getString(opptradeframe::kOppNote)));
    clearBothAgreements();
}

void GUIOppTradeFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kTradeInfo:
            onTradeInfo(params);
            break;
        case BusEvent::kTradeClosed:
            if (m_dialog) {
                // The trade is already over when this event arrives, so cancelling on close is
                // switched off before close() runs.
                m_dialog->setCancelOnClose(false);
                m_dialog->close();
            }
            break;
        case BusEvent::kTradeOppCancelled:
            setAgreed(false);
            break;
        case BusEvent::kTradeOppConfirmed:
            setAgreed(true);
            break;
        case BusEvent::kTradeOppItemDropped: {
            if (auto row = findRow(opptradeframe::param<std::string>(params, "itemId", std::string()))) {
                // The row is still in the list at this point, so it is announced as one pending
                // removal. An id without a row changes neither the label nor the agreements.
                updateCountLabel(1);
                m_offerList->removeItem(row, true);
                clearBothAgreements();
            }
            updateListVisibility();
            break;
        }
        case BusEvent::kTradeOppItemChanged: {
            const ItemData item = opptradeframe::param<ItemData>(params, "item", ItemData());
            // Rows are found by item id, so an item without one is ignored and the agreements stay
            // as they are.
            if (item.getId().empty()) break;
            const int count = opptradeframe::tradeCount(item);
            // A known item only gets its new count and an unknown one gets a new row. No row is
            // taken out here; that is left to kTradeOppItemDropped.
            if (auto row = findRow(item.getId()))
                row->setCount(count);
            else
                m_offerList->addItem(
                    std::make_shared<GUITradeItem>(item, count, m_offerList->getItemWidth(), nullptr));
            updateListVisibility();
            updateCountLabel(0);
            clearBothAgreements();
            break;
        }
        case BusEvent::kTradeOppMoney:
            setMoney(opptradeframe::param<int>(params, "amount", 0));
            clearBothAgreements();
            break;
        case BusEvent::kTradeOppNote:
            // Same order as in onTradeInfo(): the rebuild empties the condition window, then the
            // new text goes in. A missing "text" leaves it empty.
            rebuildConditionButton();
            if (m_dialog)
                if (const auto& condition = m_dialog->getOppCondition())
                    condition->getTextBox()->setText(RichText::markupPlain(opptradeframe::param<std::string>(params, "text", std::string())));
            clearBothAgreements();
            break;
        // This one concerns the player's own bag, not the opponent's offer. An item still in the
        // bag but no longer in the trade is passed on with count 0; an item not found in the bag
        // is not passed on at all.
        case BusEvent::kBagItemChanged: {
            if (!m_dialog || !m_dialog->isOpen()) break;
            const UserVO* user = World::getInstance()->getUserVO();
            const ItemData* item =
                user ? user->getBag().findItem(opptradeframe::param<std::string>(params, "itemId", std::string())) : nullptr;
            if (item)
                if (const auto& mine = m_dialog->getMyFrame()) mine->setItemCount(*item, opptradeframe::tradeCount(*item));
            break;
        }
        default:
            break;
    }
    // The cases end with break rather than return, so the base class receives handled events as
    // well.
    GUIFrame::onEvent(eventId, sender, params);
}
