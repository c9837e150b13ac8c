/*
 * Runs the enchant window from opening an item to sending its metas. openForItem() builds the tabs
 * and columns, then setItem() fills them; later bag events come back through refreshFromBag() to
 * setItem() with the pending metas kept. Inserting, resetting and taking out a pending meta change
 * only m_pending and redraw the left panel, while applyMetas() and removeMeta() send requests
 * through ScriptClient. The enchant tab exists only for an item with a socket group, so most steps
 * first check m_mainPage or the widget they use.
 */
#include "modules/spellbook/enchants/GUIEnchants.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIScroll.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/enchants/GUIEnchantedItem.h"
#include "modules/spellbook/enchants/GUIEnchantsLeftPanel.h"
#include "modules/spellbook/enchants/GUIRequirementsPanel.h"
#include "modules/spellbook/enchants/GUIUpgradePage.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kEnchantsMetaPrice = 24;       // "itemTpls" "price"
constexpr PropertyBag::Field kEnchantsRefundRate = 31;      // "settings" "removeEnchantRefundRate"
// Field 0 holds the socket map of row 1 and field 1 that of row 2, the same split
// GUIEnchantedItem::update() reads. Each map goes from socket code to meta id.
constexpr PropertyBag::Field kEnchantsPending1 = 0, kEnchantsPending2 = 1;

constexpr std::uint32_t kEnchantsCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kEnchantsTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;    // 0x11
constexpr int kEnchantsAddMask = 0x1000;
// Grid size used when the tile picture gives no width or height to divide by.
constexpr int kEnchantsDefaultColumns = 6, kEnchantsDefaultRows = 5;

const char* const kEnchantsWindow = "enchants";
const char* const kEnchantsAnvilTab = "static/data/gui/enchants/anvil.png";
const char* const kEnchantsUpgradeTab = "static/data/gui/enchants/upgrade.png";
const char* const kEnchantsSeparator = "static/data/gui/panels/defaultV.png";
const char* const kEnchantsBagTile = "static/data/gui/bagtile.png";

// Subscribing and unsubscribing both walk this list, and onEvent() has a case for each id; an id
// added here needs a case there too.
const int kEnchantsBagEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped};

// Keeps the meta ids and drops the socket codes. Zero entries are sockets whose pending meta was
// taken out again: {"a": 101, "b": 0} gives just 101.
std::vector<int> enchantsPendingList(const PropertyBag& pending, PropertyBag::Field field) {
    std::vector<int> ids;
    for (const auto& entry : socketMapOf(pending, field))
        if (entry.second != 0) ids.push_back(entry.second);
    return ids;
}

void postEnchantsHelpTopic(const char* state) {
    EventParams params;
    // The values are wrapped as std::string because onEvent() reads them back with
    // any_cast<std::string>, which gives null for a stored const char*.
    params["window"] = std::string(kEnchantsWindow);
    params["state"] = std::string(state);
    Model::getInstance()->post(BusEvent::kWindowHelpTopic, params);
}

void hideEnchantsItemCard() {
    if (auto gui = World::getInstance()->getMainGUI()) gui->hideItemInfo();
}

}  // namespace

// ---- the enchant tab --------------------------------------------------------------------------

GUIMainEnchantsPage::GUIMainEnchantsPage(const std::string& name, const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIPropertyPage(name, std::string(), nullptr), m_sheet(sheet) {}

GUIMainEnchantsPage::~GUIMainEnchantsPage() = default;

void GUIMainEnchantsPage::init() {
    GUIPropertyPage::init();
    // Must run before the columns are built: build() takes their height from this page. The sheet
    // is held weakly, so the page does not keep alive the sheet it is added to.
    if (auto sheet = m_sheet.lock())
        if (const auto& pages = sheet->getPages()) setSize(pages->getInnerWidth(), pages->getInnerHeight());
    setLayout(kLayoutHorizontal, 0);
}

void GUIMainEnchantsPage::onPageShown() {
    if (auto sheet = m_sheet.lock()) {
        if (const auto& caption = sheet->getCaption()) {
            // The caption belongs to the sheet, not to this page, so whatever it held is removed
            // before the label goes in; otherwise labels would pile up with each showing.
            caption->removeAllChildren(true);
            auto label =
                GUILabel::create(localize(std::string("Улучшение предмета")), Gui::getLargeFontPath(), 0, 0, false);
            label->setColor(Gui::getNamedColor("dark"));
            caption->addChild(label, 0.f, 0);
            caption->updateLayout();
        }
    }
    postEnchantsHelpTopic("window_enchant_item");
}

// ---- the window -------------------------------------------------------------------------------

GUIEnchants::GUIEnchants() : RecordableWindow<GUIWindow2>("GUIEnchants", kEnchantsWindow, 2, 0) {
    setLayout(kLayoutHorizontal, 0);
    setHelpVisible(true);
}

GUIEnchants::~GUIEnchants() {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kWindowHelpTopic, this);
    // onClose() takes off only the help topic listener, so the bag listeners are removed here.
    for (int id : kEnchantsBagEvents) bus->removeListener(id, this);
}

