/*
 * Builds a two-column reputation browser: an expandable list on the left and a details panel from
 * an optional factory on the right. Ranks are first indexed and sorted per reputation, and that
 * index feeds the ranges from which rows, progress and details are derived. Rank rows are created
 * when a group is first expanded. Toggles and row selections end in showInfo, which records the
 * selection and updates the window title and the panel. That recorded selection outlives clear(),
 * so a rebuilt list can reopen the same group and rank.
 */
#include "modules/professions/reputations/ReputationFrame.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "modules/professions/reputations/ReputationItem.h"
#include "modules/professions/reputations/ReputationTitlePanel.h"
#include "records/ReputationRanks.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Reputations {

namespace {

constexpr float kFrameLeftColumnWidth = 710.f;
constexpr PropertyBag::Field kFrameReputationId = 0;
constexpr PropertyBag::Field kFrameReputationInfoUrl = 6;
const char* const kFrameSeparatorImage = "static/data/gui/panels/defaultV.png";

int frameReputationIdOf(const Reputation& reputation) {
    return reputation.m_fields.getInt(kFrameReputationId);
}

}  // namespace

// Gives 0 when the header is not a reputation row, so callers that must tell such a row from a
// real id 0 test the header type themselves.
int reputationIdOfGroup(const Gui::Expand::GroupItem::Frame& group) {
    auto content = std::dynamic_pointer_cast<List::GroupItem>(group.getHeader());
    return content ? content->getReputationId() : 0;
}

// Only stores the arguments. The child widgets are made in init(), which also applies the initial
// selection.
Frame::Frame(GUIWindow2* owner, std::vector<const Reputation*> reputations, int width, int height,
             bool showHeader, InfoFactory infoFactory, std::function<void()> onInfoShown,
             GroupsProvider groupsProvider, Selection selection)
    : m_owner(owner),
      m_reputations(std::move(reputations)),
      m_showHeader(showHeader),
      m_infoFactory(std::move(infoFactory)),
      m_onInfoShown(std::move(onInfoShown)),
      m_groupsProvider(std::move(groupsProvider)),
      m_initialSelection(std::move(selection)),
      m_width(width),
      m_height(height) {}

Frame::~Frame() {
    // The list was given this frame as a raw observer pointer, and a shared_ptr held elsewhere
    // could keep the list alive longer than the frame.
    if (m_list) m_list->setObserver(nullptr);
}

void Frame::init() {
    GUIFrame::init();
    // Has to precede buildLayout: addGroups asks makeRange for each reputation, and with an empty
    // index every one would be skipped.
    indexRanks();
    buildLayout(m_width, m_height, m_initialSelection);
}

// Meant to run once per frame, since a second run would append every rank again. The stored
// pointers refer to entries of the World's rank table, so those entries must stay in place while
// the frame lives.
void Frame::indexRanks() {
    for (const auto& entry : World::getInstance()->getReputationRanks().getRanks())
        m_ranksByReputation[entry.second.m_fields.getInt(ReputationRank::kReputationId)].push_back(&entry.second);
    for (auto& entry : m_ranksByReputation) {
        // makeRange does a binary search on this ascending threshold order. Ranks with equal
        // thresholds keep the order of the source table.
        std::stable_sort(entry.second.begin(), entry.second.end(), [](const ReputationRank* a, const ReputationRank* b) {
            return a->m_fields.getInt(ReputationRank::kAttrValue) < b->m_fields.getInt(ReputationRank::kAttrValue);
        });
        // Marks the group as having no rank rows yet; onGroupToggled takes the mark away when it
        // builds them.
        m_pendingGroups.insert(entry.first);
    }
}

