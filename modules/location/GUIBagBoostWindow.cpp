/*
 * Shows an overfull-bag notice and, when the settings name a boost item, lets the player buy or
 * use it. open() builds the rows, remembers the id of the refused action and subscribes to bag
 * events, which rerun refresh() to switch between buying and using. "Использовать" sends a request
 * and waits for the reply with the same sequence number; success closes the window and runs the
 * remembered action again. Closing tears down rows and subscriptions. init() has to come before
 * open(), since it reads the item's template id.
 */
#include "modules/location/GUIBagBoostWindow.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Both are fields of the settings record: the npc whose offers openStoreCard() searches, and the
// template id of the boost item. A template id of 0 means that there is none, and the window then
// shows text alone.
constexpr int kBoostSettingsGlobalStoreNpc = 8;
constexpr int kBoostSettingsItemTplId = 68;
const char* const kBoostCellImage = "static/data/gui/userInfo/cellBig.png";
constexpr std::uint32_t kBoostAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
// Subscribed for as long as the window is open. kUseItemReply is not listed, as it is awaited only
// after a use request has been sent.
const int kBoostEvents[] = {BusEvent::kBagItemChanged, BusEvent::kBagItemDropped, BusEvent::kBagItemsChanged,
                            BusEvent::kAreaChanged};

// Null both without a user and when the bag holds no such item; the callers treat the two alike
// and use the pointer at once without storing it.
const ItemData* boostItemInBag(int tplId) {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getBag().findByTemplate(tplId, "bag") : nullptr;
}

}  // namespace

GUIBagBoostWindow::GUIBagBoostWindow() : GUIWindow2("bagBoostWindow", 1, 0) {}

GUIBagBoostWindow::~GUIBagBoostWindow() {
    // Covers a window destroyed while open: the bus was given a plain pointer to this object.
    unsubscribe();
}

void GUIBagBoostWindow::init() {
    GUIWindow2::init();
    setTitle(Utils::toUpper(localize("Рюкзак переполнен")), 0);
    setLayout(kLayoutVertical, 0);
    setSize(S(900.f), 0);
    setAutoHeight(true);
    if (auto screen = World::getInstance()->getMainGUI())
        setPosition(screen->getWidth() / 2, screen->getHeight() / 2, kBoostAlignCentred);
    // Set only here, so build() and refresh() agree on whether the cell and the buttons exist.
    m_boostItemTplId = World::getInstance()->getSettings().m_fields.getInt(kBoostSettingsItemTplId);
}

// An empty m_text also serves as the sign that nothing is built, on which refresh() returns at
// once.
void GUIBagBoostWindow::dropContent() {
    if (m_contentRow) removeChild(m_contentRow, true);
    if (m_buttonRow) removeChild(m_buttonRow, true);
    m_contentRow.reset();
    m_buttonRow.reset();
    m_itemCell.reset();
    m_text.reset();
    m_buyButton.reset();
    m_useButton.reset();
    m_declineButton.reset();
}

void GUIBagBoostWindow::build() {
    dropContent();
    m_contentRow = GUIFrame::create();
    m_contentRow->setSize(getInnerWidth() - 2 * S(16.f), 0);
    m_contentRow->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_contentRow->setAutoHeight(true);
    m_contentRow->setLayout(kLayoutHorizontal, S(16.f));
    addChild(m_contentRow, 0.f, 0);

    int cellWidth = 0;
    if (m_boostItemTplId != 0) {
        m_itemCell = GUIItemCell::create(kBoostCellImage, "bag", Gui::getItemInfoOverlayPath());
        m_itemCell->setTarget(this, 0);
        m_contentRow->addChild(m_itemCell, 0.f, 0);
        cellWidth = m_itemCell->getWidth();
    }
    // The text takes the width the cell leaves, which is why the cell is made first: an inner
    // width of 800, a cell of 100 and S(16) equal to 16 give 684, or 784 without a cell.
    m_text = GUILabel::create("", Gui::getNormalFontPath(),
                              m_contentRow->getInnerWidth() - cellWidth - S(16.f), 0, false);
    m_text->setColor(Gui::getNamedColor("standart"));
    m_contentRow->addChild(m_text, 0.f, 0);

    // refresh() relies on these buttons existing whenever the template id is not 0. All three are
    // created, and refresh() then hides either buying or using.
    if (m_boostItemTplId != 0) {
        m_buttonRow = GUIFrame::create();
        m_buttonRow->setSize(getInnerWidth() - 2 * S(16.f), 0);
        m_buttonRow->setAutoHeight(true);
        m_buttonRow->setLayout(kLayoutHorizontal, S(16.f));
        m_buttonRow->setLayoutAlign(kBoostAlignCentred);
        m_buttonRow->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
        m_buyButton = GUIFrameButton::createWithText(localize("Купить"), "Green");
        m_useButton = GUIFrameButton::createWithText(localize("Использовать"), "Green");
        m_declineButton = GUIFrameButton::createWithText(localize("Отказаться"), "Red");
        for (const auto& button : {m_buyButton, m_useButton, m_declineButton}) {
            button->setTarget(this, 0);
            m_buttonRow->addChild(button, 0.f, 0);
        }
        m_contentRow->setSize(m_contentRow->getWidth(), getInnerHeight() - m_buttonRow->getHeight());
        addChild(m_buttonRow, 0.f, 0);
    }
}

