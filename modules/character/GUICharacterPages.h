#pragma once
// The mount, dragonform and gifts pages of the character panel in their least form: each
// reports its kind when shown and records the calls its host makes. Main thread only.

#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"
#include "user/GoalVO.h"

class GUIUserInfoInterface;

class GUICharacterLeastPage : public GUIPropertyPage {
public:
    GUICharacterLeastPage(const std::string& icon, GUIUserInfoInterface* host, int kind, bool module, bool compare);
    void onPageShown() override;
    /// Every call of the host, oldest first ("refresh", "showEquipment" ...).
    const std::vector<std::string>& getCalls() const { return m_calls; }

protected:
    void record(const std::string& call) { m_calls.push_back(call); }
    GUIUserInfoInterface* m_host;
    int m_kind;
    bool m_module;
    bool m_compare;

private:
    std::vector<std::string> m_calls;
};

class GUIMountPage : public GUICharacterLeastPage {
public:
    GUIMountPage(GUIUserInfoInterface* host, bool module, bool compare);
    void setShowStats(bool show) {
        m_showStats = show;
        record(show ? "setShowStats true" : "setShowStats false");
    }
    bool isShowingStats() const { return m_showStats; }
    int getSelectedMountId() const { return m_selectedMountId; }
    void selectMount(int mountId, bool fromClick) {
        record("selectMount " + std::to_string(mountId) + (fromClick ? " true" : " false"));
    }
    /// Test seam until the page lists the mounts.
    void setSelectedMountId(int mountId) { m_selectedMountId = mountId; }

private:
    bool m_showStats = false;
    int m_selectedMountId = 0;
};

class GUIDragonformPage : public GUICharacterLeastPage {
public:
    GUIDragonformPage(GUIUserInfoInterface* host, bool module, bool compare);
    void refreshData(int eventId) { record("refreshData " + std::to_string(eventId)); }
    void showEquipment() { record("showEquipment"); }
    void clearTaskTarget() { record("clearTaskTarget"); }
};

class GUIGiftsPage : public GUICharacterLeastPage {
public:
    GUIGiftsPage(GUIUserInfoInterface* host, bool module);
    void setFilter(const std::string& filter) { record("setFilter " + filter); }
};
