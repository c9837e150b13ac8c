/*
 * Lets the player choose a shell or teammates for a ship part and turns the choice into server
 * commands or a store card. setMode() rebuilds the contents of one lasting body frame, subscribes
 * to the bus and opens the window. The embedded pad announces its selection on the bus; onEvent()
 * stores it in m_selectedAmmo and enables the buttons from it, and a button click reads it back in
 * sendOrders() or showStoreOffer(). Closing leads through onClose() to reset(), which drops the
 * widgets, the selection and the subscriptions, so anything needed from them must be used before
 * close().
 */
#include "modules/sea/fight/GUIAmmoPanel.h"

#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "engine/platform/Platform.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/fight/GUIAmmoSelectionPad.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/sea/fight/SeaFightRecords.h"
#include "modules/sea/fight/SeaFightRequests.h"
#include "records/NpcShopRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "seaFightAmmo" field.
constexpr std::uint8_t kPanelAmmoItemTplId = 2;
// "bgRoles" field.
constexpr std::uint8_t kPanelRoleIcon = 3;

constexpr std::uint32_t kPanelCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3

// The full set for unsubscribing. setMode() adds the first four in each mode and the three bag
// events just when firing real shells, so stopListening() also removes events that were not added.
// An event newly added in setMode() belongs here too, or the panel stays subscribed after reset().
const int kPanelEvents[] = {BusEvent::kSeaRoundStarted, BusEvent::kSeaRecommendAccepted,
                            BusEvent::kTouchesBegan,    BusEvent::kSeaAmmoSelected,
                            BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged,
                            BusEvent::kBagItemDropped};

// Returns 0 while there is no main GUI; a panel built that early gets a body of zero width, which
// setMode() corrects later.
int panelScreenWidth() {
    auto gui = World::getInstance()->getMainGUI();
    return gui ? gui->getWidth() : 0;
}
int panelScreenHeight() {
    auto gui = World::getInstance()->getMainGUI();
    return gui ? gui->getHeight() : 0;
}

void panelButtonUsable(GUIFrameButton& button, bool usable) {
    button.setInteractive(usable);
    button.setFrameOpacity(usable ? 255 : 128);
}

/// The bag's shells of the record's template; a record without a template needs none.
bool panelHasShell(const SeaFightAmmoItem& ammo) {
    const int tpl = ammo.m_fields.getInt(kPanelAmmoItemTplId);
    if (tpl == 0) return true;
    UserVO* user = World::getInstance()->getUserVO();
    // With no user, a shell that needs an item counts as missing.
    return user && user->getBag().countByTemplate(tpl, "bag") >= 1;
}

/// The shells of the global store: "seaFightAmmo" in id order with a template the store sells.
std::vector<const SeaFightAmmoItem*> buyableShells() {
    // The list points into the world's table and copies nothing, so it must be used before that
    // table changes. The pad meets this by reading the records in its constructor and keeping just
    // their ids.
    World* world = World::getInstance();
    std::vector<const SeaFightAmmoItem*> list;
    for (const auto& [id, ammo] : world->getSeaFightAmmo()) {
        const int tpl = ammo.m_fields.getInt(kPanelAmmoItemTplId);
        if (tpl != 0 && world->findGlobalStoreItem(tpl, false)) list.push_back(&ammo);
    }
    return list;
}

// Fire orders and recommendations both pass through here, so they carry the same "urgent" flag.
void runUrgent(const std::shared_ptr<ServCmd>& command) {
    core::Amf flags(core::AmfKind::Array);
    flags["urgent"] = true;
    CommandsManager::getInstance()->applyEventFlags(command, flags, {});
}

}  // namespace

GUIAmmoPanel::GUIAmmoPanel() : RecordableWindow<GUIWindow2>("GUIAmmoPanel", "ammoPanel", 1, 0) {
    setLayout(kLayoutVertical, 0);
    setAutoWidth(true);
    setAutoHeight(true);
    setExclusive(true);
    m_body = GUIFrame::create();
    m_body->setLayout(kLayoutVertical, S(8.f));
    m_body->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    // A third of the screen's width, for example 640 of 1920; the height of 0 is a start value
    // that the automatic height replaces.
    m_body->setSize(panelScreenWidth() / 3, 0);
    m_body->setAutoHeight(true);
    addChild(m_body, 0.f, 0);
    placeCentred();
}

