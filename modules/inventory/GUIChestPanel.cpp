/*
 * Draws one room's chest from the house record and the player's own record of that house, and
 * offers the room through three price buttons. setup is the way in: it stores the house id, has
 * updateRent choose the room's state, fills the cells, counts the occupied ones and then writes
 * the occupancy text. The first setup also subscribes to the bus, and each subscribed event runs
 * setup again with the stored arguments. A click therefore only sends a request, and the redraw
 * follows from new data. Between events, update moves the countdown on from m_rentEnd.
 */
#include "modules/inventory/GUIChestPanel.h"

#include <algorithm>

#include <boost/algorithm/string/trim.hpp>
#include <boost/format.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/inventory/ChestPanelParts.h"
#include "modules/inventory/HouseFields.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/AreaLink.h"
#include "records/ClanRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace roompanel {

const char* const kBoldFont = "static/data/font/normal_bold.fnt";
// raiseRentWarning waits while at least this much of a rent is left: 90000 seconds left gives no
// notice yet, 80000 does.
constexpr double kWarningSeconds = 86400.0;
// One list serves both setup and the destructor, so whatever was subscribed is also removed.
// onEvent names the same ids by hand, so a new id has to go into both places.
constexpr int kBusEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemDropped, BusEvent::kBagItemChanged};

enum class RoomState { Always, Bought, Rented, Free };

// Null without a user or without a record of the house; stateOf takes that as neither bought nor
// rented. The result points into the user's own map, so callers use it at once and do not store
// it.
const UserHouse* ownHouse(UserVO* user, int houseId) {
    if (!user) return nullptr;
    const auto& houses = user->getHouses();
    const auto it = houses.find(houseId);
    return it == houses.end() ? nullptr : &it->second;
}

// The order of the tests ranks the states: an always available house wins over whatever the
// player's record holds, and a record with both kBought and kRent positive is Bought. The rent is
// not compared with the clock, so a positive end stays Rented until the record changes.
RoomState stateOf(const House& house, const UserHouse* own) {
    if (house.m_fields.getBool(HouseField::kAvailableAlways)) return RoomState::Always;
    if (own && own->m_fields.getDouble(UserHouseField::kBought) > 0) return RoomState::Bought;
    if (own && own->m_fields.getDouble(UserHouseField::kRent) > 0) return RoomState::Rented;
    return RoomState::Free;
}

/// A duration as the countdown shows it, without the formatter's trailing space.
std::string duration(int seconds) { return boost::algorithm::trim_right_copy(Utils::formatDuration(seconds, false, 2)); }

bool isRealMoneyType(int moneyType) { return moneyType == World::getInstance()->getEnumValue("moneyType", "real"); }

}  // namespace roompanel


GUIChestPanel::GUIChestPanel(int width, int height) : GUIFrame(width, height) {
    m_tabs = chestparts::addTabs(*this, -123);
    // The tab starts with an empty label; setStatusText replaces it once the state is known.
    m_tabs->addTab(GUILabel::create("", roompanel::kBoldFont, 0, 0, false), kStatusTab, false, 0.f);

    // The row holds the price buttons: at least their height.
    m_header = chestparts::createButtonHeader(getWidth());
    m_occupancyText = chestparts::createHeaderFigure();
    m_occupancyText->setText(localizeCopy("Занято") + ":");
    m_header->addChild(m_occupancyText);

    // Created before the cells because addCells takes the pages, the tabs and the header. The
    // floor of 1 keeps the width positive in a very narrow frame.
    m_pages = chestparts::createPages(this, std::max(1, getInnerWidth()));

    // Buy, link, rent from the left: the frame keeps the highest order first.
    int order = 3;
    // All three buttons report event id 0, so onWidgetEvent tells them apart by the sender's
    // pointer.
    for (std::shared_ptr<GUIFrameButton>* button : {&m_buyButton, &m_linkButton, &m_rentButton}) {
        *button = GUIFrameButton::create();
        (*button)->setTarget(this, 0);
        m_header->addChild(*button, 0.f, order--);
    }
    addChild(m_header, 2.f, 2);

    m_cells = chestparts::addCells(*this, *m_tabs, *m_header, m_pages, "");
    // Anchored by its right edge and its middle, so a longer figure grows to the left.
    m_occupancyText->setPosition(m_header->getWidth() - m_header->getPaddingRight() - S(4.f),
                                 m_header->getHeight() / 2, kAlignRight | kAlignCenterY);
}

