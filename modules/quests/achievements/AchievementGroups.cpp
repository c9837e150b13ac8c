/*
 * Builds the column of achievement groups, in which a selected group opens to show its subgroup
 * rows, and fills in how many achievements the player has in each. Rows are made in two steps,
 * construction and then init(), which creates the child widgets the other methods use. A click
 * does not alter the selection directly: it posts kAchievementSelect with a group id, a subgroup
 * id and the filter, and the rows open, close, toggle or hide when that event comes back to them.
 * The counts come from lists of achievements collected once in init(), while the player's side is
 * asked again on every updateProgress(), which a group passes on to its subgroup rows.
 */
#include "modules/quests/achievements/AchievementGroups.h"

#include <algorithm>
#include <vector>

#include "core/utils/ServerNumbers.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/store/GUIAuctionButton.h"
#include "world/World.h"

using Gui::Units::S;
using namespace Achievements::Field;

namespace {

const char* const kGroupsEndConnector = "static/data/gui/auction/auction_connecter_end.png";
const char* const kGroupsConnector = "static/data/gui/auction/auction_connecter.png";
const char* const kGroupsDoneIcon = "static/data/gui/greenCheckCircle.png";

/// By the order field, then by id.
template <class Record>
void sortByOrderThenId(std::vector<const Record*>& records, PropertyBag::Field order) {
    // Sorts pointers, so no record is copied, and equal orders fall back to the id. Records with
    // order 2 and id 5, order 1 and id 9, order 1 and id 3 come out as ids 3, 9, 5.
    std::stable_sort(records.begin(), records.end(), [order](const Record* a, const Record* b) {
        const int oa = a->m_fields.getInt(order);
        const int ob = b->m_fields.getInt(order);
        if (oa != ob) return oa < ob;
        return a->m_fields.getInt(kId) < b->m_fields.getInt(kId);
    });
}

/// The visible achievements of the subgroups, in id order.
std::list<PropertyBag> achievementsOfSubgroups(const std::vector<int>& subgroupIds) {
    std::list<PropertyBag> out;
    // The fields are copied into the result, so a caller's list does not follow later changes to
    // the world's records. No subgroup ids give an empty list.
    for (const auto& [id, record] : World::getInstance()->getAchievements()) {
        if (!Achievements::passesAdminRule(record.m_fields, kAdmin)) continue;
        const int subgroup = record.m_fields.getInt(kSubGroupId);
        if (std::find(subgroupIds.begin(), subgroupIds.end(), subgroup) != subgroupIds.end())
            out.push_back(record.m_fields);
    }
    return out;
}

/// Lays out the list panel holding the row again after its height or visibility changed.
void relayoutEnclosingList(GUIWidget& row) {
    // Starts at the parent, so a row whose own content changed must update its own layout first.
    // Going outwards lets each ancestor take up the new size before the panel places its items.
    // The walk ends at the nearest panel; without one, the ancestors up to the root are still laid
    // out.
    for (GUIFrame* frame = row.getParentFrame(); frame; frame = frame->getParentFrame()) {
        frame->updateLayout();
        if (auto* panel = dynamic_cast<GUIListPanel*>(frame)) {
            panel->relayout();
            return;
        }
    }
}

}  // namespace

namespace Achievements {

std::pair<int, int> countReceived(const std::list<PropertyBag>& achievements) {
    int received = 0;
    int total = 0;
    for (const PropertyBag& record : achievements) {
        // An unavailable achievement is left out of both numbers, so received never exceeds total.
        // With five records, one of them unavailable and two of the others held by the player, the
        // result is {2, 4}; an empty list gives {0, 0}.
        if (conditionFails(record, kCondAvailable)) continue;
        ++total;
        if (playerHas(record.getInt(kId))) ++received;
    }
    return {received, total};
}

}  // namespace Achievements

// ---- a subgroup row ----------------------------------------------------------------------------

GUIAchievementSubgroupItem::GUIAchievementSubgroupItem(int width, const PropertyBag& record)
    : GUIFrame(width, 0), m_record(record), m_width(width) {}

