// The name tables: every "evt" name of the server yields its class and type number, and every
// command with a reply class yields that reply.

#include <map>
#include <set>
#include <typeinfo>

#include "protocol/events/EventRegistry.h"
#include "protocol/events/tests/AllEvents.h"

using core::Amf;
using qm::test::Null;
using qm::test::O;

namespace {

using IsA = bool (*)(const BaseEvent&);

template <class C>
bool isA(const BaseEvent& event) {
    return dynamic_cast<const C*>(&event) != nullptr;
}

struct NameCase {
    const char* name;
    int type;
    IsA check;
};

const NameCase kEventNames[] = {
    {"areaBots", 2, isA<AreaBotsEvent>},
    {"areaBotsDead", 3, isA<AreaBotsDead>},
    {"areaItems", 4, isA<AreaItems>},
    {"areaItemInfo", 5, isA<AreaItemInfo>},
    {"areaItemDrop", 6, isA<AreaItemDrop>},
    {"userInfo", 9, isA<UserInfo>},
    {"dragonInfo", 10, isA<DragonInfo>},
    {"newLogin", 11, isA<NewLogin>},
    {"reset", 12, isA<Reset>},
    {"addBuff", 14, isA<AddBuff>},
    {"dropBuff", 15, isA<DropBuff>},
    {"addDragonBuff", 16, isA<AddDragonBuff>},
    {"dropDragonBuff", 17, isA<DropDragonBuff>},
    {"fightState", 18, isA<FightState>},
    {"dragonformChange", 19, isA<DragonformChange>},
    {"dragonformActionPoints", 20, isA<DragonformActionPoints>},
    {"rage", 21, isA<Rage>},
    {"changeStand", 22, isA<ChangeStand>},
    {"cast", 23, isA<FightCast>},
    {"damage", 24, isA<Damage>},
    {"fightFinish", 25, isA<FightFinish>},
    {"attackWait", 26, isA<AttackWait>},
    {"attackNow", 27, isA<AttackNow>},
    {"mana", 28, isA<Mana>},
    {"oppNew", 29, isA<OppNew>},
    {"pairChange", 30, isA<PairChange>},
    {"oppWait", 33, isA<OppWait>},
    {"obsNew", 34, isA<ObsNew>},
    {"trgNew", 35, isA<TrgNew>},
    {"viewChange", 36, isA<ViewChange>},
    {"bgInfo", 37, isA<BgInfo>},
    {"bgFinish", 38, isA<BgFinish>},
    {"bgPhaseStarted", 39, isA<BgPhaseStarted>},
    {"bgPhaseFinished", 40, isA<BgPhaseFinished>},
    {"bgAddScore", 41, isA<BgAddScore>},
    {"bgMemberUpdated", 42, isA<BgMemberUpdated>},
    {"bgAddAttr", 43, isA<BgAddAttr>},
    {"bgLeave", 44, isA<BgLeave>},
    {"addAnim", 45, isA<AddAnim>},
    {"addAttr", 46, isA<AddAttr>},
    {"persListChange", 47, isA<PersListChange>},
    {"persListState", 48, isA<PersListState>},
    {"persList", 49, isA<PersList>},
    {"persListRemove", 50, isA<PersListRemove>},
    {"resurrect", 51, isA<Resurrect>},
    {"itemInfo", 52, isA<ItemInfo>},
    {"fightResults", 53, isA<FightResults>},
    {"heal", 54, isA<Heal>},
    {"healRequested", 56, isA<HealRequested>},
    {"itemDrop", 57, isA<ItemDrop>},
    {"statuesInfo", 58, isA<StatuesInfo>},
    {"statueUpdated", 59, isA<StatueUpdated>},
    {"effAdd", 60, isA<EffAdd>},
    {"effDrop", 61, isA<EffDrop>},
    {"fightInfo", 62, isA<FightInfo>},
    {"addGift", 63, isA<AddGift>},
    {"dropGift", 64, isA<DropGift>},
    {"spellCost", 65, isA<SpellCost>},
    {"newRound", 66, isA<NewRound>},
    {"spellCountChange", 67, isA<SpellCountChange>},
    {"queueInfo", 69, isA<QueueInfo>},
    {"queueUpdated", 70, isA<QueueUpdated>},
    {"queueDeclined", 71, isA<QueueDeclined>},
    {"queueHidden", 72, isA<QueueHidden>},
    {"queueRequest", 73, isA<QueueRequest>},
    {"friendRequest", 74, isA<FriendRequest>},
    {"friendList", 75, isA<FriendListEvent>},
    {"friendInfo", 76, isA<FriendInfoEvent>},
    {"friendRemoved", 77, isA<FriendRemovedEvent>},
    {"friendOnline", 78, isA<FriendOnlineEvent>},
    {"friendOffline", 79, isA<FriendOfflineEvent>},
    {"raidInfo", 80, isA<RaidInfoEvent>},
    {"raidRequest", 81, isA<RaidRequestEvent>},
    {"raidMemberInfo", 82, isA<RaidMemberInfoEvent>},
    {"raidMemberRemoved", 83, isA<RaidMemberRemovedEvent>},
    {"raidMemberOnline", 84, isA<RaidMemberOnlineEvent>},
    {"raidMemberOffline", 85, isA<RaidMemberOfflineEvent>},
    {"raidDissolved", 86, isA<RaidDissolvedEvent>},
    {"raidLeaderChanged", 87, isA<RaidLeaderChangedEvent>},
    {"partyInfo", 88, isA<PartyInfo>},
    {"partyRequest", 89, isA<PartyRequestEvent>},
    {"partyMemberInfo", 90, isA<PartyMemberInfoEvent>},
    {"partyMemberRemoved", 91, isA<PartyMemberRemovedEvent>},
    {"partyMemberOnline", 92, isA<PartyMemberOnlineEvent>},
    {"partyMemberOffline", 93, isA<PartyMemberOfflineEvent>},
    {"partyDissolved", 94, isA<PartyDissolvedEvent>},
    {"partyLeaderChanged", 95, isA<PartyLeaderChangedEvent>},
    {"partyDropModeChanged", 96, isA<PartyDropModeChangedEvent>},
    {"partyItemInfo", 97, isA<PartyItemInfoEvent>},
    {"partyItemDrop", 98, isA<PartyItemDropEvent>},
    {"mentorsRequest", 99, isA<MentorsRequest>},
    {"mentorsInfo", 100, isA<MentorsInfo>},
    {"mentorsMemberInfo", 101, isA<MentorsMemberInfo>},
    {"mentorsMemberRemoved", 102, isA<MentorsMemberRemoved>},
    {"mentorsMemberOnline", 103, isA<MentorsMemberOnline>},
    {"mentorsMemberOffline", 104, isA<MentorsMemberOffline>},
    {"mentorsLeaderChanged", 105, isA<MentorsLeaderChanged>},
    {"mentorsTicketAdded", 106, isA<MentorsTicketAdded>},
    {"mentorsTicketClosed", 107, isA<MentorsTicketClosed>},
    {"clanInfo", 109, isA<ClanInfoEvent>},
    {"clanDissolved", 110, isA<ClanDissolveEvent>},
    {"clanRequest", 116, isA<ClanRequestEvent>},
    {"clanRoleInfo", 117, isA<ClanRoleInfoEvent>},
    {"clanRoleRemoved", 118, isA<ClanRoleRemovedEvent>},
    {"clanMemberInfo", 119, isA<ClanMemberInfoEvent>},
    {"clanMemberRemoved", 120, isA<ClanMemberRemovedEvent>},
    {"clanMemberOnline", 121, isA<ClanMemberOnlineEvent>},
    {"clanMemberOffline", 122, isA<ClanMemberOfflineEvent>},
    {"clanMemberUpdated", 123, isA<ClanMemberUpdatedEvent>},
    {"clanItemInfo", 124, isA<ClanItemInfoEvent>},
    {"clanItemDrop", 125, isA<ClanItemDropEvent>},
    {"clanWarDeclared", 126, isA<ClanWarDeclared>},
    {"clanWarStarted", 127, isA<ClanWarStarted>},
    {"clanWarFinished", 128, isA<ClanWarFinished>},
    {"clanWarScoreUpdated", 129, isA<ClanWarScoreUpdated>},
    {"clanInstanceAddAttr", 130, isA<ClanInstanceAddAttr>},
    {"clanLeaderVoteStarted", 131, isA<ClanLeaderVoteStarted>},
    {"clanAllianceRequest", 132, isA<ClanAllianceRequestEvent>},
    {"clanAllianceRequestDeclined", 133, isA<ClanAllianceRequestDeclinedEvent>},
    {"clanExaction", 134, isA<ClanExactionEvent>},
    {"clanExactionDeclined", 135, isA<ClanExactionDeclinedEvent>},
    {"clanLeaderVoteResult", 137, isA<ClanLeaderVoteResult>},
    {"punishmentInfo", 139, isA<PunishmentInfoEvent>},
    {"gagSet", 140, isA<GagSetEvent>},
    {"gagUnset", 141, isA<GagUnsetEvent>},
    {"chatUsers", 142, isA<ChatUsers>},
    {"chatUsersDiff", 143, isA<ChatUsersDiff>},
    {"chatMessage", 144, isA<ChatMessage>},
    {"npcDialog", 147, isA<NpcDialog>},
    {"taskInfo", 148, isA<TaskInfo>},
    {"taskGoalInfo", 149, isA<TaskGoalInfo>},
    {"persDragonInfo", 150, isA<PersDragonInfo>},
    {"dragon", 150, isA<PersDragonInfo>},
    {"complaint", 153, isA<Complaint>},
    {"recipeUpdated", 161, isA<RecipeUpdated>},
    {"tradeInfo", 166, isA<TradeInfoEvent>},
    {"tradeOppItemInfo", 167, isA<TradeOppItemInfoEvent>},
    {"tradeOppItemDrop", 168, isA<TradeOppItemDropEvent>},
    {"tradeOppMoney", 169, isA<TradeOppMoneyEvent>},
    {"tradeOppNote", 170, isA<TradeOppNoteEvent>},
    {"tradeOppConfirm", 171, isA<TradeOppConfirmEvent>},
    {"tradeOppCancel", 172, isA<TradeOppCancelEvent>},
    {"tradeClose", 173, isA<TradeCloseEvent>},
    {"userTrackingUpdated", 174, isA<UserTrackingUpdatedEvent>},
    {"userTrackingFinished", 175, isA<UserTrackingFinishedEvent>},
    {"farmPointUpdated", 176, isA<FarmPointUpdatedEvent>},
    {"areaFarmPointsInfo", 177, isA<AreaFarmPointsInfoEvent>},
    {"areaFarmPointUpdated", 178, isA<AreaFarmPointUpdatedEvent>},
    {"farmPointAttacked", 179, isA<FarmPointAttackedEvent>},
    {"notification", 180, isA<NotificationEvent>},
    {"processResults", 181, isA<ProcessResultsEvent>},
    {"eventsInfo", 182, isA<EventsInfoEvent>},
    {"eventUpdated", 183, isA<EventUpdatedEvent>},
    {"calendarDiff", 184, isA<CalendarDiffEvent>},
    {"bonusInfo", 185, isA<BonusInfoEvent>},
    {"userAction", 186, isA<UserActionEvent>},
    {"actionDialog", 187, isA<ActionDialogEvent>},
    {"guestExceeded", 191, isA<GuestExceeded>},
    {"socEvent", 192, isA<SocEvent>},
    {"seaFightState", 196, isA<SeaFightState>},
    {"seaFightNewRound", 197, isA<SeaFightNewRound>},
    {"seaFightRepaired", 198, isA<SeaFightRepaired>},
    {"seaFightRecommendation", 199, isA<SeaFightRecommendation>},
    {"dockStateChanged", 205, isA<DockStateChanged>},
    {"dockInfo", 206, isA<DockInfo>},
    {"shipStateChanged", 207, isA<ShipStateChanged>},
    {"shipInfo", 208, isA<ShipInfo>},
    {"shipDrop", 209, isA<ShipDrop>},
    {"shipItemInfo", 210, isA<ShipItemInfo>},
    {"shipItemDrop", 211, isA<ShipItemDrop>},
    {"shipsDetected", 212, isA<ShipsDetected>},
    {"shipsDisappeared", 213, isA<ShipsDisappeared>},
    {"shipInvite", 214, isA<ShipInvite>},
    {"shipInviteExpired", 215, isA<ShipInviteExpired>},
    {"shipInviteDeclined", 216, isA<ShipInviteDeclined>},
    {"addShipBuff", 217, isA<AddShipBuff>},
    {"dropShipBuff", 218, isA<DropShipBuff>},
    {"diceInfo", 219, isA<DiceInfo>},
    {"diceRollInfo", 220, isA<DiceRollInfo>},
    {"achievementInfo", 221, isA<AchievementInfo>},
    {"achievementDrop", 222, isA<AchievementDrop>},
};

TEST(EventNameTable, EveryNameYieldsItsClassAndNumber) {
    for (const NameCase& c : kEventNames) {
        SCOPED_TRACE(c.name);
        const Amf object = O({{"evt", c.name}});
        std::shared_ptr<BaseEvent> event = createServerEvent(object);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getType(), c.type);
        EXPECT_TRUE(c.check(*event));
        EXPECT_EQ(event->m_evt, c.name);
        // The kept copy equals the object it was built from.
        EXPECT_EQ(event->getData().dump(), object.dump());
    }
    // The registry holds exactly these names.
    EXPECT_EQ(events::allEvents().size(), sizeof(kEventNames) / sizeof(kEventNames[0]));
}

