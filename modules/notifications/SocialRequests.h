#pragma once
// The social and clan offers of the notification list: a clan's invitation, a friendship offer,
// a healer's offer, a trade offer (request items with the offering player's line), and another
// clan's alliance invitation with its own two buttons.

#include <memory>
#include <string>

#include "gui/NotificationFrames.h"
#include "modules/notifications/RequestItem.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"

class HealRequested;

namespace Modules::Notifications {

namespace Request {

namespace Clan {
/// A clan leader invites the player: the clan's title and its joining tax; the finder's key is
/// the clan id.
class ItemFrame : public Request::ItemFrame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_guildInvite.png";
    ItemFrame(int clanId, BaseUser leader);
    int getClanId() const { return m_clanId; }
    int getKey() const { return m_clanId; }
    const BaseUser& getLeader() const { return m_leader; }
    /// The two lines: the invitation with the clan's title (markup-safe), then the tax.
    static std::string text(const BaseUser& leader);

private:
    void build();
    int m_clanId;
    BaseUser m_leader;
};
}  // namespace Clan

namespace Friend {
/// A player asks to become a friend; the finder's key is the requester's nick. A click on the
/// requester's line asks for the player's public data.
class ItemFrame : public Request::ItemFrame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_friendship.png";
    explicit ItemFrame(BaseUser requester);
    ItemFrame(BaseUser requester, std::string nick);
    const BaseUser& getRequester() const { return m_requester; }
    const std::string& getKey() const { return m_nick; }

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    void build();
    BaseUser m_requester;
    std::string m_nick;
};
}  // namespace Friend

namespace Heal {
/// A healer offers to heal the player's injuries; the event carries the injuries, the cost and
/// the expiry (seconds), which counts whether the item is shown or not. Accepting hands the event
/// to the heal window.
class ItemFrame : public Request::ItemFrame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_heal.png";
    ItemFrame(BaseUser healer, std::shared_ptr<const HealRequested> request);
    ItemFrame(BaseUser healer, const std::string& nick, std::shared_ptr<const HealRequested> request);
    const BaseUser& getHealer() const { return m_healer; }
    const std::shared_ptr<const HealRequested>& getRequest() const { return m_request; }

private:
    void build();
    BaseUser m_healer;
    std::shared_ptr<const HealRequested> m_request;
};
}  // namespace Heal

namespace Trade {
/// Another player offers a trade: accepting opens the trade dialog, declining cancels the trade.
class ItemFrame : public Request::ItemFrame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_trade.png";
    explicit ItemFrame(BaseUser opponent);
    const BaseUser& getOpponent() const { return m_opponent; }

private:
    void build();
    BaseUser m_opponent;
};
}  // namespace Trade

}  // namespace Request

namespace ClanAlliance {
/// Another clan invites the player's clan into an alliance ("id", "title" of the inviting clan);
/// 180 s of shown time.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 180.f;
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_guildInvite.png";
    explicit ItemFrame(Alliancer alliance);
    const Alliancer& getAlliance() const { return m_alliance; }
    int getClanId() const { return m_clanId; }
    std::shared_ptr<GUIWidget> getAcceptButton() const { return m_acceptButton; }
    std::shared_ptr<GUIWidget> getDeclineButton() const { return m_declineButton; }

private:
    void build();
    Alliancer m_alliance;
    int m_clanId;
    std::shared_ptr<GUIWidget> m_acceptButton;
    std::shared_ptr<GUIWidget> m_declineButton;
};

/// The two buttons: each sends its answer for the item's clan and closes the item.
std::shared_ptr<GUIFrame> createAcceptButton(const std::string& caption, ItemFrame& item);
std::shared_ptr<GUIFrame> createDeclineButton(const std::string& caption, ItemFrame& item);
}  // namespace ClanAlliance

}  // namespace Modules::Notifications
