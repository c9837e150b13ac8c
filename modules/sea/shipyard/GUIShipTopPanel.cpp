// The ship top panel of the shipyard and the strip of a ship's active buffs.
#include <list>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/utils/ServerNumbers.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/Settings.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Shows one ship of the player's dock by its id and turns clicks on it into requests. The panel
// and the buff strip inside it keep the id, not the ship: topPanelShip looks it up in the dock
// again for each refresh, event or click. Ship events reach onEvent, which compares ids and calls
// refresh; refresh then passes the ship on to the bar, the busy panel, the buff strip and the
// cargo line. The strip listens to buff events by itself. Clicks check the rules afresh before
// they post an event, open a window or call DockVO.
constexpr PropertyBag::Field kTopSummonPrice = 9;  // "seaportSettings" "summonPrice"
const char* const kTopStateTiles = "static/data/gui/tilesets/progressbars/progressBarPanel";
// Shared by listenShipEvents and reset, so what is added is also removed. The condition in
// GUIShipTopPanel::onEvent names the same four ids by hand: an id added only here would be
// received but would not refresh the panel.
constexpr int kTopPanelShipEvents[] = {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipItemChanged,
                                       BusEvent::kShipItemDropped};
// setShip adds listeners for these and clear removes them; onEvent tests the same two ids.
constexpr int kBuffStripEvents[] = {BusEvent::kShipBuffAdded, BusEvent::kShipBuffDropped};

// Null when there is no user or the dock has no such ship, so callers test the result before using
// it.
const ShipVO* topPanelShip(const std::string& shipId) {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getDock().findShip(shipId) : nullptr;
}

// The pointer form of any_cast gives null instead of throwing when the value has another type. A
// missing or differently typed "shipId" thus becomes an empty string, which cannot match because
// both onEvent methods require a non-empty id of their own.
std::string topEventShipId(const EventParams& params) {
    const auto it = params.find("shipId");
    const std::string* id = it == params.end() ? nullptr : boost::any_cast<std::string>(&it->second);
    return id ? *id : std::string();
}

// The value must have been stored as exactly int: a missing "buffId", or one held as long or
// double, reads as 0.
int topEventBuffId(const EventParams& params) {
    const auto it = params.find("buffId");
    const int* id = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    return id ? *id : 0;
}

// Without a main GUI the alert is dropped silently. Callers in onWidgetEvent return the call
// itself, which works because both functions are void.
void showShipyardAlert(const std::string& title, const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(title, text, buttons, false, true, nullptr);
}

}  // namespace

// ---- GUIShipBuffsPanel ----

GUIShipBuffsPanel::GUIShipBuffsPanel(int width, int height) {
    // The height argument does not size the panel: it goes to the buff row, while the panel starts
    // at 0 and takes its height from its content.
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    m_buffFrame = GUIBuffFrame::createRow(S(8.f), height, height, true);
    addChild(m_buffFrame);
}

// Also run on a strip that shows nothing, as reset may call it at any time. Forgetting the id
// matters: setShip ignores the id it already holds, so without this the same ship could not be
// filled in again after a reset.
void GUIShipBuffsPanel::clear() {
    for (int id : kBuffStripEvents) Model::getInstance()->removeListener(id, this);
    if (m_buffFrame) m_buffFrame->clear();
    m_shipId.clear();
}

void GUIShipBuffsPanel::setShip(const std::string& shipId) {
    // The top panel calls this on every refresh. The same ship is left alone because its buffs are
    // kept up to date by onEvent; for another ship, clear first drops the old buffs and listeners.
    if (shipId == m_shipId) return;
    clear();
    m_shipId = shipId;
    const ShipVO* ship = topPanelShip(m_shipId);
    if (!ship) return;
    for (const auto& entry : ship->getBuffs()) m_buffFrame->addBuff(GUIBuffData(entry.second));
    for (int id : kBuffStripEvents) Model::getInstance()->addListener(id, this);
}

void GUIShipBuffsPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if ((eventId == BusEvent::kShipBuffAdded || eventId == BusEvent::kShipBuffDropped) && !m_shipId.empty() &&
        topEventShipId(params) == m_shipId) {
        const int buffId = topEventBuffId(params);
        // A dropped buff is removed by its id alone, since the ship's data may no longer hold it.
        // An added one is read from the ship, so it has to be in getBuffs() before the event is
        // delivered; otherwise nothing is added.
        if (eventId == BusEvent::kShipBuffDropped) {
            m_buffFrame->removeBuff(buffId);
        } else if (const ShipVO* ship = topPanelShip(m_shipId)) {
            const auto buff = ship->getBuffs().find(buffId);
            if (buff != ship->getBuffs().end()) m_buffFrame->addBuff(GUIBuffData(buff->second));
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- GUIShipTopPanel ----

GUIShipTopPanel::GUIShipTopPanel(int width) {
    setSize(width, 0);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);

    m_sidianLabel = GUILabel::create(localize(std::string("Сидиана на корабле")), Gui::getNormalOutlinedFontPath(),
                                     0, 0, false);

    auto row = GUIFrame::create();
    row->setWidth(getInnerWidth());
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, S(8.f));
    m_upgradeButton = GUISpriteButton::create("static/data/gui/seadock/shipUpgradeButton.png");
    m_repairButton = GUISpriteButton::create("static/data/gui/seadock/shipRepairButton.png");
    // Both buttons report to this panel with the same id 0, so onWidgetEvent tells them apart by
    // pointer.
    for (const auto& button : {m_upgradeButton, m_repairButton}) {
        button->setTarget(this, 0);
        button->setScreenScale(1.5f);
    }
    // What remains of the row after two buttons and the two gaps between three children: an inner
    // width of 600 with gaps of 8 and buttons of 64 leaves 600 - 16 - 128 = 456. The busy panel
    // and the buff strip reuse this width.
    const int stateWidth =
        row->getInnerWidth() - 2 * S(8.f) - m_upgradeButton->getWidth() - m_repairButton->getWidth();
    auto state = GUIFrame::create();
    state->setSize(stateWidth, m_upgradeButton->getHeight());
    state->setLayout(kLayoutVertical, S(4.f));
    state->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    state->setLayoutAlign(6);
    if (auto panel = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8)) {
        panel->setColor(cocos2d::ccColor3B{0, 0, 0});
        panel->setOpacity(128, false);
        state->addDecoration(panel);
    }
    m_stateLabel = GUILabel::create(localize(std::string("Состояние")), "static/data/font/normal.fnt", 0, 0, false);
    m_stateLabel->setColor(Gui::getNamedColor("lightGreen"));
    m_stateBar = GUIProgressBar::createWithTilesets(static_cast<float>(state->getInnerWidth()), kTopStateTiles,
                                                    kTopStateTiles, std::string());
    // Fill and background use the same tileset, so only these two colours set them apart.
    if (auto fill = m_stateBar->getFill()) fill->setColor(cocos2d::ccColor3B{113, 121, 3});
    if (auto back = m_stateBar->getBackground()) back->setColor(cocos2d::ccColor3B{206, 178, 96});
    state->addChild(m_stateLabel);
    state->addChild(m_stateBar);
    // Equal orders keep the adding order: the upgrade button leftmost.
    row->addChild(m_upgradeButton);
    row->addChild(state);
    row->addChild(m_repairButton);

    m_busyPanel = std::make_shared<GUIShipBusyPanel>(stateWidth);
    m_busyPanel->init();
    m_buffsPanel = std::make_shared<GUIShipBuffsPanel>(stateWidth, S(64.f));
    m_buffsPanel->init();
    m_summonButton = GUIFrameButton::create();
    m_summonButton->setTarget(this, 0);

    addChild(m_summonButton);
    addChild(m_buffsPanel);
    addChild(m_busyPanel);
    addChild(row);
    addChild(m_sidianLabel);
}

// Clears the id and removes the listeners that listenShipEvents added. The durability bar, its
// text and the cargo line are not touched and keep their last values until the next refresh.
void GUIShipTopPanel::reset() {
    m_shipId.clear();
    m_buffsPanel->clear();
    m_busyPanel->reset();
    m_summonButton->setHidden(true);
    for (int id : kTopPanelShipEvents) Model::getInstance()->removeListener(id, this);
}

void GUIShipTopPanel::listenShipEvents() {
    for (int id : kTopPanelShipEvents) Model::getInstance()->addListener(id, this);
}

