#pragma once
// The chat channels of the static table "chatChannels" as the chat tabs and the panel offer them:
// the check that makes a channel available to the player, and a tab's default sending channel.

#include "data/AchievementToItemRecords.h"

class ChatTabData;

/// The record's "checkFunction" holds for the player ("checkTrade", "checkClan", "checkParty",
/// "checkRaid", "checkPartySearch", "checkMentor"); an empty or unknown name always holds.
bool isChatChannelAvailable(const ChatChannel& record);

/// The channel messages typed in the tab go to: the "channel" of the first record (table order)
/// that is available, is not the private channel, is not hidden in settings and whose "bit" lies
/// wholly in the tab's mask. 0 for a temporary tab, a zero mask or when none qualifies.
int defaultChatChannel(const ChatTabData& data);
