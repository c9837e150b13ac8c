/*
 * Offers to buy the teleport item and travel at once, or to travel straight away when the player
 * already has it. The setup call resolves the destination, prices the route, builds the content,
 * subscribes to store purchases and opens the window. With the item, the main button sends the
 * travel request directly. Without it, the button starts a purchase and the window stays open
 * until the purchase event for the same offer arrives, which then sends the request. The
 * subscription lasts from setup until the reset on closing, and the destructor covers a window
 * destroyed while still subscribed.
 */
#include "modules/location/GUITeleportItemBuyDialog.h"

#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AreaLink.h"
#include "records/NpcShopRecords.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldStaticData.h"

using Gui::Units::S;

namespace {

// The first two are fields of the world settings, the next two fields of the item template record.
// The repeated values 8 and 26 therefore have nothing to do with each other.
constexpr int kBuySettingsStoreNpc = 8;
constexpr int kBuySettingsItemTpl = 26;
constexpr int kBuyItemDescription = 8;
constexpr int kBuyItemRealPrice = 26;
constexpr int kBuyBankTag = MainGUI::kOpenBankTag;

std::shared_ptr<GUILabel> buyLabel(const std::string& text, int width) {
    auto label = GUILabel::create(text, Gui::getNormalBoldFontPath(), width, 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

std::shared_ptr<GUIFrame> buyRow() {
    auto row = std::make_shared<GUIFrame>();
    row->init();
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(33);
    return row;
}

// The stored type must match T exactly, since any_cast does not convert. A missing key and a value
// of another type both give the fallback: a "result" stored as int 1 reads as false when asked for
// as bool.
template <class T>
T paramOr(const EventParams& params, const char* key, T fallback) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    const T* value = boost::any_cast<T>(&it->second);
    return value ? *value : fallback;
}

}  // namespace

GUITeleportItemBuyDialog::GUITeleportItemBuyDialog() : GUIWindow2("teleportItemBuyDialog", 1, 0) {
    setTitle(localize("Перемещение"), 1);
    setHelpVisible(false);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(Gui::Units::kCentre);
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (gui) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, Gui::Units::kCentre);
    m_teleportMode = true;
}

GUITeleportItemBuyDialog::~GUITeleportItemBuyDialog() {
    // The model was given a plain pointer to this window, so it has to be removed before the
    // window goes away.
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kStorePurchased, this);
}

// Teleport mode overrides all the other flags, and the blocking item matters only when the
// teleport item is held. For a player without the item, an overloaded bag is reported ahead of low
// stamina, so with both set only the bag is mentioned.
std::string GUITeleportItemBuyDialog::message(bool teleportMode, bool hasItem, bool bagOverloaded,
                                              bool staminaShort, bool blockingItem) {
    if (teleportMode)
        return localizeCopy("Для перемещения посредством телепортации вам нужно купить этот предмет") + ":";
    if (hasItem) {
        std::string text;
        if (bagOverloaded && staminaShort)
            text = localizeCopy("Недостаточно бодрости и рюкзак перегружен");
        else if (staminaShort)
            text = localizeCopy("Недостаточно бодрости");
        else
            text = localizeCopy("Рюкзак перегружен");
        return text + ". " +
               (blockingItem ? localizeCopy("И вы не можете телепортироваться, так как у вас есть предмет, "
                                            "запрещающий телепортацию")
                             : localizeCopy("Перемещение возможно только посредством телепортации."));
    }
    if (bagOverloaded)
        return localizeCopy(
            "Ваш рюкзак перегружен, вы больше не можете передвигаться пешком. Однако вы сможете "
            "перемещаться с помощью телепортации, если купите этот предмет");
    return localizeCopy(
        "У Вас недостаточно бодрости, вы больше не можете передвигаться пешком. Однако вы "
        "сможете перемещаться с помощью телепортации, если купите этот предмет");
}

// Returns the window to an empty, unsubscribed state, both before a new setup and after closing.
// The flag keeps adding and removing the listener in pairs, so calling this twice in a row does no
// harm.
void GUITeleportItemBuyDialog::reset() {
    if (m_content) removeChild(m_content, true);
    m_content.reset();
    m_mainButton.reset();
    m_cancelButton.reset();
    m_itemCell.reset();
    m_messageLabel.reset();
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kStorePurchased, this);
    m_listening = false;
}

