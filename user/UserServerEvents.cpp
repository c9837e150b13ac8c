// The user model's own rows of the server event table, the enter, fashion and store replies, and
// the generic reply notice that ends the chain of handler families.
#include <cstdint>
#include <list>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/events/UserInfo.h"
#include "protocol/events/WorldEvents.h"
#include "records/NpcShopRecords.h"
#include "user/ItemTplFields.h"
#include "user/UserFieldAccess.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Applies server events to the player's model and announces them on the bus. applyServerEventRow
// chooses by type number: dock events go to the dock object, some events update the clan, chat,
// dragon or area items, and many are only repacked as bus parameters. Replies to the model's own
// requests are matched by sequence number against what was filed at sending, with 0 meaning that
// nothing is pending. Store replies settle the purchases left by PurchaseAction, and
// postReplyNotice settles the loan repayment before it falls back to a general notice.
constexpr int kFirstDockEventType = 205;
constexpr int kLastDockEventType = 218;

// Bag fields of the replies read here.
constexpr PropertyBag::Field kPunishmentsList = 0;
constexpr PropertyBag::Field kClanListClans = 0;
constexpr PropertyBag::Field kClanListExactions = 1;
constexpr PropertyBag::Field kClanPubInfoClan = 0;
constexpr PropertyBag::Field kClanDescription = 0;
constexpr PropertyBag::Field kClanLedgerRecords = 0;
constexpr PropertyBag::Field kClanLedgerMembers = 1;
constexpr PropertyBag::Field kFightListStatus = 0;
constexpr PropertyBag::Field kFightListFights = 1;
constexpr PropertyBag::Field kEventsInfoEvents = 0;
constexpr PropertyBag::Field kBonusInfoType = 0;
constexpr PropertyBag::Field kBonusInfoNoMoney = 1;
constexpr PropertyBag::Field kSkinItems = 0;
constexpr PropertyBag::Field kEnterReset = 2;
constexpr PropertyBag::Field kEnterGuestExceeded = 3;

/// Posts the reply's {"seq", "status"} as the bus event.
void postSeqStatus(int busEvent, const BaseEvent& reply) {
    Model::getInstance()->post(busEvent, {{"seq", reply.getSeq()}, {"status", reply.getStatus()}});
}

/// The reply's own fields with "seq" and "status" in front.
EventParams seqStatus(const BaseEvent& reply) {
    // Callers add their own keys to the returned set before posting, so these two names are
    // already taken.
    return {{"seq", reply.getSeq()}, {"status", reply.getStatus()}};
}

/// The clan record takes the reply's description.
void storeClanDescription(ClanVO& clan, const PropertyBag& reply, int busEvent) {
    // Serves both the reply to setting a description and the reply to reading one; the two differ
    // only in the bus event. The record is changed first so that listeners, who get no parameters,
    // can read the new text from it.
    clan.setDescription(reply.getString(kClanDescription));
    Model::getInstance()->post(busEvent, {});
}

/// The weight the bottom panel's belt (or moroks belt) bar holds.
int bottomPanelBeltWeight(const GUIBottomPanel& panel, bool morok) {
    // This is the weight the panel reports, not a sum over the bag.
    return morok ? panel.getMoroksUsedWeight() : panel.getBeltUsedWeight();
}

// An unknown skill counts as 0. Skills are stored as doubles, so the value goes through the server
// number conversion before it is used as an int.
int skillOf(const std::map<std::string, double>& skills, const char* name) {
    auto it = skills.find(name);
    return it == skills.end() ? 0 : Utils::serverInt(it->second);
}

}  // namespace

