#pragma once
// Server events whose data belong to the world's records (items, buffs, gifts, queues, friends,
// parties, raids, mentors, clan members and wars, chat, dialogs, tasks, docks and ships).
// Narrow forms: each has its number and base; the world's records complete their fields in place.
// Until then consumers read the kept copy of the event object.

#include "protocol/events/AccountEvents.h"
#include "protocol/events/EventMacros.h"

QM_PLAIN_EVENT(AreaBotsEvent, 2);
QM_PLAIN_EVENT(AreaBotsDead, 3);
QM_PLAIN_EVENT(AreaItems, 4);
QM_DERIVED_EVENT(AreaItemInfo, ItemInfo, 5);
QM_PLAIN_EVENT(ItemDrop, 57);
QM_DERIVED_EVENT(AreaItemDrop, ItemDrop, 6);
QM_PLAIN_EVENT(AddBuff, 14);
QM_PLAIN_EVENT(DropBuff, 15);
QM_PLAIN_EVENT(AddDragonBuff, 16);
QM_PLAIN_EVENT(DropDragonBuff, 17);
QM_PLAIN_EVENT(AddAttr, 46);
QM_PLAIN_EVENT(FightResults, 53);
QM_PLAIN_EVENT(AddGift, 63);
QM_PLAIN_EVENT(DropGift, 64);
QM_PLAIN_EVENT(QueueInfo, 69);
QM_DERIVED_EVENT(QueueUpdated, QueueInfo, 70);
QM_PLAIN_EVENT(QueueDeclined, 71);
QM_PLAIN_EVENT(QueueHidden, 72);
QM_PLAIN_EVENT(QueueRequest, 73);
QM_PLAIN_EVENT(FriendRequest, 74);
QM_PLAIN_EVENT(FriendListEvent, 75);
QM_PLAIN_EVENT(FriendInfoEvent, 76);
QM_PLAIN_EVENT(FriendRemovedEvent, 77);
QM_PLAIN_EVENT(FriendOnlineEvent, 78);
QM_PLAIN_EVENT(FriendOfflineEvent, 79);
QM_PLAIN_EVENT(RaidInfoEvent, 80);
QM_PLAIN_EVENT(RaidMemberInfoEvent, 82);
QM_PLAIN_EVENT(RaidMemberRemovedEvent, 83);
QM_PLAIN_EVENT(RaidMemberOnlineEvent, 84);
QM_PLAIN_EVENT(RaidMemberOfflineEvent, 85);
QM_PLAIN_EVENT(RaidLeaderChangedEvent, 87);
QM_PLAIN_EVENT(PartyInfo, 88);
QM_PLAIN_EVENT(PartyMemberInfoEvent, 90);
QM_PLAIN_EVENT(PartyMemberRemovedEvent, 91);
QM_PLAIN_EVENT(PartyMemberOnlineEvent, 92);
QM_PLAIN_EVENT(PartyMemberOfflineEvent, 93);
QM_PLAIN_EVENT(PartyDissolvedEvent, 94);
QM_PLAIN_EVENT(PartyLeaderChangedEvent, 95);
QM_PLAIN_EVENT(PartyDropModeChangedEvent, 96);
QM_PLAIN_EVENT(PartyItemInfoEvent, 97);
QM_DERIVED_EVENT(PartyItemDropEvent, ItemDrop, 98);
QM_PLAIN_EVENT(MentorsInfo, 100);
QM_PLAIN_EVENT(MentorsTicketAdded, 106);
QM_PLAIN_EVENT(ClanMemberInfoEvent, 119);
QM_PLAIN_EVENT(ClanMemberRemovedEvent, 120);
QM_PLAIN_EVENT(ClanMemberOnlineEvent, 121);
QM_PLAIN_EVENT(ClanMemberOfflineEvent, 122);
QM_DERIVED_EVENT(ClanItemInfoEvent, ItemInfo, 124);
QM_PLAIN_EVENT(ClanWarDeclared, 126);
QM_PLAIN_EVENT(ClanWarStarted, 127);
QM_PLAIN_EVENT(ClanWarFinished, 128);
QM_PLAIN_EVENT(ClanWarScoreUpdated, 129);
QM_PLAIN_EVENT(ClanInstanceAddAttr, 130);
QM_PLAIN_EVENT(ClanExactionEvent, 134);
QM_PLAIN_EVENT(ClanExactionDeclinedEvent, 135);
QM_PLAIN_EVENT(ChatUsers, 142);
QM_PLAIN_EVENT(ChatUsersDiff, 143);
QM_PLAIN_EVENT(ChatMessage, 144);
QM_PLAIN_EVENT(NpcDialog, 147);
QM_PLAIN_EVENT(TaskInfo, 148);
QM_PLAIN_EVENT(TaskGoalInfo, 149);
QM_PLAIN_EVENT(Complaint, 153);
QM_PLAIN_EVENT(ProcessResultsEvent, 181);
QM_PLAIN_EVENT(DockStateChanged, 205);
QM_PLAIN_EVENT(DockInfo, 206);
QM_PLAIN_EVENT(ShipStateChanged, 207);
QM_PLAIN_EVENT(ShipInfo, 208);
QM_DERIVED_EVENT(ShipItemInfo, ItemInfo, 210);
QM_PLAIN_EVENT(ShipInvite, 214);
QM_PLAIN_EVENT(AddShipBuff, 217);