TEST(EventNameTable, EachNumberNamesOneClass) {
    std::vector<events::EventEntry> entries = events::allEvents();
    const events::EventTable replies = events::replyTable();
    entries.insert(entries.end(), replies.entries, replies.entries + replies.count);
    std::map<int, std::set<std::string>> classesByType;
    for (const events::EventEntry& entry : entries) {
        auto object = entry.create(O({}));
        ASSERT_EQ(object->getType(), entry.type) << entry.name;
        const BaseEvent& made = *object;
        classesByType[entry.type].insert(typeid(made).name());
    }
    const auto reply = createReply("x", O({}));
    const BaseEvent& replyObject = *reply;
    classesByType[CommonReply::kType].insert(typeid(replyObject).name());
    for (const auto& item : classesByType) EXPECT_EQ(item.second.size(), 1u) << "type " << item.first;
    for (int unused : {0, 7, 8, 13, 31, 32, 145}) EXPECT_EQ(classesByType.count(unused), 0u) << unused;
}

TEST(EventNameTable, MatchingIsExact) {
    EXPECT_FALSE(createServerEvent(O({{"evt", "Mana"}})));
    EXPECT_FALSE(createServerEvent(O({{"evt", "mana "}})));
    EXPECT_FALSE(createServerEvent(O({{"evt", "nosuchEvent"}})));
    EXPECT_FALSE(createServerEvent(O({{"evtx", "mana"}})));
    EXPECT_FALSE(createServerEvent(O({{"evt", Null()}})));
    EXPECT_FALSE(createServerEvent(Amf(5)));
}

