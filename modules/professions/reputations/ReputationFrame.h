#pragma once
// The reputation browser: an expandable list of reputations (one group row each, its rank rows
// built on its first expansion, highest rank first) beside a details panel; the selected
// reputation and rank survive rebuilds and travel to a later frame as a Selection.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/range/any_range.hpp>

#include "gui/ExpandList.h"
#include "gui/GUIFrame.h"
#include "modules/professions/reputations/ReputationInfoBase.h"
#include "modules/professions/reputations/ReputationRange.h"

class GUIWindow2;
struct Reputation;

namespace Gui {
namespace Reputations {

class Frame : public GUIFrame, public Gui::Expand::List::Observer {
public:
    using ReputationRangeOfPointers =
        boost::any_range<const Reputation*, boost::forward_traversal_tag, const Reputation*, std::ptrdiff_t>;
    /// A title row and the reputations listed under it.
    struct ReputationGroupPack {
        std::string title;
        ReputationRangeOfPointers reputations;
    };
    /// A place in the browser: the reputation, its rank and the details' scroll offset.
    struct Selection {
        bool valid = false;
        int reputationId = 0;
        std::optional<int> rankId;
        int scrollPosition = 0;
    };
    using InfoFactory = std::function<std::shared_ptr<InfoBase>(int width, int height)>;
    using GroupsProvider = std::function<std::vector<ReputationGroupPack>()>;

    Frame(GUIWindow2* owner, std::vector<const Reputation*> reputations, int width, int height, bool showHeader,
          InfoFactory infoFactory, std::function<void()> onInfoShown, GroupsProvider groupsProvider,
          Selection selection);
    ~Frame() override;
    void init() override;

    /// Rebuilds from the current list and values, keeping the selection and the details' scroll.
    virtual void rebuildList();
    void setReputations(std::vector<const Reputation*> reputations) { m_reputations = std::move(reputations); }
    void setItemFilter(InfoBase::ItemFilter filter) { m_itemFilter = std::move(filter); }

    void selectReputation(int reputationId, std::optional<int> rankId);
    /// Expands the reputation at the player's current rank.
    void selectReputationById(int reputationId);
    /// Expands the last listed reputation.
    void selectLastGroup();
    Selection getSelection() const;
    void restoreSelection(const Selection& selection, bool rebuild);
    const void* getInfoItemData() const { return m_info ? m_info->getItemData() : nullptr; }

    void onGroupToggled(std::shared_ptr<Gui::Expand::GroupItem::Frame> group) override;
    void onItemSelected(std::shared_ptr<Gui::Expand::Item::Frame> item) override;

    const std::shared_ptr<Gui::Expand::List::Frame>& getList() const { return m_list; }
    const std::shared_ptr<InfoBase>& getInfo() const { return m_info; }
    const std::vector<const Reputation*>& getReputations() const { return m_reputations; }
    /// The group row of the reputation, or null.
    std::shared_ptr<Gui::Expand::GroupItem::Frame> findGroup(int reputationId) const;
    int getBuildCount() const { return m_builds; }

protected:
    ReputationRange makeRange(const Reputation* reputation) const;
    void showInfo(const ReputationRange& range, int rankId, bool flag);
    void clear();
    void buildLayout(int width, int height, const Selection& selection);
    std::shared_ptr<Gui::Expand::List::Frame> createList(int width, int height);
    void addGroups(const ReputationRangeOfPointers& reputations);
    void addRankRow(Gui::Expand::GroupItem::Frame& group, const ReputationRank* rank, int percent);

    GUIWindow2* m_owner;
    std::vector<const Reputation*> m_reputations;
    bool m_showHeader;
    InfoFactory m_infoFactory;
    std::function<void()> m_onInfoShown;
    GroupsProvider m_groupsProvider;
    std::shared_ptr<Gui::Expand::List::Frame> m_list;
    std::shared_ptr<GUIFrame> m_rightColumn;
    std::shared_ptr<InfoBase> m_info;
    bool m_hasSelection = false;
    int m_selectedReputationId = 0;
    std::optional<int> m_selectedRankId;
    std::unordered_map<int, RankVector> m_ranksByReputation;
    std::unordered_set<int> m_pendingGroups;
    std::function<bool(const ReputationRank&)> m_rankFilter;
    std::function<bool(const Reputation&)> m_reputationFilter;
    InfoBase::ItemFilter m_itemFilter;

private:
    void indexRanks();
    Selection m_initialSelection;
    int m_width;
    int m_height;
    int m_builds = 0;
};

/// The reputation of the group row, or 0 when the row is not a reputation's.
int reputationIdOfGroup(const Gui::Expand::GroupItem::Frame& group);

}  // namespace Reputations
}  // namespace Gui
