/*
 * Lets the player choose a net from the bag for one farm point and sends the choice to the server.
 * setup() first fills the assortment line with the nets the point accepts, then filters the bag
 * grid to those templates and opens the window. A click on a net with durability left sends the
 * command and closes the window. The reply reaches the bag frame afterwards, which writes the net
 * into the user's record and posts a farm point change for other views. While the window is open,
 * bag and user events refill the grid.
 */
#include "modules/professions/farm/NetWindow.h"

#include <map>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/location/FarmActions.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "user/GoalVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "farmPoints"
constexpr std::uint8_t kNetPointId = 0;
constexpr std::uint8_t kNetPointAreaId = 1;
constexpr std::uint8_t kNetPointFarmId = 2;
// "farms"
constexpr std::uint8_t kNetFarmWindowCaption = 45;
// "settings"
constexpr std::uint8_t kNetGlobalStoreNpc = 8;
// The grid size goes to both reserve() in init() and build() in getGrid(), and the two must agree:
// the space set aside first is for the 7 * 2 = 14 cells made later.
constexpr int kNetGridColumns = 7;
constexpr int kNetGridRows = 2;
constexpr int kNetItemCellId = -17;
// The code with which the pager reports a page change; the new page number comes in the event
// point's value.
constexpr int kNetPageChanged = 320;

const char* const kNetCellBack = "static/data/gui/userInfo/cellBig.png";

// GUINetWindow::onEvent() tests for the same four ids, so an id added here must be added there
// too, or it arrives without refreshing the bag.
const int kNetWindowEvents[] = {BusEvent::kAttrsChanged, BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged,
                                BusEvent::kBagItemDropped};

/// The item card of a net, with its store offer when there is one.
void showNetCard(int itemTplId, const std::string& place, const ItemData* item) {
    World* world = World::getInstance();
    auto gui = world->getMainGUI();
    if (!gui) return;
    EventParams card;
    card["place"] = place;
    card["itemTplId"] = itemTplId;
    // An assortment net is only a template and comes with a null item, so its card carries no item
    // data. For a bag item the card holds its own copy.
    if (item) card["itemData"] = *item;
    const int npc = world->getSettings().m_fields.getInt(kNetGlobalStoreNpc);
    if (const NpcItem* offer = world->findRealMoneyNpcItem(npc, itemTplId)) card["npcItem"] = *offer;
    gui->showItemInfo(card);
}

}  // namespace

// ---- the net cell -------------------------------------------------------------------------------

GUINetCell::GUINetCell() : GUIGameCell(kNetCellBack, "", Gui::getItemInfoOverlayPath()) {}

// Only adds the lock picture and does not take one off, which suits fill(): it makes new cells
// each time and calls this once for each. The picture is centred by the cell's size at the time of
// the call.
void GUINetCell::setLocked(bool locked) {
    m_locked = locked;
    if (!locked) return;
    auto lock = GUISprite::create("static/data/gui/icons/bigLock.png");
    lock->setPosition(static_cast<float>(getWidth()) / 2, static_cast<float>(getHeight()) / 2, 3);
    addChild(lock, 10.f, 0);
}

void GUINetCell::showTaskPointer() {
    m_taskPointer = ActionPointer::create(2, static_cast<float>(S(2.f)));
    m_taskPointer->setLayoutIgnored(true);
    m_taskPointer->setTarget(this, 0);
    m_taskPointer->setIcon("static/data/gui/follow/useActionIcon.png");
    m_taskPointer->startAnimation();
    m_taskPointer->setVisible(true);
    addChild(m_taskPointer, 0.f, 0);
    m_taskPointer->setPosition(static_cast<float>(static_cast<int>(getWidth() * 0.5)),
                               static_cast<float>(getHeight()), 33);
}

void GUINetCell::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The pointer is its own widget with the cell as its target, so a click on it arrives here
    // with the pointer as sender. It opens the same card as a click on the cell.
    if (code == kUiClicked && m_taskPointer && sender == m_taskPointer.get())
        showNetCard(getItemId(), m_locked ? std::string() : std::string("bag"), nullptr);
    GUIGameCell::onWidgetEvent(sender, eventId, code, point);
}

// ---- the assortment line ------------------------------------------------------------------------

GUINetsAssortmentLine::GUINetsAssortmentLine(int width) : GUIFrame(width, 0), m_width(width) {}

void GUINetsAssortmentLine::init() {
    GUIFrame::init();
    setAutoHeight(true);
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(17);
    m_row = GUIFrame::create(m_width, 0);
    m_row->setAutoHeight(true);
    m_row->setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    m_row->setLayout(kLayoutHorizontal, S(32.f));
    m_row->setLayoutAlign(17);
    addChild(m_row, 0.f, 0);
    auto heading = GUILabel::create(localize(std::string("Вам доступно")) + ":", Gui::getLargeFontPath(), m_width, 0,
                                    false);
    heading->setColor(Gui::getNamedColor("standart"));
    addChild(heading, 0.f, 0);
}

