/*
 * Fills the panel of one running event and decides which buttons it offers: follow, stop following
 * or open the task. bind() stores the event id as the tag, and rebuild() reads the event by it,
 * creates the counters, looks for the next area on the way and picks the buttons. It also
 * subscribes to area changes, so a move of the player runs it again. The click handler relies on
 * m_followTarget and m_taskId as the last rebuild left them.
 */
#include "modules/service/events/GUIEventPanel.h"

#include <list>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/events/ActiveEvents.h"
#include "modules/service/events/EventCounterParts.h"
#include "modules/service/events/GUIBaseEventCounter.h"
#include "records/AreaLink.h"
#include "records/GameEventRecords.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using namespace EventCounterParts;

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kAreaId = 0;
constexpr PropertyBag::Field kAreaMapPosX = 17;
constexpr PropertyBag::Field kAreaMapPosY = 18;
constexpr PropertyBag::Field kTaskEventId = 35;

UserVO* panelPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

/// The task template lists the event among its "eventId" values.
bool taskListsEvent(const TaskVO& task, int eventId) {
    const Task* tpl = task.getTemplate();
    // A missing field is caught here and a value of another type by the catch below; both count as
    // not listing the event.
    if (!tpl || !tpl->m_fields.count(kTaskEventId)) return false;
    try {
        for (const auto& entry : tpl->m_fields.get<AmfLongMap<int>>(kTaskEventId))
            if (entry.second == eventId) return true;
    } catch (const boost::bad_any_cast&) {
    }
    return false;
}

}  // namespace

GUIEventPanel::GUIEventPanel() = default;

GUIEventPanel::~GUIEventPanel() { listenArea(false); }

void GUIEventPanel::init() {
    GUIBaseEventPanel::init();
    buildColumn(true);
    using namespace EventCounterParts;
    const int width = m_details->getInnerWidth();
    m_description = makeText(width, Gui::getNormalFontPath(), kDescriptionColor, 0);
    m_description->setTarget(this, 0);
    auto stop = Gui::Default::createColorButton(localize("Сбросить слежение"), "Red");
    auto follow = Gui::Default::createColorButton(localize("Следить"), "Green");
    auto task = Gui::Default::createColorButton(localize("Подробнее"), "Green");
    m_stopButton = stop;
    m_followButton = follow;
    m_taskButton = task;
    m_separator = GUISeparator::create(kSeparatorImage, width, false);
    m_readMore = makeText(width, Gui::getNormalFontPath(), kLinkColor, 2);
    m_readMore->setText(localize("Читать подробнее") + "...");
    // Top to bottom on screen; a vertical frame stacks its children from the bottom up.
    const std::shared_ptr<GUIWidget> column[] = {m_readMore, m_taskButton, m_separator,
                                                 m_followButton, m_stopButton, m_description};
    for (const auto& widget : column) {
        if (!widget) continue;
        widget->setTarget(this, 0);
        m_details->addChild(widget);
    }
    // Hidden until rebuild() knows whether there is something to stop or a task to open.
    m_stopButton->setVisible(false);
    m_taskButton->setVisible(false);
    setExpanded(false);
}

void GUIEventPanel::clearCounters() {
    if (m_counters) m_counters->removeAllChildren(true);
}

// The order matters: unbind() clears the tag and the follow target, and rebuild() finds the event
// through the new tag.
void GUIEventPanel::bind(int id) {
    clearCounters();
    unbind();
    setTag(id);
    rebuild();
}

void GUIEventPanel::unbind() {
    setTag(0);
    m_followTarget = 0;
    listenArea(false);
}

void GUIEventPanel::listenArea(bool on) {
    // Makes repeated calls harmless, as each rebuild() asks for the subscription again.
    if (on == m_listening) return;
    m_listening = on;
    if (on)
        Model::getInstance()->addListener(BusEvent::kAreaChanged, this);
    else
        Model::getInstance()->removeListener(BusEvent::kAreaChanged, this);
}

// Finds the next area to walk to, not the area of the event itself. Of the routes to the given
// areas the one with the fewest links wins, whatever its cost. With routes of 4 and 2 links the
// second is taken, and the target is the area its first link leads to.
void GUIEventPanel::findFollowTarget(const std::vector<int>& areas) {
    m_followTarget = 0;
    UserVO* user = panelPlayer();
    World* world = World::getInstance();
    if (!user || !world) return;
    const int kind = user->getKind();
    const int here = user->getAreaId();
    std::size_t best = 99999;
    int first = 0;
    for (int area : areas) {
        std::list<int> route;
        const int cost = world->findAreaPathByCost(here, area, kind, route);
        // Routes with cost 0 or without links do not count. The strict comparison keeps the
        // earlier area when lengths are equal, which is the one with the lower id, as rebuild()
        // sorts the list.
        if (cost != 0 && !route.empty() && route.size() < best) {
            best = route.size();
            first = route.front();
        }
    }
    if (first == 0) return;
    const AreaLink* link = world->getAreaLink(first);
    const Area* target = link ? world->getArea(link->getToId()) : nullptr;
    // An area with 0 in either map coordinate is not accepted, so m_followTarget stays 0 and no
    // follow button appears.
    if (target && target->m_fields.getDouble(kAreaMapPosX) != 0 && target->m_fields.getDouble(kAreaMapPosY) != 0)
        m_followTarget = target->m_fields.getInt(kAreaId);
}