// Expects a frame without children, either new or just emptied by clear(). Filters are read while
// the list is built, so a later change to the reputation filter shows only after a rebuild.
void Frame::buildLayout(int width, int height, const Selection& selection) {
    ++m_builds;
    setSize(width, height);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(20);
    auto left = GUIFrame::create(S(kFrameLeftColumnWidth), getInnerHeight());
    left->setLayout(kLayoutVertical, 0);
    left->setLayoutAlign(20);
    std::shared_ptr<GUIFrame> header;
    if (m_showHeader) {
        header = createTitlePanel(left->getInnerWidth());
        header->setLayout(kLayoutHorizontal, 0);
        header->setLayoutAlign(3);
        auto label = GUILabel::create(localize("Список репутаций"), "static/data/font/large_bold.fnt", 0, 0, false);
        label->setColor(getNamedColor("standart"));
        header->addChild(label, 0.f, 0);
    } else {
        header = GUIFrame::create();
    }
    // The header is made first because its height is taken off the list. Without a title panel an
    // empty frame stands in, which keeps this sum and the later addChild valid.
    m_list = createList(left->getInnerWidth(), left->getInnerHeight() - header->getHeight());
    m_list->setPadding(m_list->getPaddingLeft(), -8, m_list->getPaddingRight(), m_list->getPaddingTop());
    m_list->setListPadding(0, 8, 0, 0);
    m_list->removeTopShadow();
    left->addChild(m_list, 0.f, 0);
    left->addChild(header, 100.f, 0);

    auto separator = GUISeparator::create(kFrameSeparatorImage, getInnerHeight(), true);
    // The separator is placed by hand at the column boundary, outside the horizontal layout. The
    // right column makes room for it with a padding equal to its width.
    separator->setLayoutIgnored(true);
    separator->setPosition(S(kFrameLeftColumnWidth), getPaddingTop(), 36);

    m_rightColumn = GUIFrame::create(getInnerWidth() - S(kFrameLeftColumnWidth), getInnerHeight());
    m_rightColumn->setLayout(kLayoutHorizontal, 0);
    m_rightColumn->setLayoutAlign(20);
    m_rightColumn->setPadding(separator->getWidth(), 0, 0, 0);
    m_info = m_infoFactory ? m_infoFactory(m_rightColumn->getInnerWidth(), m_rightColumn->getInnerHeight()) : nullptr;
    if (m_info) {
        // Set before restoreSelection, which may already send the panel its first item.
        m_info->itemFilter = m_itemFilter;
        m_rightColumn->addChild(m_info, 0.f, 0);
    }
    addChild(left, 0.f, 0);
    addChild(separator, 0.f, 0);
    addChild(m_rightColumn, 0.f, 0);
    // Comes last because it expands a group in m_list and fills m_info, so both must exist.
    restoreSelection(selection, false);
}

std::shared_ptr<Gui::Expand::List::Frame> Frame::createList(int width, int height) {
    // Assigned to the member at once, not just returned, because addGroups works on m_list.
    m_list = std::make_shared<Gui::Expand::List::Frame>(this, width, height, false);
    m_list->init();
    if (m_groupsProvider) {
        for (const ReputationGroupPack& pack : m_groupsProvider()) {
            m_list->addTitle(pack.title);
            addGroups(pack.reputations);
        }
    } else {
        addGroups(ReputationRangeOfPointers(m_reputations));
    }
    return m_list;
}

void Frame::addGroups(const ReputationRangeOfPointers& reputations) {
    for (const Reputation* reputation : reputations) {
        if (!reputation || (m_reputationFilter && !m_reputationFilter(*reputation))) continue;
        const ReputationRange range = makeRange(reputation);
        // A reputation without ranks gets no row.
        if (!range.hasReputation()) continue;
        auto row = std::make_shared<List::GroupItem>(m_list->getContentWidth(), m_list->getRowHeight(), range);
        row->init();
        m_list->addGroup(row);
    }
}

// Yields an empty range for a null reputation or one with no ranks. Otherwise the range carries
// iterators into the vectors of m_ranksByReputation, so those vectors must not change while a
// range is in use.
ReputationRange Frame::makeRange(const Reputation* reputation) const {
    if (!reputation) return ReputationRange();
    auto it = m_ranksByReputation.find(frameReputationIdOf(*reputation));
    if (it == m_ranksByReputation.end() || it->second.empty()) return ReputationRange();
    const RankVector& ranks = it->second;
    const int value = getReputationValue(*reputation);
    // Finds the first rank whose threshold exceeds the value. With thresholds 0, 100 and 500, a
    // value of 250 stops at 500, so the current rank is the one at 100. A value of exactly 100
    // gives the same result, as reaching a threshold counts.
    auto above = std::upper_bound(ranks.begin(), ranks.end(), value, [](int v, const ReputationRank* rank) {
        return v < rank->m_fields.getInt(ReputationRank::kAttrValue);
    });
    // The end iterator means that no rank is held. A negative value always gives this, even when a
    // lower threshold has been passed: with thresholds -50 and 0, a value of -10 still has no
    // current rank.
    const RankPosition current = (above == ranks.begin() || value < 0) ? ranks.end() : std::prev(above);
    return ReputationRange(reputation, ranks.begin(), current, ranks.end());
}

