#pragma once
// The notification items the player's model raises: one creation function per kind. Each makes
// the item, runs its init once and returns it; the caller hands it to MainGUI::addNotification.

#include <memory>
#include <string>

#include "modules/notifications/NotificationKinds.h"

namespace UserNotifications {

namespace N = Modules::Notifications;

/// Icons of the money income item: premium money and ordinary money.
constexpr const char* kRealMoneyIcon = "static/data/gui/icons/notification/i_real.png";
constexpr const char* kGameMoneyIcon = "static/data/gui/icons/notification/i_trade.png";

std::shared_ptr<N::Achievement::ItemFrame> createAchievement(int achievementId, const std::string& picture);
std::shared_ptr<N::ClanAlliance::ItemFrame> createClanAlliance(const Alliancer& alliance);
std::shared_ptr<N::Curse::ItemFrame> createCurse(int injuryId);
std::shared_ptr<N::Request::Instance::ItemFrame> createInstanceRequest(int queueId, double expireTime);
std::shared_ptr<N::Request::Friend::ItemFrame> createFriendRequest(const BaseUser& requester);
std::shared_ptr<N::Request::Clan::ItemFrame> createClanRequest(int clanId, const BaseUser& leader);
std::shared_ptr<N::Request::Heal::ItemFrame> createHealRequest(const BaseUser& healer,
                                                               std::shared_ptr<const HealRequested> request);
std::shared_ptr<N::Request::Mentors::ItemFrame> createMentorsRequest(const BaseUser& inviter,
                                                                     const N::MembersMap& members,
                                                                     boost::optional<float> expire);
std::shared_ptr<N::Request::Party::ItemFrame> createPartyRequest(const std::string& requestId,
                                                                 const BaseUser& inviter,
                                                                 const N::MembersMap& members,
                                                                 boost::optional<float> expire);
std::shared_ptr<N::Request::Raid::ItemFrame> createRaidRequest(const std::string& requestId,
                                                               const BaseUser& inviter,
                                                               const N::MembersMap& members,
                                                               boost::optional<float> expire);
std::shared_ptr<N::Message::ItemFrame> createMessage(const std::string& text);
/// The amount and the premium flag; the icon follows the flag.
std::shared_ptr<N::MoneyIncome::ItemFrame> createMoneyIncome(int amount, bool real);
std::shared_ptr<N::OutForItem::ItemFrame> createOutForItem(const ItemData& item, bool first, bool second);
std::shared_ptr<N::Quests::ItemFrame> createQuests(const PropertyBag& notification,
                                                   const std::string& description);

}  // namespace UserNotifications
