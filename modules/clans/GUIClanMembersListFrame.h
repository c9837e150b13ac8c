#pragma once
// The ledger's player picker: under the title "Игроки" one button per nick in byte order, all of
// one width, at most four visible at once. A pick hands the nick to the owner and closes the
// picker's popup. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "gui/GUIFrame.h"

class GUIListPanel;

class GUIClanMembersListFrame : public GUIFrame {
public:
    /// The nicks are read once.
    GUIClanMembersListFrame(const std::set<std::string>& nicks, std::function<void(const std::string&)> onPick);
    ~GUIClanMembersListFrame() override;

    const std::map<std::shared_ptr<GUIWidget>, std::string>& getButtons() const { return m_buttons; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    /// The buttons top to bottom.
    const std::shared_ptr<GUIFrame>& getColumn() const { return m_column; }

private:
    void pick(const std::string& nick);

    std::function<void(const std::string&)> m_onPick;
    std::map<std::shared_ptr<GUIWidget>, std::string> m_buttons;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_column;
};
