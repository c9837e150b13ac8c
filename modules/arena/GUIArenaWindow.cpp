/*
 * Builds the arena window and keeps its rows, tabs and info panel in step with the player's queue
 * records. Bus events reach onEvent, which rebuilds the list, refreshes one queue or sets m_dirty
 * for the next update. Selection runs from selectTab, which filters the rows, to selectQueue,
 * which fills the panel; switchTab moves the tab panel as well. The quest target and the requested
 * queue are kept in members, so they can be set while the window is shut and applied by onOpen.
 * init has to run first, since the handlers use m_list and m_info without a null check.
 */
#include "modules/arena/GUIArenaWindow.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/arena/GUIArenaBattleRatingAwardsWidget.h"
#include "modules/arena/GUIArenaInfo.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/MainGUI.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Index of the template's visibility expression; rebuildList builds no row when it evaluates to 0.
constexpr unsigned char kTplCondVisible = 21;
constexpr std::uint32_t kWindowAlignCentre = 3;
constexpr std::uint32_t kWindowAlignLeftBottom = 36;
constexpr std::uint32_t kWindowAlignLeftTop = 20;

// init adds these listeners and the destructor removes them, so both walk one array.
// kShipStateChanged is absent because setSeaListening adds it in onOpen and removes it in onClose.
const int kHeardEvents[] = {BusEvent::kQueueListed,   BusEvent::kQueueDeclined,   BusEvent::kQueueInfoChanged,
                            BusEvent::kQueuesChanged, BusEvent::kUserRecordReset, BusEvent::kTasksChanged,
                            BusEvent::kTaskChanged,   BusEvent::kTaskGoalChanged, BusEvent::kLevelChanged,
                            BusEvent::kBagItemChanged, BusEvent::kBagItemDropped, BusEvent::kBagItemsChanged};

// Takes a single tab flag; a combination such as 1 | 8 = 9 matches no case and gives an empty
// name.
std::string tabName(int tab) {
    switch (tab) {
        case GUIArenaWidget::kTabBattles: return localize(std::string("Сражения"));
        case GUIArenaWidget::kTabInstances: return localize(std::string("Инстансы"));
        case GUIArenaWidget::kTabDice: return localize(std::string("Кости"));
        default: return std::string();
    }
}

// Face of a tab, sized by its icon and caption. setTabOpen casts the tab's content back to
// GUIFrame and searches its direct children for the label, so the label must not be nested deeper.
std::shared_ptr<GUIWidget> tabContent(const std::string& icon, const std::string& caption) {
    auto frame = std::make_shared<GUIFrame>(0, 0);
    frame->init();
    frame->setLayout(GUIFrame::kLayoutHorizontal, S(6.f));
    frame->setLayoutAlign(kWindowAlignCentre);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    frame->setIgnoreInput(true);
    auto label = GUILabel::create(caption, Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    // Rising orders lay the row out right to left: the icon first, then the caption.
    frame->addChild(label, 0.f, 0);
    frame->addChild(GUILazySprite::create(icon, 0.f), 0.f, 1);
    return frame;
}

/// Opens or shuts a tab. A shut tab's face is tinted grey, darker than the "title" caption
/// reads on: its caption turns light on it.
void setTabOpen(GUITab& tab, bool open) {
    tab.setInteractive(open);
    auto row = std::dynamic_pointer_cast<GUIFrame>(tab.getContent());
    if (!row) return;
    // The icon fails the label cast and keeps its look; only the caption is recoloured.
    for (int i = 0; i < row->getChildCount(); ++i)
        if (auto label = std::dynamic_pointer_cast<GUILabel>(row->getChildAt(i)))
            label->setColor(Gui::getNamedColor(open ? "title" : "navajoWhite"));
}

}  // namespace

GUIArenaWindow::GUIArenaWindow() : RecordableWindow<GUIWindow2>("GUIArenaWindow", "battles", 2, 0) {}

// The model was given this pointer, so it must be withdrawn before the object goes. The sea
// listener is included because the window may be destroyed while still open.
GUIArenaWindow::~GUIArenaWindow() {
    for (int id : kHeardEvents) Model::getInstance()->removeListener(id, this);
    setSeaListening(false);
}

