#pragma once
// The player's items ("items"), keyed by item id.

#include <map>
#include <string>

#include "records/ItemRecords.h"

class Bag {
public:
    const std::map<std::string, ItemData>& getItems() const { return m_items; }
    std::map<std::string, ItemData>& getItems() { return m_items; }
    void clear() { m_items.clear(); }

private:
    std::map<std::string, ItemData> m_items;
};
