// Party loot (--party_loot=MODE), kept in memory with the parties: when a party gains its second
// member it gets the facts' loot items under the run's drop mode. The leader switches the mode,
// hands out pieces of a leader-mode item to a member, and every member votes once on a voted
// item; when all members have voted, the best vote wins ("need" 2 before "greed" 3, ties by join
// order, "refuse" 1 never) and the winner's bag gets the pieces. Every argument is checked before
// anything changes; counts, winners and members come from the double's own party state.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace {

// Loot lives in the session: byGroup holds each party's mode and items, and takers remembers who
// has already been in a party that was given loot. The commands find their party through
// callerParty and, where an item is meant, commandItem, both of which refuse the call themselves.
// Party state changes at once, while pieces for a member other than the caller are queued as a
// change to its character. An item that is used up goes through dropLootItem before giveLootPieces
// fills the bag.
const char* const kLootNotInParty = "Вы не состоите в группе";
const char* const kLootNoRights = "Недостаточно прав";
const char* const kLootBadMode = "Неверный режим";
const char* const kLootNoItem = "Предмет не найден";
const char* const kLootOtherMode = "Предмет распределяется иначе";
const char* const kLootBadVote = "Неверный голос";
const char* const kLootVoted = "Вы уже проголосовали";
const char* const kLootBadCount = "Неверное количество";
const char* const kLootNotMember = "Игрок не в группе";
const char* const kLootBadArguments = "Неверные параметры";

// Modes and votes are checked as ranges between their first and last constants, so the values must
// stay consecutive, and a new last value needs the upper bounds changed too.
constexpr int kLootRandomMode = 1;
constexpr int kLootLeaderMode = 2;
constexpr int kLootVoteMode = 3;
constexpr int kLootVoteRefuse = 1;
constexpr int kLootVoteNeed = 2;
constexpr int kLootVoteGreed = 3;

/// The item as the member reads it: "place" {"MODE": count} and the member's own vote.
core::Amf lootItemRecord(const std::string& id, const LootItem& item, int viewer) {
    core::Amf record(core::AmfKind::Array);
    record["id"] = id;
    record["itemTplId"] = item.itemTplId;
    record["durability"] = devcontent::itemStartDurability(item.itemTplId);
    core::Amf place(core::AmfKind::Array);
    // The key is the item's own mode, not the party's current one: 5 pieces of a leader-mode item
    // give {"2": 5}.
    place[std::to_string(item.mode)] = item.count;
    record["place"] = std::move(place);
    const auto vote = item.votes.find(viewer);
    // 0 means no vote yet, which keeps it apart from a refusal, 1.
    record["vote"] = vote == item.votes.end() ? 0 : vote->second;
    return record;
}

core::Amf lootEvent(const char* name) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = name;
    return evt;
}

void tellLootMember(CommandCall& call, int uid, core::Amf evt) {
    if (uid == call.character.uid)
        call.events.push_back(std::move(evt));
    else
        call.othersEvents.push_back({uid, std::move(evt)});
}

/// The caller's party and its loot; refuses (false) when there is none.
bool callerParty(CommandCall& call, const DevGroup*& group, PartyLoot*& loot) {
    // The last argument false asks for the party; true would ask for the raid.
    group = characterGroup(call.session, call.character.uid, false);
    if (!group) {
        call.fail(kLootNotInParty);
        return false;
    }
    call.note = "party " + group->id;
    auto found = call.session.partyLoot.byGroup.find(group->id);
    // A party without loot still returns true with loot null: changing the mode works without
    // loot, and commandItem answers the null itself.
    loot = found == call.session.partyLoot.byGroup.end() ? nullptr : &found->second;
    return true;
}

/// The party's item of the command's "itemId"; refuses (null) for a bad or unknown id.
LootItem* commandItem(CommandCall& call, PartyLoot* loot, std::string& itemId) {
    const core::Amf& value = call.msg.get("itemId");
    if (!value.isString()) {
        call.fail(kLootBadArguments);
        return nullptr;
    }
    itemId = value.toString();
    // The id is still raw client text here, so the note takes it through printable with a limit of
    // 32.
    call.note += " item " + printable(itemId, 32);
    // Without loot the iterator belongs to no map; testing !loot first keeps it from being
    // compared.
    auto found = loot ? loot->items.find(itemId) : std::map<std::string, LootItem>::iterator();
    if (!loot || found == loot->items.end()) {
        call.fail(kLootNoItem);
        return nullptr;
    }
    // Points into the party's map, so it is valid only until the item is erased.
    return &found->second;
}

