// Clan events of the player's model: the clan record follows the server and every change is told
// to the clan windows on the bus. The generic reply notice follows in the item family.
#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/ClanEvents.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/events/UserInfo.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// BaseUser fields.
constexpr PropertyBag::Field kClanUserNick = 2;
constexpr PropertyBag::Field kClanUserLeader = 15;
constexpr PropertyBag::Field kClanUserOnline = 16;
constexpr PropertyBag::Field kClanUserAreaId = 18;
// The role id is text and read with getString(), unlike the integer area and vote authority beside
// it.
constexpr PropertyBag::Field kClanUserRoleId = 34;
constexpr PropertyBag::Field kClanUserVote = 35;
constexpr PropertyBag::Field kClanUserVoteAuthority = 36;

// ClanChatData and Alliancer fields.
constexpr PropertyBag::Field kClanSummaryId = 0;
constexpr PropertyBag::Field kClanSummaryAllianceId = 5;

// "clanInfo" fields.
namespace ClanInfoField {
constexpr PropertyBag::Field kChestSize = 0, kAllianceAssault = 1, kDissolveTime = 2, kMoney = 3, kHouses = 4,
                             kLeaderVoteStarted = 5, kLeaderVoteStartTime = 6, kRemoveTime = 7, kAlliance = 8,
                             kAllianceEnterTime = 9, kHideClanInfo = 10, kLimits = 11, kExchangeRate = 12,
                             kMoneyExchange = 13, kWarWanted = 14, kDeclaredWar = 15;
}

// "clanRoleInfo" fields; "clanRoleRemoved" "id".
constexpr PropertyBag::Field kClanRoleId = 0;
constexpr PropertyBag::Field kClanRoleTitle = 1;
constexpr PropertyBag::Field kClanRolePermissions = 2;

// "clanMemberUpdated" fields.
namespace MemberUpdatedField {
constexpr PropertyBag::Field kNick = 0, kAreaId = 1, kClanId = 2, kClanRoleId = 3, kVote = 4,
                             kVoteAuthority = 5;
}

// "clanLeaderVoteStarted", "clanAllianceRequest(Declined)" and "clanLeaderVoteResult" fields.
constexpr PropertyBag::Field kVoteStarted = 0;
constexpr PropertyBag::Field kVoteStartTime = 1;
constexpr PropertyBag::Field kAllianceFrom = 0;
constexpr PropertyBag::Field kAllianceTo = 1;
// The numbers 0 and 1 are used again by several events, so each of these names fits only the bag
// of its own event.
constexpr PropertyBag::Field kOldLeader = 0;
constexpr PropertyBag::Field kNewLeader = 1;

// "reputations" and "reputationRanks" fields.
constexpr PropertyBag::Field kClanRepId = 0;
constexpr PropertyBag::Field kClanRepAttr = 2;
// A reputation without this flag is passed over when a clan attribute is looked up, even if its
// attribute name is the same.
constexpr PropertyBag::Field kClanRepIsClan = 9;

// The nick is the key by which clan members and exactions are looked up, so the handlers below
// take it from a user record through this function.
const std::string& clanUserNick(const BaseUser& user) {
    return user.m_fields.getString(kClanUserNick);
}

/// Calls apply with the engaged value when the optional field is present.
template <class T, class Apply>
void applyPresentField(const PropertyBag& fields, PropertyBag::Field field, Apply apply) {
    // A field can be absent in two ways: its number is missing from the bag, or it is there with
    // an empty optional. In both cases apply is not called and the old value stays. A value of 0
    // or false that was sent does reach apply.
    if (!fields.count(field)) return;
    const boost::optional<T>& value = fields.get<boost::optional<T>>(field);
    if (value) apply(*value);
}

/// Copies the optional field into the member record's field when present.
template <class T>
void copyPresentField(const PropertyBag& from, PropertyBag::Field field, PropertyBag& to,
                      PropertyBag::Field target) {
    // The member record receives the plain value, not the optional, which is why the update
    // handler can read it back with getInt() and getString().
    applyPresentField<T>(from, field, [&to, target](const T& value) { to[target] = value; });
}

