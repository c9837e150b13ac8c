/*
 * Tells which player state refuses which command: a caller asks one of four functions for its set
 * and looks the command's name up in it. Nothing here knows the player's state or the order of the
 * checks; both belong to the caller. The sets overlap, holding 182 entries but 98 distinct names,
 * so a name's absence from one says nothing about the others. Three sets have a refusal text
 * beside them; the prison set has none. Names are plain strings, so a command renamed elsewhere
 * still compiles while its old entry here stops matching.
 */
#pragma once
// The four command gates' name lists, shared by the client's command sender and the development
// server, which refuses the same commands from its own state. Each set is a function-local static
// filled on first use and never changed; names compare exactly.

#include <string>
#include <unordered_set>

namespace Varnok {
namespace Network {
namespace Logic {

// The plain refusal, which gives no reason; the other two texts open with the same words and add
// theirs. The three literals are separate, so a rewording here has to be repeated in both. The
// text has 36 characters, but in UTF-8 its 33 Cyrillic letters take two bytes each, which with 3
// spaces makes 69 bytes: code that cuts it by bytes can split a letter.
inline constexpr const char* kActionGateMessage = "Невозможно выполнить данное действие";
// Goes with punishmentGateNames(). The prison list has no text of its own and shares no name with
// the punishment list, so the two refusals never coincide on one command. `inline` gives the
// constant one address across the program, yet texts should still be compared by content, because
// == on two `const char*` values compares addresses.
inline constexpr const char* kPunishmentGateMessage =
    "Невозможно выполнить данное действие, на Вас наложено наказание";
// Goes with fightGateNames(). Every fight name is an action name as well, so a player who is both
// busy and fighting can be refused by either gate, and the one the caller tests first decides
// between this text and the plain one. The literal lasts for the whole program: the pointer may be
// kept, but must not be freed.
inline constexpr const char* kFightGateMessage = "Невозможно выполнить данное действие, находясь в бою";

/// Refused while the player is busy with a timed action (91 names).
inline const std::unordered_set<std::string>& actionGateNames() {
    // The braces build 91 temporary strings that are copied into the set, a cost paid once, on the
    // first call; since C++11 other threads arriving meanwhile wait until the set is complete. A
    // name written twice would be dropped silently, leaving size() below the count stated above.
    // 37 of the names stand in this list alone, among them the whole trade, raid, party and queue
    // groups, so no other gate refuses those.
    static const std::unordered_set<std::string> names{"getDailyBonus",
                                                       "getOnlineBonus",
                                                       "getBonus",
                                                       "attackBot",
                                                       "attackUser",
                                                       "attack",
                                                       "startTestFight",
                                                       "instantKill",
                                                       "processLink",
                                                       "processQuest",
                                                       "processAction",
                                                       "itemToSlots",
                                                       "itemToBag",
                                                       "undress",
                                                       "itemToBelt",
                                                       "itemToMoroksBelt",
                                                       "itemToChest",
                                                       "dropItem",
                                                       "useItem",
                                                       "repairItem",
                                                       "enchantItem",
                                                       "removeEnchant",
                                                       "equipItemPreset",
                                                       "dropBuff",
                                                       "gift",
                                                       "dropGift",
                                                       "learnSpell",
                                                       "queueJoin",
                                                       "queueDecline",
                                                       "acceptQueueRequest",
                                                       "cancelQuest",
                                                       "finishTask",
                                                       "cancelTask",
                                                       "buyTaskGoal",
                                                       "tradeStart",
                                                       "tradeAddItem",
                                                       "tradeRemoveItem",
                                                       "tradeSetMoney",
                                                       "tradeSetNote",
                                                       "tradeConfirm",
                                                       "tradeCancel",
                                                       "auctionStart",
                                                       "auctionBid",
                                                       "auctionBuyout",
                                                       "auctionCancel",
                                                       "exchangeCollection",
                                                       "dragonLevelUp",
                                                       "dragonLearnTalent",
                                                       "dragonResetTalentGroup",
                                                       "dropDragon",
                                                       "dropMount",
                                                       "sendClanRequest",
                                                       "acceptClanRequest",
                                                       "moneyToClan",
                                                       "moneyFromClan",
                                                       "sendRaidRequest",
                                                       "acceptRaidRequest",
                                                       "removeRaidMember",
                                                       "dissolveRaid",
                                                       "changeRaidLeader",
                                                       "sendPartyRequest",
                                                       "acceptPartyRequest",
                                                       "removePartyMember",
                                                       "dissolveParty",
                                                       "changePartyLeader",
                                                       "changePartyDropMode",
                                                       "dropToPartyMember",
                                                       "voteForItem",
                                                       "sendMentorsRequest",
                                                       "acceptMentorsRequest",
                                                       "removeMentorsMember",
                                                       "changeMentorsLeader",
                                                       "teleport",
                                                       "teleportToInstance",
                                                       "useRecipe",
                                                       "finishRecipe",
                                                       "changeActiveFarmProf",
                                                       "skin",
                                                       "defendFarmPoint",
                                                       "rentHouse",
                                                       "healInfo",
                                                       "healRequest",
                                                       "acceptHealRequest",
                                                       "declineHealRequest",
                                                       "curse",
                                                       "startShipBuilding",
                                                       "startFarming",
                                                       "improveFarmPoint",
                                                       "waterFarmPoint",
                                                       "setNetOnFarmPoint",
                                                       "gatherFarmPoint"};
    // Returned by reference, so a lookup copies nothing, and because the function is `inline`
    // every source file gets the same object. The reference holds until static objects are
    // destroyed at program exit; a static destructor that runs after that must not use it. As an
    // example of the exact match, count("attack") gives 1 and count("Attack") gives 0.
    return names;
}

/// Refused while the player is in prison (23 names).
inline const std::unordered_set<std::string>& prisonGateNames() {
    // 19 of the 23 names are also in the action list. The other four, setGag, unsetGag,
    // setPunishment and unsetPunishment, occur in no other list, so without this check no gate
    // would refuse them. 16 names are shared with the fight list; useItem, gift and dropGift are
    // refused here and to a busy player, but not by the fight gate.
    static const std::unordered_set<std::string> names{"itemToSlots",
                                                       "itemToBag",
                                                       "undress",
                                                       "itemToBelt",
                                                       "itemToMoroksBelt",
                                                       "itemToChest",
                                                       "dropItem",
                                                       "useItem",
                                                       "repairItem",
                                                       "enchantItem",
                                                       "removeEnchant",
                                                       "equipItemPreset",
                                                       "gift",
                                                       "dropGift",
                                                       "setGag",
                                                       "unsetGag",
                                                       "setPunishment",
                                                       "unsetPunishment",
                                                       "moneyToClan",
                                                       "moneyFromClan",
                                                       "teleport",
                                                       "teleportToInstance",
                                                       "defendFarmPoint"};
    // A name's absence means only that this gate does not object: processQuest is missing here but
    // stands in the action and fight lists. A caller therefore has to ask each gate whose state
    // applies to the player, and cannot stop at the first set that lacks the name.
    return names;
}

/// Refused while the player carries a punishment (26 names).
inline const std::unordered_set<std::string>& punishmentGateNames() {
    // auctionClean, setLook and getLoan occur only here; the other 23 names are in the action list
    // too. The auction commands show how the lists differ: five names here, four in the action
    // list, which lacks auctionClean, and auctionStart alone in the fight list, so auctionBid
    // passes the fight gate but not this one. A new command has to be considered for each list
    // separately, since no list is derived from another.
    static const std::unordered_set<std::string> names{"getDailyBonus",
                                                       "getOnlineBonus",
                                                       "getBonus",
                                                       "instantKill",
                                                       "auctionStart",
                                                       "auctionBid",
                                                       "auctionBuyout",
                                                       "auctionCancel",
                                                       "auctionClean",
                                                       "useRecipe",
                                                       "finishRecipe",
                                                       "changeActiveFarmProf",
                                                       "skin",
                                                       "rentHouse",
                                                       "setLook",
                                                       "healInfo",
                                                       "healRequest",
                                                       "acceptHealRequest",
                                                       "declineHealRequest",
                                                       "curse",
                                                       "getLoan",
                                                       "startFarming",
                                                       "improveFarmPoint",
                                                       "waterFarmPoint",
                                                       "setNetOnFarmPoint",
                                                       "gatherFarmPoint"};
    // Lookups from several threads need no lock, because once filled the set is only read through
    // this const reference. Looking up a `const char*` first builds a temporary std::string, so
    // the pointer must not be null, and a caller that already holds a std::string does better to
    // pass that.
    return names;
}

/// Refused while the player is in a fight (42 names).
inline const std::unordered_set<std::string>& fightGateNames() {
    // Each of the 42 names is also in the action list, so this gate makes a difference for a
    // player who fights without being busy. The reverse does not hold: useItem and processAction
    // are refused to a busy player but are absent here, so they pass this gate in a fight. Nothing
    // in the code checks that the fight list stays a subset; a name added here alone ends it.
    static const std::unordered_set<std::string> names{"attackBot",
                                                       "attackUser",
                                                       "attack",
                                                       "startTestFight",
                                                       "instantKill",
                                                       "processLink",
                                                       "processQuest",
                                                       "itemToSlots",
                                                       "itemToBag",
                                                       "undress",
                                                       "itemToBelt",
                                                       "itemToMoroksBelt",
                                                       "itemToChest",
                                                       "dropItem",
                                                       "repairItem",
                                                       "enchantItem",
                                                       "removeEnchant",
                                                       "equipItemPreset",
                                                       "learnSpell",
                                                       "auctionStart",
                                                       "dragonLevelUp",
                                                       "dragonLearnTalent",
                                                       "dragonResetTalentGroup",
                                                       "dropDragon",
                                                       "dropMount",
                                                       "moneyToClan",
                                                       "moneyFromClan",
                                                       "teleport",
                                                       "teleportToInstance",
                                                       "skin",
                                                       "defendFarmPoint",
                                                       "rentHouse",
                                                       "healInfo",
                                                       "healRequest",
                                                       "acceptHealRequest",
                                                       "declineHealRequest",
                                                       "curse",
                                                       "startFarming",
                                                       "improveFarmPoint",
                                                       "waterFarmPoint",
                                                       "setNetOnFarmPoint",
                                                       "gatherFarmPoint"};
    // The iteration order of an unordered_set is unspecified and can differ between standard
    // libraries, so sort a copy before printing or comparing the list. No name stands in more than
    // three of the sets, since the prison and punishment sets have nothing in common; instantKill
    // is one that reaches three: action, punishment and fight.
    return names;
}

}  // namespace Logic
}  // namespace Network
}  // namespace Varnok
