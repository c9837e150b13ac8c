#pragma once
// The curse-player dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "modules/main_screen/LeastForm.h"

class GUICurseUserDialog : public MainScreen::LeastWindow {
public:
    GUICurseUserDialog() : LeastWindow("GUICurseUserDialog", "GUICurseUserDialog") {}
    /// Rebuilds its content.
    void refresh() { logCall("refresh"); }
    /// Keeps the player's record and opens for a curse or, with machinoids, for a mechanoid.
    void openFor(const PropertyBag& user, bool machinoids) {
        m_user = user;
        m_machinoids = machinoids;
        logCall("openFor", user.getString(kNickField) + "," + arg(machinoids));
        open();
    }
    const PropertyBag& getUser() const { return m_user; }
    bool isForMachinoids() const { return m_machinoids; }

private:
    static constexpr PropertyBag::Field kNickField = 2;  // BaseUser "nick"
    PropertyBag m_user;
    bool m_machinoids = false;
};
