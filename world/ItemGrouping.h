#pragma once
// Item templates in sections by item group, ordered by the groups' "order" field: the group of a
// template, the ordering of group ids, a one-call grouping of template ids and a reusable grouper
// that hands each group to a callback. Ids 0 and ids without an item group record come after
// every ordered group, one entry each, in ascending id.

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include <boost/range/any_range.hpp>

namespace Gui {

/// The template's kind's "groupId"; 0 when the template or its kind is missing.
int getTemplateItemGroup(int templateId);

/// Orders item group ids by their group's "order"; groups that share an order are equivalent.
struct ItemGroupOrder {
    bool operator()(int a, int b) const;
};

/// Item group id to the ids of that group, in the order they were added.
using ItemGroupMap = std::map<int, std::vector<int>, ItemGroupOrder>;
/// A type-erased forward range of ids.
using IntRange = boost::any_range<int, boost::forward_traversal_tag, int, std::ptrdiff_t>;

/// Appends the template id to its kind's group; ids whose template or kind is missing are left out.
void addTemplateToGroups(ItemGroupMap& groups, int templateId);

/// Groups the keys of the map (template ids), walked in ascending order.
template <class Value>
ItemGroupMap groupTemplatesByItemGroup(const std::map<int, Value>& templates) {
    ItemGroupMap groups;
    for (const auto& entry : templates) addTemplateToGroups(groups, entry.first);
    return groups;
}

/// Item group id (ascending) to its template ids (ascending), from the keys of the map (template
/// ids); ids whose template or kind is missing are left out. The groups' "order" is not used.
std::map<int, std::vector<int>> groupItemTplsByGroup(const std::map<int, int>& items);

class ItemGrouper {
public:
    using OnGroup = std::function<bool(const int& groupId, const IntRange& ids)>;
    using KeyOf = std::function<int(const int& id)>;

    ItemGrouper(OnGroup onGroup, KeyOf keyOf);

    /// Groups the ids by their key (each id once per group) and calls onGroup once per group in
    /// order; true when any call returned true.
    bool pack(const IntRange& ids);
    bool packItems(const IntRange& ids) { return pack(ids); }

    const ItemGroupMap& getGroups() const { return m_groups; }

private:
    OnGroup m_onGroup;
    KeyOf m_keyOf;
    ItemGroupMap m_groups;
};

}  // namespace Gui