// Reports nothing back: a type without a row is ignored. Each row casts the event before using it,
// so an event whose class doesn't fit its type number is dropped without a notice.
void UserVO::applyServerEventRow(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    const int type = event->getType();
    // Both ends are included: 205 and 218 go to the dock, while 204 and 219 go on to the switch.
    // The return keeps a dock event from also being handled below.
    if (type >= kFirstDockEventType && type <= kLastDockEventType) {
        d.m_dock.handleServerEvent(event);
        return;
    }
    switch (type) {
        case AreaBotsEvent::kType:
            // The bots are not stored in the model. The notice gets its own map of them, so a
            // listener doesn't depend on the event object.
            if (auto bots = std::dynamic_pointer_cast<AreaBotsEvent>(event))
                model->post(BusEvent::kAreaBots, {{"bots", AmfLongMap<AreaBotInfo>(bots->getBots())}});
            return;
        case AreaBotsDead::kType:
            if (auto dead = std::dynamic_pointer_cast<AreaBotsDead>(event))
                model->post(BusEvent::kAreaBotsDead,
                            {{"areaId", dead->getAreaId()}, {"ids", dead->getIds()}});
            return;
        case AreaItems::kType:
            if (auto items = std::dynamic_pointer_cast<AreaItems>(event)) {
                // The whole list is handed over here, while the next two rows add or remove a
                // single item. All three work on the same item store and post only after changing
                // it, with no parameters, so listeners read the store.
                d.m_cpyItems.setItems(items->getItems());
                model->post(BusEvent::kAreaItemsChanged, {});
            }
            return;
        case AreaItemInfo::kType:
            if (auto info = std::dynamic_pointer_cast<AreaItemInfo>(event)) {
                // The static cast needs no check of its own, because the dynamic cast above has
                // already settled the class.
                d.m_cpyItems.addItem(ItemData(std::static_pointer_cast<ItemInfo>(info)));
                model->post(BusEvent::kAreaItemChanged, {});
            }
            return;
        case AreaItemDrop::kType:
            if (auto drop = std::dynamic_pointer_cast<AreaItemDrop>(event)) {
                d.m_cpyItems.removeItem(drop->getId());
                model->post(BusEvent::kAreaItemDropped, {});
            }
            return;
        case DragonInfo::kType:
            // The dragon object gets the new fields and no bus event is posted from this row; the
            // same holds for a new buff.
            if (auto info = std::dynamic_pointer_cast<DragonInfo>(event))
                d.m_dragon.update(info->getDragon().m_fields, true);
            return;
        case AddDragonBuff::kType:
            if (auto buff = std::dynamic_pointer_cast<AddDragonBuff>(event))
                d.m_dragon.addBuff(buff->getBuff());
            return;
        case HealInfoReply::kType:
            if (auto heal = std::dynamic_pointer_cast<HealInfoReply>(event)) {
                // Starts from the common pair and adds the reply's own values, a pattern that
                // other replies below repeat.
                EventParams params = seqStatus(*heal);
                params["healMult"] = heal->getHealMult();
                params["healRank"] = heal->getHealRank();
                params["myHealRank"] = heal->getMyHealRank();
                params["injuries"] = AmfLongMap<Injury>(heal->getInjuries());
                model->post(BusEvent::kHealInfo, params);
            }
            return;
        case Punishments::kType:
            if (auto reply = std::dynamic_pointer_cast<Punishments>(event)) {
                EventParams params = seqStatus(*reply);
                params["punishments"] = reply->m_fields.get<AmfLongMap<PunishmentData>>(kPunishmentsList);
                model->post(BusEvent::kPunishmentsReply, params);
            }
            return;
        case ClanListReply::kType:
            if (auto reply = std::dynamic_pointer_cast<ClanListReply>(event))
                model->post(BusEvent::kClanList,
                            {{"clans", reply->m_fields.get<AmfLongMap<ClanType>>(kClanListClans)},
                             {"clanExactions", reply->m_fields.get<AmfLongMap<int>>(kClanListExactions)}});
            return;
        case ClanPubInfoReply::kType:
            if (auto reply = std::dynamic_pointer_cast<ClanPubInfoReply>(event))
                model->post(BusEvent::kClanPubInfo,
                            {{"clan", reply->m_fields.get<ClanType>(kClanPubInfoClan)}});
            return;
        case ClanSetDescriptionReply::kType:
            // Differs from the next description row only in the event posted, which tells
            // listeners whether the text was saved or merely read.
            if (auto reply = std::dynamic_pointer_cast<ClanSetDescriptionReply>(event))
                storeClanDescription(d.m_clan, reply->m_fields, BusEvent::kClanDescriptionSet);
            return;
        case ClanGetDescriptionReply::kType:
            if (auto reply = std::dynamic_pointer_cast<ClanGetDescriptionReply>(event))
                storeClanDescription(d.m_clan, reply->m_fields, BusEvent::kClanDescriptionRead);
            return;
        case ClanLedgerReply::kType:
            if (auto reply = std::dynamic_pointer_cast<ClanLedgerReply>(event))
                model->post(
                    BusEvent::kClanLedger,
                    {{"clanLedger", reply->m_fields.get<AmfLongMap<ClanLedgerRecord>>(kClanLedgerRecords)},
                     {"clanMembers", reply->m_fields.get<AmfLongMap<BaseUser>>(kClanLedgerMembers)}});
            return;
        case ClanSendExactionReply::kType:
            // The cast only confirms the class; the number and status are read through the base
            // event.
            if (std::dynamic_pointer_cast<ClanSendExactionReply>(event))
                postSeqStatus(BusEvent::kClanExactionSent, *event);
            return;
        case ChatUsers::kType:
            if (auto users = std::dynamic_pointer_cast<ChatUsers>(event)) {
                const AmfLongMap<BaseUser>& list = users->getUsers();
                // The chat takes an ordinary map built from the list, while the notice below
                // carries the protocol's own map type.
                d.m_chat.setUsers(std::map<int, BaseUser>(list.begin(), list.end()));
                model->post(BusEvent::kChatUsers, {{"users", AmfLongMap<BaseUser>(list)}});
            }
            return;
        case ChatUsersDiff::kType:
            if (auto diff = std::dynamic_pointer_cast<ChatUsersDiff>(event)) {
                const AmfLongMap<BaseUser>& usersIn = diff->getUsersIn();
                std::set<int> usersOut;
                // For those who left, the chat needs only the ids, which are the keys. The notice
                // further down passes the full map on, values included.
                for (const auto& entry : diff->getUsersOut()) usersOut.insert(entry.first);
                d.m_chat.updateUsers(std::map<int, BaseUser>(usersIn.begin(), usersIn.end()), usersOut);
                model->post(BusEvent::kChatUsersDiff, {{"usersIn", AmfLongMap<BaseUser>(usersIn)},
                                                       {"usersOut", AmfLongMap<int>(diff->getUsersOut())}});
            }
            return;
        case ProcessStoreReply::kType:
            if (auto reply = std::dynamic_pointer_cast<ProcessStoreReply>(event)) {
                // This call has to come before the group counts are replaced. It adds the bought
                // counts itself, and the server's counts, when sent, then overrule that estimate.
                // With 3 counted and 2 bought the estimate is 5, and a server map saying 5 leaves
                // 5. In the reverse order the 2 would be added on top, giving 7.
                onProcessStoreReply(reply->getSeq(), reply->getStatus(), reply->getNpcItems());
                const AmfLongMap<int>& groups = reply->getNpcItemGroups();
                // The whole map is replaced, so a group absent from the reply loses its count. An
                // empty map is taken as "nothing sent" and keeps the local counts.
                if (!groups.empty()) d.m_npcItemGroups = std::map<int, int>(groups.begin(), groups.end());
            }
            return;
        case AssaultReply::kType:
            if (auto reply = std::dynamic_pointer_cast<AssaultReply>(event))
                model->post(BusEvent::kAssaults, {{"seq", reply->getSeq()},
                                                  {"assaults", AmfLongMap<Assault>(reply->getAssaults())}});
            return;
        case ComplainReply::kType:
            if (std::dynamic_pointer_cast<ComplainReply>(event))
                postSeqStatus(BusEvent::kComplainReply, *event);
            return;
        case SetFashionReply::kType:
            // The handler compares the reply's number with the pending request, so the event is
            // handed over without further checks here.
            if (std::dynamic_pointer_cast<SetFashionReply>(event)) onSetFashionReply(*event);
            return;
        case FightListReply::kType:
            // The status comes from the reply's own field here, not from getStatus as in most
            // other replies.
            if (auto reply = std::dynamic_pointer_cast<FightListReply>(event))
                model->post(BusEvent::kFightList,
                            {{"seq", reply->getSeq()},
                             {"status", reply->m_fields.getBool(kFightListStatus)},
                             {"fights", reply->m_fields.get<AmfMap<AreaFight>>(kFightListFights)}});
            return;
        case AuctionQueryReply::kType:
            if (auto reply = std::dynamic_pointer_cast<AuctionQueryReply>(event))
                model->post(BusEvent::kAuctionLots, {{"seq", reply->getSeq()},
                                                     {"lots", AmfLongMap<Lot>(reply->getLots())},
                                                     {"overflow", reply->getOverflow()}});
            return;
        case AuctionCmdReply::kType:
            // Only the number is passed on; listeners get no status from this notice.
            if (std::dynamic_pointer_cast<AuctionCmdReply>(event))
                model->post(BusEvent::kAuctionCmdReply, {{"seq", event->getSeq()}});
            return;
        case UserPubDataReply::kType:
            if (auto reply = std::dynamic_pointer_cast<UserPubDataReply>(event)) {
                EventParams params = seqStatus(*reply);
                params["user"] = reply->getUser();
                model->post(BusEvent::kUserPubData, params);
            }
            return;
        case UserFullPubDataReply::kType:
            if (auto reply = std::dynamic_pointer_cast<UserFullPubDataReply>(event)) {
                // The parameters are those of the request, taken before the record is replaced.
                EventParams params = seqStatus(*reply);
                params["compare"] = d.m_pubDataRequestFlag;
                params["nick"] = d.m_pubDataRequestNick;
                // The data is stored before the notice goes out, because the parameters carry only
                // the request's details and the listener has to read the data from the model.
                d.m_pubData = reply->getData();
                model->post(BusEvent::kUserFullPubData, params);
            }
            return;
        case ProcessResultsEvent::kType:
            if (auto results = std::dynamic_pointer_cast<ProcessResultsEvent>(event))
                model->post(BusEvent::kProcessResults, {{"data", results->getResults()}});
            return;
        case EventsInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<EventsInfoEvent>(event)) {
                // A reference into the event's own bag. The shared pointer keeps the event alive
                // through both uses below.
                const auto& events = info->m_fields.get<AmfLongMap<EventInfo>>(kEventsInfoEvents);
                d.m_activeEvents.replaceAll(events);  // posts 221 first
                model->post(BusEvent::kEventsInfo, {{"eventsInfo", events}});
            }
            return;
        case EventUpdatedEvent::kType:
            if (auto updated = std::dynamic_pointer_cast<EventUpdatedEvent>(event)) {
                // Changes a single event, where the row above replaces the whole set.
                d.m_activeEvents.updateOne(updated->getInfo());  // posts 221 first
                model->post(BusEvent::kEventUpdated, {{"eventInfo", updated->getInfo()}});
            }
            return;
        case BonusInfoEvent::kType:
            if (auto bonus = std::dynamic_pointer_cast<BonusInfoEvent>(event))
                model->post(BusEvent::kBonusInfo, {{"type", bonus->m_fields.getString(kBonusInfoType)},
                                                   {"noMoney", bonus->m_fields.getBool(kBonusInfoNoMoney)}});
            return;
        case SkinReply::kType:
            if (auto reply = std::dynamic_pointer_cast<SkinReply>(event)) {
                EventParams params = seqStatus(*reply);
                params["items"] = reply->m_fields.get<AmfMap<int>>(kSkinItems);
                model->post(BusEvent::kSkinReply, params);
            }
            return;
        case EnterReply::kType:
            if (std::dynamic_pointer_cast<EnterReply>(event)) onEnterReply(event);
            return;
        case ImproveFarmPointReply::kType:
            if (std::dynamic_pointer_cast<ImproveFarmPointReply>(event))
                postSeqStatus(BusEvent::kImproveFarmPointReply, *event);
            return;
        case SetNetOnFarmPointReply::kType:
            if (std::dynamic_pointer_cast<SetNetOnFarmPointReply>(event))
                postSeqStatus(BusEvent::kFarmPointNetReply, *event);
            return;
        case WaterFarmPointReply::kType:
            if (std::dynamic_pointer_cast<WaterFarmPointReply>(event))
                postSeqStatus(BusEvent::kWaterFarmPointReply, *event);
            return;
        case UseItemReply::kType:
            if (std::dynamic_pointer_cast<UseItemReply>(event))
                postSeqStatus(BusEvent::kUseItemReply, *event);
            return;
        // A type with no row changes nothing and posts nothing.
        default:
            return;
    }
}