// The bus was given a plain this pointer, so the panel has to unsubscribe before it is destroyed.
GUIAmmoPanel::~GUIAmmoPanel() { stopListening(); }

void GUIAmmoPanel::placeCentred() { setPosition(panelScreenWidth() / 2, panelScreenHeight() / 2, kPanelCentred); }

void GUIAmmoPanel::stopListening() {
    for (int id : kPanelEvents) Model::getInstance()->removeListener(id, this);
}

// Runs before each rebuild and after each close, so it must work on a panel that is already empty.
// The body frame itself is kept, since the constructor is the one place that creates it.
void GUIAmmoPanel::reset() {
    if (m_body) m_body->removeAllChildren();
    m_pad.reset();
    m_actionButton.reset();
    m_buyButton.reset();
    m_playersList.reset();
    m_selectedAmmo = -1;
    m_mode = GUIAmmoPanelMode::Buy;
    m_part = 0;
    stopListening();
}

void GUIAmmoPanel::setMode(int part, GUIAmmoPanelMode mode) {
    logCall("setMode", arg(part) + "," + arg(static_cast<int>(mode)));
    // Comes before the assignments below because it sets the mode and part back to their defaults.
    // It also removes the old subscriptions, so opening an open panel again does not add them on
    // top.
    reset();
    m_mode = mode;
    m_part = part;
    // The main screen may have been sized after the panel was made.
    if (const int width = panelScreenWidth() / 3; width > 0 && width != m_body->getWidth())
        m_body->setSize(width, m_body->getHeight());
    SeaFightModel* model = SeaFightModel::getInstance();
    const bool trueAmmo = model->isTrueAmmo();
    const int innerWidth = m_body->getInnerWidth();
    // The number of children serves as the order of the next one, which puts each new child last:
    // pad 0, list 1, button row 2, or list 0 and row 1 when there is no pad.
    auto bodyOrder = [this] { return static_cast<int>(m_body->getChildren().size()); };

    bool wantsBuy = false;
    std::string title;
    switch (mode) {
        // The captain picks a type of shell here and not a bag item, so the pad is made without
        // counts or prices.
        case GUIAmmoPanelMode::RecommendShell:
            m_pad = std::make_shared<GUIAmmoSelectionPad>(innerWidth, true, model->getAmmoList(trueAmmo), false, part);
            title = "Выбор снаряда";
            break;
        // A shield needs no shell: without a pad m_selectedAmmo stays at -1, and the
        // recommendation is sent with that value.
        case GUIAmmoPanelMode::RecommendShield:
            title = "Выбор игрока";
            break;
        // With real shells the pad shows the bag's counts and a buy button is added; otherwise
        // both are left out.
        case GUIAmmoPanelMode::Fire:
            m_pad = std::make_shared<GUIAmmoSelectionPad>(innerWidth, false, model->getAmmoList(false), trueAmmo, part);
            title = "Выбор снаряда";
            wantsBuy = trueAmmo;
            break;
        case GUIAmmoPanelMode::Buy:
        default:
            m_pad = std::make_shared<GUIAmmoSelectionPad>(innerWidth, false, buyableShells(), true, part);
            title = "Покупка снаряда";
            wantsBuy = true;
            break;
    }
    setTitle(localize(std::string(title)), 1);
    placeCentred();
    setCloseButtonVisible(true);

    if (m_pad) m_body->addChild(m_pad, 0.f, bodyOrder());

    if (mode == GUIAmmoPanelMode::RecommendShell || mode == GUIAmmoPanelMode::RecommendShield) {
        World* world = World::getInstance();
        m_playersList = GUIListPanel::create(false, false);
        m_playersList->setSize(innerWidth, 0);
        m_playersList->setPadding(S(8.f), 0, S(8.f), 0);
        const int role =
            mode == GUIAmmoPanelMode::RecommendShell ? model->getGunnerRoleId() : model->getDefenderRoleId();
        for (const SeaFightTeammateData& teammate : model->getWaitingTeammates(role)) {
            // A role without a record is allowed: the box then gets an empty icon path.
            const BgRole* record = world->getBgRole(teammate.m_fields.getInt(SeaFightField::kTeammateRole));
            auto box = Gui::Default::createIconTextCheckBox(
                "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_",
                "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h34_",
                "static/data/gui/buttons/check_box_check_green.png",
                "static/data/gui/buttons/check_box_yellow_normal.png",
                "static/data/gui/buttons/check_box_yellow_pressed.png",
                record ? record->m_fields.getString(kPanelRoleIcon) : std::string(),
                teammate.m_fields.getString(SeaFightField::kTeammateNick), std::nullopt,
                m_playersList->getItemWidth());
            // The tag is the link back to the teammate: sendOrders() reads the recipient's id from
            // it.
            box->setTag(teammate.m_fields.getInt(SeaFightField::kTeammateId));
            m_playersList->addItem(box);
        }
        m_playersList->relayout();
        m_playersList->fitToContent(false, true);
        // The list starts with height 0, so it must be fitted to its items before the limit is
        // tested. On a screen 1080 high the limit is 270: a list of 400 is cut to 270, one of 200
        // keeps its height.
        const int cap = panelScreenHeight() / 4;
        if (m_playersList->getHeight() > cap) m_playersList->setSize(m_playersList->getWidth(), cap);
        m_body->addChild(m_playersList, 0.f, bodyOrder());
    }

    auto row = GUIFrame::createAutoSized();
    if (mode != GUIAmmoPanelMode::Buy) {
        m_actionButton = GUIFrameButton::createWithText(
            localize(std::string(mode == GUIAmmoPanelMode::Fire ? "Использовать" : "Рекомендовать")), "Green");
        m_actionButton->setTarget(this, 0);
        // Only a shell recommendation starts disabled, until a selection arrives. A shield
        // recommendation has nothing to select, and a fire order starts enabled but is rechecked
        // at each selection; sendOrders() ignores a missing one.
        panelButtonUsable(*m_actionButton, mode != GUIAmmoPanelMode::RecommendShell);
        row->addChild(m_actionButton, 0.f, 0);
    }
    if (wantsBuy) {
        m_buyButton = GUIFrameButton::createWithText(localize(std::string("Купить")), "Green");
        m_buyButton->setTarget(this, 0);
        // Stays disabled until the pad reports a shell that has an item template.
        panelButtonUsable(*m_buyButton, false);
        row->addChild(m_buyButton, 0.f, 0);
    }
    row->setLayout(kLayoutHorizontal, S(8.f));
    m_body->addChild(row, 0.f, bodyOrder());

    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kSeaRoundStarted, BusEvent::kSeaRecommendAccepted, BusEvent::kTouchesBegan,
                   BusEvent::kSeaAmmoSelected})
        bus->addListener(id, this);
    // Bag changes matter only where the action button depends on the bag's contents, see
    // updateActionButton().
    if (mode == GUIAmmoPanelMode::Fire && trueAmmo)
        for (int id : {BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped})
            bus->addListener(id, this);
    open();
}