/// A clan summary carrying only the id (the request tables match by id).
ClanChatData clanSummaryWithId(int id) {
    ClanChatData clan;
    clan.m_fields.setInt(kClanSummaryId, id);
    return clan;
}

/// The first clan reputation of the attribute (in id order), or null.
const Reputation* clanReputationOf(const std::string& attr) {
    for (const auto& entry : World::getInstance()->getReputations()) {
        const PropertyBag& fields = entry.second.m_fields;
        if (fields.getBool(kClanRepIsClan) && fields.getString(kClanRepAttr) == attr) return &entry.second;
    }
    return nullptr;
}

/// Member presence, updates, the leader vote and exactions; true when the event was one of them.
bool applyClanMemberStateEvent(ClanVO& clan, const std::shared_ptr<BaseEvent>& event) {
    Model* model = Model::getInstance();
    // A known type returns true even when the cast fails, which keeps the helpers that come after
    // this one from being asked about it.
    switch (event->getType()) {
        case ClanMemberOnlineEvent::kType:
            if (auto online = std::dynamic_pointer_cast<ClanMemberOnlineEvent>(event)) {
                // The own clan is searched first by nick alone; a member of an allied clan is
                // looked up by nick and clan id.
                BaseUser* member = clan.findMember(online->getNick());
                if (!member) member = clan.findAllyMember(online->getNick(), online->getClanId());
                if (member) {
                    member->m_fields[kClanUserOnline] = true;
                    member->m_fields.setInt(kClanUserAreaId, online->getAreaId());
                }
                // Posted even when neither search found a member, so a listener cannot count on a
                // record for this nick.
                model->post(BusEvent::kClanMemberOnline, {{"nick", online->getNick()},
                                                          {"clanId", online->getClanId()},
                                                          {"areaId", online->getAreaId()}});
            }
            return true;
        case ClanMemberOfflineEvent::kType:
            if (auto offline = std::dynamic_pointer_cast<ClanMemberOfflineEvent>(event)) {
                BaseUser* member = clan.findMember(offline->getNick());
                if (!member) member = clan.findAllyMember(offline->getNick(), offline->getClanId());
                // Only the presence flag changes; the area stored last stays in the record.
                if (member) member->m_fields[kClanUserOnline] = false;
                model->post(BusEvent::kClanMemberOffline,
                            {{"nick", offline->getNick()}, {"clanId", offline->getClanId()}});
            }
            return true;
        case ClanMemberUpdatedEvent::kType:
            if (auto updated = std::dynamic_pointer_cast<ClanMemberUpdatedEvent>(event)) {
                namespace F = MemberUpdatedField;
                const PropertyBag& f = updated->m_fields;
                const std::string& nick = f.getString(F::kNick);
                const int clanId = f.getInt(F::kClanId);
                BaseUser* member = clan.findMember(nick);
                if (!member) member = clan.findAllyMember(nick, clanId);
                // These remain 0 and empty when no member is found, and the bus event then carries
                // them like that.
                int areaId = 0;
                std::string roleId;
                int voteAuthority = 0;
                if (member) {
                    PropertyBag& fields = member->m_fields;
                    // Each field is copied only when the server sent it, so an update of the role
                    // alone leaves the area, the vote and the vote authority of the member
                    // untouched.
                    copyPresentField<int>(f, F::kAreaId, fields, kClanUserAreaId);
                    copyPresentField<std::string>(f, F::kClanRoleId, fields, kClanUserRoleId);
                    copyPresentField<BaseUser::Vote>(f, F::kVote, fields, kClanUserVote);
                    copyPresentField<int>(f, F::kVoteAuthority, fields, kClanUserVoteAuthority);
                    // Read back from the member after the copies, so that the bus event tells the
                    // full current state: if only a new role came, areaId is the one already
                    // stored. The vote is stored but is not part of that event.
                    areaId = fields.getInt(kClanUserAreaId);
                    roleId = fields.getString(kClanUserRoleId);
                    voteAuthority = fields.getInt(kClanUserVoteAuthority);
                }
                model->post(BusEvent::kClanMemberUpdated, {{"nick", nick},
                                                           {"clanId", clanId},
                                                           {"areaId", areaId},
                                                           {"clanRoleId", roleId},
                                                           {"voteAuthority", voteAuthority}});
            }
            return true;
        case ClanLeaderVoteStarted::kType:
            if (auto started = std::dynamic_pointer_cast<ClanLeaderVoteStarted>(event)) {
                clan.setLeaderVoteStarted(started->m_fields.getBool(kVoteStarted));
                clan.setLeaderVoteStartTime(started->m_fields.getDouble(kVoteStartTime));
                model->post(BusEvent::kClanLeaderVoteStarted, {});
            }
            return true;
        case ClanLeaderVoteResult::kType:
            if (auto result = std::dynamic_pointer_cast<ClanLeaderVoteResult>(event)) {
                // Both users are taken as copies, because their leader flags are changed before
                // they go into the member list.
                BaseUser oldLeader = result->m_fields.get<BaseUser>(kOldLeader);
                BaseUser newLeader = result->m_fields.get<BaseUser>(kNewLeader);
                clan.setLeader(newLeader);
                // The flags are set here whatever the server filled in, so the two records written
                // to the member list agree on who leads.
                oldLeader.m_fields[kClanUserLeader] = false;
                newLeader.m_fields[kClanUserLeader] = true;
                // The record overwrites the member as a whole. A nick that is not in the list is
                // passed over, not added.
                if (BaseUser* member = clan.findMember(clanUserNick(oldLeader))) *member = oldLeader;
                if (BaseUser* member = clan.findMember(clanUserNick(newLeader))) *member = newLeader;
                // The votes are reset and the vote flag is lowered before the post, so that
                // listeners find a clan without a running vote.
                clan.resetVotes();
                clan.setLeaderVoteStarted(false);
                model->post(BusEvent::kClanLeaderVoteResult, {});
            }
            return true;
        case ClanExactionEvent::kType:
            if (auto exaction = std::dynamic_pointer_cast<ClanExactionEvent>(event)) {
                EventParams params{{"exactionUser", exaction->getUser()}};
                clan.addExaction(exaction->getUser());
                model->post(BusEvent::kClanExactionAdded, params);
            }
            return true;
        case ClanExactionDeclinedEvent::kType:
            if (auto declined = std::dynamic_pointer_cast<ClanExactionDeclinedEvent>(event)) {
                // An exaction is taken back by the user's nick alone; the other fields of the
                // declined user play no part in finding it.
                clan.removeExaction(clanUserNick(declined->getUser()));
                model->post(BusEvent::kClanExactionDeclined, {{"exactionUser", declined->getUser()}});
            }
            return true;
        default:
            return false;
    }
}