// The two flags are independent, so one reply can trigger both steps; the guest limit is then
// dealt with first. With neither flag set, nothing happens here.
void UserVO::onEnterReply(const std::shared_ptr<BaseEvent>& event) {
    auto reply = std::dynamic_pointer_cast<EnterReply>(event);
    if (!reply) return;
    if (reply->m_fields.getBool(kEnterGuestExceeded)) onGuestLimit();
    if (reply->m_fields.getBool(kEnterReset)) showReenterAlert(true);
}

// Settles the one fashion request that can be pending. If number 12 is pending, a reply numbered
// 11 is ignored and the request goes on waiting; reply 12 ends it, whether accepted or refused.
void UserVO::onSetFashionReply(const BaseEvent& reply) {
    Data& d = *m_data;
    // 0 means no request is pending: a stray reply changes nothing.
    if (d.m_pendingFashionSeq == 0 || reply.getSeq() != d.m_pendingFashionSeq) return;
    if (reply.getStatus()) {
        // The reply itself isn't asked for the ids: they are the ones remembered with the request,
        // which is why they must not be cleared before this point.
        d.m_fashionId = d.m_pendingFashionId;
        d.m_fashionBgId = d.m_pendingFashionBgId;
        // An accepted look also becomes an owned one. The checks keep an id that is already listed
        // from being added twice.
        if (!hasFashion(d.m_fashionId)) d.m_fashionIds.push_back(d.m_fashionId);
        if (!hasFashionBg(d.m_fashionBgId)) d.m_fashionBgIds.push_back(d.m_fashionBgId);
        Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    }
    // Runs after a refusal too, leaving the current look as it was. Zeroing the number is what
    // marks the request as finished, so a repeated reply is then ignored.
    d.m_pendingFashionId = d.m_pendingFashionBgId = d.m_pendingFashionSeq = 0;
}

