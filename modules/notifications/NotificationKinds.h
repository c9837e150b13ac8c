#pragma once
// The kinds of notification items the player's model raises. Narrow forms: each item keeps what
// it was made from; the finder's key of a kind is its getKey() (keyId() of party and raid
// requests, the node tag for OutForItem).

#include <memory>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "core/props/PropertyBag.h"
#include "gui/NotificationFrames.h"
#include "modules/notifications/InfoKinds.h"
#include "modules/notifications/RequestItem.h"
#include "records/ClanRecords.h"
#include "records/FightResultRecords.h"
#include "records/ItemRecords.h"
#include "records/UserRecords.h"

class HealRequested;

namespace Modules::Notifications {

using MembersMap = AmfLongMap<BaseUser>;

namespace FightResults {
/// A finished fight's results.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(FightResultVO result) : m_result(std::move(result)) {}
    const FightResultVO& getResult() const { return m_result; }

private:
    FightResultVO m_result;
};
}  // namespace FightResults

namespace MinerAttack {
/// A miner of the player's farm point under attack: the farm point id and the attacker.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int farmPointId, BaseUser user) : m_farmPointId(farmPointId), m_user(std::move(user)) {}
    int getFarmPointId() const { return m_farmPointId; }
    const BaseUser& getUser() const { return m_user; }

private:
    int m_farmPointId;
    BaseUser m_user;
};
}  // namespace MinerAttack

namespace HouseRentFinished {
/// A rented room's rent ends within a day.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_alert1.png";
    static constexpr const char* kText = "Аренда комнаты заканчивается через сутки";
    ItemFrame();
    void init() override;
};
}  // namespace HouseRentFinished

namespace Ship {
namespace Arrival {
/// The player's ship arrived.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string shipId) : m_shipId(std::move(shipId)) {}
    const std::string& getShipId() const { return m_shipId; }

private:
    std::string m_shipId;
};
}  // namespace Arrival
namespace Invite {
/// An invitation aboard: the invitation record, its ship id and the inviter's nick.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(PropertyBag invite, std::string shipId, std::string nick)
        : m_invite(std::move(invite)), m_shipId(std::move(shipId)), m_nick(std::move(nick)) {}
    const PropertyBag& getInvite() const { return m_invite; }
    const std::string& getShipId() const { return m_shipId; }
    const std::string& getNick() const { return m_nick; }

private:
    PropertyBag m_invite;
    std::string m_shipId;
    std::string m_nick;
};
}  // namespace Invite
namespace Dead {
/// An invitation that ended: the ship's title (expired) or the nick that declined (declined set).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(std::string text, bool declined) : m_text(std::move(text)), m_declined(declined) {}
    const std::string& getText() const { return m_text; }
    bool isDeclined() const { return m_declined; }

private:
    std::string m_text;
    bool m_declined;
};
}  // namespace Dead
}  // namespace Ship

namespace ExpiredItem {
/// An item about to expire: the item id and the seconds left (0: none known).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int id, double time) : m_id(id), m_time(time) {}
    int getId() const { return m_id; }
    double getTime() const { return m_time; }
    void setTime(double time) { m_time = time; }

private:
    int m_id;
    double m_time;
};
}  // namespace ExpiredItem

namespace ClanAlliance {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(Alliancer alliance) : m_alliance(std::move(alliance)) {}
    const Alliancer& getAlliance() const { return m_alliance; }

private:
    Alliancer m_alliance;
};
}  // namespace ClanAlliance

namespace Request {
namespace Friend {
/// A player asks to become a friend; the finder's key is the requester's nick.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(BaseUser requester) : m_requester(std::move(requester)) {}
    const BaseUser& getRequester() const { return m_requester; }
    const std::string& getKey() const { return m_requester.m_fields.getString(2); }  // "nick"

private:
    BaseUser m_requester;
};
}  // namespace Friend

namespace Clan {
/// A clan leader invites the player; the finder's key is the clan id.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int clanId, BaseUser leader) : m_clanId(clanId), m_leader(std::move(leader)) {}
    int getClanId() const { return m_clanId; }
    int getKey() const { return m_clanId; }
    const BaseUser& getLeader() const { return m_leader; }

private:
    int m_clanId;
    BaseUser m_leader;
};
}  // namespace Clan

