#pragma once
// The fight control's dragon button: a small frame around the avatar of the player's dragon; a
// click summons the dragon when the dragon settings' condition allows it. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUIDragonAvatar;

class GUIDragonButton : public GUIFrame {
public:
    GUIDragonButton();
    ~GUIDragonButton() override;

    /// A click on the avatar summons the dragon; the button hides once the request is filed.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Files "summonDragon" (urgent, in "fight") when the condition allows it, else shows the
    /// reason; whether it was filed. Nothing while the fight finishes.
    bool summonDragon();

    std::shared_ptr<GUIDragonAvatar> getAvatar() const { return m_avatar; }

private:
    std::shared_ptr<GUIDragonAvatar> m_avatar;
};
