#pragma once
// A row of the location's fight list. Placeholder: its module completes it; until then the row is
// a frame of the given width that keeps the fight record it shows.

#include <memory>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUIFightListItem : public GUIFrame {
public:
    GUIFightListItem(const PropertyBag& record, int width) : m_record(record) { setWidth(width); }

    static std::shared_ptr<GUIFightListItem> create(const PropertyBag& record, int width) {
        auto row = std::make_shared<GUIFightListItem>(record, width);
        row->init();
        return row;
    }

    const PropertyBag& getRecord() const { return m_record; }

private:
    PropertyBag m_record;
};
