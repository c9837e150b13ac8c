/*
 * Sorts item ids into groups by following each template to its kind and from there to the kind's
 * group id, all read from the World's records. The free functions walk that chain themselves,
 * while ItemGrouper gets its key from one callback and hands each finished group to another.
 * ItemGroupOrder gives the display order and looks up the group records at every comparison.
 */
#include "gui/ItemGrouping.h"

#include <algorithm>
#include <tuple>

#include "world/World.h"

namespace Gui {

namespace {

constexpr std::uint8_t kTemplateKindField = 15;  // "kindId"
constexpr std::uint8_t kKindGroupField = 4;      // "groupId"
constexpr std::uint8_t kGroupOrderField = 2;     // "order"

/// Ordered groups first by their order; then the others by id.
std::tuple<int, int> rank(int groupId) {
    // Id 0 is not looked up and ranks as {1, 0}: after every group that has a record, ahead of
    // positive ids that have none.
    const ItemGroup* group = groupId != 0 ? World::getInstance()->getItemGroup(groupId) : nullptr;
    if (group) return {0, group->m_fields.getInt(kGroupOrderField)};
    return {1, groupId};
}

}  // namespace

int getTemplateItemGroup(int templateId) {
    const World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(templateId);
    if (!tpl) return 0;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(kTemplateKindField));
    return kind ? kind->m_fields.getInt(kKindGroupField) : 0;
}

// Groups with the same order value are equivalent here: ids 7 and 9, both with order 3, rank {0,
// 3} and share one entry in a map sorted this way.
bool ItemGroupOrder::operator()(int a, int b) const {
    return rank(a) < rank(b);
}

void addTemplateToGroups(ItemGroupMap& groups, int templateId) {
    const World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(templateId);
    if (!tpl) return;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(kTemplateKindField));
    if (!kind) return;
    groups[kind->m_fields.getInt(kKindGroupField)].push_back(templateId);
}

// Reads only the keys of the items; templates without a record or kind are left out.
std::map<int, std::vector<int>> groupItemTplsByGroup(const std::map<int, int>& items) {
    const World* world = World::getInstance();
    std::map<int, std::vector<int>> groups;
    for (const auto& entry : items) {
        const ItemTpl* tpl = world->getItemTpl(entry.first);
        if (!tpl) continue;
        const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(kTemplateKindField));
        if (!kind) continue;
        groups[kind->m_fields.getInt(kKindGroupField)].push_back(entry.first);
    }
    return groups;
}

ItemGrouper::ItemGrouper(OnGroup onGroup, KeyOf keyOf)
    : m_onGroup(std::move(onGroup)), m_keyOf(std::move(keyOf)) {}

// Without a key callback all ids land under key 0. Repeated ids within a group are dropped, and
// every group is reported even after one has returned true.
bool ItemGrouper::pack(const IntRange& ids) {
    m_groups.clear();
    for (int id : ids) {
        const int key = m_keyOf ? m_keyOf(id) : 0;
        std::vector<int>& members = m_groups[key];  // an equivalent key already present is reused
        if (std::find(members.begin(), members.end(), id) == members.end()) members.push_back(id);
    }
    bool any = false;
    for (const auto& entry : m_groups) {
        const std::vector<int> copy = entry.second;
        if (m_onGroup && m_onGroup(entry.first, IntRange(copy))) any = true;
    }
    return any;
}

}  // namespace Gui
