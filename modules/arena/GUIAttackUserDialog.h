#pragma once
// The attack-player dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/UserVO.h"
#include "world/World.h"
#include <functional>

class BaseUser;

class GUIAttackUserDialog : public MainScreen::LeastWindow {
public:
    GUIAttackUserDialog() : LeastWindow("GUIAttackUserDialog", "GUIAttackUserDialog") {}

    /// Attacks are allowed in the player's location: its area template exists and its
    /// "noAssaults" (field 8) is not set.
    static bool isAssaultAllowedHere() {
        const Area* area = World::getInstance()->getUserVO()->getCurrentArea();
        return area && !area->m_fields.getBool(8);
    }

    /// Sets the dialog up for the target (or none) and the handler of the chosen assault id.
    void setup(const std::shared_ptr<BaseUser>& target, std::function<void(int)> onChoice) {
        m_target = target;
        m_onChoice = std::move(onChoice);
        logCall("setup");
    }
    const std::shared_ptr<BaseUser>& getTarget() const { return m_target; }
    const std::function<void(int)>& getChoiceHandler() const { return m_onChoice; }

private:
    std::shared_ptr<BaseUser> m_target;
    std::function<void(int)> m_onChoice;

public:
    /// Rebuilds its list of players.
    void refreshList() { logCall("refreshList"); }

    /// The nick of the player the dialog is about to attack; empty until the module completes it.
    const std::string& getTargetNick() const { return m_targetNick; }

private:
    std::string m_targetNick;
};