void GUIEnchants::openForItem(const ItemData& item) {
    logCall("openForItem", item.getId());
    // Listening starts before the build, so that a help topic posted when a page is shown can
    // reach onEvent().
    Model::getInstance()->addListener(BusEvent::kWindowHelpTopic, this);
    build(item);
    setItem(item, true);
    open();
}

void GUIEnchants::build(const ItemData& item) {
    // Also resets m_item and m_pending, which is why openForItem() calls setItem() after the build
    // and not before.
    clear();
    World* world = World::getInstance();
    setSubtitle(localize(std::string("Улучшение предмета")));
    fitToScreen(2.f);

    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0, 0, 0, 0);
    if (const auto& caption = m_sheet->getCaption()) {
        caption->setLayout(kLayoutHorizontal, 0);
        caption->setLayoutAlign(kEnchantsCentred);
    }

    // A missing template gets the empty sheet.
    const ItemTpl* tpl = world->getItemTpl(item.getItemTplId());
    // A group id of 0 means the item has no sockets, and the enchant tab is left out.
    if (tpl && tpl->m_fields.getInt(ItemTplBase::kEnchantSlotGroupId) != 0) {
        m_mainPage = std::make_shared<GUIMainEnchantsPage>(kEnchantsAnvilTab, m_sheet);
        m_mainPage->init();
    }
    if (tpl && world->findItemUpgrades(item.getItemTplId())) {
        m_upgradePage = std::make_shared<GUIUpgradePage>(kEnchantsUpgradeTab, m_sheet, item);
        m_upgradePage->init();
    }
    if (m_upgradePage) m_sheet->addPage(m_upgradePage, 0, std::string(), 0.f);
    if (m_mainPage) m_sheet->addPage(m_mainPage, 0, std::string(), 0.f);
    addChild(m_sheet, 0.f, 0);
    // With no enchant tab the column, grid and button pointers stay null, and the methods that use
    // them check for that.
    if (!m_mainPage) {
        updateLayout();
        return;
    }

    m_separator = GUISeparator::create(kEnchantsSeparator, m_mainPage->getInnerHeight(), true);
    // The left column takes half the inner width plus S(40), the bag column what remains beside
    // the separator. With an inner width of 1000, S(40) equal to 40 and a separator of 10, that is
    // 540 and 450.
    const int leftWidth = static_cast<int>(S(40.f) + 0.5f * static_cast<float>(getInnerWidth()));
    buildLeftColumn(leftWidth, m_mainPage->getInnerHeight());
    buildBagColumn(getInnerWidth() - leftWidth - m_separator->getWidth(), m_mainPage->getInnerHeight());
    // Each child goes in front of the earlier ones: left to right the left column, the separator,
    // the bag column.
    m_mainPage->addChild(m_bagColumn, 0.f, m_mainPage->getChildCount());
    m_mainPage->addChild(m_separator, 0.f, m_mainPage->getChildCount());
    m_mainPage->addChild(m_leftColumn, 0.f, m_mainPage->getChildCount());
    m_mainPage->updateLayout();
    updateLayout();
}

