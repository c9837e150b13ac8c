#pragma once
// The enchanting window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "modules/main_screen/LeastForm.h"
#include "records/ItemRecords.h"

class GUIEnchants : public MainScreen::LeastWindow {
public:
    GUIEnchants() : LeastWindow("GUIEnchants", "GUIEnchants") {}
    ~GUIEnchants() override { Model::getInstance()->removeListener(BusEvent::kWindowHelpTopic, this); }

    /// Asks to confirm the removal of a meta.
    void confirmRemoveMeta(int a, int b, int c) {
        logCall("confirmRemoveMeta", arg(a) + "," + arg(b) + "," + arg(c));
    }
    /// Takes the meta of that template into its meta cell.
    void insertMeta(int metaTplId) { logCall("insertMeta", arg(metaTplId)); }
    /// Removes the selected meta once the player confirmed it.
    void removeMeta() { logCall("removeMeta"); }
    /// Listens to its help-topic event, shows the item and opens.
    void openForItem(const ItemData& item) {
        logCall("openForItem", item.getId());
        Model::getInstance()->addListener(BusEvent::kWindowHelpTopic, this);
        m_item = item;
        open();
    }
    const ItemData& getItem() const { return m_item; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override {
        if (eventId == BusEvent::kWindowHelpTopic &&
            getParam<std::string>(params, "window", std::string()) == getName())
            setHelpTopic(getParam<std::string>(params, "state", std::string()));
        LeastWindow::onEvent(eventId, sender, params);
    }
    void onClose() override {
        LeastWindow::onClose();
        Model::getInstance()->removeListener(BusEvent::kWindowHelpTopic, this);
    }

private:
    ItemData m_item;
};