// Replaces all cells and collects the template ids in m_offered, by which refreshBag() filters the
// bag. Locked nets are collected as well. A null point leaves both the row and the set empty.
void GUINetsAssortmentLine::fill(const FarmPoint* point) {
    m_offered.clear();
    m_row->removeAllChildren(true);
    if (!point) return;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    bool follow = false;
    if (user) {
        const GoalVO* goal = user->findTaskGoal(user->getTargetTaskGoalId());
        const FarmPoint* target = goal ? goal->findNearestFarmPoint(user->getAreaId()) : nullptr;
        // The task's target need not be this very point: another point of the same farm is enough,
        // provided the target lies in the area where the player is now.
        follow = target && target->m_fields.getInt(kNetPointFarmId) == point->m_fields.getInt(kNetPointFarmId) &&
                 target->m_fields.getInt(kNetPointAreaId) == user->getAreaId();
    }
    std::multimap<int, const ItemTpl*> nets;
    listFarmPointNets(point, nets);
    const Farm* farm = world->getFarm(point->m_fields.getInt(kNetPointFarmId));
    // The level a net's quality is measured against: at level 1 a net of quality 1 is open and one
    // of quality 2 is locked. Without a user the level is -1, which locks every net of quality 0
    // or higher.
    const int level = user ? user->getFarmReputationQuality(farm) : -1;
    int i = 0;
    for (const auto& [quality, tpl] : nets) {
        if (!tpl) continue;
        const int id = tpl->m_fields.getInt(ItemTplBase::kId);
        auto cell = std::make_shared<GUINetCell>();
        cell->init();
        cell->setItemId(id, 0.f);
        cell->setPadding(S(8.f), S(16.f), S(8.f), S(16.f));
        cell->setTarget(this, 0);
        cell->setLocked(level < tpl->m_fields.getInt(ItemTplBase::kQuality));
        // The pointer goes on the first cell made, and only while the bag holds no such net. i
        // counts made cells, so an empty template entry before it does not use up the place.
        if (i == 0 && follow && user && !user->getBag().findByTemplate(id, "")) cell->showTaskPointer();
        m_row->addChild(cell, 0.f, 0);
        m_offered.insert(id);
        ++i;
    }
}

void GUINetsAssortmentLine::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked)
        if (auto* cell = dynamic_cast<GUINetCell*>(sender))
            return showNetCard(cell->getItemId(), cell->isLocked() ? std::string() : std::string("bag"), nullptr);
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- the bag ------------------------------------------------------------------------------------

GUINetsBag::GUINetsBag(int width, int height, GUINetWindow* window)
    : GUIFrame(width, height), m_window(window) {}

void GUINetsBag::init() {
    GUIFrame::init();
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(17);
    auto heading =
        GUILabel::create(localize(std::string("У Вас есть")) + ":", Gui::getLargeFontPath(), getInnerWidth(), 0, false);
    heading->setColor(Gui::getNamedColor("standart"));
    m_pager = GUIArrowScroll::create(false, true);
    m_pager->setTarget(this, 0);
    m_pager->setSize(getInnerWidth() - S(16.f), m_pager->getHeight());
    // The grid takes its full size now and makes its cells at the first fill (the main screen
    // makes this window, closed, at every entry into the world).
    m_grid = GUIItemCells::create(kNetCellBack, 0, 0, "bag");
    m_grid->setCellsTarget(this);
    m_grid->setActionMask(64);
    m_grid->reserve(kNetGridColumns, kNetGridRows);
    addChild(m_pager, 0.f, 0);
    addChild(m_grid, 0.f, 0);
    addChild(heading, 0.f, 0);
}

// Makes the cells on the first call and only once. Code that shows pages or filters items must
// come through here, not use m_grid directly, or it would work on a grid without cells.
const std::shared_ptr<GUIItemCells>& GUINetsBag::getGrid() const {
    if (!m_gridMade) {
        m_gridMade = true;
        m_grid->build(kNetGridColumns, kNetGridRows);
    }
    return m_grid;
}

