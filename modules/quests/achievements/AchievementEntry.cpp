/*
 * Shows one achievement as a list entry: a header with icon, title, description and score, and a
 * details frame below that a click on the header opens or closes. GUIAchievementListItem builds
 * both; the details frame adds the award, progress, earlier achievements, tasks and
 * sub-achievements the record has. Clicks reach the owning frame's onWidgetEvent through
 * setTarget: cells open the item info, the header toggles the details, and rows open a task or
 * post a selection on the bus. The player's state is read while the entry is built.
 */
#include "modules/quests/achievements/AchievementEntry.h"

#include <list>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "world/DataOrderings.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;
using namespace Achievements::Field;

namespace {

const char* const kEntryBigStar = "static/data/gui/achievements/achievementsBigStar.png";
const char* const kEntryCheck = "static/data/gui/greenCheckCircle.png";
const char* const kEntryHeaderPanel = "static/data/gui/panels/panel_light_yellow";
const char* const kEntryDetailsPanel = "static/data/gui/panels/panel13";
const char* const kEntrySeparator = "static/data/gui/separators/horizontal_yellow.png";
constexpr PropertyBag::Field kEntryTaskTitle = 1;
constexpr int kEntryHeaderHeight = 156;

void showEntryItemInfo(GUIWidget* sender) {
    // A sender that is not a cell, or a missing main window, makes this do nothing. The custom
    // data is what createAchievementCell stored.
    auto* cell = dynamic_cast<GUISimpleCell*>(sender);
    if (!cell) return;
    if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo(cell->getCustomData());
}

std::shared_ptr<GUICustomRichTextView> entryText(int width, const std::string& text) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    // Starts from the view's own style, so just the font and the colour differ from its defaults.
    RichTextStyle style = view->currentStyle();
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_color = Gui::getNamedColor("title");
    view->pushStyle(style);
    view->setText(text);
    return view;
}

std::shared_ptr<GUILabel> entryCaption(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    return label;
}

/// The ids sorted by the ordering; ids the ordering cannot place (no record) follow in map order.
std::list<int> sortedEntryIds(const AmfLongMap<int>& ids, bool tasksMode) {
    World* world = World::getInstance();
    std::list<int> known;
    std::list<int> unknown;
    // Ids with and without a record are kept apart so that the comparator sees known ones alone.
    // With ids 3, 5 and 9 and no record for 5, the result is 3 and 9 in their order, then 5.
    for (const auto& entry : ids) {
        const int id = static_cast<int>(entry.first);
        const bool found = tasksMode ? world->getTask(id) != nullptr : world->getAchievement(id) != nullptr;
        (found ? known : unknown).push_back(id);
    }
    known.sort(tasksMode ? compareTasksByLevel : compareAchievementsByOrder);
    // Moves the nodes over, which leaves unknown empty.
    known.splice(known.end(), unknown);
    return known;
}

/// Lays out the list panel holding the entry again after its height changed.
void relayoutEntryList(GUIWidget& entry) {
    // Walks from the inside out, so a frame is laid out after the child whose height changed. The
    // walk ends at the first list panel; without one, all parent frames are laid out.
    for (GUIFrame* frame = entry.getParentFrame(); frame; frame = frame->getParentFrame()) {
        frame->updateLayout();
        if (auto* panel = dynamic_cast<GUIListPanel*>(frame)) {
            panel->relayout();
            return;
        }
    }
}

}  // namespace

// Reads a player attribute as a number, 0 while no player is loaded. The details frame uses it
// both as an amount of progress and, for chained records, as the id of the current step.
int achievementProgressValue(const std::string& attr) {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? Utils::serverInt(user->getAttr(attr)) : 0;
}

// ---- the score star ----------------------------------------------------------------------------

GUIAchievementsCountStar::GUIAchievementsCountStar() {
    m_image = GUISprite::create(kEntryBigStar);
    // The frame takes the picture's size, which must be set before the label is placed at half of
    // it. The label starts empty and is filled by applyReceivedState.
    setSize(m_image->getWidth(), m_image->getHeight());
    m_image->setPosition(0, 0, kAlignLeft | kAlignBottom);
    m_label = GUILabel::create("", Gui::getLargeBoldFontPath(), 0, 0, false);
    m_label->setColor(Gui::getNamedColor("red"));
    m_label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_image, 0.f, 1);
    addChild(m_label, 0.f, 0);
}

GUIAchievementsCountStar::~GUIAchievementsCountStar() = default;

// ---- the header --------------------------------------------------------------------------------

