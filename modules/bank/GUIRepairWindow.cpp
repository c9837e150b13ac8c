/*
 * Shows the wear and repair price of one bag item or one ship and sends the repair request. A
 * non-empty m_shipId selects ship mode, otherwise m_item is the target. setup() and setupFor()
 * clear the old target, store the new one, fill the widgets through refresh(), open the window and
 * then subscribe to bus events. Those events refresh or close the window while it is open, and
 * closing it runs reset(), which drops the target and the subscriptions. For an item, repair() can
 * also put it on in the same request when the dress flag is set.
 */
#include "modules/bank/GUIRepairWindow.h"

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/item_cells/GUIGameSimpleCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/MountRecords.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIDurabilityWidget.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kRepairCentred = 3, kRepairTopLeft = 0x14, kRepairLeftBottom = 36;
constexpr int kRepairRowWidth = 800;
// Tags for the two buttons of the alert about missing money. The bank button uses MainGUI's own
// tag, and this window handles neither of them.
constexpr int kRepairCloseAlertTag = -255, kRepairBankAlertTag = MainGUI::kOpenBankTag;
// "itemTpls" fields read by name elsewhere; "shipTpls" "kind" and "picture"; "shipKinds" "title".
constexpr PropertyBag::Field kRepairTplPicture = 21, kRepairTplCost = 65;
// Field numbers of different records: the kind and picture are read from a ship template, the
// title from a ship kind. They can't be swapped between bags.
constexpr PropertyBag::Field kRepairShipTplKind = 9, kRepairShipTplPicture = 16, kRepairShipKindTitle = 2;

// Reads a string parameter of an event. A missing key and a value of another type both give an
// empty string, since the pointer form of any_cast returns null instead of throwing.
std::string repairEventText(const EventParams& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::string();
    if (const auto* text = boost::any_cast<std::string>(&it->second)) return *text;
    return std::string();
}

// Localizes the text itself, so callers pass the plain source string. Without a main GUI nothing
// is shown.
void repairAlert(const std::string& text) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize(std::string("Внимание")), localize(std::string(text)), {}, false, true, {});
}

}  // namespace