void GUINetsBag::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == m_pager.get() && code == kNetPageChanged) {
        m_page = static_cast<int>(point.value);
        getGrid()->showPage(m_page);
        return;
    }
    if (eventId == kNetItemCellId && code == kUiClicked) {
        auto* cell = dynamic_cast<GUIItemCell*>(sender);
        if (!cell || cell->isEmpty() || !m_pointId) return;
        const ItemData item = cell->getItemData();
        // A net with no durability left cannot be chosen; the click shows its card instead, with
        // the item's own data.
        if (item.getDurability() != 0) {
            m_netId = item.getId();
            // Listening starts before the command is sent, so that the reply finds its listener.
            Model::getInstance()->addListener(BusEvent::kFarmPointNetReply, this);
            // Has to be read before the send: the command below takes this number, and afterwards
            // the call would give the number of a later one.
            m_awaitedSeq = getNextCommandSeq();
            ScriptClient::setNetOnFarmPoint(*m_pointId, m_netId);
            // The reply is still awaited after closing. Once onClose() has run, bag events no
            // longer reach refreshBag(), which would reset the awaited number.
            if (m_window) m_window->close();
        } else {
            showNetCard(cell->getItemId(), "bag", &item);
        }
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUINetsBag::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFarmPointNetReply) {
        const auto seq = params.find("seq");
        const auto status = params.find("status");
        const int* seqValue = seq == params.end() ? nullptr : boost::any_cast<int>(&seq->second);
        const bool* ok = status == params.end() ? nullptr : boost::any_cast<bool>(&status->second);
        // Accepts only a successful reply to the command this frame sent. A parameter that is
        // missing or of another type gives a null pointer and fails the test, and -1 stands for no
        // command awaited.
        if (seqValue && *seqValue == m_awaitedSeq && m_awaitedSeq >= 0 && ok && *ok && m_pointId) {
            Model::getInstance()->removeListener(BusEvent::kFarmPointNetReply, this);
            const int pointId = *m_pointId;
            // The record is changed before the event is posted, so that listeners rebuilding their
            // view already read the new net. The id must stay an int, since the miner window reads
            // it as one.
            if (UserVO* user = World::getInstance()->getUserVO()) user->setFarmPointNet(pointId, m_netId);
            Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", pointId}});
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- the window ---------------------------------------------------------------------------------

GUINetWindow::GUINetWindow() : RecordableWindow<GUIWindow2>("GUINetWindow", "netWindow", 1, 0) {}

// The bus holds raw pointers to the window and, after a net was chosen, to the bag frame, so both
// are taken off here. m_bag is null when init() never ran.
GUINetWindow::~GUINetWindow() {
    listen(false);
    if (m_bag) Model::getInstance()->removeListener(BusEvent::kFarmPointNetReply, m_bag.get());
}

void GUINetWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    setSize(static_cast<int>(8 * S(32.f) + 7 * static_cast<int>(S(168.f))), static_cast<int>(S(912.f)));
    if (auto gui = World::getInstance()->getMainGUI())
        setPosition(static_cast<float>(gui->getWidth()) / 2, static_cast<float>(gui->getHeight()) / 2, 3);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(17);
    const int inner = getWidth() - getPaddingLeft() - getPaddingRight();
    m_line = std::make_shared<GUINetsAssortmentLine>(inner);
    m_line->init();
    m_separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner - S(56.f), false);
    // Made last because its height is what the padding, the separator and the line leave over.
    m_bag = std::make_shared<GUINetsBag>(
        inner, getHeight() - getPaddingTop() - getPaddingBottom() - m_separator->getHeight() - m_line->getHeight(),
        this);
    m_bag->init();
    addChild(m_bag, 0.f, 0);
    addChild(m_separator, 0.f, 0);
    addChild(m_line, 0.f, 0);
}

void GUINetWindow::listen(bool on) {
    Model* bus = Model::getInstance();
    for (int id : kNetWindowEvents) {
        if (on)
            bus->addListener(id, this);
        else
            bus->removeListener(id, this);
    }
}

void GUINetWindow::setup(const FarmPoint* point) {
    logCall("setup", arg(point ? point->m_fields.getInt(kNetPointId) : 0));
    if (!m_line) init();
    // The id is kept instead of the pointer; getFarmPoint() looks the record up again at each
    // call. When the farm is not found, the title stays as it was.
    m_pointId = point ? std::optional<int>(point->m_fields.getInt(kNetPointId)) : std::nullopt;
    if (point)
        if (const Farm* farm = World::getInstance()->getFarm(point->m_fields.getInt(kNetPointFarmId)))
            setTitle(farm->m_fields.getString(kNetFarmWindowCaption), 1);
    // Must come before refreshBag(), which filters the bag by the nets collected here.
    m_line->fill(point);
    refreshBag();
    open();
    listen(true);
}

const FarmPoint* GUINetWindow::getFarmPoint() const {
    return m_pointId ? World::getInstance()->getFarmPoint(*m_pointId) : nullptr;
}

void GUINetWindow::refreshBag() {
    if (!m_bag) return;
    // Forgets the earlier choice, so a reply to it no longer matches, and hands the current point
    // to the bag frame, which needs it for clicks and replies.
    m_bag->m_netId.clear();
    m_bag->m_awaitedSeq = -1;
    m_bag->m_pointId = m_pointId;
    const std::shared_ptr<GUIItemCells>& grid = m_bag->getGrid();
    grid->filterBagByTemplates(m_line->getOfferedNets());
    const int pages = grid->getPageCount();
    // The page survives a refresh while it still exists. Pages count from 0: on page 2 with only 2
    // pages left, 2 >= 2 sends the grid back to page 0. The grid and the pager must then be given
    // the same page.
    if (m_bag->m_page >= pages) m_bag->m_page = 0;
    grid->showPage(m_bag->m_page);
    m_bag->m_pager->setPageCount(pages);
    m_bag->m_pager->setPage(m_bag->m_page);
}

void GUINetWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
        eventId == BusEvent::kBagItemDropped || eventId == BusEvent::kAttrsChanged)
        refreshBag();
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUINetWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    listen(false);
}
