#pragma once
// The equipment slot map: for every slot key (its mask) the item template worn there. Filled
// once with the standard slots; a reset of the user record never empties it.

#include <map>
#include <string>

class Bag;

class UserSlots {
public:
    class Slot {
    public:
        Slot() = default;
        Slot(int mask, int itemTplId) : m_mask(mask), m_itemTplId(itemTplId) {}
        virtual int getMask() const { return m_mask; }
        virtual void setMask(int value) { m_mask = value; }
        virtual int getItemTplId() const { return m_itemTplId; }
        virtual void setItemTplId(int value) { m_itemTplId = value; }

    private:
        int m_mask = 0;
        int m_itemTplId = 0;  // 0 when the slot is empty
    };

    /// "dual" goes under key 7; any other name under its "slotMask" constant (0 when unknown).
    void addSlot(const std::string& name);
    /// The 25 standard slots, in order.
    void addStandardSlots();
    /// Every slot's item from the bag's worn items (place "slots"); the later item wins.
    void refreshFromBag(const Bag& bag);

    const std::map<int, Slot>& getSlots() const { return m_slots; }
    std::map<int, Slot>& getSlots() { return m_slots; }
    bool empty() const { return m_slots.empty(); }

private:
    std::map<int, Slot> m_slots;
};
