/*
 * Builds the notification items and returns them as shared pointers, already initialised. Nearly
 * all the functions pass their arguments straight to make, which constructs the frame and then
 * runs init; createMoneyIncome does these steps itself because the icon has to be set between
 * them. Nothing here checks ids or keeps the item, so the caller decides whether it is needed and
 * holds the result.
 */
#include "user/UserNotifications.h"

namespace UserNotifications {

namespace {
template <class Frame, class... Args>
std::shared_ptr<Frame> make(Args&&... args) {
    auto frame = std::make_shared<Frame>(std::forward<Args>(args)...);
    // init waits until construction is complete: virtual calls then reach the frame's own
    // overrides and the shared pointer already owns the object, neither of which holds inside the
    // constructor.
    frame->init();
    return frame;
}
}  // namespace

std::shared_ptr<N::Achievement::ItemFrame> createAchievement(int achievementId, const std::string& picture) {
    return make<N::Achievement::ItemFrame>(achievementId, picture);
}
std::shared_ptr<N::ClanAlliance::ItemFrame> createClanAlliance(const Alliancer& alliance) {
    return make<N::ClanAlliance::ItemFrame>(alliance);
}
std::shared_ptr<N::Curse::ItemFrame> createCurse(int injuryId) {
    // The id is not looked up here; UserVO::checkInjuryBuff matches it to an injury template
    // before calling.
    return make<N::Curse::ItemFrame>(injuryId);
}
std::shared_ptr<N::Request::Instance::ItemFrame> createInstanceRequest(int queueId, double expireTime) {
    return make<N::Request::Instance::ItemFrame>(queueId, expireTime);
}
std::shared_ptr<N::Request::Friend::ItemFrame> createFriendRequest(const BaseUser& requester) {
    return make<N::Request::Friend::ItemFrame>(requester);
}
std::shared_ptr<N::Request::Clan::ItemFrame> createClanRequest(int clanId, const BaseUser& leader) {
    return make<N::Request::Clan::ItemFrame>(clanId, leader);
}
std::shared_ptr<N::Request::Heal::ItemFrame> createHealRequest(const BaseUser& healer,
                                                               std::shared_ptr<const HealRequested> request) {
    // request is this function's own copy of the pointer. Moving it avoids another reference count
    // change, and it must not be used after this line.
    return make<N::Request::Heal::ItemFrame>(healer, std::move(request));
}
std::shared_ptr<N::Request::Mentors::ItemFrame> createMentorsRequest(const BaseUser& inviter,
                                                                     const N::MembersMap& members,
                                                                     boost::optional<float> expire) {
    // An unset expire is passed on unset, not turned into 0.
    return make<N::Request::Mentors::ItemFrame>(inviter, members, expire);
}
std::shared_ptr<N::Request::Party::ItemFrame> createPartyRequest(const std::string& requestId,
                                                                 const BaseUser& inviter,
                                                                 const N::MembersMap& members,
                                                                 boost::optional<float> expire) {
    return make<N::Request::Party::ItemFrame>(requestId, inviter, members, expire);
}
std::shared_ptr<N::Request::Raid::ItemFrame> createRaidRequest(const std::string& requestId,
                                                               const BaseUser& inviter,
                                                               const N::MembersMap& members,
                                                               boost::optional<float> expire) {
    return make<N::Request::Raid::ItemFrame>(requestId, inviter, members, expire);
}
std::shared_ptr<N::Message::ItemFrame> createMessage(const std::string& text) {
    return make<N::Message::ItemFrame>(text);
}
std::shared_ptr<N::MoneyIncome::ItemFrame> createMoneyIncome(int amount, bool real) {
    auto frame = std::make_shared<N::MoneyIncome::ItemFrame>(amount, real);
    // The icon is in place before init runs; going through make would run init first.
    frame->setIcon(real ? kRealMoneyIcon : kGameMoneyIcon);
    frame->init();
    return frame;
}
std::shared_ptr<N::OutForItem::ItemFrame> createOutForItem(const ItemData& item, bool first, bool second) {
    // The two flags are both bool, so swapping them still compiles; keep the order the same in the
    // header, here and in the frame's constructor.
    return make<N::OutForItem::ItemFrame>(item, first, second);
}
std::shared_ptr<N::Quests::ItemFrame> createQuests(const PropertyBag& notification,
                                                   const std::string& description) {
    return make<N::Quests::ItemFrame>(notification, description);
}

}  // namespace UserNotifications