/// Adds to the instance attribute; a clan reputation rank reached by this increment posts 150.
void addClanInstanceAttr(ClanVO& clan, const std::string& name, int increment) {
    // This is the total after the increment; the comparison at the end relies on it to work out
    // the value before.
    const int value = clan.addInstanceAttr(name, increment);
    const Reputation* reputation = clanReputationOf(name);
    // An attribute without a clan reputation is still increased; it just has no ranks to report.
    if (!reputation) return;
    const ReputationRank* reached =
        World::getInstance()->getReputationRanks().findRank(reputation->m_fields.getInt(kClanRepId), value);
    if (!reached) return;
    const int rankValue = reached->m_fields.getInt(ReputationRank::kAttrValue);
    // Told once: only when the value before the increment was still below the rank.
    if (static_cast<long long>(value) - increment < rankValue)
        Model::getInstance()->post(BusEvent::kRepRankReached,
                                   {{"repRankId", reached->m_fields.getInt(ReputationRank::kId)}});
}

/// Wars, war scores and instance attributes; true when the event was one of them.
bool applyClanWarEvent(ClanVO& clan, const std::shared_ptr<BaseEvent>& event) {
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case ClanWarDeclared::kType:
            if (auto declared = std::dynamic_pointer_cast<ClanWarDeclared>(event)) {
                clan.setClanWarStartTime(declared->getClanWarStartTime());
                // The wanted mark goes back to 0 once a war is declared, and again when the own
                // war finishes.
                clan.setClanWarWanted(0);
                model->post(BusEvent::kClanWarDeclared, {});
            }
            return true;
        case ClanWarStarted::kType:
            if (auto started = std::dynamic_pointer_cast<ClanWarStarted>(event)) {
                // "alliancer" names the allied clan whose war started; 0 is the player's own.
                if (started->getAlliancer() == 0) {
                    // The opponent is copied and marked before it is stored. The assignment
                    // through getInWar() then replaces the former opponent as a whole, so nothing
                    // set for the last one, such as its score, is carried over.
                    OppClanType opponent = started->getOppClan();
                    opponent.setWarOpponent(true);
                    clan.getInWar() = opponent;
                    clan.setAtWar(true);
                    clan.setClanWarFinishTime(started->getClanWarFinishTime());
                }
                // Done for both kinds of war. When the war is an ally's, this is the only change
                // to the clan record: the own opponent, war flag and finish time stay as they
                // were.
                clan.setAlliance(started->getAlliance());
                model->post(BusEvent::kClanWarStarted, {});
            }
            return true;
        case ClanWarFinished::kType:
            if (auto finished = std::dynamic_pointer_cast<ClanWarFinished>(event)) {
                // The end of an ally's war is cleared under that ally's id and leaves the player's
                // own war alone.
                if (finished->getAlliancer() != 0) {
                    clan.clearAllyWar(finished->getAlliancer());
                } else {
                    // Opponent, war flag, start time and wanted mark are reset as one group.
                    // canClanAssault() asks for both the war state and the opponent, so neither
                    // should outlive the other.
                    clan.getInWar().clear();
                    clan.setAtWar(false);
                    clan.setClanWarStartTime(0);
                    clan.setClanWarWanted(0);
                }
                model->post(BusEvent::kClanWarFinished, {});
            }
            return true;
        case ClanWarScoreUpdated::kType:
            if (auto score = std::dynamic_pointer_cast<ClanWarScoreUpdated>(event)) {
                for (const auto& entry : score->getScore()) {
                    // The scores are keyed by clan id. Entries that belong neither to the own clan
                    // nor to its current opponent are ignored.
                    if (entry.first == clan.getId())
                        clan.setScore(entry.second);
                    else if (entry.first == clan.getInWar().getId())
                        clan.getInWar().setScore(entry.second);
                }
                model->post(BusEvent::kClanWarScoreUpdated, {});
            }
            return true;
        case ClanInstanceAddAttr::kType:
            if (auto added = std::dynamic_pointer_cast<ClanInstanceAddAttr>(event)) {
                // Each attribute may post its own rank event on the way. The general change event
                // follows once, after the whole batch has been added.
                for (const auto& attr : added->getAttrs()) addClanInstanceAttr(clan, attr.first, attr.second);
                model->post(BusEvent::kClanInstanceAttrsChanged, {});
            }
            return true;
        default:
            return false;
    }
}