// The meaning of id depends on the mode: an area id in teleport mode, otherwise the id of an area
// link whose far end becomes the destination. The other flags arrive as integers, and any nonzero
// value counts as set.
void GUITeleportItemBuyDialog::setup(int id, int teleportMode, int hasItem, int bagOverloaded,
                                     int staminaShort) {
    // Runs before the early return below, so an unknown link leaves neither old content nor a
    // listener behind.
    reset();
    m_teleportMode = teleportMode != 0;
    m_hasItem = hasItem != 0;
    m_bagOverloaded = bagOverloaded != 0;
    m_noStamina = staminaShort != 0;
    World* world = World::getInstance();
    if (m_teleportMode) {
        m_areaId = id;
        m_linkId = 0;
    } else {
        const AreaLink* link = world->getAreaLink(id);
        // An unknown link leaves nothing to teleport along.
        if (!link) {
            close();
            return;
        }
        m_linkId = id;
        m_areaId = link->getToId();
    }
    m_cost = 0;
    m_itemPrice = 0;
    m_route.clear();
    m_content = std::make_shared<GUIFrame>();
    m_content->init();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(Gui::Units::kCentre);
    m_content->setPadding(S(40.f), S(20.f), S(40.f), S(20.f));
    m_content->setAutoWidth(true);
    m_content->setAutoHeight(true);

    UserVO* user = world->getUserVO();
    // Decides both the wording of the message and whether a main button exists at all.
    const bool blocking = Teleport::hasTeleportBlockingItem(*user);
    m_messageLabel =
        buyLabel(message(m_teleportMode, m_hasItem, m_bagOverloaded, m_noStamina, blocking), S(700.f));

    const int tplId = world->getSettings().m_fields.getInt(kBuySettingsItemTpl);
    const ItemTpl* tpl = world->getItemTpl(tplId);
    const NpcItem* offer =
        world->findRealMoneyNpcItem(world->getSettings().m_fields.getInt(kBuySettingsStoreNpc), tplId);
    // Kept so that onEvent can recognise the purchase of this item. It is 0 when the store has no
    // such offer, and onEvent never matches 0.
    m_offerId = offer ? offer->m_fields.getInt(NpcItem::kId) : 0;
    m_itemCell = GUIItemCell::create("static/data/gui/userInfo/cellBig.png", "emptyPlace",
                                     Gui::getItemInfoOverlayPath());
    m_itemCell->showBagItem(tplId, "", 0.f);
    auto description = buyLabel(tpl ? tpl->m_fields.getString(kBuyItemDescription) : std::string(), S(700.f));
    // The price shown comes from the item template, not from the store offer. An unknown template
    // gives an empty description and a price of 0.
    m_itemPrice = tpl ? tpl->m_fields.getInt(kBuyItemRealPrice) : 0;
    auto priceRow = buyRow();
    priceRow->addChild(buyLabel(localizeCopy("Стоимость предмета") + ":", 0));
    auto price = GUIMoney::create(false, false, nullptr);
    price->setReal(m_itemPrice);
    // The window's light face carries the dark captions beside the figures: they get their plate.
    price->addPlate();
    priceRow->addChild(price);
    // The travel cost is worked out in both modes and kept, because teleportWithItem() compares
    // the player's money with it later.
    m_cost = Teleport::routeCost(*user, m_areaId, m_route);
    auto costRow = buyRow();
    costRow->addChild(buyLabel(localizeCopy("Стоимость перемещения") + ":", 0));
    auto cost = GUIMoney::create(false, false, nullptr);
    cost->setMoney(m_cost, false);
    cost->addPlate();
    costRow->addChild(cost);

    // There are three outcomes. A blocking item leaves just the cancel button, since travel would
    // be refused even with the teleport item. Otherwise a player without the item gets the buy
    // button, and one who has it gets a travel button showing the cost.
    if (!m_hasItem || blocking) {
        if (!blocking)
            m_mainButton = GUIFrameButton::createWithText(localize("Купить и переместиться"), "Green");
    } else {
        auto text = GUICustomRichTextView::create(0.f, 0.f);
        text->setAutoWidth(true);
        text->setPlatedMoney(true);
        RichTextStyle style;
        style.setFont(Gui::getNormalFontPath());
        style.m_color = Gui::getNamedColor("standart");
        style.m_hAlign = 2;
        text->pushStyle(style);
        // For a cost of 45 the button text starts with {MONEY 45}, so the price is drawn on the
        // button itself. The separate cost row is left out in this case.
        text->setText("{MONEY " + std::to_string(m_cost) + "} " + localizeCopy("Переместиться"));
        m_mainButton = GUIFrameButton::createWithWidget(text, "Green");
    }
    m_cancelButton = GUIFrameButton::createWithText(localize("Отказаться"), "Red");
    auto buttons = std::make_shared<GUIFrame>();
    buttons->init();
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    buttons->setLayout(kLayoutHorizontal, S(20.f));
    buttons->setLayoutAlign(Gui::Units::kCentre);
    for (const auto& button : {m_mainButton, m_cancelButton}) {
        // The main button is null when a blocking item is held, so the row then contains the
        // cancel button alone.
        if (!button) continue;
        button->setTarget(this, 0);
        buttons->addChild(button);
    }

    m_content->addChild(buttons);
    // A player who has the item needs no item picture, price or description. Those widgets are
    // still created, but without a parent; the cell stays referenced because onEvent uses it as a
    // sign that the window is set up.
    if (!m_hasItem) {
        m_content->addChild(costRow);
        m_content->addChild(priceRow);
        m_content->addChild(description);
        m_content->addChild(m_itemCell);
    }
    m_content->addChild(m_messageLabel);
    addChild(m_content);
    // The window sizes itself to its content, so the layout is brought up to date before it opens.
    updateLayout();

    // The reset at the top has already removed any earlier subscription, so repeated setups leave
    // one listener, not several.
    Model::getInstance()->addListener(BusEvent::kStorePurchased, this);
    m_listening = true;
    open();
}

