#pragma once
// The group offers of the notification list: party, raid and mentors invitations (request items
// with a second button that pops up the group's members) and the instance queue's offer with its
// own buttons and a line counting down the time it stays valid.

#include <memory>
#include <string>

#include <boost/optional.hpp>

#include "core/utils/Countdown.h"
#include "gui/GUIPopupManager.h"
#include "gui/NotificationFrames.h"
#include "modules/notifications/RequestItem.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"

class GUILabel;

namespace Modules::Notifications {

using MembersMap = AmfLongMap<BaseUser>;

namespace Request {

namespace Detail {
/// Pops up the members in a users list of the kind at the item's extra button; a second call for
/// the same popup kind and button closes it again.
void showMembersPopup(Request::ItemFrame& item, const MembersMap& members, int listKind, Gui::PopupType popupKind);
}  // namespace Detail

/// What tells a party invitation from a raid invitation.
struct GroupKind {
    const char* icon;
    const char* text;
    const char* membersCaption;
    int listKind;
    Gui::PopupType popupKind;
    int (*accept)(const std::string& id);
    int (*decline)(const std::string& id);
};

/// A party or raid invitation: the inviting member, the members and the lifetime in seconds
/// (none: no lifetime), which counts whether the item is shown or not. The finder's key is the
/// group id.
class GroupItemFrame : public Request::ItemFrame {
public:
    const std::string& keyId() const { return m_requestId; }
    const std::string& getKey() const { return m_requestId; }
    const BaseUser& getInviter() const { return m_inviter; }
    const MembersMap& getMembers() const { return m_members; }
    const boost::optional<float>& getExpire() const { return m_expire; }

protected:
    GroupItemFrame(const GroupKind& kind, std::string requestId, BaseUser inviter, MembersMap members,
                   boost::optional<float> expire);

private:
    std::string m_requestId;
    BaseUser m_inviter;
    MembersMap m_members;
    boost::optional<float> m_expire;
};

namespace Party {
class ItemFrame : public GroupItemFrame {
public:
    static const GroupKind kKind;
    ItemFrame(std::string partyId, BaseUser inviter, MembersMap members, boost::optional<float> expire);
};
}  // namespace Party

namespace Raid {
class ItemFrame : public GroupItemFrame {
public:
    static const GroupKind kKind;
    ItemFrame(std::string raidId, BaseUser inviter, MembersMap members, boost::optional<float> expire);
};
}  // namespace Raid

namespace Mentors {
/// An invitation into the mentors' group; at most one stands at a time.
class ItemFrame : public Request::ItemFrame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_groupInvite.png";
    ItemFrame(BaseUser inviter, MembersMap members, boost::optional<float> expire);
    const BaseUser& getInviter() const { return m_inviter; }
    const MembersMap& getMembers() const { return m_members; }
    const boost::optional<float>& getExpire() const { return m_expire; }

private:
    BaseUser m_inviter;
    MembersMap m_members;
    boost::optional<float> m_expire;
};
}  // namespace Mentors

namespace Instance {
/// A place in an instance queue offered until a moment of the server clock (0: no end). The
/// countdown advances only while the item is open and not hidden; the close button sends nothing.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_raidInvite.png";
    ItemFrame(int queueId, double expireTime);
    int getQueueId() const { return m_queueId; }
    double getExpireTime() const { return m_expireTime; }
    std::shared_ptr<GUILabel> getTimeLabel() const { return m_timeLabel; }
    std::shared_ptr<GUIWidget> getAcceptButton() const { return m_acceptButton; }
    std::shared_ptr<GUIWidget> getDeclineButton() const { return m_declineButton; }
    /// "(актуально <duration>)" for the seconds left (at most two units).
    static std::string timeText(int secondsLeft);

    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void showTimeLeft(int secondsLeft);

private:
    void build();
    int m_queueId;
    double m_expireTime;
    Utils::Countdown m_countdown;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUIWidget> m_acceptButton;
    std::shared_ptr<GUIWidget> m_declineButton;
};
}  // namespace Instance

}  // namespace Request

}  // namespace Modules::Notifications