/// Pieces of the template join the member's bag: the caller's own character, or another member
/// through the call's changes (the item event computed on a copy of its stored record).
void giveLootPieces(CommandCall& call, int uid, int itemTplId, int count) {
    const double now = call.now;
    if (uid == call.character.uid) {
        for (core::Amf& item : giveItemUnits(call.character, itemTplId, count, now))
            call.events.push_back(std::move(item));
        call.changed = true;
        return;
    }
    const Character* stored = call.players.findByUid(uid);
    if (!stored) return;
    // The pieces are given twice: on this copy to learn the events, and by the queued function on
    // the real record. Both use the same template, count and captured time, so the events describe
    // what is stored.
    Character copy = *stored;
    for (core::Amf& item : giveItemUnits(copy, itemTplId, count, now)) call.othersEvents.push_back({uid, std::move(item)});
    call.othersChanges.push_back(
        {uid, [itemTplId, count, now](Character& c) { giveItemUnits(c, itemTplId, count, now); }});
}

/// The item leaves the party: every member hears "partyItemDrop".
void dropLootItem(CommandCall& call, const DevGroup& group, PartyLoot& loot, const std::string& itemId) {
    // Ends every pointer to this item, so callers copy the template and count first. itemId must
    // be the caller's own string, not the map's key, because it is still read after the erase.
    loot.items.erase(itemId);
    for (int uid : group.members) {
        core::Amf evt = lootEvent("partyItemDrop");
        evt["id"] = itemId;
        tellLootMember(call, uid, std::move(evt));
    }
}

/// The winner of a voted item: the first member by join order with the best vote (2, then 3);
/// 0 when nobody wants it.
int lootVoteWinner(const DevGroup& group, const LootItem& item) {
    // The vote is the outer loop, so a late "need" beats an early "greed": with votes 3, 2, 3 in
    // join order the second member wins, with 3, 1, 3 the first. Votes of those no longer in the
    // party are not looked at.
    for (int wanted : {kLootVoteNeed, kLootVoteGreed})
        for (int uid : group.members) {
            const auto vote = item.votes.find(uid);
            if (vote != item.votes.end() && vote->second == wanted) return uid;
        }
    return 0;
}

void changePartyDropMode(CommandCall& call) {
    const DevGroup* group = nullptr;
    PartyLoot* loot = nullptr;
    if (!callerParty(call, group, loot)) return;
    if (group->leader != call.character.uid) return call.fail(kLootNoRights);
    int mode = 0;
    if (!commandWholeNumber(call.msg.get("dropMode"), mode) || mode < kLootRandomMode || mode > kLootVoteMode)
        return call.fail(kLootBadMode);
    // The indexing creates an entry when the party has none, so the chosen mode is kept even
    // without items. Items already there keep the mode they were given with.
    PartyLoot& state = call.session.partyLoot.byGroup[group->id];
    state.dropMode = mode;
    for (int uid : group->members) {
        core::Amf evt = lootEvent("partyDropModeChanged");
        evt["dropMode"] = mode;
        tellLootMember(call, uid, std::move(evt));
    }
    call.note += " mode " + std::to_string(mode);
}

void voteForItem(CommandCall& call) {
    const DevGroup* group = nullptr;
    PartyLoot* loot = nullptr;
    if (!callerParty(call, group, loot)) return;
    std::string itemId;
    LootItem* item = commandItem(call, loot, itemId);
    if (!item) return;
    if (item->mode != kLootVoteMode) return call.fail(kLootOtherMode);
    int vote = 0;
    if (!commandWholeNumber(call.msg.get("vote"), vote) || vote < kLootVoteRefuse || vote > kLootVoteGreed)
        return call.fail(kLootBadVote);
    const int self = call.character.uid;
    // Tests for the presence of a vote, not its value, so a refusal is final too.
    if (item->votes.count(self)) return call.fail(kLootVoted);

    item->votes[self] = vote;
    call.note += " vote " + std::to_string(vote);
    // Built after the vote is stored, so the voter sees its own choice; the other members are not
    // told of it.
    core::Amf info = lootItemRecord(itemId, *item, self);
    info["evt"] = "partyItemInfo";
    call.events.push_back(std::move(info));
    // Counts the present members only, and runs only when someone votes.
    const bool allVoted = std::all_of(group->members.begin(), group->members.end(),
                                      [item](int uid) { return item->votes.count(uid) > 0; });
    if (!allVoted) return;
    // Winner, template and count are taken before dropLootItem, after which item points to
    // nothing.
    const int winner = lootVoteWinner(*group, *item);
    const int itemTplId = item->itemTplId;
    const int count = item->count;
    dropLootItem(call, *group, *loot, itemId);
    // With no winner the item has still left the party, and nobody receives it.
    if (winner) giveLootPieces(call, winner, itemTplId, count);
    call.note += winner ? " won by " + std::to_string(winner) : std::string(" wanted by nobody");
}