// One reply type answers two requests, and the filed number tells them apart. A number found among
// the pending purchases settles that purchase; any other is the answer to opening a store.
void UserVO::onProcessStoreReply(int seq, bool status, const AmfLongMap<NpcItem>& npcItems) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    auto pending = d.m_pendingPurchases.find(seq);
    if (pending == d.m_pendingPurchases.end()) {
        // The reply to opening a store: the offers go to the store window.
        model->post(BusEvent::kStoreItems, {{"seq", seq}, {"items", AmfLongMap<NpcItem>(npcItems)}});
        return;
    }
    // A reference into the pending entry, so the entry may be erased only after its last use at
    // the end.
    const std::vector<PurchaseRecord>& bought = pending->second;
    if (status) {
        for (const PurchaseRecord& line : bought) {
            const int groupId = line.offer.getInt(NpcItem::kNpcItemGroupId);
            // The counter is looked up afresh for each line, so lines of one group add up: from 0,
            // counts of 2 and 3 give 2 and then 5. A group without a counter starts at 0.
            auto counter = d.m_npcItemGroups.find(groupId);
            const int before = counter == d.m_npcItemGroups.end() ? 0 : counter->second;
            // The sum is made in 64 bits and then brought into int range, so a large count can't
            // overflow.
            d.m_npcItemGroups[groupId] = Utils::clampedInteger<int>(std::int64_t{before} + line.count);
            // Listeners get one notice per basket line. A refused purchase posts none here and
            // leaves the counters alone.
            model->post(
                BusEvent::kStorePurchased,
                {{"npcItemId", line.offer.getInt(NpcItem::kId)}, {"count", line.count}, {"result", status}});
        }
    }
    // Only the latest belt purchase matches. The reply to an earlier one has another number and
    // skips the check, and a purchase without a belt place never set the number.
    if (d.m_lastStoreSeq != 0 && d.m_lastStoreSeq == seq) {
        // Only the first line is checked, as it is the one whose template PurchaseAction used for
        // the belt.
        if (status && !bought.empty()) warnIfBeltOverfilled(bought.front());
        d.m_lastStoreSeq = 0;
    }
    // Refused purchases are removed as well, since no further reply is expected under this number.
    d.m_pendingPurchases.erase(pending);
}