GUIAchievementBaseFrame::GUIAchievementBaseFrame(const PropertyBag& record, int width)
    : GUIFrame(width, S(static_cast<float>(kEntryHeaderHeight))), m_record(record) {
    const int minHeight = S(static_cast<float>(kEntryHeaderHeight));
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kAlignCenterY | kAlignLeft);
    // The side padding keeps the text clear of the two children outside the layout: on the left 16
    // of margin, 120 of icon and 20 of gap make 156, on the right there is room for the star.
    setPadding(S(156.f), S(8.f), S(128.f), S(8.f));
    if (auto panel = Tileset::create(0, kEntryHeaderPanel, 8)) addDecoration(panel);

    m_icon = createAchievementCell(m_record, S(120.f), S(120.f));
    // Sends the icon's clicks to this frame's onWidgetEvent.
    m_icon->setTarget(this, 0);
    m_icon->setLayoutIgnored(true);
    // A child of the icon, placed in the icon's own coordinates near its lower right corner; it
    // stays hidden until applyReceivedState runs.
    m_receivedMark = GUISprite::create(kEntryCheck);
    m_receivedMark->setLayoutIgnored(true);
    m_receivedMark->setVisible(false);
    m_receivedMark->setPosition(S(120.f), S(16.f), kAlignCenterX | kAlignCenterY);
    m_icon->addChild(m_receivedMark, 3.f, 0);

    const int inner = getInnerWidth();
    m_title = GUILabel::create(m_record.getString(kTitle), Gui::getNormalBoldFontPath(), inner, 0, false);
    m_title->setColor(Gui::getNamedColor("title"));
    m_description = entryText(inner, m_record.getString(kDescription));
    m_star = std::make_shared<GUIAchievementsCountStar>();
    m_star->init();
    m_star->setLayoutIgnored(true);

    // Equal orders keep the adding order; the vertical layout stacks from the bottom.
    addChild(m_icon);
    addChild(m_description);
    addChild(m_title);
    addChild(m_star);
    // Turning auto height on fits the frame to its text, and turning it off keeps that height
    // fixed. A text needing 90 is then raised to the minimum of 156, one needing 200 stays at 200.
    setAutoHeight(true);
    setAutoHeight(false);
    if (getHeight() < minHeight) setHeight(minHeight);
    updateLayout();
    // Placed after the height is final, because both the icon and the star are measured from the
    // top edge.
    m_icon->setPosition(S(16.f), getHeight() - S(16.f), kAlignTop | kAlignLeft);
    m_star->setPosition(getWidth() - S(16.f), getHeight() - S(16.f), kAlignTop | kAlignRight);
}

GUIAchievementBaseFrame::~GUIAchievementBaseFrame() = default;

// Brings star, icon overlay, check mark, title and panel in line with m_received, so that flag
// must be set before the call. It can be called again after a change.
void GUIAchievementBaseFrame::applyReceivedState() {
    const int score = m_record.getInt(kScore);
    // A score of 0 or less shows no star. Otherwise the star is fully opaque when the achievement
    // is received and about half transparent when it is not.
    if (score < 1) {
        m_star->setVisible(false);
    } else {
        m_star->setVisible(true);
        m_star->getLabel()->setText(std::to_string(score));
        m_star->getImage()->setOpacity(m_received ? 255 : 127);
    }
    if (m_received)
        m_icon->hideOverlay();
    else
        m_icon->showOverlay(cocos2d::ccColor3B{255, 255, 255});
    m_receivedMark->setVisible(m_received);
    m_title->setColor(Gui::getNamedColor(m_received ? "green" : "title"));
    updatePanelColour();
}

// Pressing darkens the panel of a clickable header alone: a received one goes from 215, 255, 155
// to 165, 205, 105, while one without a target keeps its lighter colour.
cocos2d::ccColor3B GUIAchievementBaseFrame::panelColour(bool pressed, bool clickable, bool received) {
    if (pressed && clickable) return received ? cocos2d::ccColor3B{165, 205, 105} : cocos2d::ccColor3B{192, 192, 192};
    return received ? cocos2d::ccColor3B{215, 255, 155} : cocos2d::ccColor3B{255, 255, 255};
}

void GUIAchievementBaseFrame::updatePanelColour() {
    // Decoration 0 is the panel added in the constructor; if it could not be made, there is
    // nothing to colour.
    auto panel = std::dynamic_pointer_cast<Tileset>(getDecoration(0));
    if (panel) panel->setColor(panelColour(isPressed(), getTarget() != nullptr, m_received));
}