void GUIEventPanel::rebuild() {
    UserVO* user = panelPlayer();
    const ActiveEventVO* event = user ? user->getActiveEvents().find(getTag()) : nullptr;
    const Event* tpl = event ? event->getTemplate() : nullptr;
    // If the event is no longer running, the panel keeps its old content.
    if (!event || !tpl) return;
    m_title->setText(tpl->getTitle());
    m_description->setText(tpl->getDescription());

    clearCounters();
    World* world = World::getInstance();
    const int counterWidth = m_counters->getInnerWidth();
    for (const EventCounter* counterTpl : world->getEventCounters(getTag())) {
        auto counter = createEventCounter(getTag(), counterTpl, counterWidth);
        if (!counter) continue;
        counter->setExpanded(m_expanded);
        counter->setTarget(this, 0);
        // The child count serves as the order: 0, 1, 2 and so on. The frame stacks from the bottom
        // up with higher orders first, so on screen the counters read downwards in the order of
        // their templates.
        m_counters->addChild(counter, 0.f, m_counters->getChildCount());
    }

    std::vector<int> areas;
    for (const auto& entry : tpl->getCalendarAreas()) areas.push_back(entry.second);
    std::sort(areas.begin(), areas.end());
    findFollowTarget(areas);
    // True only for an event with a single area, and only when the player is in it and no next
    // step was found. An event with two areas takes the other branch even if the player stands in
    // one of them.
    const bool standingThere = m_followTarget == 0 && areas.size() == 1 && areas.front() == user->getAreaId();
    if (!standingThere) {
        // With a next area known, exactly one of the two buttons shows: follow if the player
        // follows nothing yet, otherwise stop. Without one both are hidden.
        m_followButton->setVisible(user->getEventFollowTarget() == 0 && m_followTarget != 0);
        m_stopButton->setVisible(!m_followButton->isVisible() && m_followTarget != 0);
    } else {
        m_followButton->setVisible(false);
        m_stopButton->setVisible(false);
        // The message is for a player whose follow target is still set; one who just happens to be
        // here gets none.
        if (user->getEventFollowTarget() != 0) {
            if (auto gui = world->getMainGUI())
                gui->showAlert(localize("Информация"), localize("Нужное вам событие проходит на этой локации."),
                               {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0)}, false, true,
                               nullptr);
        }
        user->setEventPanelId(0);
    }

    m_taskId = 0;
    // The first task that lists the event is taken, and 0 stands for no task.
    for (const auto& entry : user->getTasks()) {
        if (taskListsEvent(entry.second, getTag())) {
            m_taskId = entry.first;
            break;
        }
    }
    m_readMore->setVisible(m_taskId == 0);
    m_taskButton->setVisible(m_taskId != 0);
    // A task takes precedence over following. This has to come after the block above, which may
    // just have shown one of these buttons.
    if (m_taskId != 0) {
        m_followButton->setVisible(false);
        m_stopButton->setVisible(false);
    }
    // Comes after the changes of visibility, since it also fits the list to what is now shown.
    setExpanded(m_expanded);
    listenArea(true);
}

void GUIEventPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The route and the question whether the player has arrived both depend on the current area,
    // so everything is worked out again.
    if (eventId == BusEvent::kAreaChanged) rebuild();
    GUIBaseEventPanel::onEvent(eventId, sender, params);
}

void GUIEventPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) return GUIBaseEventPanel::onWidgetEvent(sender, eventId, code, point);
    UserVO* user = panelPlayer();
    if (sender == m_readMore.get()) {
        // The event is looked up anew because it may have ended since the last rebuild; the click
        // then opens nothing.
        const ActiveEventVO* event = user ? user->getActiveEvents().find(getTag()) : nullptr;
        if (const Event* tpl = event ? event->getTemplate() : nullptr) {
            World* world = World::getInstance();
            MainGUI::openUrl(world ? world->getMainGUI() : nullptr, tpl->getTitle(), tpl->getInfoUrl(), true, true);
        }
        return;
    }
    if (sender == m_taskButton.get()) return openModule("taskWindow", m_taskId);
    if (sender == m_followButton.get() || sender == m_stopButton.get()) {
        // Both states are read before either changes, so that the buttons swap. With target 12, a
        // click on follow hides it, shows stop and passes 12 to setEventPanelId(); the next click
        // swaps them back and passes 0.
        const bool followWas = m_followButton->isVisible();
        const bool stopWas = m_stopButton->isVisible();
        m_followButton->setVisible(!followWas && m_followTarget != 0);
        m_stopButton->setVisible(!stopWas && m_followTarget != 0);
        if (user) {
            if (m_stopButton->isVisible())
                user->setEventPanelId(m_followTarget);
            else if (m_followTarget != 0)
                user->setEventPanelId(0);
        }
        // The two buttons can differ in height, so the column is fitted again.
        updatePanelLayout();
        return;
    }
    // Clicks on the title, the counters, the description or the separator end up here.
    postToggle();
}