// Needs both the ship and its template; if either is missing, the panel stays as it was. It is run
// again in full for each event of the ship, so every step here must bear repeating.
void GUIShipTopPanel::refresh() {
    MainScreen::WindowCallRecorder::record("GUIShipTopPanel", "refresh", m_shipId);
    const ShipVO* ship = topPanelShip(m_shipId);
    World* world = World::getInstance();
    if (!ship || !world->getShipTpl(ship->getShipTplId())) return;
    const int max = ship->getMaxDurability();
    const int durability = ship->getDurability();
    // Widened to 64 bits before multiplying, so a large durability cannot overflow int. The
    // division rounds down: 45 of 120 gives 4500 / 120 = 37. A maximum of 0 shows an empty bar
    // instead of dividing by zero.
    m_stateBar->setPercent(max > 0 ? Utils::clampedInteger<int>(std::int64_t{durability} * 100 / max) : 0, false);
    m_stateLabel->setText(localize(std::string("Состояние")) + ": " + std::to_string(durability) + "/" +
                          std::to_string(max));
    // Opacity only dims the buttons; they still take clicks, and onWidgetEvent then explains the
    // refusal. Repair is dimmed at full durability, upgrade when the next template id is 0.
    const bool workable = canRepairNow(ship);
    m_repairButton->setOpacity(workable && durability < max ? 255 : 128);
    m_upgradeButton->setOpacity(workable && ship->getNextTplId() != 0 ? 255 : 128);
    m_busyPanel->setShip(m_shipId);
    // The price shown comes from the same settings field that onWidgetEvent compares with the
    // player's money, so the two must be changed together.
    if (ship->canSummon()) {
        m_summonButton->setPriceContent("Green", localize(std::string("Призвать")), true,
                                        world->getSeaportSettings().m_fields.getInt(kTopSummonPrice), false);
        m_summonButton->setHidden(false);
    } else {
        m_summonButton->setHidden(true);
    }
    m_buffsPanel->setShip(m_shipId);
    refreshCargo(ship);
}

void GUIShipTopPanel::refreshCargo(const ShipVO* ship) {
    if (!ship) return;
    const int capacity = ship->getCarryingCapacity();
    m_sidianLabel->setText(localize(std::string("Сидиана на корабле")) + ": " +
                           std::to_string(ship->getHolderFullness()) + "/" + std::to_string(capacity));
    // Red only above the capacity: 100/100 is still green, 101/100 is red.
    m_sidianLabel->setColor(Gui::getNamedColor(capacity < ship->getHolderFullness() ? "redred" : "lightGreen"));
}

void GUIShipTopPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if ((eventId == BusEvent::kShipInfo || eventId == BusEvent::kShipStateChanged ||
         eventId == BusEvent::kShipItemChanged || eventId == BusEvent::kShipItemDropped) &&
        !m_shipId.empty() && topEventShipId(params) == m_shipId)
        refresh();
    GUIFrame::onEvent(eventId, sender, params);
}

// Only clicks on the three buttons are handled here; other senders and codes go to the base class.
// A click is consumed even when the ship has left the dock.
void GUIShipTopPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    const bool ours = sender && (sender == m_upgradeButton.get() || sender == m_repairButton.get() ||
                                 sender == m_summonButton.get());
    if (code != kUiClicked || !ours) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    const ShipVO* ship = topPanelShip(m_shipId);
    if (!ship) return;
    World* world = World::getInstance();
    if (sender == m_upgradeButton.get()) {
        const std::string error = getUpgradeError(ship);
        if (!error.empty()) return showShipyardAlert(localize(std::string("Верфь")), error, {});
        EventParams params;
        // The values are held by exact type: a receiver has to cast "mode" to the type of
        // SeadDockMode::Construct and "upgradeShipId" to std::string.
        params["mode"] = SeadDockMode::Construct;
        params["upgradeShipId"] = m_shipId;
        Model::getInstance()->post(BusEvent::kSeaDockModeRequested, params);
        return;
    }
    if (sender == m_repairButton.get()) {
        const std::string error = getRepairError(ship);
        if (!error.empty()) return showShipyardAlert(localize(std::string("Верфь")), error, {});
        if (std::shared_ptr<MainGUI> gui = world->getMainGUI()) gui->openRepairWindowFor(m_shipId);
        return;
    }
    // Asked again because the button reflects the last refresh and the ship may have changed
    // since.
    if (!ship->canSummon()) return;
    UserVO* user = world->getUserVO();
    const int price = world->getSeaportSettings().m_fields.getInt(kTopSummonPrice);
    // Having exactly the price is enough: with a price of 50, 50 goes ahead and 49 is refused. A
    // missing user is treated like one without money.
    if (!user || user->getMoney() < price) {
        std::list<GUIAlertButtonWithTag> buttons;
        buttons.emplace_back(nullptr, localize(std::string("Банк")), "Green", MainGUI::kOpenBankTag);
        return showShipyardAlert(localize(std::string("Призыв корабля")),
                                 localize(std::string("У Вас недостаточно денег для призыва корабля.")), buttons);
    }
    // The button is not hidden here; that happens when a later refresh finds canSummon() false.
    DockVO::summonShip(m_shipId);
}