// init() gives the model a bare pointer to this row, so the row has to be taken off the listeners
// before it goes away.
GUIAchievementSubgroupItem::~GUIAchievementSubgroupItem() { Model::getInstance()->removeListener(BusEvent::kAchievementSelect, this); }

// Has to run before setEnd(), updateProgress() or any event, because they use the widgets created
// here without checking them for null.
void GUIAchievementSubgroupItem::init() {
    GUIFrame::init();
    setTag(m_record.getInt(kId));
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(kAlignCenterY | kAlignLeft);
    setPadding(S(16.f), 0, S(16.f), 0);
    m_endConnector = GUISprite::create(kGroupsEndConnector);
    m_endConnector->setVisible(false);
    m_connector = GUISprite::create(kGroupsConnector);
    // The connector is created first because its width is taken off the button's. S(32) covers the
    // two side paddings of S(16) set above.
    m_rowButton = GUIAuctionButton::createWithIcon(m_width - S(32.f) - m_connector->getWidth() - S(4.f), "", "", 0,
                                                   Gui::getNormalBoldFontPath(), "", "");
    m_rowButton->setTarget(this, 0);
    // A horizontal row runs from the highest order: the connectors, then the button.
    addChild(m_endConnector, 0.f, 2);
    addChild(m_connector, 0.f, 1);
    addChild(m_rowButton, 0.f, 0);

    const int rowHeight = m_rowButton->getHeight();
    m_doneIcon = GUISprite::create(kGroupsDoneIcon);
    // The icon, the title and the progress text sit inside the button at fixed places, so the
    // button's own layout must leave them alone.
    m_doneIcon->setLayoutIgnored(true);
    m_doneIcon->setPosition(S(20.f), rowHeight / 2, kAlignLeft | kAlignCenterY);
    m_progressLabel = GUILabel::create(localize(std::string("Прогресс")), Gui::getNormalBoldFontPath(), 0, 0, false);
    m_progressLabel->setLayoutIgnored(true);
    // The progress label already has a text here, so its width can be reserved. If S left numbers
    // unscaled, an inner width of 600 and a label of 100 would leave 600 - 96 - 100 - 64 = 340 for
    // the title; an inner width of 200 would give -60, which is raised to 0.
    const int titleWidth =
        std::max(0, m_rowButton->getInnerWidth() - S(96.f) - m_progressLabel->getWidth() - S(64.f));
    auto title = GUILabel::create(m_record.getString(kSubTitle), Gui::getNormalBoldFontPath(), titleWidth, 0, false);
    title->setColor(Gui::getNamedColor("title"));
    title->setLayoutIgnored(true);
    title->setPosition(S(80.f), rowHeight / 2, kAlignLeft | kAlignCenterY);
    m_rowButton->addChild(m_doneIcon, 1.f, 0);
    m_rowButton->addChild(title, 1.f, 0);
    m_rowButton->addChild(m_progressLabel, 1.f, 0);
    m_progressLabel->setPosition(m_rowButton->getWidth() - S(40.f), rowHeight / 2, kAlignRight | kAlignCenterY);

    m_achievements = achievementsOfSubgroups({m_record.getInt(kId)});
    updateLayout();
    // Registered last, so that an event finds the widgets and the achievement list in place.
    Model::getInstance()->addListener(BusEvent::kAchievementSelect, this);
}

int GUIAchievementSubgroupItem::getSubgroupId() const { return m_record.getInt(kId); }

// Shows one connector and hides the other; the group calls this with true for its bottom row. The
// row is laid out again because its visible children changed.
void GUIAchievementSubgroupItem::setEnd(bool end) {
    m_endConnector->setVisible(end);
    m_connector->setVisible(!end);
    updateLayout();
}