TEST(EventNameTable, DerivedClassesCarryTheirOwnNumbers) {
    struct Derived {
        const char* name;
        int type;
        IsA base;
    };
    for (const Derived& d :
         {Derived{"itemInfo", 52, isA<ItemInfo>}, Derived{"areaItemInfo", 5, isA<ItemInfo>},
          Derived{"clanItemInfo", 124, isA<ItemInfo>}, Derived{"shipItemInfo", 210, isA<ItemInfo>},
          Derived{"itemDrop", 57, isA<ItemDrop>}, Derived{"areaItemDrop", 6, isA<ItemDrop>},
          Derived{"partyItemDrop", 98, isA<ItemDrop>}, Derived{"queueInfo", 69, isA<QueueInfo>},
          Derived{"queueUpdated", 70, isA<QueueInfo>}}) {
        SCOPED_TRACE(d.name);
        // The item fields are filled alike for every class built on ItemInfo.
        auto event = createServerEvent(O({{"evt", d.name}, {"id", 77}, {"itemTplId", "5"}}));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getType(), d.type);
        EXPECT_TRUE(d.base(*event));
        if (auto* item = dynamic_cast<ItemInfo*>(event.get())) {
            EXPECT_EQ(item->m_fields.get<std::string>(0), "77");
            EXPECT_EQ(item->m_fields.get<int>(1), 5);
        }
    }
}