// Reached from the travel button and from a successful purchase. Both callers close the window
// afterwards, including when money is short and nothing but the bank alert was shown.
void GUITeleportItemBuyDialog::teleportWithItem() {
    World* world = World::getInstance();
    auto gui = world->getMainGUI();
    // The money is read now, not at setup, because it may have changed while the window was open,
    // for instance through the purchase itself.
    if (world->getUserVO()->getMoney() < m_cost) {
        if (!gui) return;
        std::list<GUIAlertButtonWithTag> buttons;
        buttons.emplace_back(nullptr, localizeCopy("Банк"), "Green", kBuyBankTag);
        gui->showAlert(
            localizeCopy("Сообщение"),
            localizeCopy("Недостаточно денег для перемещения. Воспользуйтесь банком для пополнения "
                         "своего счета."),
            buttons, false, true, nullptr);
        return;
    }
    // Teleport mode sends the area, the cost and the route's link ids. Link mode sends just the
    // link id, so its stored route serves for the price alone.
    if (m_teleportMode)
        ScriptClient::teleport(m_areaId, m_cost, std::vector<int>(m_route.begin(), m_route.end()));
    else
        ScriptClient::processLink(m_linkId, true);
    if (gui)
        for (const char* module : {"map", "taskWindow", "bag"}) gui->closeModule(module);
}

void GUITeleportItemBuyDialog::onClose() {
    GUIWindow2::onClose();
    // Comes after the base class has closed, so the content is still in place while it does so.
    reset();
}

void GUITeleportItemBuyDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code,
                                             const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_mainButton && sender == m_mainButton.get()) {
            // With the item the request goes out and the window closes at once. Without it the
            // window must stay open, because closing would remove the listener that turns the
            // finished purchase into a teleport.
            if (m_hasItem) {
                teleportWithItem();
                close();
            } else {
                const NpcItem* offer = nullptr;
                World* world = World::getInstance();
                const int tplId = world->getSettings().m_fields.getInt(kBuySettingsItemTpl);
                offer = world->findRealMoneyNpcItem(
                    world->getSettings().m_fields.getInt(kBuySettingsStoreNpc), tplId);
                // Without an offer of the item there is nothing to buy.
                if (offer) world->getUserVO()->checkPurchaseLimit(*offer, 1, "");
            }
            return;
        }
        if (m_cancelButton && sender == m_cancelButton.get()) {
            close();
            return;
        }
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

void GUITeleportItemBuyDialog::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The cell is null before setup and after a reset, so a purchase event that arrives then goes
    // to the base class.
    if (eventId == BusEvent::kStorePurchased && m_itemCell) {
        const int offerId = paramOr<int>(params, "npcItemId", 0);
        // The zero test matters when there is no offer: m_offerId is then 0, and an event without
        // "npcItemId" also reads as 0, so the two would otherwise match. Purchases of other items
        // fall through to the base class.
        if (offerId != 0 && offerId == m_offerId) {
            // A failed purchase, or one without a "result", closes the window without sending a
            // travel request.
            if (paramOr<bool>(params, "result", false)) teleportWithItem();
            close();
            return;
        }
    }
    GUIWindow2::onEvent(eventId, sender, params);
}
