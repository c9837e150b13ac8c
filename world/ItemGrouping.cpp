/*
 * Resolves a template id to its item kind, reads the kind's group id and collects template ids
 * under it. ItemGroupOrder looks ranks up in the World at each comparison, so a map using it
 * relies on the group records staying unchanged while it holds entries. ItemGrouper takes its keys
 * from a callback instead, fills its map and then passes each group to a second callback.
 */
#include "world/ItemGrouping.h"

#include <algorithm>
#include <tuple>

#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace Gui {

namespace {

constexpr std::uint8_t kTemplateKindField = 15;  // "kindId"
constexpr std::uint8_t kKindGroupField = 4;      // "groupId"
constexpr std::uint8_t kGroupOrderField = 2;     // "order"

/// Ordered groups first by their order; then the others by id.
std::tuple<int, int> rank(int groupId) {
    const ItemGroup* group = groupId != 0 ? World::getInstance()->getItemGroup(groupId) : nullptr;
    // The first element decides: a known group with order 50 gives {0, 50} and sorts before an
    // unknown group 3, which gives {1, 3}.
    if (group) return {0, group->m_fields.getInt(kGroupOrderField)};
    return {1, groupId};
}

/// The item kind of the template; null when the template or its kind is unknown.
const PropertyBag* kindOf(int templateId) {
    const ItemTpl* tpl = records::lookupItemTpl(templateId);
    if (!tpl) return nullptr;
    const ItemKind* kind = World::getInstance()->getItemKind(tpl->m_fields.getInt(kTemplateKindField));
    return kind ? &kind->m_fields : nullptr;
}

}  // namespace

int getTemplateItemGroup(int templateId) {
    const PropertyBag* kind = kindOf(templateId);
    return kind ? kind->getInt(kKindGroupField) : 0;
}

bool ItemGroupOrder::operator()(int a, int b) const {
    return rank(a) < rank(b);
}

void addTemplateToGroups(ItemGroupMap& groups, int templateId) {
    const PropertyBag* kind = kindOf(templateId);
    if (!kind) return;
    groups[kind->getInt(kKindGroupField)].push_back(templateId);
}

std::map<int, std::vector<int>> groupItemTplsByGroup(const std::map<int, int>& items) {
    std::map<int, std::vector<int>> groups;
    for (const auto& entry : items) {
        const PropertyBag* kind = kindOf(entry.first);
        if (!kind) continue;
        // Keys are plain ints here, so two groups sharing an order keep separate entries, unlike
        // in an ItemGroupMap.
        groups[kind->getInt(kKindGroupField)].push_back(entry.first);
    }
    return groups;
}

ItemGrouper::ItemGrouper(OnGroup onGroup, KeyOf keyOf)
    : m_onGroup(std::move(onGroup)), m_keyOf(std::move(keyOf)) {}

bool ItemGrouper::pack(const IntRange& ids) {
    m_groups.clear();
    for (int id : ids) {
        // Without a key function every id lands in the single group 0.
        const int key = m_keyOf ? m_keyOf(id) : 0;
        std::vector<int>& members = m_groups[key];  // an equivalent key already present is reused
        if (std::find(members.begin(), members.end(), id) == members.end()) members.push_back(id);
    }
    bool any = false;
    for (const auto& entry : m_groups) {
        const std::vector<int> copy = entry.second;
        // The callback runs for every group, even after one has returned true. Its range views the
        // copy, which ends with this iteration, so it must not be kept; nor may the callback call
        // pack on this grouper, which would clear the map being walked.
        if (m_onGroup && m_onGroup(entry.first, IntRange(copy))) any = true;
    }
    return any;
}

}  // namespace Gui