void GUIArenaWindow::init() {
    GUIWindow2::init();
    fitToScreen(2.0f);
    setHelpVisible(true);
    setEventSound(316, "battles");
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kWindowAlignLeftBottom);
    const int inner = getWidth() - getPaddingLeft() - getPaddingRight();

    // Three tabs share the inner width. The flag passed with each one is the id by which
    // updateSeaMode later finds it through getTab.
    m_tabs = GUITabPanel::createBig(inner / 3);
    m_tabs->addTab(tabContent("static/data/gui/icons/axe.png", tabName(GUIArenaWidget::kTabBattles)),
                   GUIArenaWidget::kTabBattles, false, 0.f);
    m_tabs->addTab(tabContent("static/data/gui/icons/tabInstances.png", tabName(GUIArenaWidget::kTabInstances)),
                   GUIArenaWidget::kTabInstances, false, 0.f);
    m_tabs->addTab(tabContent("static/data/gui/dice/dice_dice.png", tabName(GUIArenaWidget::kTabDice)),
                   GUIArenaWidget::kTabDice, false, 0.f);
    m_tab = GUIArenaWidget::kTabBattles;
    m_tabs->setTarget(this, kTabsId);

    auto bar = createTabCaption(inner, false);
    const std::string bold = Gui::getLargeBoldFontPath();
    m_tabTitle = GUILabel::create(Utils::toUpper(localize(std::string("Сражения"))), bold, 0, 1, false);
    m_tabTitle->setColor(Gui::getNamedColor("standart"));
    m_tabTitle->setLayoutIgnored(true);
    // Centres the tab name over the left third of the bar and, below, the queue title over the
    // other two thirds: a bar 1200 wide puts them at 200 and 800.
    m_tabTitle->setPosition(bar->getWidth() / 6, bar->getHeight() / 2, kWindowAlignCentre);
    bar->addChild(m_tabTitle);
    m_queueTitle = GUILabel::create("", bold, 0, 1, false);
    m_queueTitle->setColor(Gui::getNamedColor("standart"));
    m_queueTitle->setLayoutIgnored(true);
    m_queueTitle->setPosition(2 * bar->getWidth() / 3, bar->getHeight() / 2, kWindowAlignCentre);
    bar->addChild(m_queueTitle);

    // What remains after the paddings, the tabs and the caption bar: 1000 - 40 - 40 - 100 - 60 =
    // 760. It is kept as the full list height, from which onWidgetEvent takes the header's height
    // when that is shown.
    m_listHeight = getHeight() - getPaddingTop() - getPaddingBottom() - m_tabs->getHeight() - bar->getHeight();
    auto body = std::make_shared<GUIFrame>(inner, m_listHeight);
    body->init();
    body->setLayout(kLayoutHorizontal, 0);

    // A third of the body, but at least S(640): if S(640) is 640, a body 3000 wide gives 1000 and
    // one 1500 wide gives 640 instead of 500.
    const int leftWidth = std::max(body->getInnerWidth() / 3, S(640.f));
    auto left = std::make_shared<GUIFrame>(leftWidth, body->getInnerHeight());
    left->init();
    left->setLayout(kLayoutVertical, 0);
    left->setLayoutAlign(kWindowAlignLeftTop);
    m_header = std::make_shared<GUIFrame>(left->getInnerWidth(), 0);
    m_header->init();
    m_header->setLayout(kLayoutVertical, S(12.f));
    m_header->setAutoHeight(true);
    m_header->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    // The window starts on the battles tab, and selectTab shows the agility header for instances
    // alone.
    m_header->setVisible(false);
    m_agilBar = GUIProgressBar::createBookBig(static_cast<float>(m_header->getInnerWidth() - S(64.f)));
    m_agilLabel = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_agilLabel->setColor(Gui::getNamedColor("standart"));
    // The vertical layout stacks from the bottom up: the label above the bar.
    if (m_agilBar) m_header->addChild(m_agilBar);
    m_header->addChild(m_agilLabel);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(left->getInnerWidth(), left->getInnerHeight());
    m_list->setSpacing(S(20.f));
    // Added before the header so that the header ends up above the list in the bottom-up layout.
    left->addChild(m_list);
    left->addChild(m_header);
    body->addChild(left, 3.f);

    auto separator = GUISeparator::create("static/data/gui/panels/defaultV.png", 0, true);
    if (separator) body->addChild(separator, 2.f);

    m_infoColumn = GUIListPanel::create(false, false);
    // The separator may be null; it then takes no width and the info column gets that space.
    const int separatorWidth = separator ? separator->getWidth() : 0;
    m_infoColumn->setSize(body->getInnerWidth() - leftWidth - separatorWidth, body->getInnerHeight());
    m_infoColumn->setPadding(S(12.f), 0, S(12.f), 0);
    m_info = std::make_shared<GUIArenaInfo>(m_infoColumn->getItemWidth());
    m_info->init();
    m_infoColumn->addItem(m_info);
    body->addChild(m_infoColumn, 0.f);

    // The window stacks from the bottom up: the body, the caption bar, the tabs on top.
    addChild(body);
    addChild(bar);
    addChild(m_tabs, 1.f);
    // Registered last: an event handled before this point would meet a null m_list or m_info.
    for (int id : kHeardEvents) Model::getInstance()->addListener(id, this);
}

