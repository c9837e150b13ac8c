// The backpack and the items lying on the locations: the character's "bagSize" with its timed
// boost and the cells its items take (no generated template is weightless), and the location's
// items the double hands out after each location's "userInfo". Both come from the generator's
// facts.
#include <string>
#include <utility>

#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

int bagSizeAt(const Character& c, double now) {
    const int base = c.bagSize > 0 ? c.bagSize : devcontent::kDefaultBagSize;
    return now < c.bagBoostEnd ? base + devcontent::kBagBoostSize : base;
}

int bagCellsUsed(const Character& c) {
    int used = 0;
    for (const auto& entry : c.items.members())
        if (!devcontent::weightlessItemTpl(entry.second.get("itemTplId").toInt()) &&
            (itemUnitsIn(entry.second, "bag") > 0 || itemUnitsIn(entry.second, "auction") > 0))
            ++used;
    return used;
}

bool bagOverloaded(const Character& c, double now) {
    return bagCellsUsed(c) > bagSizeAt(c, now);
}

core::Amf areaItemsOf(int areaId) {
    core::Amf items(core::AmfKind::Array);
    for (const devcontent::AreaItemFacts& fact : devcontent::kAreaItems) {
        if (fact.areaId != areaId) continue;
        core::Amf& item = items[fact.id];
        item["id"] = fact.id;
        item["itemTplId"] = fact.itemTplId;
        item["slot"] = 0;
        // The location's item cells count the units of the "bag" place.
        item["place"]["bag"] = 1;
        item["durability"] = devcontent::itemStartDurability(fact.itemTplId);
    }
    return items;
}

core::Amf areaItemsMessage(int areaId, double now) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "areaItems";
    evt["items"] = areaItemsOf(areaId);
    return eventMessage(std::move(evt), now);
}

}  // namespace qm::devserver