// Warns the player when the belt had too little room for the bought item. With a capacity of 50
// and 45 in use, 5 is free: an item of weight 5 passes without a message and one of weight 6
// brings the warning. It only shows a message and changes no model data.
void UserVO::warnIfBeltOverfilled(const PurchaseRecord& firstLine) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    std::shared_ptr<GUIBottomPanel> panel = gui->getBottomPanel();
    if (!panel) return;
    // An unknown template has no weight to compare, so there is no warning.
    const PropertyBag* tpl = UserFieldAccess::itemTplFields(firstLine.offer.getInt(NpcItem::kItemTplId));
    if (!tpl) return;
    // Moroks have a belt of their own, and this flag selects the matching skill, panel weight and
    // wording together. Mixing them would compare one belt's capacity with the other's load.
    const bool morok = ItemTplField::intOf(*tpl, ItemTplField::kMorok) != 0;
    // A player without the skill has a capacity of 0, so any item with a positive weight brings
    // the warning unless the panel reports a negative load.
    const int capacity = skillOf(m_data->m_skills, morok ? "moroksBeltSize" : "beltSize");
    // The capacity is a weight: the room left is compared with the bought template's weight.
    const std::int64_t freeSpace = std::int64_t{capacity} - bottomPanelBeltWeight(*panel, morok);
    if (freeSpace >= ItemTplField::intOf(*tpl, ItemTplField::kWeight)) return;
    std::string text = Utils::localizeText("Недостаточно места %s");
    // The full stop and space belong to the inserted place, because the next sentence is appended
    // directly to it. Untranslated, the result reads "Недостаточно места в поясе. Купленные
    // предметы отправлены в рюкзак."
    const std::string place = Utils::localizeText(morok ? "в фиоларе" : "в поясе") + ". ";
    const std::size_t at = text.find("%s");
    // Replaces the two characters of the marker. A translation without the marker is left as it is
    // and merely loses the place.
    if (at != std::string::npos) text.replace(at, 2, place);
    text += Utils::localizeText("Купленные предметы отправлены в рюкзак.");
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(nullptr, Utils::localizeText("Закрыть"), "Green", 0);
    gui->showAlert(Utils::localizeText("Внимание"), text, buttons, false, true, nullptr);
}

// The clan handler goes first, and the trade handler sees only what the clan handler did not
// claim. Whether the trade handler took the event is not reported back.
void UserVO::handleClanAndTradeEvents(std::shared_ptr<BaseEvent> event) {
    if (handleClanEvents(event)) return;
    handleTradeEvents(event);
}

void UserVO::postReplyNotice(const BaseEvent& reply) {
    Data& d = *m_data;
    const int seq = reply.getSeq();
    const bool status = reply.getStatus();
    Model* model = Model::getInstance();
    // The number was filed by payOffLoanIfAffordable. The test against 0 keeps a reply numbered 0
    // from passing for a repayment when none is pending.
    if (d.m_loanRepaySeq != 0 && d.m_loanRepaySeq == seq) {
        // Cleared for either outcome, so a later reply can't settle the same repayment again.
        d.m_loanRepaySeq = 0;
        if (status) {
            // An accepted repayment clears the loan record and is announced as a change of user
            // data. The return means that listeners for kCommandReply don't hear of it.
            d.m_loan.clear();
            model->post(BusEvent::kUserInfoApplied, {});
            return;
        }
        // A refused repayment keeps the loan; the bank window still hears the reply.
    }
    // Reached by all replies except an accepted loan repayment.
    model->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
}