/// Alliance requests sent and received; true when the event was one of them.
bool applyClanAllianceEvent(ClanVO& clan, const std::shared_ptr<BaseEvent>& event) {
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case ClanAllianceRequestEvent::kType:
            if (auto request = std::dynamic_pointer_cast<ClanAllianceRequestEvent>(event)) {
                const ClanChatData& from = request->m_fields.get<ClanChatData>(kAllianceFrom);
                const ClanChatData& to = request->m_fields.get<ClanChatData>(kAllianceTo);
                // The sender decides the direction. With the own clan's id in "from" the request
                // is the player's side asking, and it is filed under "my" with the clan that was
                // asked; otherwise it is filed under "toMe" with the clan that asks.
                if (from.m_fields.getInt(kClanSummaryId) == clan.getId()) {
                    clan.addAllianceRequest("my", to);
                } else {
                    clan.addAllianceRequest("toMe", from);
                    // Only an incoming request raises a notification. The request is filed before
                    // this test, so it is kept even when there is no main screen.
                    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
                        // The notification is made from an Alliancer, so the summary's bag is
                        // handed over to one unchanged; the two record types share the field
                        // numbers used here.
                        Alliancer requester;
                        requester.m_fields = from.m_fields;
                        gui->addNotification(UserNotifications::createClanAlliance(requester));
                    }
                }
                model->post(BusEvent::kClanAllianceRequested, {{"to", to}, {"from", from}});
            }
            return true;
        case ClanAllianceRequestDeclinedEvent::kType:
            if (auto declined = std::dynamic_pointer_cast<ClanAllianceRequestDeclinedEvent>(event)) {
                // "from" declined the request of "to".
                const ClanChatData& from = declined->m_fields.get<ClanChatData>(kAllianceFrom);
                const ClanChatData& to = declined->m_fields.get<ClanChatData>(kAllianceTo);
                // If clan 5 asked clan 9 and 9 declines, "from" is 9 and "to" is 5. In clan 5 the
                // test holds and 9 leaves the "my" list; in clan 9 it fails and 5 leaves the
                // "toMe" list.
                if (to.m_fields.getInt(kClanSummaryId) == clan.getId())
                    clan.removeAllianceRequest("my", from);
                else
                    clan.removeAllianceRequest("toMe", to);
                model->post(BusEvent::kClanAllianceRequestDeclined, {{"to", to}, {"from", from}});
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

// Deals with the clan record, its roles, its member list and its chest here, and leaves presence,
// votes, wars and alliance requests to the helpers above. False means that the type is unknown to
// all of them, so the event can be offered elsewhere.
bool UserVO::handleClanEvents(const std::shared_ptr<BaseEvent>& event) {
    ClanVO& clan = m_data->m_clan;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case ClanInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<ClanInfoEvent>(event)) {
                namespace F = ClanInfoField;
                // The event is a partial update. Each setter runs only when its field was sent, so
                // an event with money alone leaves houses, limits and war marks as they are.
                const PropertyBag& f = info->m_fields;
                applyPresentField<int>(f, F::kChestSize, [&clan](int v) { clan.setClanChestSize(v); });
                applyPresentField<bool>(f, F::kAllianceAssault,
                                        [&clan](bool v) { clan.setClanAllianceAssault(v); });
                applyPresentField<double>(f, F::kDissolveTime,
                                          [&clan](double v) { clan.setDissolveTime(v); });
                applyPresentField<Money>(f, F::kMoney, [&clan](const Money& v) { clan.setMoneyAmounts(v); });
                applyPresentField<AmfLongMap<UserHouse>>(
                    f, F::kHouses, [&clan](const AmfLongMap<UserHouse>& v) { clan.setHouses(v); });
                applyPresentField<bool>(f, F::kLeaderVoteStarted,
                                        [&clan](bool v) { clan.setLeaderVoteStarted(v); });
                applyPresentField<double>(f, F::kLeaderVoteStartTime,
                                          [&clan](double v) { clan.setLeaderVoteStartTime(v); });
                applyPresentField<double>(f, F::kRemoveTime, [&clan](double v) { clan.setRemoveTime(v); });
                applyPresentField<double>(f, F::kAllianceEnterTime,
                                          [&clan](double v) { clan.setClanAllianceEnterTime(v); });
                applyPresentField<bool>(f, F::kHideClanInfo, [&clan](bool v) { clan.setHideClanInfo(v); });
                applyPresentField<Limits>(f, F::kLimits,
                                          [&clan](const Limits& v) { clan.setLimits(v.m_fields); });
                applyPresentField<double>(f, F::kExchangeRate,
                                          [&clan](double v) { clan.setExchangeRate(v); });
                applyPresentField<ClanExchangeInfo>(f, F::kMoneyExchange, [&clan](const ClanExchangeInfo& v) {
                    clan.setMoneyExchange(v.m_fields);
                });
                applyPresentField<double>(f, F::kWarWanted, [&clan](double v) { clan.setClanWarWanted(v); });
                applyPresentField<bool>(f, F::kDeclaredWar, [&clan](bool v) { clan.setDeclaredWar(v); });
                applyPresentField<AmfLongMap<Alliancer>>(
                    f, F::kAlliance, [&clan](const AmfLongMap<Alliancer>& allies) {
                        clan.replaceAlliance(allies);
                        // An empty map that was sent means that no allies are left, so the
                        // alliance id is cleared too. A field that was not sent does not get here
                        // and leaves the alliance alone.
                        if (allies.empty()) {
                            clan.setClanAllianceId(std::string());
                        } else if (clan.getClanAllianceId().empty()) {
                            // Joined an alliance: the request sent to its first clan is answered.
                            const PropertyBag& first = allies.begin()->second.m_fields;
                            // begin() is valid because the empty map was dealt with above. The
                            // branch also requires that no alliance id is stored yet, so a later
                            // change in the list of allies neither replaces the id nor withdraws
                            // another request.
                            clan.setClanAllianceId(first.getString(kClanSummaryAllianceId));
                            clan.removeAllianceRequest("my", clanSummaryWithId(first.getInt(kClanSummaryId)));
                        }
                    });
                // Posted once after all fields are applied, even if none was present. The vote
                // flag is read back from the clan, so it is the current state and not a sign that
                // this event changed it.
                model->post(BusEvent::kClanInfoChanged,
                            {{"userInfo", false}, {"leaderVoteStarted", clan.getLeaderVoteStarted()}});
            }
            return true;
        case ClanDissolveEvent::kType:
            // The clan is reset before the post, so that windows answering it no longer find the
            // old record.
            resetClan();
            model->post(BusEvent::kClanLeft, {});
            return true;
        case ClanRequestEvent::kType:
            // Nothing is posted in this case itself; what follows from a request is left to
            // onClanRequest().
            if (auto request = std::dynamic_pointer_cast<ClanRequestEvent>(event)) onClanRequest(*request);
            return true;
        case ClanRoleInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<ClanRoleInfoEvent>(event)) {
                ClanRole role;
                // The event numbers its fields like the role record, so its bag becomes the role's
                // bag without any conversion.
                role.m_fields = info->m_fields;
                clan.setRole(role);
                const PropertyBag& f = info->m_fields;
                model->post(BusEvent::kClanRoleChanged,
                            {{"id", f.getString(kClanRoleId)},
                             {"title", f.getString(kClanRoleTitle)},
                             {"permissions", f.get<AmfMap<bool>>(kClanRolePermissions)}});
            }
            return true;
        case ClanRoleRemovedEvent::kType:
            if (auto removed = std::dynamic_pointer_cast<ClanRoleRemovedEvent>(event)) {
                // The reference points into the event, which the local pointer keeps alive through
                // the removal and the post.
                const std::string& id = removed->m_fields.getString(kClanRoleId);
                clan.removeRole(id);
                model->post(BusEvent::kClanRoleRemoved, {{"id", id}});
            }
            return true;
        case ClanMemberInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<ClanMemberInfoEvent>(event)) {
                const BaseUser& user = info->getMember();
                // A known nick is overwritten as a whole and an unknown one is added, so repeated
                // events about a player do not put a second entry into the list.
                if (BaseUser* member = clan.findMember(clanUserNick(user)))
                    *member = user;
                else
                    clan.addMember(user);
                // An exaction kept under this nick is dropped as soon as the player is known as a
                // member. This runs for updated members too.
                clan.removeExaction(clanUserNick(user));
                model->post(BusEvent::kClanMemberChanged, {{"user", user}});
            }
            return true;
        case ClanMemberRemovedEvent::kType:
            if (auto removed = std::dynamic_pointer_cast<ClanMemberRemovedEvent>(event)) {
                const std::string& nick = removed->getNick();
                // When the player is the one removed, the whole clan record goes, just as for a
                // dissolved clan. For others the post depends on removeMember() returning true, so
                // a removal that it does not confirm stays silent.
                if (isMyNick(nick)) {
                    resetClan();
                    model->post(BusEvent::kClanLeft, {});
                } else if (clan.removeMember(nick)) {
                    model->post(BusEvent::kClanMemberRemoved, {{"nick", nick}});
                }
            }
            return true;
        case ClanItemInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<ClanItemInfoEvent>(event)) {
                clan.applyItemInfo(info);
                model->post(BusEvent::kClanItemChanged, {});
            }
            return true;
        case ClanItemDropEvent::kType:
            if (auto drop = std::dynamic_pointer_cast<ClanItemDropEvent>(event)) {
                clan.removeChestItem(drop->m_fields);
                model->post(BusEvent::kClanItemDropped, {});
            }
            return true;
        default:
            break;
    }
    // The chain stops at the first helper that returns true. No event type appears in two of the
    // helpers, so their order does not change the result; a type added to two of them would reach
    // only the first.
    return applyClanMemberStateEvent(clan, event) || applyClanWarEvent(clan, event) ||
           applyClanAllianceEvent(clan, event);
}
