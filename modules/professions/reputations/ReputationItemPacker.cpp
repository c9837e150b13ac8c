/*
 * Splits item ids into item groups through ItemGrouper, whose two callbacks find an id's group and
 * pass a finished group to the panel.
 */
#include "modules/professions/reputations/ReputationItemPacker.h"

#include "modules/professions/reputations/ReputationInfo.h"
#include "world/World.h"

namespace Gui {
namespace Reputations {

namespace {
constexpr PropertyBag::Field kPackerItemGroupTitle = 1;
}

// The panel is captured as a plain pointer, so it must outlive the packer's use. An unknown group
// or a null panel reports false, meaning nothing was added.
ItemPacker::ItemPacker(Info* info)
    : m_grouper(
          [info](const int& groupId, const IntRange& ids) {
              const ItemGroup* group = World::getInstance()->getItemGroup(groupId);
              if (!group || !info) return false;
              const std::string title =
                  group->m_fields.count(kPackerItemGroupTitle) ? group->m_fields.getString(kPackerItemGroupTitle) : "";
              return info->addItemCells(title, ids);
          },
          [](const int& id) { return Gui::getTemplateItemGroup(id); }) {}

bool ItemPacker::packItems(const IntRange& ids) {
    return m_grouper.packItems(ids);
}

}  // namespace Reputations
}  // namespace Gui