// Ship state matters only to an open window. onOpen calls updateSeaMode itself to catch up on
// changes that went unheard while it was shut.
void GUIArenaWindow::setSeaListening(bool on) {
    if (on)
        Model::getInstance()->addListener(BusEvent::kShipStateChanged, this);
    else
        Model::getInstance()->removeListener(BusEvent::kShipStateChanged, this);
}

// ---- the main screen's calls -------------------------------------------------------------------

void GUIArenaWindow::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    // Stored even when the window is shut; onOpen applies it then.
    m_target = target;
    if (isOpen()) {
        applyTarget();
        applyRequestedQueue();
    }
}

void GUIArenaWindow::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_target = TargetObjectVO();
    if (isOpen()) {
        applyTarget();
        applyRequestedQueue();
    }
}

// An explicit request outranks the queue remembered at the last closing, so that one is dropped.
// With an empty list the request stays pending until rows arrive or the window opens again.
void GUIArenaWindow::showEntry(int id) {
    logCall("showEntry", arg(id));
    m_requestedQueue = id;
    m_rememberedQueue = 0;
    applyRequestedQueue();
}

// ---- open and close ----------------------------------------------------------------------------

void GUIArenaWindow::onOpen() {
    ScriptClient::getQueuesInfo();
    applyTarget();
    // The queue shown at the last closing is restored only if nobody has asked for another one
    // since.
    if (m_rememberedQueue != 0 && m_requestedQueue == 0) {
        m_requestedQueue = m_rememberedQueue;
        m_rememberedQueue = 0;
    }
    // Runs after applyTarget, so a requested queue has the last word over the tab the quest target
    // chose.
    applyRequestedQueue();
    // Rows rebuilt while the window was shut have had no image loaded, since the kQueuesChanged
    // branch loads them for an open window only.
    loadRowImages();
    setSeaListening(true);
    updateSeaMode();
    GUIWindow2::onOpen();
    Model::getInstance()->post(BusEvent::kArenaWindowToggled, {{"state", std::string("open")}});
}

void GUIArenaWindow::onClose() {
    GUIWindow2::onClose();
    // The id must be read before selectQueue(0) below, which clears the panel it comes from.
    m_rememberedQueue = m_info ? m_info->m_queueId : 0;
    unloadRowImages();
    setSeaListening(false);
    selectQueue(0);
    Model::getInstance()->post(BusEvent::kArenaWindowToggled, {{"state", std::string("close")}});
}

// ---- events ------------------------------------------------------------------------------------

void GUIArenaWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kUserRecordReset:
            close();
            // Follows close(), because onClose stores the shown queue in m_rememberedQueue and the
            // next user must not inherit it.
            m_requestedQueue = m_rememberedQueue = m_shownAgilMax = m_shownAgil = 0;
            break;
        case BusEvent::kLevelChanged:
        case BusEvent::kTaskChanged:
        case BusEvent::kTaskGoalChanged:
        case BusEvent::kTasksChanged:
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
        case BusEvent::kBagItemsChanged:
            // These events can come in bursts; the flag folds them into one refresh of awards and
            // stars in the next update.
            m_dirty = true;
            break;
        case BusEvent::kQueueListed:
            onQueueUpdated(getParam<int>(params, "queueId", 0));
            break;
        case BusEvent::kQueueDeclined:
            onQueueDeclined(getParam<int>(params, "queueId", 0));
            break;
        case BusEvent::kQueueInfoChanged:
            refreshQueue(getParam<int>(params, "queueId", 0), true);
            break;
        case BusEvent::kQueuesChanged: {
            rebuildList();
            const UserVO* user = World::getInstance()->getUserVO();
            // A copy of the map, so the loop does not depend on the user's records staying
            // untouched while rows and panel refresh.
            const std::map<int, UserQueue> queues = user ? user->getQueues() : std::map<int, UserQueue>();
            for (const auto& entry : queues) refreshQueue(entry.first, false);
            // The rebuild replaced the row objects, so images, pointers and any pending request
            // have to be applied anew.
            if (isOpen()) loadRowImages();
            applyTarget();
            applyRequestedQueue();
            break;
        }
        case BusEvent::kShipStateChanged:
            updateSeaMode();
            break;
        default:
            break;
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIArenaWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
    if (eventId == kTabsId && code == GUITabPanel::kUiTabSelected) {
        // For this code point.y carries the chosen tab's flag, not a coordinate.
        selectTab(point.y);
        int height = m_listHeight;
        // selectTab has just set the header's visibility, so the height is worked out after it.
        // With 760 in all and a header of 90 the list gets 670.
        if (m_header && m_header->isVisible()) height -= m_header->getHeight();
        m_list->setSize(m_list->getWidth(), height);
    } else if (eventId == kRowId && code == kUiClicked && sender) {
        selectQueue(sender->getTag());
    }
}

void GUIArenaWindow::update(float dt) {
    // Polled each frame because no event heard here reports agility; updateInstAgil returns early
    // while the numbers are unchanged.
    if (m_tab == GUIArenaWidget::kTabInstances && isOpen()) updateInstAgil();
    if (m_dirty) {
        m_dirty = false;
        if (m_info && m_info->getAwards()) m_info->getAwards()->refresh();
        forEachRow([](GUIArenaWidget& row) { row.updateStars(); });
    }
    GUIWidget::update(dt);
}

// ---- the rows ----------------------------------------------------------------------------------

std::shared_ptr<GUIArenaWidget> GUIArenaWindow::findRow(int queueId) const {
    // Id 0 stands for "no queue" throughout this class, so it never reaches the tag search.
    if (queueId == 0 || !m_list) return nullptr;
    return std::dynamic_pointer_cast<GUIArenaWidget>(m_list->findItemByTag(queueId));
}

void GUIArenaWindow::forEachRow(const std::function<void(GUIArenaWidget&)>& action) const {
    for (int i = 0; i < m_list->getItemCount(); ++i)
        if (auto row = std::dynamic_pointer_cast<GUIArenaWidget>(m_list->getItemAt(i))) action(*row);
}

// Replaces the rows with one for each queue record whose template exists and whose visibility
// condition, if it has one, does not give 0. Row pointers obtained earlier no longer belong to the
// list.
void GUIArenaWindow::rebuildList() {
    m_list->clear();
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (user) {
        for (const auto& [id, queue] : user->getQueues()) {
            const QueueTpl* tpl = world->getQueueTpl(queue.getQueueTplId());
            if (!tpl) continue;
            const ExpressionTree& condition = tpl->m_fields.getExpression(kTplCondVisible);
            if (condition.kind != ExpressionTree::KindNone) {
                ExpressionContext context(user, user, 0);
                if (condition.evaluate(context) == 0.0) continue;  // NaN shows the row
            }
            auto row = std::make_shared<GUIArenaWidget>(id, m_list->getItemWidth() - 20);
            row->init();
            // The list keeps its items from the highest order down and stacks them from the
            // bottom up: a negated order shows the highest "order" on top, as the last item.
            m_list->insertItem(row, Utils::clampedInteger<int>(-std::int64_t{tpl->m_fields.getInt(QueueTplField::kOrder)}));
            // Routes the row's clicks to onWidgetEvent, which takes the queue id from the sender's
            // tag.
            row->setTarget(this, kRowId);
        }
    }
    // Also runs without a user: the list is then empty, so the panel is cleared. Otherwise it
    // applies the tab filter to the new rows.
    selectTab(m_tab);
}