GUIChestPanel::~GUIChestPanel() {
    // Only setup subscribes, so a panel that was never set up has nothing to remove. Model is
    // given a plain pointer to this panel, which must not outlive it.
    if (m_listening)
        for (int id : roompanel::kBusEvents) Model::getInstance()->removeListener(id, this);
}

void GUIChestPanel::setup(int houseId, bool viewOnly) {
    m_houseId = houseId;
    m_viewOnly = viewOnly;
    chestparts::setChestButtons(*m_cells, viewOnly);
    // updateRent reads both m_houseId and m_viewOnly, so they must be stored before this call.
    updateRent();
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (const House* house = world->getHouse(m_houseId)) {
        const std::string& chest = house->m_fields.getString(HouseField::kChest);
        m_cells->setPlace(chest);
        m_cells->resetCells();
        m_cells->filterBag(GUIItemCells::kAllTypes, 0, {});
        // Kept in a member because updateOccupancy only formats the count and does not take it
        // again.
        m_occupied = user ? user->getBag().countOccupied(chest) : 0;
    } else {
        m_cells->setItems({});
        m_occupied = 0;
    }
    m_page = chestparts::showPage(*m_cells, *m_pages, m_page);
    updateOccupancy();
    // setup runs again on each listed event; without the flag every run would subscribe the panel
    // once more.
    if (!m_listening) {
        for (int id : roompanel::kBusEvents) Model::getInstance()->addListener(id, this);
        m_listening = true;
    }
}

void GUIChestPanel::setButtonsBlinking(bool on) {
    m_blinking = on;
    for (const auto& button : {m_buyButton, m_linkButton, m_rentButton}) button->setPulse(on);
}

std::string GUIChestPanel::countdownText() const {
    // An end already past gives a negative difference; the floor shows it as zero time left.
    const int left = std::max(0, Utils::secondsUntil(m_rentEnd, Utils::serverTime()));
    return (boost::format(localizeCopy("Аренда заканчивается через %s")) % roompanel::duration(left)).str();
}