void GUIEnchants::buildBagColumn(int width, int height) {
    m_bagColumn = GUIFrame::create(width, height);
    m_bagColumn->setLayout(kLayoutVertical, S(20.f));
    m_bagColumn->setLayoutAlign(kEnchantsTopCentre);
    m_bagColumn->setPadding(S(10.f), S(20.f), S(10.f), S(4.f));
    const int inner = m_bagColumn->getInnerWidth();

    auto label = GUILabel::create(localize(std::string("Подходящие меты в вашем рюкзаке")) + ":",
                                  Gui::getLargeBoldFontPath(), inner, 1, false);
    label->setColor(Gui::getNamedColor("title"));
    auto requirements = std::make_shared<GUIRequirementsPanel>(inner);
    requirements->init();
    // Laid out now because the panel's height is needed below to work out the free space.
    requirements->updateLayout();

    m_pageArrows = GUIArrowScroll::create(false, true);
    m_pageArrows->setTarget(this, 0);
    m_pageArrows->setSize(inner, m_pageArrows->getHeight());
    // The arrows and the grid are kept out of the layout and placed by hand at the end of this
    // method.
    m_pageArrows->setLayoutIgnored(true);

    // Height left for the grid: four parts stand one above another, so three gaps are taken off
    // along with the other three parts.
    const int free = m_bagColumn->getInnerHeight() - 3 * m_bagColumn->getSpacing() - label->getHeight() -
                     requirements->getHeight() - m_pageArrows->getHeight();
    auto tile = GUISprite::create(kEnchantsBagTile);
    const int tileWidth = tile ? tile->getWidth() : 0;
    const int tileHeight = tile ? tile->getHeight() : 0;
    // Whole tiles only, and at least one: an inner width of 500 with tiles of 90 gives 5 columns,
    // and a width of 60 still gives 1.
    const int columns = tileWidth > 0 ? std::max(1, inner / tileWidth) : kEnchantsDefaultColumns;
    const int rows = tileHeight > 0 ? std::max(1, free / tileHeight) : kEnchantsDefaultRows;
    m_gridColumns = columns;
    m_gridRows = rows;
    m_bagCells = GUIItemCells::create(kEnchantsBagTile, columns, rows, "bag");
    // Clicks on the cells arrive in onWidgetEvent() of this window.
    m_bagCells->setCellsTarget(this);
    m_bagCells->setActionMask(kEnchantsAddMask);
    m_bagCells->setLayoutIgnored(true);

    m_bagColumn->addChild(m_pageArrows, 0.f, 0);
    m_bagColumn->addChild(m_bagCells, 0.f, 0);
    m_bagColumn->addChild(requirements, 0.f, 0);
    m_bagColumn->addChild(label, 0.f, 0);
    m_bagColumn->updateLayout();
    // Placed after updateLayout(): the arrows sit on the bottom padding, and the grid is centred
    // directly above them.
    m_pageArrows->setPosition(m_bagColumn->getPaddingLeft(), m_bagColumn->getPaddingBottom(),
                              kAlignLeft | kAlignBottom);
    m_bagCells->setPosition(inner / 2 + m_bagColumn->getPaddingLeft(),
                            m_pageArrows->getHeight() + m_bagColumn->getPaddingBottom(),
                            kAlignCenterX | kAlignBottom);
}

