/*
 * Builds the equipment slot map and fills it from the bag. The slots have to be added first, since
 * refreshing writes only to keys already in the map.
 */
#include "user/UserSlots.h"

#include "user/Bag.h"
#include "world/World.h"

namespace {
constexpr int kDualSlotKey = 7;
const char* const kStandardSlots[] = {
    "ring1", "ring2", "brace",     "boot",      "glove", "shoulder", "head",  "bag1",   "mech",
    "bag2",  "tool",  "leftHand",  "rightHand", "dual",  "morok1",   "belt1", "morok2", "belt2",
    "ear1",  "ear2",  "accessory", "trousers",  "body",  "amulet",   "neck",
};
}  // namespace

void UserSlots::addSlot(const std::string& name) {
    const int key = name == "dual" ? kDualSlotKey : World::getInstance()->getEnumValue("slotMask", name);
    m_slots[key] = Slot(key, 0);
}

void UserSlots::addStandardSlots() {
    for (const char* name : kStandardSlots) addSlot(name);
}

void UserSlots::refreshFromBag(const Bag& bag) {
    // Clearing first empties the slots whose item was taken off; worn items then fill theirs, and
    // an item with an unlisted slot key is passed over.
    for (auto& entry : m_slots) entry.second.setItemTplId(0);
    for (const auto& entry : bag.getItems()) {
        const ItemData& item = entry.second;
        if (item.getPlace("slots") == 0) continue;
        auto slot = m_slots.find(item.getSlot());
        if (slot != m_slots.end()) slot->second.setItemTplId(item.getItemTplId());
    }
}