namespace Heal {
/// A healer offers to heal the player's injuries; the event carries the injuries, the cost and
/// the expiry.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(BaseUser healer, std::shared_ptr<const HealRequested> request)
        : m_healer(std::move(healer)), m_request(std::move(request)) {}
    const BaseUser& getHealer() const { return m_healer; }
    const std::shared_ptr<const HealRequested>& getRequest() const { return m_request; }

private:
    BaseUser m_healer;
    std::shared_ptr<const HealRequested> m_request;
};
}  // namespace Heal

namespace Instance {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int queueId, double expireTime) : m_queueId(queueId), m_expireTime(expireTime) {}
    int getQueueId() const { return m_queueId; }
    double getExpireTime() const { return m_expireTime; }

private:
    int m_queueId;
    double m_expireTime;
};
}  // namespace Instance

namespace Mentors {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(BaseUser inviter, MembersMap members, boost::optional<float> expire)
        : m_inviter(std::move(inviter)), m_members(std::move(members)), m_expire(expire) {}
    const BaseUser& getInviter() const { return m_inviter; }
    const MembersMap& getMembers() const { return m_members; }
    const boost::optional<float>& getExpire() const { return m_expire; }

private:
    BaseUser m_inviter;
    MembersMap m_members;
    boost::optional<float> m_expire;
};
}  // namespace Mentors

/// A party or raid request; the finder's key is the request id.
class GroupItemFrame : public Gui::Notification::Item::Frame {
public:
    GroupItemFrame(std::string requestId, BaseUser inviter, MembersMap members, boost::optional<float> expire)
        : m_requestId(std::move(requestId)),
          m_inviter(std::move(inviter)),
          m_members(std::move(members)),
          m_expire(expire) {}
    const std::string& keyId() const { return m_requestId; }
    const std::string& getKey() const { return m_requestId; }
    const BaseUser& getInviter() const { return m_inviter; }
    const MembersMap& getMembers() const { return m_members; }
    const boost::optional<float>& getExpire() const { return m_expire; }

private:
    std::string m_requestId;
    BaseUser m_inviter;
    MembersMap m_members;
    boost::optional<float> m_expire;
};

namespace Party {
class ItemFrame : public GroupItemFrame {
public:
    using GroupItemFrame::GroupItemFrame;
};
}  // namespace Party

namespace Raid {
class ItemFrame : public GroupItemFrame {
public:
    using GroupItemFrame::GroupItemFrame;
};
}  // namespace Raid
}  // namespace Request

namespace Message {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string text) : m_text(std::move(text)) {}
    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};
}  // namespace Message

namespace MoneyIncome {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int amount, bool real) : m_amount(amount), m_real(real) {}
    int getAmount() const { return m_amount; }
    bool isReal() const { return m_real; }
    /// The icon shown beside the amount (premium money or ordinary money).
    const std::string& getIcon() const { return m_icon; }
    void setIcon(const std::string& icon) { m_icon = icon; }

private:
    int m_amount;
    bool m_real;
    std::string m_icon;
};
}  // namespace MoneyIncome

namespace OutForItem {
/// The finder's key is the item's template id, kept as the node's tag.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(ItemData item, bool first, bool second)
        : m_item(std::move(item)), m_first(first), m_second(second) {
        setTag(m_item.getItemTplId());
    }
    const ItemData& getItem() const { return m_item; }
    bool getFirst() const { return m_first; }
    bool getSecond() const { return m_second; }

private:
    ItemData m_item;
    bool m_first;
    bool m_second;
};
}  // namespace OutForItem

// ---- progress and item notices of the main screen ----

namespace FinishRecipe {
/// A finished recipe: its id and its "recipes" template (none when no template has that id).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int recipeId, boost::optional<PropertyBag> recipe)
        : m_recipeId(recipeId), m_recipe(std::move(recipe)) {}
    int getKey() const { return m_recipeId; }
    const boost::optional<PropertyBag>& getRecipe() const { return m_recipe; }

private:
    int m_recipeId;
    boost::optional<PropertyBag> m_recipe;
};
}  // namespace FinishRecipe

namespace UniqueItem {
/// A unique item came into the bag: the item id.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string itemId) : m_itemId(std::move(itemId)) {}
    const std::string& getKey() const { return m_itemId; }

private:
    std::string m_itemId;
};
}  // namespace UniqueItem

namespace BrokenItem {
/// An item of the player broke: the item id.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string itemId) : m_itemId(std::move(itemId)) {}
    const std::string& getKey() const { return m_itemId; }

private:
    std::string m_itemId;
};
}  // namespace BrokenItem

}  // namespace Modules::Notifications