void GUIEnchants::buildLeftColumn(int width, int height) {
    m_leftColumn = GUIFrame::create(width, height);
    m_leftColumn->setLayout(kLayoutVertical, 0);
    m_leftColumn->setLayoutAlign(kEnchantsTopCentre);

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(16.f));
    buttons->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_applyButton = GUIFrameButton::createWithText(localize(std::string("Применить")), "Green");
    m_applyButton->setTarget(this, 0);
    m_resetButton = GUIFrameButton::createWithText(localize(std::string("Сбросить")), "Red");
    m_resetButton->setTarget(this, 0);
    buttons->addChild(m_applyButton, 0.f, 0);
    buttons->addChild(m_resetButton, 0.f, 0);
    // The frame sizes itself, so its height is known only after this; the list below gets the rest
    // of the column.
    buttons->updateLayout();

    auto list = GUIListPanel::create(false, false);
    // Clamped at 0, since a low column could be shorter than the button bar.
    list->setSize(m_leftColumn->getInnerWidth(), std::max(0, m_leftColumn->getInnerHeight() - buttons->getHeight()));

    auto hint = GUIFrame::create(list->getItemWidth(), 0);
    hint->setAutoHeight(true);
    hint->setLayout(kLayoutHorizontal, S(30.f));
    hint->setLayoutAlign(kEnchantsCentred);
    hint->setPadding(0, 0, 0, S(8.f));
    auto hintLabel =
        GUILabel::create(localize(std::string("Не знаете что выбрать?")), Gui::getNormalBoldFontPath(), 0, 0, false);
    // The red darkened in its hue to read on the window's face (it reads at 4.1:1 there).
    hintLabel->setColor(Gui::readableOn(Gui::getNamedColor("red"), cocos2d::ccColor3B{210, 190, 150}));
    hint->addChild(hintLabel, 0.f, 0);
    // In survival mode m_bestButton stays null, and onWidgetEvent() checks for that before
    // comparing the sender.
    if (!isEnchantSurvivalMode()) {
        m_bestButton = GUIFrameButton::createWithText(localize(std::string("Лучшие меты")) + "!", "Green");
        m_bestButton->setTarget(this, 0);
        hint->addChild(m_bestButton, 0.f, 0);
    }
    hint->updateLayout();

    m_leftPanel = std::make_shared<GUIEnchantsLeftPanel>(list->getItemWidth());
    m_leftPanel->init();
    list->addItem(hint);
    list->addItem(m_leftPanel);

    m_leftColumn->addChild(buttons, 0.f, 0);
    m_leftColumn->addChild(list, 0.f, 0);
    m_leftColumn->updateLayout();
}

void GUIEnchants::subscribeBagEvents() {
    Model* bus = Model::getInstance();
    // Removing first keeps one registration per event, although setItem() calls this on each
    // refresh.
    for (int id : kEnchantsBagEvents) bus->removeListener(id, this);
    for (int id : kEnchantsBagEvents) bus->addListener(id, this);
}

void GUIEnchants::setItem(const ItemData& item, bool dropPending) {
    const ItemData shown = item;  // the argument may be the window's own item
    // While the grid and the left panel are emptied the window holds no item; the copy is put back
    // once the listeners are in place.
    m_item = ItemData();
    if (dropPending) m_pending.clear();
    if (m_leftPanel) m_leftPanel->clear();
    if (m_bagCells) m_bagCells->resetCells();
    updateButtons();
    // Forgets a removal still waiting for its answer. A bag event that arrives while the question
    // is up therefore drops the remembered meta and row.
    m_removalMeta = 0;
    m_removalRow = 0;
    subscribeBagEvents();
    m_item = shown;
    // An item with only the upgrade tab stops here; m_item is already set, so refreshFromBag() can
    // still find it.
    if (!m_mainPage) return;
    if (m_bagCells) {
        m_bagCells->filterBag(GUIItemCells::kFittingUpgrades, m_item.getItemTplId(), {});
        // The current page is shown again, so a refresh tries to keep the player's place. The page
        // count is set from the new filter result.
        m_bagCells->showPage(m_bagCells->getCurrentPage());
        if (m_pageArrows) m_pageArrows->setPageCount(m_bagCells->getPageCount());
    }
    // Called with the pending record as it now stands, so metas kept by a refresh are drawn again
    // in their sockets.
    if (m_leftPanel) m_leftPanel->update(m_item, m_pending);
    updateButtons();
}

void GUIEnchants::clear() {
    m_item = ItemData();
    m_pending.clear();
    // The pages are made after the sheet and added to it, so they are released together with it.
    if (m_sheet) {
        removeChild(std::shared_ptr<GUIWidget>(m_sheet), true);
        m_sheet.reset();
        m_mainPage.reset();
        m_upgradePage.reset();
    }
    m_bagCells.reset();
    m_leftPanel.reset();
    m_pageArrows.reset();
    m_applyButton.reset();
    m_resetButton.reset();
    m_bestButton.reset();
    m_leftColumn.reset();
    m_bagColumn.reset();
    m_separator.reset();
}

// Looks at the values, not at whether the record is empty: a socket set back to 0 by
// confirmRemoveMeta() does not count, so taking out the last pending meta dims both buttons.
void GUIEnchants::updateButtons() {
    if (!m_mainPage) return;
    bool anyPending = false;
    for (PropertyBag::Field field : {kEnchantsPending1, kEnchantsPending2})
        for (const auto& entry : socketMapOf(m_pending, field))
            if (entry.second != 0) anyPending = true;
    for (const auto& button : {m_applyButton, m_resetButton}) {
        if (!button) continue;
        button->setInteractive(anyPending);
        button->setFrameOpacity(anyPending ? 255 : 128);
        // The content too: the caption dims with the face, so that the inactive button reads as one.
        button->setOpacity(anyPending ? 255 : 128);
    }
}

