#pragma once
// The items lying in the current location, keyed by item id.

#include <map>
#include <string>

#include "records/ItemRecords.h"

class CpyItemsCL {
public:
    const std::map<std::string, ItemData>& getItems() const { return m_items; }
    std::map<std::string, ItemData>& getItems() { return m_items; }
    void clear() { m_items.clear(); }

private:
    std::map<std::string, ItemData> m_items;
};