void GUIChestPanel::updateRent() {
    // Everything is hidden first, so each state below turns on just the buttons it needs and none
    // is left over from the previous state.
    for (const auto& button : {m_buyButton, m_linkButton, m_rentButton}) {
        button->clearContent();
        button->setVisible(false);
    }
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    if (!house) return;
    // Zero stops the countdown in update; only the Rented case sets it again.
    m_rentEnd = 0.0;
    UserVO* user = world->getUserVO();
    const UserHouse* own = roompanel::ownHouse(user, m_houseId);
    const PropertyBag& f = house->m_fields;
    const roompanel::RoomState state = roompanel::stateOf(*house, own);
    // Shared by Rented and Free, since a tenant can still buy the room. Making the button
    // interactive here also lifts the lock that a click puts on it.
    const auto showBuy = [&] {
        m_buyButton->setPriceContent("Green", localizeCopy("Выкупить"), true, f.getInt(HouseField::kBuyPrice), true);
        m_buyButton->setVisible(true);
        m_buyButton->setInteractive(true);
    };
    switch (state) {
    case roompanel::RoomState::Always:
        setStatusText(f.getString(HouseField::kTitle));
        break;
    case roompanel::RoomState::Bought: {
        setStatusText(localizeCopy("Комната выкуплена"));
        const int linkId = f.getInt(HouseField::kLinkShownInBoughtRoom);
        const AreaLink* link = world->getAreaLink(linkId);
        // The link must exist in the world and also be among the user's own area links; otherwise
        // a bought room shows no button at all.
        if (!m_viewOnly && user && link && user->getAreaLinks().count(linkId)) {
            m_linkButton->setPriceContent("Green", link->getAreaObjBtnTitle(), true, link->getCost(), true);
            m_linkButton->setAltText(link->getAreObjAlt(), true);
            m_linkButton->setVisible(true);
            m_linkButton->setInteractive(true);
        }
        break;
    }
    case roompanel::RoomState::Rented:
        // own cannot be null here: stateOf returns Rented only when there is a record. m_rentEnd
        // has to be set before countdownText, which reads it.
        m_rentEnd = own->m_fields.getDouble(UserHouseField::kRent);
        setStatusText(countdownText());
        if (!m_viewOnly) showBuy();
        break;
    case roompanel::RoomState::Free:
        // The cell counts are part of the translated sentence; only the period is filled in from
        // the house.
        setStatusText((boost::format(localizeCopy("Выкупить 50 ячеек навсегда или арендовать 25 ячеек на %s?")) %
                       roompanel::duration(f.getInt(HouseField::kRentPeriod)))
                          .str());
        if (!m_viewOnly) {
            showBuy();
            m_rentButton->setPriceContent("Green", localizeCopy("Арендовать"), true, f.getInt(HouseField::kRentPrice),
                                          roompanel::isRealMoneyType(f.getInt(HouseField::kRentMoneyType)));
            m_rentButton->setVisible(true);
            m_rentButton->setInteractive(true);
        }
        break;
    }
    // The cells of a Free room take no input; in the other three states they do.
    m_cells->setInteractive(state != roompanel::RoomState::Free);
    // Contents and visibility of the buttons have changed by now, so the row is laid out last.
    m_header->updateLayout();
}

void GUIChestPanel::setStatusText(const std::string& text) {
    // update calls this over and over with a countdown that is often unchanged; leaving early
    // saves building a new label each time.
    if (text == m_statusText) return;
    m_statusText = text;
    std::shared_ptr<GUITab> tab = m_tabs->getTab(kStatusTab);
    if (!tab) return;
    auto label = GUILabel::create(text, roompanel::kBoldFont, 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    // S(240) of the inner width stays free beside the caption. A longer text is set again with the
    // remaining width; if nothing remains, the label is left as it is.
    const int room = getInnerWidth() - S(240.f);
    if (room > 0 && label->getWidth() > room) label->setText(text, room, 0, false);
    tab->setContent(label);
}

void GUIChestPanel::updateOccupancy() {
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    if (!house) {
        m_occupancyText->setText("");
        return;
    }
    // Capacity is the house's own size plus the size in the player's record: 10 and 25 give 35.
    // The sum is made in 64 bits so that it cannot overflow before the clamp to int.
    std::int64_t size = house->m_fields.getInt(HouseField::kChestSize);
    if (const UserHouse* own = roompanel::ownHouse(world->getUserVO(), m_houseId))
        size += own->m_fields.getInt(UserHouseField::kSize);
    const int capacity = Utils::clampedInteger<int>(size);
    m_occupancyText->setText(chestparts::usageText(localizeCopy("Занято"), m_occupied, capacity));
}

bool GUIChestPanel::checkMoney(const std::string& message, int price, bool reals) {
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    if (!house) return false;
    const int moneyType =
        reals ? world->getEnumValue("moneyType", "real") : house->m_fields.getInt(HouseField::kRentMoneyType);
    UserVO* user = world->getUserVO();
    // Without a user the amount is 0, so only a price of zero or less passes. Holding exactly the
    // price is enough: 100 against 100 returns true.
    const int amount = !user ? 0 : roompanel::isRealMoneyType(moneyType) ? user->getReal() : user->getMoney();
    if (amount >= price) return true;
    if (auto gui = world->getMainGUI())
        gui->showAlert(localizeCopy("Аренда комнаты"), message,
                       {GUIAlertButtonWithTag(nullptr, localizeCopy("Закрыть"), "Green", 0)}, false, true, nullptr);
    return false;
}

void GUIChestPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (!sender) return;
    World* world = World::getInstance();
    // Receives every code, so it has to come before the filter that lets only clicks through.
    if (chestparts::turnPage(sender, code, point.y, *m_pages, *m_cells, m_page)) return;
    if (code != kUiClicked) return;
    const House* house = world->getHouse(m_houseId);
    const std::string buyMessage = localizeCopy(
        "Недостаточно денег для выкупа комнаты. Воспользуйтесь банком для пополнения своего счета.");
    if (sender == m_buyButton.get()) {
        if (!house || !checkMoney(buyMessage, house->m_fields.getInt(HouseField::kBuyPrice), true)) return;
        // Locked before the request goes out, so a second click cannot send it again. The next
        // setup from the bus unlocks it through updateRent.
        m_buyButton->setInteractive(false);
        ScriptClient::rentHouse(m_houseId, true);
        return;
    }
    if (sender == m_linkButton.get()) {
        if (!house) return;
        const int linkId = house->m_fields.getInt(HouseField::kLinkShownInBoughtRoom);
        const AreaLink* link = world->getAreaLink(linkId);
        if (!link || !checkMoney(buyMessage, link->getCost(), true)) return;
        m_linkButton->setInteractive(false);
        auto gui = world->getMainGUI();
        if (std::shared_ptr<GUIMainArea> area = gui ? gui->getAreaMap() : nullptr) {
            core::Amf params(core::AmfKind::Array);
            params["ignoreConfirm"] = false;
            area->runAction(linkId, params);
        }
        return;
    }
    if (sender == m_rentButton.get()) {
        if (!house) return;
        const std::string rentMessage = localizeCopy(
            "Недостаточно денег для аренды комнаты. Воспользуйтесь банком для пополнения своего счета.");
        // The last argument makes checkMoney compare in the house's rent money, where buying and
        // the link compare in reals.
        if (!checkMoney(rentMessage, house->m_fields.getInt(HouseField::kRentPrice), false)) return;
        m_rentButton->setInteractive(false);
        ScriptClient::rentHouse(m_houseId, false);
        return;
    }
    // A view-only chest passes house id 0 to the card instead of the real one.
    if (eventId == MainGUI::kItemCellEventId)
        chestparts::showItemCard(sender, house ? house->m_fields.getString(HouseField::kChest) : std::string(),
                                 m_viewOnly ? 0 : m_houseId);
}