struct ReplyCase {
    const char* command;
    int type;
    IsA check;
};

const ReplyCase kReplies[] = {
    {"getQueuesInfo", 68, isA<QueuesInfo>},
    {"processQuest", 151, isA<ProcessQuestReply>},
    {"getClanWarHistory", 138, isA<ClanWarHistoryReply>},
    {"ping", 1, isA<ServerPong>},
    {"processStore", 146, isA<ProcessStoreReply>},
    {"assault", 152, isA<AssaultReply>},
    {"clanAssault", 152, isA<AssaultReply>},
    {"complain", 154, isA<ComplainReply>},
    {"setFashion", 155, isA<SetFashionReply>},
    {"fightList", 156, isA<FightListReply>},
    {"healInfo", 55, isA<HealInfoReply>},
    {"castSpell", 157, isA<CastSpellReply>},
    {"auctionQuery", 159, isA<AuctionQueryReply>},
    {"auctionStart", 160, isA<AuctionCmdReply>},
    {"auctionBid", 160, isA<AuctionCmdReply>},
    {"auctionBuyout", 160, isA<AuctionCmdReply>},
    {"auctionCancel", 160, isA<AuctionCmdReply>},
    {"auctionGetItem", 160, isA<AuctionCmdReply>},
    {"auctionClean", 160, isA<AuctionCmdReply>},
    {"summonDragon", 158, isA<SummonDragonReply>},
    {"useRecipe", 162, isA<UseRecipeReply>},
    {"finishRecipe", 163, isA<FinishRecipeReply>},
    {"getUserPubData", 164, isA<UserPubDataReply>},
    {"getUserFullPubData", 165, isA<UserFullPubDataReply>},
    {"getClanList", 111, isA<ClanListReply>},
    {"getClanPubInfo", 112, isA<ClanPubInfoReply>},
    {"getClanDescription", 114, isA<ClanGetDescriptionReply>},
    {"setClanDescription", 113, isA<ClanSetDescriptionReply>},
    {"getClanLedger", 115, isA<ClanLedgerReply>},
    {"sendClanExaction", 136, isA<ClanSendExactionReply>},
    {"skin", 189, isA<SkinReply>},
    {"enter", 190, isA<EnterReply>},
    {"improveFarmPoint", 193, isA<ImproveFarmPointReply>},
    {"setNetOnFarmPoint", 194, isA<SetNetOnFarmPointReply>},
    {"waterFarmPoint", 195, isA<WaterFarmPointReply>},
    {"useItem", 200, isA<UseItemReply>},
    {"saveItemPreset", 201, isA<SaveItemPresetReply>},
    {"equipItemPreset", 202, isA<EquipItemPresetReply>},
    {"removeItemPreset", 203, isA<RemoveItemPresetReply>},
    {"getShipJournal", 204, isA<ShipJournalReply>},
    {"getPunishments", 108, isA<Punishments>},
    {"sendChatMessage", 188, isA<CommonReply>},
    {"Ping", 188, isA<CommonReply>},
    {"", 188, isA<CommonReply>},
};

TEST(ReplyTable, EveryCommandYieldsItsReply) {
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.command);
        // The response's own "evt" does not matter: the reply's is the command.
        auto reply = createReply(c.command, O({{"evt", "other"}, {"seq", 3}}));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->getType(), c.type);
        EXPECT_TRUE(c.check(*reply));
        EXPECT_EQ(reply->m_evt, c.command);
        EXPECT_EQ(reply->getSeq(), 3);
    }
}

}  // namespace