void dropToPartyMember(CommandCall& call) {
    const DevGroup* group = nullptr;
    PartyLoot* loot = nullptr;
    if (!callerParty(call, group, loot)) return;
    if (group->leader != call.character.uid) return call.fail(kLootNoRights);
    std::string itemId;
    LootItem* item = commandItem(call, loot, itemId);
    if (!item) return;
    if (item->mode != kLootLeaderMode) return call.fail(kLootOtherMode);
    int count = 0;
    // The leader may hand out part of the pile, but at least 1 piece and no more than is left, so
    // the count cannot go below zero.
    if (!commandWholeNumber(call.msg.get("cnt"), count) || count < 1 || count > item->count)
        return call.fail(kLootBadCount);
    const core::Amf& nickValue = call.msg.get("nick");
    const std::string nick = nickValue.isString() ? nickValue.toString() : std::string();
    // Only present members are compared, by exact nick, and the caller is read from
    // call.character, so the leader may choose itself. An empty or non-text nick matches nobody
    // and leaves 0.
    int recipient = 0;
    for (int uid : group->members) {
        const Character* member = uid == call.character.uid ? &call.character : call.players.findByUid(uid);
        if (member && !nick.empty() && member->nick == nick) recipient = uid;
    }
    if (!recipient) return call.fail(kLootNotMember);

    call.note += " cnt " + std::to_string(count) + " to " + std::to_string(recipient);
    const int itemTplId = item->itemTplId;
    // All checks are done, so the party's state may change from here. Of 5 pieces, handing out 2
    // leaves 3 and every member hears the new count; handing out all 5 leaves 0 and the item is
    // dropped.
    item->count -= count;
    if (item->count == 0) {
        dropLootItem(call, *group, *loot, itemId);
    } else {
        for (int uid : group->members) {
            // Built anew for each member because the record contains the viewer's own vote.
            core::Amf info = lootItemRecord(itemId, *item, uid);
            info["evt"] = "partyItemInfo";
            tellLootMember(call, uid, std::move(info));
        }
    }
    giveLootPieces(call, recipient, itemTplId, count);
}

}  // namespace

bool givePartyLoot(CommandCall& call, const DevGroup& group) {
    // Loot comes only at exactly two members, and not when the party already has an entry; mode 0
    // turns it off.
    if (call.partyLootMode == 0 || group.members.size() != 2 ||
        call.session.partyLoot.byGroup.count(group.id))
        return false;
    // One member who has taken part before blocks the loot for the whole party, so forming a new
    // party does not bring it again. This must run before the insert below, which would make every
    // party fail it.
    for (int uid : group.members)
        if (call.session.partyLoot.takers.count(uid)) return false;
    call.session.partyLoot.takers.insert(group.members.begin(), group.members.end());
    PartyLoot& loot = call.session.partyLoot.byGroup[group.id];
    loot.dropMode = call.partyLootMode;
    int n = 0;
    for (const devcontent::PartyLootFacts& facts : devcontent::kPartyLootItems) {
        LootItem item;
        item.itemTplId = facts.itemTplId;
        item.count = facts.count;
        item.mode = call.partyLootMode;
        // Numbering starts at 1, and the party id in front keeps ids of different parties apart:
        // party "p" gets "p-loot-1", then "p-loot-2".
        loot.items[group.id + "-loot-" + std::to_string(++n)] = item;
    }
    call.logLines.push_back("party " + group.id + " gets its loot, mode " + std::to_string(loot.dropMode));
    return true;
}

void sendPartyLootItems(CommandCall& call, const DevGroup& group) {
    const auto found = call.session.partyLoot.byGroup.find(group.id);
    if (found == call.session.partyLoot.byGroup.end()) return;
    // Each member gets one event per item, with its own vote filled in.
    for (int uid : group.members)
        for (const auto& [id, item] : found->second.items) {
            core::Amf info = lootItemRecord(id, item, uid);
            info["evt"] = "partyItemInfo";
            tellLootMember(call, uid, std::move(info));
        }
}

void addPartyLootFields(const SessionState& session, const DevGroup& group, int viewerUid, core::Amf& info) {
    const std::map<std::string, PartyLoot>& loots = session.partyLoot.byGroup;
    // Looks up without creating, so merely showing a party does not leave an entry that would stop
    // givePartyLoot. Without an entry the fields are mode 0 and an empty map.
    const auto found = loots.find(group.id);
    info["dropMode"] = found == loots.end() ? 0 : found->second.dropMode;
    core::Amf items(core::AmfKind::Array);
    if (found != loots.end())
        for (const auto& [id, item] : found->second.items) items[id] = lootItemRecord(id, item, viewerUid);
    info["items"] = std::move(items);
}

void forgetPartyLoot(SessionState& session, const std::string& groupId) {
    // Leaves takers as it is, so former members still count as having had their loot.
    session.partyLoot.byGroup.erase(groupId);
}

void addPartyLootCommands(CommandTable& table) {
    table.add("changePartyDropMode", changePartyDropMode);
    table.add("voteForItem", voteForItem);
    table.add("dropToPartyMember", dropToPartyMember);
}

}  // namespace qm::devserver
