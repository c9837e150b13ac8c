#pragma once
// The healer dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/LeastForm.h"
#include "records/UserRecords.h"

class GUIHealerDialog : public MainScreen::LeastWindow {
public:
    GUIHealerDialog() : LeastWindow("GUIHealerDialog", "GUIHealerDialog") {}
    ~GUIHealerDialog() override { Model::getInstance()->removeListener(BusEvent::kHealInfo, this); }

    /// Keeps the player's data, listens to the heal information and asks the server for the heal
    /// information of that player's nick.
    void requestHealInfo(const BaseUser& user) {
        m_user = user;
        const std::string& nick = user.m_fields.getString(kNickField);
        logCall("requestHealInfo", nick);
        Model::getInstance()->addListener(BusEvent::kHealInfo, this);
        ScriptClient::healInfo(nick);
    }
    const BaseUser& getUser() const { return m_user; }

private:
    static constexpr PropertyBag::Field kNickField = 2;  // BaseUser "nick"
    BaseUser m_user;
};