GUIRepairWindow::GUIRepairWindow() : RecordableWindow<GUIWindow2>("GUIRepairWindow", "repairWindow", 1, 0) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kRepairCentred);
    setAutoWidth(true);
    setAutoHeight(true);

    // Common width of the description, price, warning, durability bar and separators. The window
    // sizes itself around them.
    const int w = S(static_cast<float>(kRepairRowWidth));
    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(22.f));
    m_content->setLayoutAlign(kRepairCentred);
    m_content->setPadding(S(40.f), S(20.f), S(40.f), S(10.f));

    auto itemRow = GUIFrame::createAutoSized();
    itemRow->setLayout(kLayoutHorizontal, S(20.f));
    itemRow->setLayoutAlign(kRepairTopLeft);
    m_cell = GUIGameSimpleCell::create("static/data/gui/userInfo/cellBig.png", 0, 0,
                                   "static/data/gui/userInfo/item_info_overlay.png");
    // What the cell and the gap leave of the row: with a scale of 1 and a cell 100 wide, 800 - 100
    // - 20 = 680. The cell has to exist before this can be computed.
    const int textWidth = w - m_cell->getWidth() - S(20.f);
    auto info = GUIFrame::createAutoSized();
    info->setLayout(kLayoutVertical, S(10.f));
    info->setLayoutAlign(kRepairTopLeft);
    m_typeLabel = GUILabel::create(localize(std::string("Тип")), "static/data/font/normal.fnt", textWidth, 0, false);
    m_typeLabel->setColor(Gui::getNamedColor("standart"));
    m_titleLabel = GUILabel::create("Untitled Item", "static/data/font/large_bold.fnt", textWidth, 0, false);
    // A starting colour. refresh() replaces it with the quality's colour for an item or the title
    // colour for a ship.
    m_titleLabel->setColor(Gui::getNamedColor("red"));
    info->addChild(m_typeLabel);
    info->addChild(m_titleLabel);
    itemRow->addChild(m_cell);
    itemRow->addChild(info);

    m_durability = GUIDurabilityWidget::create(localize(std::string("текущее состояние предмета")),
                                               static_cast<float>(w), "static/data/font/normal.fnt", false);

    m_description = GUILabel::create("", "static/data/font/normal.fnt", w, 0, false);
    m_description->setColor(Gui::getNamedColor("standart"));

    RichTextStyle costStyle;
    costStyle.setFont("static/data/font/normal_bold.fnt");
    costStyle.m_color = Gui::getNamedColor("standart");
    costStyle.m_hAlign = 2;
    m_costView = GUICustomRichTextView::create(static_cast<float>(w), 0.f);
    // The style is pushed before the text is set. Later price updates replace the text and push no
    // style again.
    m_costView->pushStyle(costStyle);
    m_costView->setText(localize(std::string("Стоимость ремонта")) + ":");

    RichTextStyle warningStyle;
    warningStyle.setFont("static/data/font/normal.fnt");
    warningStyle.setBold(true);  // the family's second face
    warningStyle.m_color = Gui::getNamedColor("standart");
    warningStyle.m_hAlign = 2;
    m_warningView = GUICustomRichTextView::create(static_cast<float>(w), 0.f);
    m_warningView->pushStyle(warningStyle);
    m_warningView->setText(localize(std::string(
        "В данный момент ремонт не рекомендуется. Преждевременный ремонт - лишняя трата денег.")));

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(100.f));
    buttons->setLayoutAlign(kRepairCentred);
    auto repairButton = Gui::Default::createGreenTextButtonH44(localize(std::string("Ремонт")));
    auto cancelButton = Gui::Default::createLightYellowTextButtonH44(localize(std::string("Отмена")));
    // Both buttons report to this window, where onWidgetEvent() tells them apart by pointer.
    repairButton->setTarget(this, 0);
    cancelButton->setTarget(this, 0);
    m_repairButton = repairButton;
    m_cancelButton = cancelButton;
    buttons->addChild(m_cancelButton);
    buttons->addChild(m_repairButton);

    // Iterates by reference, so the new separators land in the member array.
    for (auto& separator : m_separators)
        separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", w, false);

    // Stacked from the bottom: the buttons lowest, the item row on top.
    m_content->addChild(buttons);
    // This separator belongs to the warning above it. showWarning() hides the two together, so
    // that no doubled line is left over the buttons.
    m_content->addChild(m_separators[0]);
    m_content->addChild(m_warningView);
    m_content->addChild(m_separators[1]);
    m_content->addChild(m_costView);
    m_content->addChild(m_separators[2]);
    m_content->addChild(m_description);
    m_content->addChild(m_separators[3]);
    m_content->addChild(m_durability);
    m_content->addChild(m_separators[4]);
    m_content->addChild(itemRow);
    addChild(m_content);
    updateCostText();
}

GUIRepairWindow::~GUIRepairWindow() = default;

// Subscribes to the events of one mode. Both setup methods call reset() first, so the
// subscriptions of the other mode don't pile up.
void GUIRepairWindow::listen(bool shipMode) {
    Model* bus = Model::getInstance();
    if (shipMode) {
        bus->addListener(BusEvent::kShipInfo, this);
        bus->addListener(BusEvent::kShipStateChanged, this);
        bus->addListener(BusEvent::kShipDropped, this);
    } else {
        bus->addListener(BusEvent::kBagItemDropped, this);
        bus->addListener(BusEvent::kBagItemChanged, this);
    }
    m_listening = true;
}

// Forgets the target and ends the subscriptions. It runs before each new target and on each close,
// so it has to cope with a window that isn't listening.
void GUIRepairWindow::reset() {
    m_item = ItemData();
    if (m_titleLabel) m_titleLabel->setText("Untitled Item");
    m_shipId.clear();
    m_dressFlag = 0;
    if (!m_listening) return;
    Model* bus = Model::getInstance();
    // The events of both modes are removed, because m_shipId has just been cleared and no longer
    // tells which mode was active.
    for (int id : {BusEvent::kBagItemChanged, BusEvent::kBagItemDropped, BusEvent::kShipInfo,
                   BusEvent::kShipStateChanged, BusEvent::kShipDropped})
        bus->removeListener(id, this);
    m_listening = false;
}

