#pragma once
// The popup of an empty equipment slot: the slot's description and, from the settings'
// "recomendedItemsLevelCap" on and when the world recommends something for the slots, a button
// to the recommended items window ("Лучшая амуниция"; "Лучшая оснастка" for a ship slot). Made by
// the equipment slot cell for each tooltip request. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/ItemClassRecords.h"

class GUICustomRichTextView;

class GUIEmptySlotDescrWindow : public GUIFrame {
public:
    explicit GUIEmptySlotDescrWindow(std::vector<Slot> slots);
    ~GUIEmptySlotDescrWindow() override;

    /// The button opens the recommended items window for every slot and closes the popup.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::vector<Slot>& getSlots() const { return m_slots; }
    const std::shared_ptr<GUIWidget>& getButton() const { return m_button; }
    const std::shared_ptr<GUICustomRichTextView>& getDescription() const { return m_description; }

private:
    /// The world's records of the slots (by id), else the copies.
    std::vector<const Slot*> slotRecords() const;

    std::vector<Slot> m_slots;
    std::shared_ptr<GUIWidget> m_button;
    std::shared_ptr<GUICustomRichTextView> m_description;
};