void GUIEnchants::applyMetas() {
    // Both lists are copied out before m_pending is emptied.
    const std::vector<int> first = enchantsPendingList(m_pending, kEnchantsPending1);
    const std::vector<int> second = enchantsPendingList(m_pending, kEnchantsPending2);
    if (!m_item.getId().empty() && (!first.empty() || !second.empty())) {
        // Emptied at sending, because refreshFromBag() keeps pending metas: left in place, they
        // would be drawn as pending again and could be sent twice. The left panel is not redrawn
        // here and changes with the next setItem().
        m_pending.clear();
        ScriptClient::enchantItem(m_item.getId(), first, second);
    }
    updateButtons();
    hideEnchantsItemCard();
}

void GUIEnchants::insertMeta(int metaTplId) {
    logCall("insertMeta", arg(metaTplId));
    if (!isOpen() || !m_mainPage) return;
    // When no pending meta was placed there is nothing to redraw.
    if (!insertPendingMeta(m_item, m_pending, metaTplId)) return;
    if (m_leftPanel) m_leftPanel->update(m_item, m_pending);
    updateButtons();
}

// An unknown meta costs 0. A price of 255 at a rate of 0.1 makes 25.5, which becomes a fee of 25.
int GUIEnchants::removalFee(int metaTplId) {
    World* world = World::getInstance();
    const ItemTpl* meta = world->getItemTpl(metaTplId);
    if (!meta) return 0;
    return Utils::serverInt(meta->m_fields.getInt(kEnchantsMetaPrice) * world->getSettings().m_fields.getDouble(kEnchantsRefundRate));
}

void GUIEnchants::confirmRemoveMeta(int metaTplId, bool pending, int row) {
    logCall("confirmRemoveMeta", arg(metaTplId) + "," + arg(pending) + "," + arg(row));
    World* world = World::getInstance();
    const ItemTpl* meta = world->getItemTpl(metaTplId);
    if (!isOpen() || !m_mainPage || !meta) return;
    if (pending) {
        // Row 1 is field 0 and row 2 is field 1. Any other row changes nothing, though the panel
        // is still redrawn.
        if (row == 1 || row == 2) {
            const PropertyBag::Field field = row == 1 ? kEnchantsPending1 : kEnchantsPending2;
            // Works on a copy of the row's map, finding the socket by the meta's own slot code.
            // The entry is set to 0 instead of being erased, and the readers of the record treat 0
            // as empty.
            AmfMap<int> sockets = socketMapOf(m_pending, field);
            sockets[meta->m_fields.getString(ItemTplBase::kEnchantSlot)] = 0;
            // The old entry goes first because emplace() does not overwrite a key that is already
            // there, as in the standard maps.
            m_pending.erase(field);
            m_pending.emplace(field, std::move(sockets));
        }
        if (m_leftPanel) m_leftPanel->update(m_item, m_pending);
        updateButtons();
        return;
    }
    // Remembered for removeMeta(), which takes no arguments and runs only after the player has
    // agreed.
    m_removalMeta = metaTplId;
    m_removalRow = row;
    const int fee = removalFee(metaTplId);
    auto gui = world->getMainGUI();
    if (!gui) return;
    std::list<GUIAlertButtonWithTag> buttons;
    // The yes button carries the tag that marks the confirmed removal; the no button carries 0.
    buttons.emplace_back(nullptr, localize(std::string("Да")), "Green", kRemoveMetaTag);
    buttons.emplace_back(nullptr, localize(std::string("Нет")), "Red", 0);
    // The fee is formatted first into a money token, which then fills the %s of the question: a
    // fee of 25 gives "{money 25}".
    gui->showAlert(localize(std::string("Удаление меты")),
                   formatString(localize(std::string("Вы уверены, что хотите удалить мету? Стоимость удаления %s.")),
                                formatString("{money %i}", fee)),
                   buttons, false, true, {});
}

