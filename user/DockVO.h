#pragma once
// The player's ship dock and its ships. The dock listens for reply notices (bus 18) while it
// waits for an answer; clear() returns it to its new state and ends that subscription.

#include <cstdlib>
#include <map>
#include <string>

#include "core/events/EventListener.h"

/// One ship of the dock.
class ShipVO {
public:
    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    int getShipTplId() const { return m_shipTplId; }
    void setShipTplId(int value) { m_shipTplId = value; }

private:
    int m_id = 0;
    int m_shipTplId = 0;
};

class DockVO : public EventListener {
public:
    DockVO() = default;
    DockVO(const DockVO&) = delete;
    DockVO& operator=(const DockVO&) = delete;

    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    int getDockTplId() const { return m_dockTplId; }
    void setDockTplId(int value) { m_dockTplId = value; }
    int getState() const { return m_state; }
    void setState(int value) { m_state = value; }
    const std::map<int, ShipVO>& getShips() const { return m_ships; }
    std::map<int, ShipVO>& getShips() { return m_ships; }
    /// The ship whose id is the decimal text, or null.
    const ShipVO* findShip(const std::string& id) const {
        if (id.empty()) return nullptr;
        char* end = nullptr;
        const long value = std::strtol(id.c_str(), &end, 10);
        if (*end != '\0' || value != static_cast<int>(value)) return nullptr;
        auto it = m_ships.find(static_cast<int>(value));
        return it == m_ships.end() ? nullptr : &it->second;
    }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override {
        (void)eventId;
        (void)sender;
        (void)params;
    }

    /// Back to the state of a new dock: no dock, no ships, no bus subscription.
    void clear() {
        removeFromAllDispatchers();
        m_id = 0;
        m_dockTplId = 0;
        m_state = 0;
        m_ships.clear();
    }

private:
    int m_id = 0;
    int m_dockTplId = 0;
    int m_state = 0;
    std::map<int, ShipVO> m_ships;
};