void GUIAmmoPanel::onClose() {
    GUIWindow2::onClose();
    reset();
}

// When firing real shells the record must exist and the bag must hold its item: a shell with
// template 0 is usable with an empty bag, any other needs a count of at least 1. In the other
// cases a selection is enough. Do not call it for a shield recommendation, where the selection of
// -1 would disable the button.
void GUIAmmoPanel::updateActionButton() {
    if (!m_actionButton) return;
    if (m_mode == GUIAmmoPanelMode::Fire && SeaFightModel::getInstance()->isTrueAmmo()) {
        const SeaFightAmmoItem* ammo = World::getInstance()->getSeaFightAmmoItem(m_selectedAmmo);
        panelButtonUsable(*m_actionButton, ammo && panelHasShell(*ammo));
        return;
    }
    panelButtonUsable(*m_actionButton, m_selectedAmmo != -1);
}

// Sends nothing when no shell is selected for firing or no teammate is checked. Otherwise a fire
// order is one command, and a recommendation is one command per checked box: two of three
// teammates checked give two commands with the same part and shell.
void GUIAmmoPanel::sendOrders() {
    if (m_mode == GUIAmmoPanelMode::Fire) {
        if (m_selectedAmmo != -1) runUrgent(SeaFightSetFireCmd::create(m_part, m_selectedAmmo));
        return;
    }
    if (!m_playersList) return;
    for (int i = 0; i < m_playersList->getItemCount(); ++i) {
        auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(m_playersList->getItemAt(i));
        if (box && box->isChecked()) runUrgent(SeaFightRecommendCmd::create(box->getTag(), m_part, m_selectedAmmo));
    }
}