void GUIAchievementBaseFrame::setPressed(bool on) {
    // The base stores the state first, since updatePanelColour reads it back through isPressed.
    GUIFrame::setPressed(on);
    updatePanelColour();
}

void GUIAchievementBaseFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The icon's click ends here, so looking at the item info does not also open or close the
    // details.
    if (code == kUiClicked && sender == m_icon.get()) {
        showEntryItemInfo(sender);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- the chain ---------------------------------------------------------------------------------

GUIAchievementsLine::GUIAchievementsLine(const PropertyBag& record, int width) : GUIFrame(width, 0) {
    setLayout(kLayoutHorizontal, S(8.f));
    setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    setAutoHeight(true);
    World* world = World::getInstance();
    // A chain that comes back to an achievement already shown, or runs longer than the table,
    // ends there.
    std::set<int> seen{record.getInt(kId)};
    const std::size_t limit = world->getAchievements().size();
    const Achievement* previous = world->getAchievement(record.getInt(kPrevAchievement));
    int count = 0;
    while (previous && seen.insert(previous->m_fields.getInt(kId)).second && static_cast<std::size_t>(count) < limit) {
        auto cell = createAchievementCell(previous, S(120.f), S(120.f));
        // The order grows with the distance from the record, and a horizontal row begins with the
        // highest order. For 5 preceded by 4 and 4 by 3, the row reads 3, 4 from left to right.
        addChild(cell, 0.f, count);
        cell->setTarget(this, 0);
        ++count;
        previous = world->getAchievement(previous->m_fields.getInt(kPrevAchievement));
    }
    updateLayout();
}

void GUIAchievementsLine::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && dynamic_cast<GUISimpleCell*>(sender)) {
        showEntryItemInfo(sender);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- tasks and sub-achievements ----------------------------------------------------------------

GUIAchievementSubentity::GUIAchievementSubentity(const AmfLongMap<int>& ids, bool tasksMode, int currentId, int width)
    : GUIFrame(width, 0), m_tasksMode(tasksMode) {
    setLayout(kLayoutVertical, S(4.f));
    setAutoHeight(true);
    removeAllChildren();
    // A negative id lists all ids; any other shows one row, and just when it is among the ids.
    // With ids 3 and 7, -1 gives both rows, 7 gives the single "current" row and 5 gives none.
    if (currentId < 0) {
        bool first = true;
        for (int id : sortedEntryIds(ids, tasksMode)) {
            // A separator goes before each row but the first, so two rows have one between them.
            // The child count serves as the order, which therefore grows with every child added.
            if (!first) addChild(GUISeparator::create(kEntrySeparator, 0, false), 0.f, static_cast<int>(getChildren().size()));
            first = false;
            addRow(id, false);
        }
    } else if (ids.count(currentId) != 0) {
        addChild(GUISeparator::create(kEntrySeparator, 0, false), 0.f, static_cast<int>(getChildren().size()));
        addRow(currentId, true);
    }
    updateLayout();
}

GUIAchievementSubentity::~GUIAchievementSubentity() = default;

// An id without a record still gets a row, with an empty title. Tasks and achievements keep the
// title at the same index, so one reader serves both.
void GUIAchievementSubentity::addRow(int id, bool current) {
    World* world = World::getInstance();
    const PropertyBag* record = nullptr;
    if (m_tasksMode) {
        if (const Task* task = world->getTask(id)) record = &task->m_fields;
    } else if (const Achievement* achievement = world->getAchievement(id)) {
        record = &achievement->m_fields;
    }
    const std::string title = record ? record->getString(kEntryTaskTitle) : std::string();
    std::string text = title;
    if (current)
        text = localize(std::string(m_tasksMode ? "Текущая задача" : "Текущее достижение")) + ": " + title;
    // Stays false when no player is loaded or the player does not have the task.
    bool done = false;
    if (const UserVO* user = world->getUserVO()) {
        if (m_tasksMode) {
            const TaskVO* task = user->findTask(id);
            done = task && task->isFinished();
        } else {
            done = user->hasAchievement(id);
        }
    }
    auto row = GUIFrame::create(getInnerWidth(), 0);
    row->setLayout(kLayoutHorizontal, S(4.f));
    row->setAutoHeight(true);
    // The tag carries the id to onWidgetEvent, and the target brings the click there.
    row->setTag(id);
    row->setTarget(this, 0);
    // The current row has no mark. In the full list an unfinished row gets one too, but hidden.
    if (!current) {
        auto mark = GUISprite::create(kEntryCheck);
        mark->setName("done");
        if (!done) mark->setHidden(true);
        row->addChild(mark);
    }
    auto label = GUILabel::create(text, current ? Gui::getLargeFontPath() : Gui::getNormalFontPath(),
                                  row->getInnerWidth(), current ? 1 : 0, false);
    label->setColor(Gui::getNamedColor("title"));
    row->addChild(label);
    row->updateLayout();
    addChild(row, 0.f, static_cast<int>(getChildren().size()));
}

void GUIAchievementSubentity::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Just direct children count as rows; other events, and clicks from deeper widgets, go to the
    // base.
    if (code != kUiClicked || !sender || sender->getParentFrame() != this) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    const int id = sender->getTag();
    World* world = World::getInstance();
    if (m_tasksMode) {
        const UserVO* user = world->getUserVO();
        // A task the player does not have is not opened.
        if (user && user->findTask(id)) openModule("taskWindow", id);
        return;
    }
    const Achievement* achievement = world->getAchievement(id);
    if (!achievement) return;
    // The achievement knows its subgroup but not its group, so the group is read from the
    // subgroup's record. Without either record nothing is posted.
    const int subgroupId = achievement->m_fields.getInt(kSubGroupId);
    const AchievementsSubGroup* subgroup = world->getAchievementsSubGroup(subgroupId);
    if (!subgroup) return;
    // The frame does not switch the view itself: it announces the full path of group, subgroup and
    // achievement to the listeners on the bus.
    Model::getInstance()->post(BusEvent::kAchievementSelect,
                               {{"groupId", subgroup->m_fields.getInt(kSubGroupGroupId)},
                                {"subgroupId", subgroupId},
                                {"achievementId", id}});
}

