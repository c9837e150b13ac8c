// The one way items come into a character's bag, whoever gives them (a trade, a lot, a purchase,
// a quest, a harvest, a ship, a bonus): the served template's "stacked" decides whether the units
// join the stack held there, and the served "tradable" whether an item may change hands.

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

std::vector<core::Amf> giveItemUnits(Character& c, int itemTplId, int count, double now, const core::Amf& record,
                                     const std::string& newId) {
    std::vector<core::Amf> events;
    if (count < 1) return events;
    const bool held = record.isArray();
    if (devcontent::itemStacked(itemTplId) && (!held || !itemHeldIn(c, itemTplId, "bag").empty()))
        return storeAddToStack(c, itemTplId, count, now);
    if (held) {
        // The item as its giver held it, all the units in one record (up to the stack bound, the
        // rest joining it as more stacks): a stack that the bag did not hold yet, or an item of
        // its own.
        const std::string id = newId.empty() || c.items.hasKey(newId) ? storeNewItemId(c) : newId;
        core::Amf& item = c.items[id];
        item = record;
        item.erase("slot");
        item["id"] = id;
        item["itemTplId"] = itemTplId;
        if (!item.hasKey("createTime")) item["createTime"] = now;
        const bool stacked = devcontent::itemStacked(itemTplId);
        const int inRecord = stacked ? std::min(count, devcontent::itemStackMax(itemTplId)) : count;
        core::Amf place(core::AmfKind::Array);
        place["bag"] = inRecord;
        item["place"] = std::move(place);
        core::Amf event = item;
        event["evt"] = "itemInfo";
        events.push_back(std::move(event));
        if (count > inRecord)
            for (core::Amf& more : storeAddToStack(c, itemTplId, count - inRecord, now))
                events.push_back(std::move(more));
        return events;
    }
    for (int unit = 0; unit < count; ++unit) {
        const std::string id = unit == 0 && !newId.empty() && !c.items.hasKey(newId) ? newId : storeNewItemId(c);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = itemTplId;
        item["place"] = "bag";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(itemTplId);
        // A template with a lifetime: the item expires that long after it was given.
        if (const double lifetime = devcontent::itemTemplateLifetime(itemTplId); lifetime > 0)
            item["expireTime"] = now + lifetime;
        if (devcontent::bindsOnEquip(itemTplId)) item["bindOnEquip"] = true;
        core::Amf event = item;
        event["evt"] = "itemInfo";
        events.push_back(std::move(event));
    }
    return events;
}

bool itemTradable(const core::Amf& item) {
    if (item.hasKey("tradable")) return item.get("tradable").toBool();
    const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(item.get("itemTplId").toInt());
    return tpl && tpl->tradable;
}

}  // namespace qm::devserver
