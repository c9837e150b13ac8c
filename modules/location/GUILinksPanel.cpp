/*
 * Keeps a list of buttons in step with the player's links, ships and invitations, and marks the
 * one to follow next. rebuild() filters and sorts the links, creates the buttons and puts the
 * follow marks back; bus events trigger it and close the panel. showKinds() then hides the buttons
 * of other kinds, fits the list to the screen and opens the panel. Hovering a link button stores
 * its id in m_hoveredLinkId, from which updateStamina() works out the cost shown on the gauge in
 * each frame. m_followedTaskId survives a rebuild so that the marks can be restored on the new
 * buttons.
 */
#include "modules/location/GUILinksPanel.h"

#include <algorithm>
#include <list>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUILinkButton.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "user/DockVO.h"
#include "user/GoalVO.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kPanelStaminaBack = "static/data/gui/tilesets/arealinks/stamina_back";
const char* const kPanelStaminaFill = "static/data/gui/tilesets/arealinks/stamina_fill";
const char* const kPanelWaitText = "Бодрость восстановится через";
const cocos2d::ccColor3B kPanelYellow{255, 255, 0};
const cocos2d::ccColor3B kPanelRed{255, 0, 0};

// init() subscribes to these ids and onEvent() matches against the same array, so an id added here
// is both listened for and answered with a rebuild.
const int kPanelRefreshEvents[] = {BusEvent::kClanLeft,         BusEvent::kClanInfoChanged,
                                   BusEvent::kAreaLinksChanged, BusEvent::kEventFollowTarget,
                                   BusEvent::kDockInfo,         BusEvent::kDockStateChanged,
                                   BusEvent::kShipInfo,         BusEvent::kShipStateChanged,
                                   BusEvent::kShipDropped,      BusEvent::kShipInvitesChanged};

// Lower ranks are added to the list first. Groups without a rank of their own, such as "store" and
// "instance", get 0 and come before "sea", "npc" and "location".
int panelGroupRank(const std::string& group) {
    if (group == "location") return 3;
    if (group == "npc") return 2;
    if (group == "sea") return 1;
    return 0;
}

// Ranks run from 1 for "t" to 8 for "b". Icons that are no direction, such as "portal", get 0 and
// precede the directions when group and order are equal.
int panelDirectionRank(const std::string& icon) {
    static const char* const kDirections[] = {"t", "tr", "tl", "r", "l", "br", "bl", "b"};
    for (int i = 0; i < 8; ++i)
        if (icon == kDirections[i]) return i + 1;
    return 0;
}

bool panelListsGroup(const std::string& group) {
    return group == "location" || group == "npc" || group == "store" || group == "sea" || group == "instance";
}

}  // namespace

GUILinksPanel::GUILinksPanel(GUIAreaLinks* owner) : m_owner(owner) {}

GUILinksPanel::~GUILinksPanel() = default;

void GUILinksPanel::init() {
    GUIFrame::init();
    setPopAnimation(false);
    setIgnoreInput(false);
    auto back = Tileset::create(0, "static/data/gui/tilesets/arealinks/loc_list_", 8);
    int width = 0;
    if (back) {
        width = back->getLeftBorder() + back->getRightBorder();
        addDecoration(back);
    }
    // The panel is never narrower than its two side borders together.
    setSize(std::max(width, getWidth()), getHeight());
    setLayout(kLayoutVertical, Gui::Units::S(4.f));
    const int side = Gui::Units::S(16.f);
    // Arguments: left, bottom, right, top.
    setPadding(side, back ? back->getBottomBorder() : 0, side, back ? back->getTopBorder() : 0);
    setAutoHeight(true);
    // Read after the size and padding are set, because the bars and the list below take their
    // width from it.
    const int inner = getInnerWidth();

    m_staminaFrame = std::make_shared<GUIFrame>();
    m_staminaFrame->init();
    m_staminaFrame->setAutoWidth(true);
    m_staminaFrame->setAutoHeight(true);
    m_staminaFrame->setLayout(kLayoutVertical, Gui::Units::S(4.f));
    m_staminaFrame->setLayoutAlign(3);
    m_staminaFrame->setIgnoreInput(false);
    addChild(m_staminaFrame);

    m_waitLabel = GUILabel::create(localize(kPanelWaitText), "static/data/font/small_bold.fnt", 0, 0, false);
    m_waitLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_waitLabel->setVisible(false);
    m_staminaFrame->addChild(m_waitLabel);

    m_staminaBar = GUIProgressBar::createWithTilesets(static_cast<float>(inner), kPanelStaminaBack,
                                                      kPanelStaminaFill, "");
    m_staminaBar->setFillColor(kPanelYellow);
    // The preview bar has no background tiles and lies above the stamina bar. It shows what would
    // remain after the hovered walk, so the strip of the lower bar that sticks out past it is the
    // cost.
    m_previewBar = GUIProgressBar::createWithTilesets(static_cast<float>(inner), "", kPanelStaminaFill, "");
    m_previewBar->setFillColor(Gui::getNamedColor("lightGreen"));
    auto bars = std::make_shared<GUIFrame>();
    bars->init();
    bars->setSize(m_staminaBar->getWidth(), m_staminaBar->getHeight());
    bars->addChild(m_staminaBar);
    m_previewBar->setZOrder(1);
    bars->addChild(m_previewBar);
    m_staminaFrame->addChild(bars);

    m_staminaLabel =
        GUILabel::create(localize("Запас бодрости") + ":", "static/data/font/large.fnt", 0, 0, false);
    m_staminaLabel->setColor(Gui::getNamedColor("lightGreen"));
    m_staminaFrame->addChild(m_staminaLabel);

    m_list = GUIListPanel::create(false, false);
    m_list->setSize(inner, m_list->getHeight());
    // Arguments: left, bottom, right, top.
    m_list->setPadding(0, Gui::Units::S(16.f), 0, Gui::Units::S(16.f));
    addChild(m_list);

    Model* bus = Model::getInstance();
    for (int id : kPanelRefreshEvents) bus->addListener(id, this);
    // Kept out of the refresh array because this event closes the panel without rebuilding the
    // list.
    bus->addListener(BusEvent::kBottomHudHeight, this);
}