void GUIRepairWindow::setup(const ItemData& item, int dressFlag) {
    logCall("setup", arg(dressFlag));
    // Has to come before the new values are stored, since it clears them. For the same reason the
    // argument must not refer to this window's own m_item.
    reset();
    m_item = item;
    m_dressFlag = dressFlag;
    refresh();
    // An item that already left the bag closed the window in refresh.
    if (m_item.isEmpty()) return;
    open();
    // Subscribed last, after refresh() has found the item, so an item that is gone leaves no
    // listeners behind.
    listen(false);
}

void GUIRepairWindow::setupFor(const std::string& shipId) {
    logCall("setupFor", shipId);
    // Also sets the dress flag to 0, which keeps repair() out of its dressing branch for ships.
    reset();
    // From here on the non-empty id puts every method in ship mode. An empty id would mean item
    // mode.
    m_shipId = shipId;
    refresh();
    open();
    listen(true);
}

// Advises against repairing too early: a durability of 3 shows the warning, 2 or less hides it.
void GUIRepairWindow::showWarning(int durability) {
    const bool shown = durability > 2;
    m_warningView->setVisible(shown);
    m_separators[0]->setVisible(shown);
}

// Fills the widgets from the current user data and is called both before opening and on bus
// events. The ship branch returns early, so the code after it deals with items alone.
void GUIRepairWindow::refresh() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!m_shipId.empty()) {
        setTitle(localize(std::string("Ремонт корабля")), 1);
        // The ship is looked up by id each time and no pointer to it is kept, so each refresh
        // shows the dock's present values.
        if (const ShipVO* ship = user->getDock().findShip(m_shipId)) {
            const int d = ship->getDurability();
            showWarning(d);
            m_durability->setValues(d, ship->getMaxDurability());
            m_durability->getBar()->setVisible(true);
            m_description->setText(
                localize(std::string("Прочность корабля может уменьшиться от долгого плавания и кровопролитных "
                                     "морских сражений. Корабль без прочности использовать невозможно.")));
            m_titleLabel->setText(ship->getTitle());
            m_titleLabel->setColor(Gui::getNamedColor("title"));
            if (const ShipTpl* tpl = world->getShipTpl(ship->getShipTplId())) {
                if (const ShipKind* kind = world->getShipKind(tpl->m_fields.getInt(kRepairShipTplKind)))
                    m_typeLabel->setText(localize(std::string("Класс корабля")) + ": " +
                                         kind->m_fields.getString(kRepairShipKindTitle));
                // Set outside the ship kind check, so a ship with an unknown kind still gets its
                // picture.
                m_cell->setIcon(tpl->m_fields.getString(kRepairShipTplPicture));
            }
        }
        updateCostText();
        updateLayout();
        return;
    }

    setTitle(localize(std::string("Ремонт предмета")), 1);
    m_description->setText(localize(
        std::string("Прочность вещи может уменьшиться при смерти в бою. Вещь без прочности невозможно надеть.")));
    // m_item is a copy, so it is taken anew from the bag to pick up a changed durability. An item
    // no longer in the bag turns into an empty one.
    if (const ItemData* found = user->getBag().findItem(m_item.getId()))
        m_item = *found;
    else
        m_item = ItemData();
    if (m_item.isEmpty()) {
        // An item that has left the bag can't be repaired. setup() checks for the empty item after
        // this return and doesn't open the window.
        close();
        return;
    }
    const int d = m_item.getDurability();
    showWarning(d);
    // Prefers the template attached to the item and falls back to a lookup by template id.
    // getRepairCost() and repair() use the same rule.
    const ItemTpl* tpl = m_item.getItemTpl() ? m_item.getItemTpl() : world->getItemTpl(m_item.getItemTplId());
    if (tpl) {
        const PropertyBag& f = tpl->m_fields;
        m_titleLabel->setText(f.getString(ItemTplBase::kTitle));
        // An unknown quality leaves the title in the colour it had.
        if (const Quality* quality = world->getQuality(f.getInt(ItemTplBase::kQuality)))
            m_titleLabel->setColor(Utils::colorFromInt(quality->getColor().value));
        if (const ItemKind* kind = world->getItemKind(f.getInt(ItemTplBase::kKindId)))
            m_typeLabel->setText(localize(std::string("Тип")) + ": " + kind->m_fields.getString(1));
        m_cell->setIcon(f.getString(kRepairTplPicture));
        m_durability->setValues(d, f.getInt(ItemTplBase::kMaxDurability));
        // Shows the bar again in case an earlier item without a template hid it.
        m_durability->getBar()->setVisible(true);
    } else {
        // Without a template there is no maximum to draw a bar against.
        m_durability->setValues(d, 0);
        m_durability->getBar()->setVisible(false);
    }
    // Runs after m_item was renewed, because the price is worked out from it. The layout follows,
    // as the texts may have changed height.
    updateCostText();
    updateLayout();
}