void GUIAchievementSubgroupItem::updateProgress() {
    if (getSubgroupId() == 0) return;
    const auto [received, total] = Achievements::countReceived(m_achievements);
    // Equality also holds for 0 of 0, so a subgroup without countable achievements takes this
    // branch.
    if (received == total) {
        m_progressLabel->setColor(cocos2d::ccColor3B{107, 112, 45});
        m_progressLabel->setText(localize(std::string("Получено")));
        m_doneIcon->setVisible(true);
    } else {
        m_progressLabel->setColor(cocos2d::ccColor3B{108, 111, 40});
        m_progressLabel->setText(
            formatString(localize(std::string("Прогресс %s/%s")), std::to_string(received), std::to_string(total)));
        m_doneIcon->setVisible(false);
    }
    // The new text may have another width, so the label is put back with its right edge at the
    // same distance from the button's.
    m_progressLabel->setPosition(m_rowButton->getWidth() - S(40.f), m_rowButton->getHeight() / 2,
                                 kAlignRight | kAlignCenterY);
}

void GUIAchievementSubgroupItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAchievementSelect) {
        // A message without a subgroup id reads as 0, which leaves a row with a nonzero id
        // untoggled. A missing filter reads as empty, and that makes the row visible.
        const int sid = getParam<int>(params, "subgroupId", 0);
        m_filter = getParam<std::string>(params, "filter", std::string());
        m_rowButton->setToggled(sid == getSubgroupId());
        bool visible = m_filter.empty();
        if (!visible)
            for (const auto& [id, record] : Achievements::filteredAchievements())
                if (record.getInt(kSubGroupId) == getSubgroupId()) {
                    visible = true;
                    break;
                }
        // The walk up through the ancestors is made only when the visibility really changes.
        if (visible != isVisible()) {
            setVisible(visible);
            relayoutEnclosingList(*this);
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAchievementSubgroupItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender == m_rowButton.get()) {
        // A click on a toggled row clears the subgroup but keeps its group open. For subgroup 12
        // of group 3 the message carries 3 and 12 when the row is untoggled, 3 and 0 when it is
        // toggled. The filter is sent along because the receivers would take a message without it
        // as clearing the filter.
        Model::getInstance()->post(BusEvent::kAchievementSelect,
                                   {{"groupId", m_record.getInt(kSubGroupGroupId)},
                                    {"subgroupId", m_rowButton->isToggled() ? 0 : getSubgroupId()},
                                    {"filter", m_filter}});
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- a group row -------------------------------------------------------------------------------

GUIAchievementsGroupItem::GUIAchievementsGroupItem(int width, const PropertyBag& record)
    : GUIFrame(width, 0), m_record(record), m_width(width) {}

GUIAchievementsGroupItem::~GUIAchievementsGroupItem() { Model::getInstance()->removeListener(BusEvent::kAchievementSelect, this); }

void GUIAchievementsGroupItem::init() {
    GUIFrame::init();
    setTag(m_record.getInt(kId));
    setLayout(kLayoutVertical, S(4.f));
    setAutoHeight(true);
    m_subgroupsColumn = GUIFrame::create(m_width, 0);
    m_subgroupsColumn->setAutoHeight(true);
    m_subgroupsColumn->setLayout(kLayoutVertical, 0);
    // The group starts closed; onEvent() shows the column once this group is the selected one.
    m_subgroupsColumn->setVisible(false);
    m_headButton = GUIAuctionButton::createWithIcon(m_width, m_record.getString(kGroupPicture),
                                                    m_record.getString(kGroupTitle), S(120.f),
                                                    Gui::getNormalBoldFontPath(), "", "");
    m_headButton->setTarget(this, 0);
    m_headButton->setLayout(kLayoutVertical, S(8.f));
    m_headButton->setLayoutAlign(kAlignCenterY | kAlignLeft);
    m_headButton->setAutoHeight(true);
    auto progressRow = GUIFrame::createAutoSized();
    progressRow->setLayout(kLayoutHorizontal, S(8.f));
    m_progressBar = GUIProgressBar::createSmall(static_cast<float>(m_width / 3), cocos2d::ccColor3B{127, 255, 127});
    m_countLabel = GUILabel::create("0/0", Gui::getNormalFontPath(), 0, 0, false);
    m_countLabel->setColor(Gui::getNamedColor("title"));
    progressRow->addChild(m_progressBar, 0.f, 1);
    progressRow->addChild(m_countLabel, 0.f, 0);
    // Laid out before it joins the button, so the button's layout works with the row's real size.
    progressRow->updateLayout();
    // Below the caption (which starts 120 from the left edge): first in the upward stack.
    m_headButton->addChild(progressRow, 0.f, 1);
    // Gives the button its grown height, which the loop below reads. That loop finds the picture
    // by elimination: a child outside the layout that is neither the progress row nor the caption.
    m_headButton->updateLayout();
    // The picture stays on the grown button's vertical middle.
    for (const auto& child : m_headButton->getChildren())
        if (child != progressRow && child != m_headButton->getLabel() && child->isLayoutIgnored())
            child->setPosition(S(16.f), m_headButton->getHeight() / 2, kAlignLeft | kAlignCenterY);
    // Top to bottom: the head button, then the subgroups column.
    addChild(m_subgroupsColumn);
    addChild(m_headButton);

    std::vector<const AchievementsSubGroup*> subgroups;
    for (const auto& [id, record] : World::getInstance()->getAchievementsSubGroups())
        if (record.m_fields.getInt(kSubGroupGroupId) == m_record.getInt(kId) &&
            Achievements::passesAdminRule(record.m_fields, kSubAdmin))
            subgroups.push_back(&record);
    // The rows are added in this order, so the sort has to come first. The pointers lead into the
    // world's records and are used only within this method; the rows get the fields themselves.
    sortByOrderThenId(subgroups, kSubOrder);
    std::vector<int> subgroupIds;
    std::shared_ptr<GUIAchievementSubgroupItem> last;
    for (const AchievementsSubGroup* subgroup : subgroups) {
        // The id is noted before the fake check, so the achievements of a fake subgroup count
        // towards the group's progress although it gets no row.
        subgroupIds.push_back(subgroup->m_fields.getInt(kId));
        if (subgroup->m_fields.getBool(kSubFake)) continue;
        auto item = std::make_shared<GUIAchievementSubgroupItem>(m_subgroupsColumn->getInnerWidth(), subgroup->m_fields);
        item->init();
        item->setEnd(false);
        // Rows added from the top down: each new one goes first in the list, which stacks upwards.
        m_subgroupsColumn->addChild(item, 0.f, static_cast<int>(m_subgroupsColumn->getChildren().size()));
        // Remembers the last row made, not the last subgroup, so the end connector still lands on
        // a real row when the final subgroups are fake. It stays null when there are no rows.
        last = item;
    }
    if (last) last->setEnd(true);
    m_subgroupsColumn->updateLayout();
    m_achievements = achievementsOfSubgroups(subgroupIds);
    // Needs both the rows and the achievement list, and comes before the final layout because it
    // changes the count's text.
    updateProgress();
    updateLayout();
    Model::getInstance()->addListener(BusEvent::kAchievementSelect, this);
}

int GUIAchievementsGroupItem::getGroupId() const { return m_record.getInt(kId); }

std::list<std::shared_ptr<GUIAchievementSubgroupItem>> GUIAchievementsGroupItem::subgroupItems() const {
    std::list<std::shared_ptr<GUIAchievementSubgroupItem>> out;
    // Before init() there is no column yet, and the result is empty.
    if (!m_subgroupsColumn) return out;
    for (const auto& child : m_subgroupsColumn->getChildren())
        if (auto item = std::dynamic_pointer_cast<GUIAchievementSubgroupItem>(child)) out.push_front(item);  // top first
    return out;
}

void GUIAchievementsGroupItem::updateProgress() {
    const auto [received, total] = Achievements::countReceived(m_achievements);
    // With nothing to count, the label keeps its initial 0/0 and the division below is not
    // reached.
    if (total > 0) {
        m_countLabel->setText(formatString("%s/%s", std::to_string(received), std::to_string(total)));
        // The product is taken in 64 bits so that multiplying by 100 cannot overflow. The division
        // drops the remainder: 2 of 3 gives 200 / 3 = 66, so the bar reaches 100 only when
        // everything is received.
        m_progressBar->setPercent(Utils::clampedInteger<int>(std::int64_t{received} * 100 / total), false);
        if (GUIFrame* row = m_countLabel->getParentFrame()) row->updateLayout();
    }
    for (const auto& item : subgroupItems()) item->updateProgress();
}

void GUIAchievementsGroupItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAchievementSelect) {
        const int gid = getParam<int>(params, "groupId", 0);
        m_filter = getParam<std::string>(params, "filter", std::string());
        // The message names a single group, so selecting another one closes this one, and a group
        // id of 0 closes every group with a nonzero id.
        m_selected = gid == getGroupId();
        m_headButton->setToggled(m_selected);
        m_subgroupsColumn->setVisible(m_selected);
        bool visible = m_filter.empty();
        if (!visible) {
            World* world = World::getInstance();
            for (const auto& [id, record] : Achievements::filteredAchievements()) {
                const int subgroupId = record.getInt(kSubGroupId);
                // The filtered records name only their subgroup, so the group is found through it.
                // Those with subgroup 0, or with one the world does not know, cannot make a group
                // visible.
                if (subgroupId == 0) continue;
                const AchievementsSubGroup* subgroup = world->getAchievementsSubGroup(subgroupId);
                if (subgroup && subgroup->m_fields.getInt(kSubGroupGroupId) == getGroupId()) {
                    visible = true;
                    break;
                }
            }
        }
        setVisible(visible);
        // The order runs from the inside out: the column's height feeds this row's, and the row's
        // feeds the panel's. The last call starts at the parent, so this row must already be laid
        // out.
        m_subgroupsColumn->updateLayout();
        updateLayout();
        relayoutEnclosingList(*this);
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAchievementsGroupItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender == m_headButton.get()) {
        // Clicking the open group posts group 0 and so closes it; clicking a closed one posts its
        // own id. Either way the subgroup is 0, which drops any subgroup selection, and the filter
        // is kept.
        Model::getInstance()->post(BusEvent::kAchievementSelect,
                                   {{"groupId", m_selected ? 0 : getGroupId()}, {"subgroupId", 0}, {"filter", m_filter}});
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- the list ----------------------------------------------------------------------------------

GUIAchievementsGroupsList::GUIAchievementsGroupsList() {
    m_listPanel = GUIListPanel::create(false, false);
    m_listPanel->setPadding(S(8.f), 0, S(8.f), 0);
    addChild(m_listPanel);
}

GUIAchievementsGroupsList::~GUIAchievementsGroupsList() = default;

// May be called again to rebuild the list. The new rows start closed and learn the selection and
// the filter from the next kAchievementSelect.
void GUIAchievementsGroupsList::fillGroups() {
    m_listPanel->clear();
    // Comes before the rows are made, because they take the panel's item width at construction.
    m_listPanel->setSize(getInnerWidth(), getInnerHeight());
    std::vector<const AchievementsGroup*> groups;
    for (const auto& [id, record] : World::getInstance()->getAchievementsGroups())
        if (Achievements::passesAdminRule(record.m_fields, kGroupAdmin)) groups.push_back(&record);
    sortByOrderThenId(groups, kGroupOrder);
    for (const AchievementsGroup* group : groups) {
        auto item = std::make_shared<GUIAchievementsGroupItem>(m_listPanel->getItemWidth(), group->m_fields);
        // Done before the row goes into the panel, so the panel receives it filled and laid out.
        item->init();
        m_listPanel->addItem(item);
    }
}

std::list<std::shared_ptr<GUIAchievementsGroupItem>> GUIAchievementsGroupsList::groupItems() const {
    std::list<std::shared_ptr<GUIAchievementsGroupItem>> out;
    // The result follows the sorted order in which the groups were added: groups added as 1, 2, 3
    // stand in the panel as 3, 2, 1 and are turned round here. Items of another type are skipped.
    for (int i = 0; i < m_listPanel->getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<GUIAchievementsGroupItem>(m_listPanel->getItemAt(i)))
            out.push_front(item);  // the panel's first item is the last added
    return out;
}