// Two links equal in all three keys are neither before nor after each other; the stable sort in
// rebuild() then leaves them in ascending id order, as they came from the map.
bool GUILinksPanel::linkBefore(const AreaLink& a, const AreaLink& b) {
    const int ra = panelGroupRank(a.getGroup());
    const int rb = panelGroupRank(b.getGroup());
    if (ra != rb) return ra < rb;
    if (a.getOrder() != b.getOrder()) return a.getOrder() < b.getOrder();
    return panelDirectionRank(a.getLocIcon()) < panelDirectionRank(b.getLocIcon());
}

std::shared_ptr<GUILinkButton> GUILinksPanel::addButton(int tag, const std::string& kind, bool hover,
                                                        const std::string& shipKey) {
    auto button = std::make_shared<GUILinkButton>(m_list->getItemWidth());
    button->init();
    // setup() finds ships and invitations by this key, so it has to be stored first.
    button->setShipKey(shipKey);
    button->setup(tag, kind);
    if (hover) {
        // The id is cleared only by the button that set it. If the pointer goes from link 7 to
        // link 9 and 9 reports first, the late "off" of 7 leaves 9 in place. The callback holds a
        // plain pointer to the panel, so the panel must outlive hover events from its buttons.
        button->setOnHover([this, tag](bool on) {
            if (on)
                m_hoveredLinkId = tag;
            else if (m_hoveredLinkId == tag)
                m_hoveredLinkId = 0;
        });
    }
    button->setTarget(m_owner, -7);
    m_list->addItem(button);
    return button;
}

void GUILinksPanel::rebuild(const std::map<int, int>& userLinks) {
    m_list->clear();
    // The old buttons are gone from the list and can't be relied on to report the end of their
    // hover, so the id is reset here.
    m_hoveredLinkId = 0;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const int clanHall = world->getClanSettings().m_fields.getInt(13);
    const int areaId = user->getAreaId();

    std::vector<const AreaLink*> links;
    const AreaLink* clanHallLink = nullptr;
    for (const auto& entry : userLinks) {
        const AreaLink* link = world->getAreaLink(entry.first);
        if (!link) continue;
        // Links that start elsewhere are left out of the list. The clan-hall search below applies
        // neither this test nor the group filter; if several links lead to the hall, the one with
        // the highest id is taken.
        if (panelListsGroup(link->getGroup()) && link->getFromId() != 0 && link->getFromId() == areaId)
            links.push_back(link);
        // Without a clan-hall area (0) a link without a destination leads to no clan hall.
        if (clanHall != 0 && link->getToId() == clanHall) clanHallLink = link;
    }
    std::stable_sort(links.begin(), links.end(),
                     [](const AreaLink* a, const AreaLink* b) { return linkBefore(*a, *b); });

    if (clanHallLink) {
        addButton(clanHallLink->getId(), clanHallLink->getGroup(), true);
    } else if (user->getClanId() != 0 && areaId != clanHall) {
        const int levelId = world->getClanSettings().m_fields.getInt(9);
        const auto* level = world->getClanLevel(levelId);
        std::list<int> path;
        if (level && user->getClan()->getLevel() >= level->m_fields.getInt(1) &&
            world->findAreaPathByCost(areaId, clanHall, user->getKind(), path) >= 1)
            addButton(clanHall, "clanhall", false);
    }

    const DockVO& dock = user->getDock();
    // A dock id of 0 means no dock, hence no ships. Invitations are added outside this test. Both
    // use tag 0 and no hover callback, since 0 in m_hoveredLinkId stands for no link.
    if (dock.getId() != 0) {
        for (const auto& entry : dock.getShips()) {
            const ShipVO& ship = entry.second;
            if (ship.isAreaLinked() && !ship.isSailing() && ship.isOwn())
                addButton(0, "ship", false, entry.first);
        }
    }
    for (const auto& entry : dock.getInvites())
        if (DockVO::isInviteAreaLinked(entry.second)) addButton(0, "shipInvite", false, entry.first);

    for (const AreaLink* link : links) {
        // Links to the clan hall are skipped here because the hall already has its entry at the
        // head of the list.
        if (clanHall != 0 && link->getToId() == clanHall) continue;
        addButton(link->getId(), link->getGroup(), true);
    }
    // The new buttons start without marks, so the marks of the task followed so far are applied
    // again.
    updateFollowMarks(m_followedTaskId);
}

