#pragma once
// Watches the bag's items that expire and asks the main screen for an expiring-item notice when
// one comes within the warning interval of its end; items that expired offline are announced
// after a short start delay. The main screen owns one and adds it as a child so that it gets the
// per-frame update.

#include <map>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class ItemData;

class ExpirableItemsManager : public GUIFrame {
public:
    /// The warning interval is the settings' "itemExpiredNotificationWarning", at least 10 s.
    ExpirableItemsManager();
    ~ExpirableItemsManager() override;

    /// added: an item with more than the warning interval left is timed; removed: its timer and
    /// its template's notice go. Items that never expire are ignored.
    void trackItem(const ItemData* item, bool added);
    /// Starts over from the whole bag.
    void rebuild();
    /// Queues a notice with no time left for each record whose field 0 names an item template.
    void addExpiredOffline(const std::vector<PropertyBag>& records);
    void update(float dt) override;

    double getWarnBefore() const { return m_warnBefore; }
    const std::map<std::string, double>& getTimers() const { return m_timers; }
    const std::map<int, double>& getPending() const { return m_pending; }

private:
    double m_warnBefore;
    bool m_hasPending = false;
    std::map<int, double> m_pending;         // template id -> seconds left
    std::map<std::string, double> m_timers;  // item id -> seconds left
    int m_startDelay = 10;
};