// Filters the list and picks a row: the last joined visible one, else the last visible one, else
// none. As the last item is drawn on top, that is the uppermost candidate. With visible rows 5, 7
// (joined) and 9 it picks 7; with none joined, 9.
void GUIArenaWindow::selectTab(int tab) {
    m_tab = tab;
    std::shared_ptr<GUIArenaWidget> lastVisible, lastJoined;
    for (int i = 0; i < m_list->getItemCount(); ++i) {
        auto row = std::dynamic_pointer_cast<GUIArenaWidget>(m_list->getItemAt(i));
        if (!row) continue;
        // The tabs are separate bits (1, 8, 16), so a bitwise test suffices: 8 & 8 shows the row,
        // 1 & 8 = 0 hides it.
        const bool visible = (row->getTab() & tab) != 0;
        row->setVisible(visible);
        if (!visible) continue;
        lastVisible = row;
        if (row->isJoined()) lastJoined = row;
    }
    selectQueue(lastJoined ? lastJoined->getQueueId() : lastVisible ? lastVisible->getQueueId() : 0);
    const std::string name = tabName(tab);
    m_tabTitle->setText(name);
    setSubtitle(name);
    m_header->setVisible(tab == GUIArenaWidget::kTabInstances);
    updateInstAgil();
}

// Moves the list selection, the info panel and the queue title together. An id without a row, 0
// included, empties all three.
void GUIArenaWindow::selectQueue(int queueId) {
    auto row = findRow(queueId);
    if (row) {
        m_list->selectItem(row);
        m_info->showQueue(queueId, *this);
        // showQueue is followed by the row's join state, which the panel's block receives
        // separately; refreshQueue keeps the same order.
        if (m_info->m_hasBlock && m_info->m_block) m_info->m_block->setJoined(row->isJoined(), row->getTeamId());
        m_info->setVisible(true);
        const UserQueue* queue = findUserQueue(queueId);
        const QueueTpl* tpl = queue ? World::getInstance()->getQueueTpl(queue->getQueueTplId()) : nullptr;
        if (tpl) m_queueTitle->setText(tpl->m_fields.getString(QueueTplField::kTitle));
        return;
    }
    m_list->selectItem(nullptr);
    m_info->clear();
    m_info->setVisible(false);
    m_queueTitle->setText("");
}

// Rereads one queue into its row and, if it is the one shown, into the panel. Queues without a row
// are skipped, such as those hidden by their condition.
void GUIArenaWindow::refreshQueue(int queueId, bool fromInfo) {
    auto row = findRow(queueId);
    if (!row) return;
    row->setQueue(queueId);
    const UserQueue* queue = findUserQueue(queueId);
    if (queue && queue->isJoined()) row->setJoined(true, queue->getTeamId());
    if (m_info->m_queueId != queueId) return;
    // An info change refreshes the existing block in place; after a list rebuild the whole panel
    // is filled again.
    if (fromInfo) {
        if (m_info->m_block) m_info->m_block->refresh();
    } else {
        m_info->showQueue(queueId, *this);
    }
    if (m_info->m_hasBlock && m_info->m_block) m_info->m_block->setJoined(row->isJoined(), row->getTeamId());
}

// The player is now in the queue: row and panel are marked joined with the record's team. Both the
// record and the row are needed, otherwise nothing changes.
void GUIArenaWindow::onQueueUpdated(int queueId) {
    const UserQueue* queue = findUserQueue(queueId);
    auto row = findRow(queueId);
    if (!queue || !row) return;
    const int team = queue->getTeamId();
    row->setQueue(queueId);
    row->setJoined(true, team);
    row->updatePlayersText();
    row->updatePointer();
    if (m_info->m_queueId != queueId) return;
    m_info->showQueue(queueId, *this);
    if (m_info->m_hasBlock && m_info->m_block) m_info->m_block->setJoined(true, team);
}

// Marks the queue as left without consulting the record. The panel is handled apart from the row,
// so it is updated even if the row has gone.
void GUIArenaWindow::onQueueDeclined(int queueId) {
    if (auto row = findRow(queueId)) {
        row->setJoined(false, 0);
        row->updatePlayersText();
        row->updatePointer();
    }
    if (m_info->m_queueId == queueId && m_info->m_hasBlock && m_info->m_block) m_info->m_block->setJoined(false, 0);
}

// ---- targets, requests, the sea ------------------------------------------------------------------

bool GUIArenaWindow::isAtSea() {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!user) return false;
    const ShipVO* ship = user->getDock().findShip(user->getParty().getId());
    const auto gui = world->getMainGUI();
    // Without a main screen there is no fight to rule out, so a sailing ship alone decides.
    return ship && ship->isSailing() && !(gui && gui->isInFight());
}

// Moves the tab panel and then the list. Callers that want a particular row must select it
// afterwards, since selectTab makes its own choice.
void GUIArenaWindow::switchTab(int tab) {
    m_tabs->selectTab(tab, true);
    selectTab(tab);
}