void GUIBagBoostWindow::refresh() {
    if (!m_text) return;
    // Returns before the buttons are touched, since build() makes none for id 0.
    if (m_boostItemTplId == 0) {
        m_text->setText(localize("Разгрузите рюкзак, выложив ненужные вещи."));
        return;
    }
    // Owning the item decides the mode: the cell shows the real item beside "Использовать", or the
    // bare template beside "Купить". "Отказаться" stays in both.
    if (const ItemData* item = boostItemInBag(m_boostItemTplId)) {
        m_useButton->setVisible(true);
        m_buyButton->setVisible(false);
        m_text->setText(
            localize("Вы можете выложить из рюкзака ненужные вещи, или воспользоваться предметом для "
                     "временного увеличения вместимости."));
        if (m_itemCell) m_itemCell->setItemData(*item, 1, 0.f);
    } else {
        m_useButton->setVisible(false);
        m_buyButton->setVisible(true);
        m_text->setText(
            localize("Разгрузите рюкзак, выложив ненужные вещи. Или приобретите предмет для временного "
                     "увеличения вместимости."));
        if (m_itemCell) m_itemCell->setItemId(m_boostItemTplId, 0.f);
    }
    // The rows are laid out first, because a switched button or a longer text changes their size.
    // The window height is then their sum: rows of 80 and 240 give 320.
    if (m_buttonRow) m_buttonRow->updateLayout();
    m_contentRow->updateLayout();
    setSize(getWidth(), m_buttonRow->getHeight() + m_contentRow->getHeight());
}

void GUIBagBoostWindow::open(int actionId) {
    // Reopening goes through close(), so the old rows and subscriptions are gone before new ones
    // are made. refresh() needs the rows from build() and runs before the base open(), so the
    // window appears already filled in.
    if (isOpen()) close();
    build();
    m_actionId = actionId;
    for (int id : kBoostEvents) Model::getInstance()->addListener(id, this);
    refresh();
    GUIWindow2::open();
}

// Also ends a pending wait for kUseItemReply, so a reply that arrives after closing does not run
// the action.
void GUIBagBoostWindow::unsubscribe() {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kUseItemReply, this);
    for (int id : kBoostEvents) bus->removeListener(id, this);
}

void GUIBagBoostWindow::onClose() {
    GUIWindow2::onClose();
    dropContent();
    unsubscribe();
}

void GUIBagBoostWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
        case BusEvent::kBagItemsChanged:
            refresh();
            break;
        case BusEvent::kAreaChanged:
            close();
            break;
        case BusEvent::kUseItemReply: {
            const auto seq = params.find("seq");
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
            // missing seq and one of another type are both skipped. The reply to another request
            // fails the number comparison and leaves the wait in place.
            const int* seqValue = seq == params.end() ? nullptr : boost::any_cast<int>(&seq->second);
            if (!seqValue || *seqValue != m_useSeq) break;
            // The awaited reply has come, so the wait ends whether the use succeeded or not. On
            // failure the window stays open with its buttons.
            Model::getInstance()->removeListener(BusEvent::kUseItemReply, this);
            const auto status = params.find("status");
            const bool* ok = status == params.end() ? nullptr : boost::any_cast<bool>(&status->second);
            if (!ok || !*ok) break;
            // Copied first, so the rerun does not depend on what closing does to the window.
            const int actionId = m_actionId;
            close();
            // The refused action runs again only on a location screen.
            if (auto gui = World::getInstance()->getMainGUI())
                if (auto area = gui->getAreaMap()) {
                    core::Amf again(core::AmfKind::Array);
                    again["ignoreConfirm"] = true;
                    area->runAction(actionId, again);
                }
            break;
        }
        default:
            break;
    }
    // The breaks above leave just the switch, so handled events reach the base class too.
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIBagBoostWindow::openStoreCard(bool fromCell) {
    World* world = World::getInstance();
    const NpcItem* offer = world->findRealMoneyNpcItem(
        world->getSettings().m_fields.getInt(kBoostSettingsGlobalStoreNpc), m_boostItemTplId);
    auto gui = world->getMainGUI();
    // Without an offer for the item or without a main screen the click has no effect.
    if (!offer || !gui) return;
    EventParams card;
    // The values are boost::any, which keeps the exact type stored: a bare literal would be held
    // as a character pointer, and a cast to std::string would not find it.
    card["place"] = std::string("bag");
    // From the cell the card gets the id and data of the item on show; from "Купить" it gets the
    // template id alone.
    if (fromCell && m_itemCell) {
        card["itemTplId"] = m_itemCell->getItemId();
        card["itemData"] = m_itemCell->getItemData();
    } else {
        card["itemTplId"] = m_boostItemTplId;
    }
    // Stored by value, so the card holds its own NpcItem and not the pointer that was looked up.
    card["npcItem"] = *offer;
    card["state"] = GUIItemInfoState::Buy;
    gui->showItemInfo(card);
}

void GUIBagBoostWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The null test matters for the comparisons below: without a boost item the cell and button
    // pointers are null, and a null sender would equal the first of them.
    if (code != kUiClicked || !sender) {
        GUIWindow2::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (sender == m_itemCell.get()) {
        openStoreCard(true);
    } else if (sender == m_buyButton.get()) {
        openStoreCard(false);
    } else if (sender == m_useButton.get()) {
        // Looked up again at the click, and with the item gone nothing is sent. The number is kept
        // for onEvent() to match the reply; a second click replaces it, so only the last request
        // counts.
        if (const ItemData* item = boostItemInBag(m_boostItemTplId)) {
            m_useSeq = ScriptClient::useItem(item->getId(), "bag");
            Model::getInstance()->addListener(BusEvent::kUseItemReply, this);
        }
    } else if (sender == m_declineButton.get()) {
        close();
    } else {
        GUIWindow2::onWidgetEvent(sender, eventId, code, point);
    }
}
