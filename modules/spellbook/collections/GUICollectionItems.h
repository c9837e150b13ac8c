#pragma once
// The parts strip of a collection: one column per part (in "items" key order) with the part's
// cell (its count shown from 2, greyed when not owned) and a purchase button under it; a click on
// a cell opens the item card. It rebuilds on every change of the player's items and tells whether
// every part is owned. Made with std::make_shared, then init. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrame.h"


class GUICollectionItems : public GUIFrame {
public:
    static constexpr int kPartCellId = -17;

    GUICollectionItems(const Template::Collection* collection, std::string cellImage);
    ~GUICollectionItems() override;

    /// Builds the columns again from the player's items.
    void rebuild();
    bool isComplete() const { return m_complete; }

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    /// A copy (none for a null record): the strip rebuilds on the bus's events, which may come
    /// after the table was stored again.
    std::optional<Template::Collection> m_collection;
    std::string m_cellImage;
    bool m_complete = true;
};