void GUIChestPanel::raiseRentWarning() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user || user->getLongRentedHouses().empty()) return;
    const double now = Utils::serverTime();
    for (const auto& entry : user->getHouses()) {
        const UserHouse* record = &entry.second;
        // The set is keyed by the record's address, so the entry in the map itself is looked up; a
        // copy would never match.
        if (!user->getLongRentedHouses().count(record)) continue;
        if (record->m_fields.getDouble(UserHouseField::kRent) - now >= roompanel::kWarningSeconds) continue;
        auto item = std::make_shared<Modules::Notifications::HouseRentFinished::ItemFrame>();
        item->init();
        if (auto gui = world->getMainGUI()) gui->addNotification(item);
        // Forgetting the record makes its notice appear once. The loop ends here, so a second room
        // that is due gets its notice on the next update.
        user->forgetLongRentedHouse(record);
        return;
    }
}

void GUIChestPanel::update(float dt) {
    if (m_houseId != 0 && m_rentEnd > 0) {
        // With a dt of 0.25 the text is refreshed on every fourth update. The timer restarts at
        // 1.0 and drops any overshoot, which does not add up to an error because the text is
        // worked out from server time.
        m_refreshTimer -= dt;
        if (m_refreshTimer <= 0) {
            m_refreshTimer = 1.0;
            setStatusText(countdownText());
        }
    }
    // Outside the branch above because it looks through all of the user's houses, not just the
    // room on display.
    raiseRentWarning();
    GUIFrame::update(dt);
}

void GUIChestPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if ((eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
         eventId == BusEvent::kBagItemDropped) &&
        m_houseId != 0)
        setup(m_houseId, m_viewOnly);
    GUIFrame::onEvent(eventId, sender, params);
}
