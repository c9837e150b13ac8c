#pragma once
// The small list window "clanListWindow": yellow check boxes from which the members page picks a
// member's rank ("Звания") or a leader candidate ("Лидер"). It sends the rank commands itself.

#include <functional>
#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class BaseUser;
class GUIListPanel;

class GUIClanGenericListWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIClanGenericListWindow();
    ~GUIClanGenericListWindow() override;

    /// The rank list for the member (title "Звания"); a null member opens nothing.
    void setupRankChoice(const std::shared_ptr<BaseUser>& member, const std::string& rankTitle,
                         const std::string& roleId);
    /// The clan's members (title "Лидер"); the callback receives the chosen nick.
    void setupLeaderChoice(const std::string& nick, std::function<void(const std::string&)> callback);
    /// What a rank entry does.
    static void applyRankChoice(const std::string& nick, const std::string& currentRoleId, bool isLeader,
                                const std::string& chosenTitle, const std::string& chosenRoleId);
    /// The caption of a role: at most 24 UTF-16 units, then "..." (never half a surrogate pair).
    static std::string roleCaption(const std::string& title);

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    /// The list height for n entries of height h.
    void sizeList(int width, int entryHeight, int count);

    std::function<void(const std::string&)> m_choiceCallback;
    std::shared_ptr<GUIListPanel> m_list;
};