void Frame::onGroupToggled(std::shared_ptr<Gui::Expand::GroupItem::Frame> group) {
    if (!group || !std::dynamic_pointer_cast<List::GroupItem>(group->getHeader())) return;
    // Collapsing a group shows an empty range, which also drops the recorded selection.
    if (!group->isExpanded()) {
        showInfo(ReputationRange(), 0, true);
        return;
    }
    const int id = reputationIdOfGroup(*group);
    const ReputationRange range = makeRange(World::getInstance()->getReputation(id));
    // erase returns 1 only on the first expansion after a build, so expanding the group again does
    // not duplicate its rows.
    if (m_pendingGroups.erase(id) && range.hasReputation()) {
        const RankPosition begin = range.begin();
        const RankPosition end = range.end();
        // No rank is held yet: the rows above the lowest get 0 percent and the lowest shows the
        // progress towards it. Rows are added from the highest rank down.
        if (range.current() == end) {
            for (RankPosition it = std::prev(end); it != begin; --it) addRankRow(*group, *it, 0);
            addRankRow(*group, *begin, range.getProgress());
        } else {
            // With thresholds 0, 100, 500 and 900 and a value of 250, the row for 900 gets 0, the
            // row for 500 gets the progress, and those for 100 and 0 get 100. At the top rank,
            // next is the current rank itself and every row gets 100.
            const bool last = std::next(range.current()) == end;
            const RankPosition next = last ? range.current() : std::next(range.current());
            for (RankPosition it = std::prev(end); it != next; --it) addRankRow(*group, *it, 0);
            addRankRow(*group, *next, last ? 100 : range.getProgress());
            for (RankPosition it = next; it != begin;) addRankRow(*group, *--it, 100);
        }
    }
    showInfo(range, 0, true);
}

void Frame::addRankRow(Gui::Expand::GroupItem::Frame& group, const ReputationRank* rank, int percent) {
    // The rank filter is applied as rows are made, so groups already filled keep their rows until
    // the list is rebuilt.
    if (!rank || (m_rankFilter && !m_rankFilter(*rank))) return;
    auto row = std::make_shared<List::Item>(rank, group.getItemWidth(), m_list->getRowHeight(), percent);
    row->init();
    group.addItem(row);
}

void Frame::onItemSelected(std::shared_ptr<Gui::Expand::Item::Frame> item) {
    auto content = item ? std::dynamic_pointer_cast<List::Item>(item->getContent()) : nullptr;
    // A null item is ignored, so clearing the row selection leaves the details and the recorded
    // selection as they were.
    if (!content || !content->getRank()) return;
    const ReputationRank* rank = content->getRank();
    const ReputationRange range =
        makeRange(World::getInstance()->getReputation(rank->m_fields.getInt(ReputationRank::kReputationId)));
    // The flag is false for a row at 0 percent, meaning a rank with no progress yet.
    showInfo(range, rank->m_fields.getInt(ReputationRank::kId), content->getPercent() != 0);
}

// A rankId of 0 stands for the reputation as a whole and is recorded as no rank. An empty range
// clears the selection but still reaches the panel and the callback.
void Frame::showInfo(const ReputationRange& range, int rankId, bool flag) {
    if (m_owner) m_owner->hideTitleExtra();
    if (const Reputation* reputation = range.getReputation()) {
        m_hasSelection = true;
        m_selectedReputationId = frameReputationIdOf(*reputation);
        m_selectedRankId = rankId != 0 ? std::optional<int>(rankId) : std::nullopt;
        if (m_owner) {
            const std::string url =
                reputation->m_fields.count(kFrameReputationInfoUrl) ? reputation->m_fields.getString(kFrameReputationInfoUrl) : "";
            m_owner->addTitleButton(localize("Подробнее"), [url] {
                MainGUI::openUrl(World::getInstance()->getMainGUI(), localize("Репутация"), url, false, true);
            });
        }
    } else {
        m_hasSelection = false;
        m_selectedRankId.reset();
    }
    // Read after the title button has been added, so that the width passed to the panel includes
    // it.
    const int titleButtonsWidth = m_owner ? m_owner->getTitleButtonsWidth() : 0;
    if (m_info) m_info->setItem(range, rankId, flag, titleButtonsWidth);
    if (m_onInfoShown) m_onInfoShown();
}