std::vector<std::shared_ptr<GUILinkButton>> GUILinksPanel::getButtons() const {
    std::vector<std::shared_ptr<GUILinkButton>> out;
    // The vertical list puts each new item first among its children (the lowest one).
    for (int i = m_list->getItemCount() - 1; i >= 0; --i)
        if (auto button = std::dynamic_pointer_cast<GUILinkButton>(m_list->getItemAt(i)))
            out.push_back(button);
    return out;
}

void GUILinksPanel::showKinds(const std::vector<std::string>& kinds) {
    const UserVO* user = World::getInstance()->getUserVO();
    EventParams alt;
    alt["type"] = std::string("timer");
    alt["text"] = localize(kPanelWaitText) + " %s";
    alt["finishText"] = localize("Бодрость восстановлена");
    alt["finishTime"] = user->getAgilT1();
    m_staminaFrame->setAltParams(alt);
    m_staminaFrame->setAltEnabled(true);

    const auto has = [&kinds](const std::string& kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    m_staminaFrame->setVisible(has("location"));
    if (m_staminaFrame->isVisible()) updateStamina();

    std::shared_ptr<GUILinkButton> marked;
    for (const auto& button : getButtons()) {
        button->setVisible(has(button->getKind()));
        if (button->isVisible() && button->getPointer() && button->getPointer()->isVisible()) marked = button;
    }
    // The order matters: the list is laid out for the visible buttons and fitted to them, then the
    // panel is laid out, and only then is the list's position on screen known.
    m_list->relayout();
    m_list->fitToContent(false, true);
    updateLayout();
    if (auto gui = World::getInstance()->getMainGUI()) {
        const int origin = static_cast<int>(m_list->convertToMainGui(cocos2d::CCPoint(0.f, 0.f)).y);
        // The list gets the space above its origin less a margin. With a screen height of 768, an
        // origin at 200 and a margin of 80, a list taller than 488 is cut to 488.
        const int room = std::max(0, gui->getHeight() - origin - Gui::Units::S(80.f));
        if (room < m_list->getHeight()) m_list->setSize(m_list->getWidth(), room);
    }
    // Scrolling waits until the height is final.
    if (marked) m_list->scrollToItem(marked);
    open();
}

int GUILinksPanel::countLinks(const std::string& kind) const {
    int count = 0;
    for (const auto& button : getButtons())
        if (button->getKind() == kind) ++count;
    return count;
}

void GUILinksPanel::updateStamina() {
    if (!m_staminaFrame || !m_staminaFrame->isVisible()) return;
    const UserVO* user = World::getInstance()->getUserVO();
    const float cur = static_cast<float>(user->getAgility());
    const int max = user->getSkill("maxAgil");
    long long cost = 0;
    bool shortOf = false;
    if (m_hoveredLinkId != 0) {
        if (const AreaLink* link = World::getInstance()->getAreaLink(m_hoveredLinkId)) {
            // Integer arithmetic drops the fraction: a multiplier of 150 and an amount of 5 give
            // 750 / 100 = 7.
            cost = static_cast<long long>(Utils::serverInt(user->getAttr("agilCostMult"))) * link->getAgilAmount() / 100;
            shortOf = static_cast<float>(cost) > cur;
        }
    }
    // With 60 of 120 points the bar stands at 50, and a cost of 7 puts the preview at about 44. A
    // maximum of 0 or less shows both bars full and avoids the division.
    m_staminaBar->setPercent(max > 0 ? Utils::serverInt(cur * 100.f / static_cast<float>(max)) : 100, false);
    m_staminaBar->setFillColor(shortOf ? kPanelRed : kPanelYellow);
    m_previewBar->setPercent(
        max > 0 ? Utils::serverInt((cur - static_cast<float>(cost)) * 100.f / static_cast<float>(max)) : 100,
        false);
    if (max <= 0) return;
    m_waitLabel->setVisible(shortOf);
    if (!shortOf) return;
    const float left = static_cast<float>(max) - cur;
    // Time per missing point, taken from the moment at which the stamina will be full. With 60
    // points missing and 300 seconds left it is 5 seconds, so a walk costing 70 with 60 points in
    // hand needs (70 - 60) * 5 = 50 seconds. A negative result leaves the label's text as it was.
    const double rate = left > 0.f ? (user->getAgilT1() - getServerTime()) / static_cast<double>(left) : 0.0;
    const double wait = (static_cast<double>(cost) - cur) * rate;
    if (wait >= 0.0)
        m_waitLabel->setText(localize(kPanelWaitText) + " " +
                             Utils::formatDuration(Utils::serverInt(wait), true, 2));
}

void GUILinksPanel::update(float dt) {
    updateStamina();
    GUIFrame::update(dt);
}

void GUILinksPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBottomHudHeight) {
        close();
    } else if (std::find(std::begin(kPanelRefreshEvents), std::end(kPanelRefreshEvents), eventId) !=
               std::end(kPanelRefreshEvents)) {
        rebuild(World::getInstance()->getUserVO()->getAreaLinks());
        close();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUILinksPanel::onClose() {
    GUIFrame::onClose();
}

void GUILinksPanel::onTaskGoalChanged(int goalId) {
    const auto* goal = World::getInstance()->getTaskGoal(goalId);
    if (goal) onTaskChanged(goal->m_fields.getInt(2));
}

void GUILinksPanel::onTaskChanged(int taskId) {
    const TaskVO* task = World::getInstance()->getUserVO()->findTask(taskId);
    if (!task) return;
    // A change is taken up if nothing is followed yet and this task has a followed goal, or if it
    // is the task already followed. Changes to other tasks leave the marks alone.
    if ((m_followedTaskId == 0 && task->getFollowedGoalId() != 0) || m_followedTaskId == taskId)
        updateFollowMarks(taskId);
}

void GUILinksPanel::clearMarks() {
    m_marks.clear();
    for (const auto& button : getButtons()) button->clearMark();
}

void GUILinksPanel::markLink(int tag, const std::string& markName) {
    // A tag without a button in the list is ignored. Several buttons of one kind can show a
    // pointer, but m_marks keeps just the latest icon for that kind.
    if (auto button = std::dynamic_pointer_cast<GUILinkButton>(m_list->findItemByTag(tag)))
        m_marks[button->getKind()] = button->showMark(markName);
}

void GUILinksPanel::updateFollowMarks(int taskId) {
    clearMarks();
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const int areaId = user->getAreaId();
    // The event target outranks everything else. If a path to it exists, its first link is marked
    // and the method returns with m_followedTaskId untouched, so the task's marks can come back
    // once the target is gone. An empty path falls through to the quest marks.
    if (const int target = user->getEventFollowTarget(); target != 0) {
        std::list<int> path;
        world->findAreaPathByAgilAmount(areaId, target, user->getKind(), path);
        if (!path.empty()) {
            markLink(path.front(), "move");
            return;
        }
    }
    for (const auto& entry : user->getAreaLinks())
        if (entry.second > 0 && world->getEnumName("questStatus", entry.second) == "availableTalk")
            markLink(entry.first, "talk");

    // Reset before the checks, so that an unknown, finished or goal-less task ends the following;
    // the id is stored again only after all checks have passed.
    m_followedTaskId = 0;
    const TaskVO* task = user->findTask(taskId);
    if (!task || task->getFollowedGoalId() == 0 || task->isFinished()) return;
    const GoalVO* goal = task->findGoal(task->getFollowedGoalId());
    if (!goal || goal->isReached() || !goal->getTemplate()) return;
    m_followedTaskId = taskId;
    int targetArea = goal->getTemplate()->m_fields.getInt(3);
    // The farm point nearest to the player's location, if the goal has one, replaces the area
    // named by the goal's template.
    if (const auto* point = goal->findNearestFarmPoint(areaId)) targetArea = point->m_fields.getInt(1);
    // Already in the right location, there is no way to show, so the goal's first target link is
    // marked with its own status as the icon name.
    if (targetArea == areaId) {
        if (!goal->getAreaLinks().empty()) {
            const TargetObjectVO& first = goal->getAreaLinks().front();
            markLink(first.getSrc(), first.getStatus());
        }
        return;
    }
    std::list<int> path;
    world->findAreaPathByAgilAmount(areaId, targetArea, user->getKind(), path);
    // An empty mark name lets the button choose: location and instance links get the move icon,
    // others a plain pointer.
    if (!path.empty()) markLink(path.front(), std::string());
}