// Puts the follow pointer on the rows that match m_target, by its single id or its id list, and
// hands the target to the panel. An empty target matches nothing, which leaves the rows reset;
// clearQuestTargets relies on this.
void GUIArenaWindow::applyTarget() {
    forEachRow([](GUIArenaWidget& row) { row.setPointerName(""); });
    int tab = 0;
    const std::vector<int>& ids = m_target.getIds();
    forEachRow([&](GUIArenaWidget& row) {
        const int tag = row.getQueueId();
        const bool match = (m_target.getId() != 0 && tag == m_target.getId()) ||
                           std::find(ids.begin(), ids.end(), tag) != ids.end();
        if (!match) return;
        // The target's status names the pointer icon, with "mouse" as the fallback. If several
        // rows match, the last one decides the tab.
        row.setPointerName(m_target.getStatus().empty() ? "mouse" : m_target.getStatus());
        tab = row.getTab();
    });
    if (tab != 0 && tab != m_tab) {
        const bool sea = isAtSea();
        // Switches only to a tab that is open now: dice at sea, battles or instances ashore. A
        // dice target ashore gives true == false, so the tab stays.
        if ((tab == GUIArenaWidget::kTabDice) == sea) switchTab(tab);
    }
    m_info->m_target = m_target;
    if (m_info->m_block) {
        m_info->m_block->setTargetObject(m_target);
        m_info->m_block->applyTarget();
    }
}

// Does nothing while the list is empty, which keeps the request for a later call. Once there are
// rows the request is used up, whether or not one of them matches.
void GUIArenaWindow::applyRequestedQueue() {
    if (m_requestedQueue == 0 || m_list->getItemCount() == 0) return;
    auto row = findRow(m_requestedQueue);
    const int wanted = row ? row->getTab() : m_tab;
    if (wanted != 0 && wanted != m_tab) switchTab(wanted);
    // Must follow switchTab, which selects that tab's default row: a request for queue 12 on the
    // instances tab first lands on the default there, then on 12.
    selectQueue(m_requestedQueue);
    m_requestedQueue = 0;
}

// At sea only dice is open, ashore only battles and instances. Going to sea forces the dice tab;
// coming ashore leaves it for battles but does not disturb a choice between the other two.
void GUIArenaWindow::updateSeaMode() {
    const bool sea = isAtSea();
    for (int tab : {GUIArenaWidget::kTabBattles, GUIArenaWidget::kTabInstances})
        if (auto t = m_tabs->getTab(tab)) setTabOpen(*t, !sea);
    if (auto t = m_tabs->getTab(GUIArenaWidget::kTabDice)) setTabOpen(*t, sea);
    if (sea) {
        switchTab(GUIArenaWidget::kTabDice);
    } else if (m_tabs->getSelectedTab() && m_tabs->getSelectedTab()->getTag() == GUIArenaWidget::kTabDice) {
        switchTab(GUIArenaWidget::kTabBattles);
    }
}

void GUIArenaWindow::updateInstAgil() {
    World* world = World::getInstance();
    const Skill* skill = world->getSkill("maxInstAgil");
    const UserVO* user = world->getUserVO();
    if (!skill || !user) return;
    const int max = user->getSkill("maxInstAgil");
    const int current = Utils::serverInt(user->getInstAgility());
    // Spares the label and the bar a redraw on the frames where nothing changed.
    if (max == m_shownAgilMax && current == m_shownAgil) return;
    m_agilLabel->setText(skill->getTitle() + ": " + std::to_string(current) + "/" + std::to_string(max));
    // 30 of 120 gives 3000 / 120 = 25 percent. The product is taken in 64 bits because current *
    // 100 overflows an int above 21474836, and a maximum of 0 skips the division.
    if (max != 0 && m_agilBar) m_agilBar->setPercent(Utils::clampedInteger<int>(std::int64_t{current} * 100 / max), false);
    m_shownAgilMax = max;
    m_shownAgil = current;
}

void GUIArenaWindow::loadRowImages() {
    forEachRow([](GUIArenaWidget& row) {
        if (row.getImage()) row.getImage()->load(row.getImagePath(), 0.f);
    });
}

void GUIArenaWindow::unloadRowImages() {
    forEachRow([](GUIArenaWidget& row) {
        if (row.getImage()) row.getImage()->load("", 0.f);
    });
}