// Goes from the selected shell to its item template and on to the store's offer, and returns
// silently when a link is missing.
void GUIAmmoPanel::showStoreOffer() {
    World* world = World::getInstance();
    const SeaFightAmmoItem* ammo = world->getSeaFightAmmoItem(m_selectedAmmo);
    if (!ammo) return;
    const NpcItem* offer = world->findGlobalStoreItem(ammo->m_fields.getInt(kPanelAmmoItemTplId), false);
    auto gui = world->getMainGUI();
    if (!offer || !gui) return;
    EventParams card;
    card["itemTplId"] = offer->m_fields.getInt(NpcItem::kItemTplId);
    card["npcItem"] = *offer;
    // The parameters are boost::any values, which are read back by exact type. A bare literal
    // would be stored as a character pointer, and a reader asking for std::string would not get
    // it.
    card["place"] = std::string("store");
    card["showNpcPrice"] = true;
    card["state"] = GUIItemInfoState::Buy;
    gui->showItemInfo(card);
}

void GUIAmmoPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kSeaRoundStarted:
        case BusEvent::kSeaRecommendAccepted:
            close();
            break;
        case BusEvent::kBagItemsChanged:
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
            updateActionButton();
            break;
        case BusEvent::kSeaAmmoSelected: {
            auto it = params.find("ammoId");
            // The pointer form of any_cast gives null for a value of another type, so a missing or
            // mistyped id leaves the selection unchanged.
            const int* id = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
            if (!id) break;
            m_selectedAmmo = *id;
            updateActionButton();
            if (m_buyButton) {
                const SeaFightAmmoItem* ammo = World::getInstance()->getSeaFightAmmoItem(m_selectedAmmo);
                // A shell with template 0 is no item, so there is nothing to buy.
                panelButtonUsable(*m_buyButton,
                                  m_selectedAmmo != -1 && (!ammo || ammo->m_fields.getInt(kPanelAmmoItemTplId) != 0));
            }
            break;
        }
        case BusEvent::kTouchesBegan: {
            // With a buy button the panel ignores touches outside it, including those on the item
            // card that the button opens; otherwise such a touch would close it.
            if (m_mode == GUIAmmoPanelMode::Buy || m_buyButton) break;
            auto it = params.find("touches");
            const auto* touches = it == params.end() ? nullptr : boost::any_cast<cocos2d::TouchSet>(&it->second);
            if (!touches || touches->empty() || !*touches->begin()) break;
            // Touch locations count y from the top and GL from the bottom, so the point is
            // converted before the hit test. Only the first touch is looked at.
            const cocos2d::CCPoint point =
                cocos2d::CCDirector::getInstance()->convertToGL((*touches->begin())->getLocation());
            if (!isPointInside(point)) close();
            break;
        }
        default:
            break;
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIAmmoPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The buttons outlive a close inside this call.
    const auto action = m_actionButton;
    // close() leads to reset(), which releases the member pointers. These copies keep the sender
    // valid for the base class call at the end.
    const auto buy = m_buyButton;
    if (code == kUiClicked && sender) {
        if (action && sender == action.get()) {
            // The orders go first because closing clears the part, the selection and the list of
            // teammates that they are built from. The buy branch below leaves the panel open.
            sendOrders();
            close();
        } else if (buy && sender == buy.get()) {
            showStoreOffer();
        }
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