void GUIEnchants::removeMeta() {
    logCall("removeMeta");
    World* world = World::getInstance();
    // Looks up the meta remembered by confirmRemoveMeta(); if setItem() has reset it to 0
    // meanwhile and no template is found, nothing is sent.
    const ItemTpl* meta = world->getItemTpl(m_removalMeta);
    if (!m_mainPage || !meta) return;
    // Worked out again instead of being kept from the question, through the same removalFee(), so
    // both use one formula.
    const int fee = removalFee(m_removalMeta);
    // Money equal to the fee is enough: with a fee of 25, 25 passes and 24 brings up the alert.
    if (world->getUserVO()->getMoney() < fee) {
        if (auto gui = world->getMainGUI())
            gui->showAlert(localize(std::string("Удаление меты")),
                           localize(std::string("Недостаточно денег для удаления меты. Воспользуйтесь банком для "
                                                "пополнения своего счета.")),
                           {}, false, true, {});
        return;
    }
    // Nothing changes in the window here; the socket is redrawn when a bag event brings the item
    // back through refreshFromBag().
    ScriptClient::removeEnchant(m_item.getId(), m_removalRow, meta->m_fields.getString(ItemTplBase::kEnchantSlot));
}

void GUIEnchants::refreshFromBag() {
    // Closed, the window keeps nothing to refresh.
    if (!isOpen()) return;
    // Looked up by item id, so changed contents of the same item are picked up. An item that has
    // left the bag closes the window.
    const ItemData* found = World::getInstance()->getUserVO()->getBag().findItem(m_item.getId());
    if (found)
        setItem(*found, false);
    else
        close();
}

void GUIEnchants::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kUserInfoApplied:
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
            refreshFromBag();
            break;
        case BusEvent::kWindowHelpTopic: {
            const auto window = params.find("window");
            const auto state = params.find("state");
            if (window == params.end() || state == params.end()) break;
            // The pointer form of any_cast returns null on another type instead of throwing, so a
            // topic with unexpected values is ignored.
            const auto* name = boost::any_cast<std::string>(&window->second);
            const auto* topic = boost::any_cast<std::string>(&state->second);
            // The topic event is shared by windows, so only one that names this window is taken.
            if (name && topic && *name == getName()) setHelpTopic(*topic);
            break;
        }
        default:
            break;
    }
    // The base class gets each event too, including those handled above.
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIEnchants::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The arrows report the new page in point.y, which is cut to a whole page number for the grid.
    if (sender && code == GUIScroll::kUiPositionChanged && m_pageArrows && sender == m_pageArrows.get()) {
        if (m_bagCells) m_bagCells->showPage(static_cast<int>(point.y));
    } else if (sender && code == kUiClicked) {
        auto gui = World::getInstance()->getMainGUI();
        // Tested before the buttons: a click with the item cell id opens the item card and goes no
        // further down the chain.
        if (eventId == MainGUI::kItemCellEventId) {
            if (auto* cell = dynamic_cast<GUICell*>(sender); cell && gui) {
                EventParams params;
                params["place"] = std::string("enchant_bag");
                params["itemTplId"] = cell->getItemId();
                gui->showItemInfo(params);
            }
        } else if (m_applyButton && sender == m_applyButton.get()) {
            applyMetas();
        } else if (m_resetButton && sender == m_resetButton.get()) {
            // Only the pending metas go. The installed ones are read from m_item, so the redraw
            // brings the left panel back to the item as it is in the bag.
            m_pending.clear();
            if (m_leftPanel) m_leftPanel->update(m_item, m_pending);
            hideEnchantsItemCard();
            updateButtons();
        } else if (m_bestButton && sender == m_bestButton.get()) {
            // The socket codes were collected while the rows were filled, so the request covers
            // the sockets now shown.
            if (m_leftPanel && m_leftPanel->getSocketPanel() && gui)
                gui->openRecommendedEnchants(m_leftPanel->getSocketPanel()->getSocketCodes(), m_item.getItemTplId());
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

void GUIEnchants::onClose() {
    // The base class closes first, while the widgets still exist; clear() then releases them and
    // empties the item and the pending metas, so unsent metas are lost on closing.
    RecordableWindow<GUIWindow2>::onClose();
    clear();
    hideEnchantsItemCard();
    Model::getInstance()->removeListener(BusEvent::kWindowHelpTopic, this);
}