// ---- the details -------------------------------------------------------------------------------

GUIAchievementExpandFrame::GUIAchievementExpandFrame(const PropertyBag& record, int width)
    : GUIFrame(width, 0), m_record(record) {
    setLayout(kLayoutVertical, S(8.f));
    setPadding(S(24.f), S(8.f), S(24.f), S(8.f));
    setAutoHeight(true);
    if (auto panel = Tileset::create(0, kEntryDetailsPanel, 8)) {
        for (int piece : {7, 8, 9}) panel->setPiece(piece, "", true);
        panel->setOpacity(127, false);
        addDecoration(panel);
    }
    const std::string progressAttr = m_record.getString(kProgressAttr);
    // In a chained record the attribute's value is the id of the current step, which limits the
    // lists below to that one row; -1 asks for the full lists. A value of 0 is looked up like any
    // other id.
    const int currentId =
        m_record.getBool(kChained) && !progressAttr.empty() ? achievementProgressValue(progressAttr) : -1;
    const int inner = getInnerWidth();
    // The vertical layout stacks from the bottom: the first child added stands lowest.
    if (!m_record.getString(kImpactDescription).empty()) {
        m_awardText = entryText(inner, m_record.getString(kImpactDescription));
        // The text is added before its caption, so the caption ends up above it.
        addChild(m_awardText);
        addChild(entryCaption(localize(std::string("Награда")) + ":"));
        // Each section that is added clears m_empty; an entry whose details stay empty cannot be
        // opened.
        m_empty = false;
    }
    if (!progressAttr.empty()) {
        // Created without text; fillProgress sets the caption and the bar at the end of the
        // constructor.
        m_progressCaption = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
        RichTextStyle style = m_progressCaption->currentStyle();
        style.m_fontPath = Gui::getNormalFontPath();
        style.m_color = Gui::getNamedColor("title");
        style.m_hAlign = 2;
        m_progressCaption->pushStyle(style);
        addChild(m_progressCaption);
        m_progressBar = GUIProgressBar::createSmall(static_cast<float>(inner), Gui::getNamedColor("sandyBrown"));
        addChild(m_progressBar);
        m_empty = false;
    }
    if (m_record.getInt(kPrevAchievement) != 0) {
        m_previous = std::make_shared<GUIAchievementsLine>(m_record, inner);
        m_previous->init();
        addChild(m_previous);
        addChild(entryCaption(localize(std::string("Предыдущие достижения"))));
        m_empty = false;
    }
    // Tasks are added before sub-achievements and so stand lower. When the record has both,
    // m_lastList ends up pointing to the sub-achievements, while the tasks stay on as a child.
    const auto& tasks = m_record.getIntMap<AmfLongMap<int>>(kTasksIds);
    if (!tasks.empty()) {
        m_lastList = std::make_shared<GUIAchievementSubentity>(tasks, true, currentId, inner);
        m_lastList->init();
        addChild(m_lastList);
        m_empty = false;
    }
    const auto& subs = m_record.getIntMap<AmfLongMap<int>>(kSubAchievementsIds);
    if (!subs.empty()) {
        m_lastList = std::make_shared<GUIAchievementSubentity>(subs, false, currentId, inner);
        m_lastList->init();
        addChild(m_lastList);
        m_empty = false;
    }
    // Runs before the layout, so the caption's text already counts towards the height.
    fillProgress();
    updateLayout();
}

