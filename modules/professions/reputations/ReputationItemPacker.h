#pragma once
// The reputations' item packer: the ids grouped by item group (each id once per group), the
// groups in their "order", each handed to the panel under the group's title; ids without an
// item group make no cells.

#include "world/ItemGrouping.h"
#include "modules/professions/reputations/ReputationItemPackerBase.h"

namespace Gui {
namespace Reputations {

class Info;

class ItemPacker : public ItemPackerBase {
public:
    explicit ItemPacker(Info* info);
    bool packItems(const IntRange& ids) override;

private:
    Gui::ItemGrouper m_grouper;
};

}  // namespace Reputations
}  // namespace Gui