// A ship carries its own price, while an item's price is a field of its template and doesn't
// depend on how worn the item is. The result is 0 when the ship or the template isn't found.
int GUIRepairWindow::getRepairCost() const {
    World* world = World::getInstance();
    if (!m_shipId.empty()) {
        const ShipVO* ship = world->getUserVO()->getDock().findShip(m_shipId);
        return ship ? ship->getRepairPrice() : 0;
    }
    const ItemTpl* tpl = m_item.getItemTpl() ? m_item.getItemTpl() : world->getItemTpl(m_item.getItemTplId());
    return tpl ? tpl->m_fields.getInt(kRepairTplCost) : 0;
}

void GUIRepairWindow::updateCostText() {
    const int cost = getRepairCost();
    std::string timePart;
    // A ship adds a second line with the repair time. Items have none.
    if (!m_shipId.empty())
        if (const ShipVO* ship = World::getInstance()->getUserVO()->getDock().findShip(m_shipId))
            timePart = "\n" + localize(std::string("Полный ремонт займет")) + ":" +
                       Utils::formatDuration(Utils::serverInt(ship->getRepairDuration()), false, 2);
    // The price is written as a rich text tag: a cost of 150 gives "{MONEY 150, 1}" after the
    // colon.
    m_costView->setText(localize(std::string("Стоимость ремонта")) + ":" + "{MONEY " + std::to_string(cost) +
                        ", 1}" + timePart);
}

void GUIRepairWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (sender == m_cancelButton.get()) {
            close();
        } else if (sender == m_repairButton.get()) {
            World* world = World::getInstance();
            // Having exactly the price is enough: at a cost of 100, 99 shows the alert and 100
            // repairs. The alert leaves the repair window open.
            if (world->getUserVO()->getMoney() < getRepairCost()) {
                if (auto gui = world->getMainGUI())
                    gui->showAlert(
                        localize(std::string("Ремонт")),
                        localize(std::string(
                            "Недостаточно денег для ремонта. Воспользуйтесь банком для пополнения своего счета.")),
                        {GUIAlertButtonWithTag(nullptr, localize(std::string("Закрыть")), "Red", kRepairCloseAlertTag),
                         GUIAlertButtonWithTag(nullptr, localize(std::string("Банк")), "Green", kRepairBankAlertTag)},
                        false, true, {});
            } else {
                repair();
            }
        }
    }
    // Reached after every branch, so the base class also sees clicks on the two buttons.
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