std::shared_ptr<Gui::Expand::GroupItem::Frame> Frame::findGroup(int reputationId) const {
    if (!m_list) return nullptr;
    for (int i = 0; i < m_list->getGroupRange().second; ++i) {
        auto group = m_list->getGroupAt(i);
        // The type test matters for id 0, which reputationIdOfGroup also returns for rows that are
        // not reputations.
        if (group && std::dynamic_pointer_cast<List::GroupItem>(group->getHeader()) &&
            reputationIdOfGroup(*group) == reputationId)
            return group;
    }
    return nullptr;
}

// Does nothing when the reputation has no row, for example because the filter removed it. If the
// rank has no row, the group stays expanded and no item is selected.
void Frame::selectReputation(int reputationId, std::optional<int> rankId) {
    auto group = findGroup(reputationId);
    if (!group) return;
    // Must come before the item search, as rank rows are only created in onGroupToggled when the
    // group first opens.
    m_list->expandGroup(group);
    if (rankId) {
        for (int i = 0; i < group->getItemCount(); ++i) {
            auto item = group->getItemAt(i);
            auto content = item ? std::dynamic_pointer_cast<List::Item>(item->getContent()) : nullptr;
            if (content && content->getRank() && content->getRank()->m_fields.getInt(ReputationRank::kId) == *rankId) {
                group->selectItem(item);
                m_list->scrollToItem(item);
                return;
            }
        }
        return;
    }
    group->selectItem(nullptr);
    m_list->scrollToItem(group);
}

void Frame::selectReputationById(int reputationId) {
    const ReputationRange range = makeRange(World::getInstance()->getReputation(reputationId));
    selectReputation(reputationId, range.currentRankId());
}

void Frame::selectLastGroup() {
    if (!m_list) return;
    // Index 0 is the last row added.
    for (int i = 0; i < m_list->getGroupRange().second; ++i) {
        auto group = m_list->getGroupAt(i);
        // Skips entries that are not reputation rows, such as a header of another type.
        if (group && std::dynamic_pointer_cast<List::GroupItem>(group->getHeader())) {
            selectReputation(reputationIdOfGroup(*group), std::nullopt);
            return;
        }
    }
}

Frame::Selection Frame::getSelection() const {
    Selection selection;
    selection.valid = m_hasSelection;
    selection.reputationId = m_selectedReputationId;
    selection.rankId = m_selectedRankId;
    selection.scrollPosition = m_info ? m_info->getScrollPosition() : 0;
    return selection;
}

void Frame::restoreSelection(const Selection& selection, bool rebuild) {
    // Taken before clear() releases the panel, and applied at the end because selecting an item
    // gives the panel new content.
    const int scroll = selection.valid ? selection.scrollPosition : (m_info ? m_info->getScrollPosition() : 0);
    if (rebuild) {
        clear();
        // The invalid selection makes the nested restoreSelection call fall back on the recorded
        // members. That call passes rebuild as false, so the recursion stops there.
        buildLayout(getWidth(), getHeight(), Selection());
    } else {
        if (selection.valid) {
            m_hasSelection = true;
            m_selectedReputationId = selection.reputationId;
            m_selectedRankId = selection.rankId;
        }
        if (!m_hasSelection) return;
        const std::optional<int> rank = m_selectedRankId;
        selectReputation(m_selectedReputationId, rank);
    }
    if (m_info) m_info->setScrollPosition(scroll);
}

// Keeps the rank index and the recorded selection. Every group is marked pending again because the
// next list starts without rank rows.
void Frame::clear() {
    if (m_list) m_list->setObserver(nullptr);
    removeAllChildren(true);
    m_list.reset();
    m_rightColumn.reset();
    m_info.reset();
    m_pendingGroups.clear();
    for (const auto& entry : m_ranksByReputation) m_pendingGroups.insert(entry.first);
}

// Rebuilds at the current size, not the one given to the constructor, and carries the panel's
// scroll position over to its replacement.
void Frame::rebuildList() {
    const int scroll = m_info ? m_info->getScrollPosition() : 0;
    clear();
    buildLayout(getWidth(), getHeight(), Selection());
    if (m_info) m_info->setScrollPosition(scroll);
}

}  // namespace Reputations
}  // namespace Gui
