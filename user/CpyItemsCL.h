#pragma once
// A collection of item instances keyed by item id, answering questions by place ("bag",
// "auction", the belts, ...). The player's model holds one for the items lying in the current
// location; the player's bag (Bag) is another.

#include <map>
#include <string>
#include <unordered_map>

#include "records/ItemRecords.h"

#include "core/utils/ServerNumbers.h"

class CpyItemsCL {
public:
    using Items = std::map<std::string, ItemData>;

    virtual ~CpyItemsCL() = default;

    /// Removes every item.
    virtual void clear() { m_items.clear(); }
    /// Replaces all items by a copy of the map (its own map changes nothing).
    virtual void setItems(const Items& items) {
        if (&items != &m_items) m_items = items;
    }
    virtual const Items& getItems() const { return m_items; }
    /// Stores a copy under the item's id, replacing an item with that id.
    virtual void addItem(const ItemData& item) { m_items[item.getId()] = item; }
    virtual void updateItem(const ItemData& item) { addItem(item); }
    virtual void removeItem(const std::string& id) { m_items.erase(id); }
    virtual const ItemData* findItem(const std::string& id) const {
        auto it = m_items.find(id);
        return it == m_items.end() ? nullptr : &it->second;
    }
    /// The first item in id order of the template that, when a place is given, has a count
    /// other than 0 there; null when none.
    virtual const ItemData* findByTemplate(int itemTplId, const std::string& place) const {
        for (const auto& entry : m_items) {
            const ItemData& item = entry.second;
            if (item.getItemTplId() == itemTplId && (place.empty() || item.getPlace(place) != 0))
                return &item;
        }
        return nullptr;
    }
    /// The first item in id order of each template: what findByTemplate(template, "") finds, for
    /// every template in one pass over the items.
    std::unordered_map<int, const ItemData*> firstByTemplate() const {
        std::unordered_map<int, const ItemData*> out;
        out.reserve(m_items.size());
        for (const auto& entry : m_items) out.emplace(entry.second.getItemTplId(), &entry.second);
        return out;
    }
    virtual const ItemData* findByTemplateInPlace(int itemTplId, const std::string& place) const {
        return findByTemplate(itemTplId, place);
    }
    /// The sum of the counts in the place over the items of the template.
    virtual int countByTemplate(int itemTplId, const std::string& place) const {
        std::int64_t total = 0;
        for (const auto& entry : m_items)
            if (entry.second.getItemTplId() == itemTplId) total += entry.second.getPlace(place);
        return Utils::clampedInteger<int>(total);
    }
    /// Copies of the items with a positive count in the place.
    virtual Items getItemsInPlace(const std::string& place) const {
        Items out;
        for (const auto& entry : m_items)
            if (entry.second.getPlace(place) > 0) out.insert(entry);
        return out;
    }

protected:
    Items m_items;
};
