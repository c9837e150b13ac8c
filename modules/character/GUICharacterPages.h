#pragma once
// The least-form base of the character panel's pages: a page reports its kind when shown and
// records the calls its host makes. Main thread only.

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