GUIAchievementExpandFrame::~GUIAchievementExpandFrame() = default;

std::string GUIAchievementExpandFrame::progressText(int current, int target, int percent) {
    // For 3, 10 and 30 the part after the label is "3/10" in bold green, followed by " (30%)". The
    // percent sign is joined on outside the format string, where it would begin a conversion.
    return localize(std::string("Выполнено")) + ": " + "<b>{sys " + formatString("%i/%i", current, target) + "," +
           Utils::colorToString(Utils::colorToInt(cocos2d::ccColor3B{62, 155, 48}), 1) + "}" + "</b>" +
           formatString(" (%i", percent) + "%)";
}

void GUIAchievementExpandFrame::fillProgress() {
    // Records without a progress attribute have neither caption nor bar.
    if (m_empty || !m_progressCaption || !m_progressBar) return;
    const int target = m_record.getInt(kTargetValue);
    int current = 0;
    int percent = 0;
    // An achievement the player has shows as complete, whatever the attribute says now.
    if (Achievements::playerHas(m_record.getInt(kId))) {
        current = target;
        percent = 100;
    } else {
        // Capped at the target, so 15 of 10 reads 10/10 and 100%.
        current = std::min(achievementProgressValue(m_record.getString(kProgressAttr)), target);
        // Multiplied in 64 bits, as a large value times 100 would overflow an int. The division
        // drops the fraction: 3 of 8 is 300 / 8, shown as 37. A target of 0 counts as complete and
        // avoids dividing by zero.
        percent = target != 0 ? Utils::clampedInteger<int>(std::int64_t{current} * 100 / target) : 100;
        percent = std::min(percent, 100);
    }
    m_progressCaption->setText(progressText(current, target, percent));
    m_progressBar->setPercent(percent, false);
}

// ---- the entry ---------------------------------------------------------------------------------

GUIAchievementListItem::GUIAchievementListItem(const PropertyBag& record, int width)
    : GUIFrame(width, 0), m_record(record) {
    // The negative spacing lets header and details overlap by 4 units, so the two panels join.
    setLayout(kLayoutVertical, -S(4.f));
    setTag(m_record.getInt(kId));
    const int inner = getInnerWidth();
    m_header = std::make_shared<GUIAchievementBaseFrame>(m_record, inner);
    m_header->init();
    // The flag goes in before applyReceivedState, which reads it.
    m_header->setReceived(Achievements::playerHas(m_record.getInt(kId)));
    m_header->applyReceivedState();
    m_details = std::make_shared<GUIAchievementExpandFrame>(m_record, inner - S(48.f));
    m_details->init();
    // Entries start closed; a click or expand opens them.
    m_details->setVisible(false);
    // Without details the header has no target, so it sends no click here and does not darken when
    // pressed.
    if (!m_details->isEmpty()) m_header->setTarget(this, 0);
    else m_header->setTarget(nullptr, 0);
    m_header->updatePanelColour();
    // The details are added first because the layout stacks upwards, which puts the header on top.
    addChild(m_details);
    addChild(m_header);
    setAutoHeight(true);
    updateLayout();
}

GUIAchievementListItem::~GUIAchievementListItem() = default;

int GUIAchievementListItem::getAchievementId() const { return m_record.getInt(kId); }

void GUIAchievementListItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender == m_header.get() && m_details) {
        m_details->setVisible(!m_details->isVisible());
        // The entry's own height must be new before its parents are laid out, or the list would
        // place its entries by the old one.
        updateLayout();
        relayoutEntryList(*this);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// Opens the details and leaves open ones open, unlike a click, which toggles. It lays out this
// entry alone; the list around it is left to the caller.
void GUIAchievementListItem::expand() {
    if (!m_header || !m_details || m_details->isEmpty()) return;
    m_details->setVisible(true);
    updateLayout();
}
