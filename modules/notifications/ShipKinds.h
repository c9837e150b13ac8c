#pragma once
// The sea voyage notifications: the player's ship came to shore, a clan's invitation aboard one
// of its ships, and an invitation that ended (declined by the invitee or no longer valid).

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/NotificationFrames.h"

namespace Modules::Notifications::Ship {

/// The ship picture of the arrival and the invitation: "notifications" record 65368's
/// "picture"; empty without the record.
std::string shipPicture();

namespace Arrival {
/// The player's ship arrived.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    static constexpr const char* kText = "Ваш корабль причалил к берегу";
    explicit ItemFrame(std::string shipId);
    const std::string& getShipId() const { return m_shipId; }

private:
    void build();
    std::string m_shipId;
};
}  // namespace Arrival

namespace Invite {
/// An invitation aboard: the invitation record ("shipId", "areaId", "clan", "title"), its ship id
/// and the inviter's nick (empty when the event names none). Accepting only closes the item;
/// declining sends the decline through the player's dock.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 180.f;
    ItemFrame(PropertyBag invite, std::string shipId, std::string nick);
    const PropertyBag& getInvite() const { return m_invite; }
    const std::string& getShipId() const { return m_shipId; }
    const std::string& getNick() const { return m_nick; }
    std::shared_ptr<GUIWidget> getAcceptButton() const { return m_acceptButton; }
    std::shared_ptr<GUIWidget> getDeclineButton() const { return m_declineButton; }

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    void build();
    PropertyBag m_invite;
    std::string m_shipId;
    std::string m_nick;
    std::shared_ptr<GUIWidget> m_acceptButton;
    std::shared_ptr<GUIWidget> m_declineButton;
};
}  // namespace Invite

namespace Dead {
/// An invitation that ended: the ship's title (expired) or the nick that declined (declined set).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 180.f;
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_sandclock.png";
    ItemFrame(std::string text, bool declined);
    const std::string& getText() const { return m_text; }
    bool isDeclined() const { return m_declined; }

private:
    void build();
    std::string m_text;
    bool m_declined;
};
}  // namespace Dead

}  // namespace Modules::Notifications::Ship