// Sends one request and closes the window. An item with the dress flag is put on through
// itemToSlots() if its slot allows, and all other cases end in a plain repair at the bottom.
void GUIRepairWindow::repair() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const ItemTpl* tpl = nullptr;
    const Slot* slot = nullptr;
    // For a ship both pointers stay null, which rules out the dressing branch below.
    if (m_shipId.empty()) {
        tpl = m_item.getItemTpl() ? m_item.getItemTpl() : world->getItemTpl(m_item.getItemTplId());
        if (tpl) slot = world->getSlot(tpl->m_fields.getInt(ItemTplBase::kSlotId));
    }
    // Held as a local string for the requests below, whichever branch sends them.
    const std::string itemId = m_item.getId();
    // Dressing needs the flag, a known slot and at least one non-zero mask. A slot without any
    // mask is just repaired.
    if (m_dressFlag != 0 && slot &&
        (slot->getMask() != 0 || slot->getDragonMask() != 0 || slot->getMountMask() != 0 ||
         slot->getShipMask() != 0 || slot->getDragonFormMask() != 0)) {
        core::Amf params;
        // Sent along with the dressing request, which is why no separate repairItem() call follows
        // it.
        params["repair"].setBool(true);
        int mountId = 0;
        // Picks the mount to wear the item: the single one owned, or the summoned one when there
        // are several. If neither rule gives a mount, mountId stays 0 and an alert explains why.
        if (slot->getMountMask() != 0) {
            const auto& mounts = user->getMounts();
            if (mounts.empty()) {
                repairAlert("Данную вещь можно одеть только на ездовое животное! В данный момент ездовое "
                            "животное не призвано.");
            } else if (mounts.size() == 1) {
                mountId = mounts.begin()->second;
            } else if (const int summoned = user->getMountIdFromBuffs()) {
                mountId = summoned;
            } else {
                repairAlert("Данную вещь можно одеть только на ездовое животное! Откройте интерфейс ездовых "
                            "животных и выберите животное, на которое нужно одеть вещи!");
            }
        }
        if (mountId != 0) {
            params["mountId"].setInt(mountId);
            const MountTpl* mount = world->getMountTpl(mountId);
            // Group 0 fits every mount. Otherwise the groups must match: an item of group 3 is
            // refused by a mount of group 5.
            const int group = tpl->m_fields.getInt(ItemTplBase::kMountGroupId);
            // A mount without template fits no item.
            if (!mount || (group != 0 && group != mount->getGroupId())) {
                repairAlert("Данная вещь не подходит выбранному животному");
            } else if (mount->getQuality() >= tpl->m_fields.getInt(ItemTplBase::kQuality)) {
                ScriptClient::itemToSlots(itemId, params);
                close();
                return;
            } else {
                // A refused mount doesn't return. After the alert the code runs on to the plain
                // repair below, so the item is still repaired but not put on.
                repairAlert("Цвет вещи должен быть не выше цвета ездового животного");
            }
        } else {
            // No mount was chosen. An item for a mount is repaired without dressing, and items for
            // other slots are put on without a mount id.
            if (slot->getMountMask() != 0) {
                ScriptClient::repairItem(itemId);
                repairAlert("В данный момент ездовое животное не призвано. Вещь помещена в рюкзак.");
            } else {
                ScriptClient::itemToSlots(itemId, params);
            }
            close();
            return;
        }
    }
    // Reached by ships, by items that aren't to be put on and by items their mount refused.
    if (!m_shipId.empty())
        ScriptClient::startShipRepairing(m_shipId);
    else
        ScriptClient::repairItem(itemId);
    // Comes after the request, because closing runs reset(), which clears the ship id and the
    // item.
    close();
}

void GUIRepairWindow::centerOnScreen() {
    const cocos2d::CCSize screen = MainGUI::screenSize();
    // Half of the space left on each axis, for the lower left corner: a window 824 wide on a
    // screen of 1024 starts at x = 100. A window larger than the screen gets a negative position.
    setPosition((static_cast<int>(screen.width) - getWidth()) / 2, (static_cast<int>(screen.height) - getHeight()) / 2,
                kRepairLeftBottom);
}

void GUIRepairWindow::onOpen() {
    RecordableWindow<GUIWindow2>::onOpen();
    // Done at opening, when refresh() has already filled the texts and laid the window out, so the
    // size used is that of the new content.
    centerOnScreen();
}

void GUIRepairWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // Ends the subscriptions, so that bus events no longer refresh a closed window. The next
    // opening has to go through setup() or setupFor() to get a target.
    reset();
}

// Events about other items or ships are ignored by comparing ids. Without the check for a target
// first, an empty parameter could match an empty ship id.
void GUIRepairWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBagItemChanged || eventId == BusEvent::kBagItemDropped) {
        // A dropped item needs no case of its own: refresh() doesn't find it in the bag and closes
        // the window.
        if (!m_item.isEmpty() && repairEventText(params, "itemId") == m_item.getId()) refresh();
    } else if (eventId == BusEvent::kShipInfo || eventId == BusEvent::kShipStateChanged) {
        if (!m_shipId.empty() && repairEventText(params, "shipId") == m_shipId) refresh();
    } else if (eventId == BusEvent::kShipDropped) {
        // Closed directly, because refresh() doesn't close the window when a ship is missing.
        if (!m_shipId.empty() && repairEventText(params, "shipId") == m_shipId) close();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}
