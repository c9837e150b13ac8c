#pragma once
// What the double knows, and how long it keeps it.
//
// Lasting, across a restart and a kill -9 (the SQLite store in the data folder, "state.db"; see
// StateDatabase.h): the accounts with their tokens and the characters (AccountStore: everything a
// character carries, its friends, farm points, creations, dock, fights, punishments and kept
// mentors' answers included), the auction's lots and histories (AuctionHouse), the clan state
// (ClanStore), and, as "held" rows written with every command that changes them, the queue bids
// (back in the queues at the next start) and the stakes of running dice games (returned to their
// players at the next start; LastingMemory.h).
//
// Ending with the process: the session state below, one object per double, owned by its server
// object and handed to every command through its CommandCall: the run's settings from its
// options, and what its players do together (trades, groups, queues, offers, games, tickets,
// tokens, delivered lines) with the counters of its fights. A double started anew, or a test's
// fresh object, begins with all of it empty; two doubles in one process share none of it.
// (The game clock, Clock.h, stays one for the process.)

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

/// The lock of a part of the session state: a copy of the part gets a lock of its own.
struct PartMutex : std::mutex {
    PartMutex() = default;
    PartMutex(const PartMutex&) : std::mutex() {}
    PartMutex& operator=(const PartMutex&) { return *this; }
};

// ---- chat ----
/// A line the double delivered to a character: its key, sender and channel, and for the staff's
/// complaints its text, time, language and private recipients (uid -> nick) as delivered.
struct DeliveredLine {
    std::string key;
    std::string from;
    int channel = 0;
    std::string text{};
    double time = 0;
    std::string lang{};
    std::map<int, std::string> to{};
    bool complained = false;  // by the character it was delivered to: one record per line
    bool ticketed = false;    // handed to the mentors by the staff member it was delivered to: once
};
/// The lines delivered lately to each character, and the senders' recent line times.
struct ChatDeliveries {
    std::map<int, std::deque<DeliveredLine>> byUid;  // the newest last
    long counter = 0;
    // Sender -> its last lines' times, the newest last: by character ("u<uid>"), by account
    // ("a<id>") and by connection ("c<label>"), so that many characters of one client share a bound.
    std::map<std::string, std::deque<double>> sentTimes;
    std::size_t nextSweep = 1024;  // the senders counted when all of them are looked over next
};

// ---- parties and raids ----
/// A party or a raid of the double: its id, leader and members in join order.
struct DevGroup {
    std::string id;
    bool raid = false;
    int leader = 0;
    std::vector<int> members;
    int tplId = 0;  // the party's template
};
struct GroupInvitation {
    std::string groupId;
    int invitee = 0;
    double expires = 0;
    bool expired = false;  // dropped by the timer; kept to tell a late answer why
};
/// Every group of the double and the invitations standing.
struct Groups {
    std::map<std::string, DevGroup> byId;
    std::vector<GroupInvitation> invitations;
    int nextId = 1;
};

// ---- a party's loot ----
struct LootItem {
    int itemTplId = 0;
    int count = 0;
    int mode = 0;              // the drop mode the item is handed out under
    std::map<int, int> votes;  // uid -> vote
};
struct PartyLoot {
    int dropMode = 0;
    std::map<std::string, LootItem> items;  // by item id
};
struct PartyLoots {
    std::map<std::string, PartyLoot> byGroup;  // by the party's id
    // The characters whose party has had its loot this run: the loot stands for one fight's
    // spoils, so forming new parties brings no fresh loot.
    std::set<int> takers;
};

// ---- battle queues ----
struct QueueMember {
    int uid = 0;
    int team = 0;
    int bid = 0;
    long order = 0;  // join order
    int level = 1;
    int kind = 1;
};
struct QueueState {
    double startTime = 0;
    std::vector<QueueMember> members;
};
struct Queues {
    std::map<int, QueueState> byId;
    long nextOrder = 1;
};

// ---- trade ----
/// One side of a running trade.
struct TradeSide {
    int partner = 0;
    int money = 0;
    std::string note;
    bool confirmed = false;
};

// ---- server-asked actions ----
struct ActionToken {
    int uid = 0;
    int itemTplId = 0;
    double expires = 0;
    unsigned long long order = 0;  // asked in this order
};
/// The scroll questions standing, by their single-use token.
struct ActionTokens {
    mutable PartMutex mutex;
    std::map<std::string, ActionToken> byToken;
    unsigned long long asked = 0;
    std::mt19937_64 engine{std::random_device{}()};
};

// ---- farm attacks ----
struct FarmAttack {
    double due = 0;        // when the raider attacks
    double openUntil = 0;  // 0 while not yet told; then the end of the open attack
};
struct FarmRaids {
    mutable PartMutex mutex;
    double delay = 0;                                      // after a sowing (--farm_attack); 0: none
    std::map<int, std::map<int, FarmAttack>> byCharacter;  // uid -> farm point id -> attack
};

// ---- healing between players ----
/// A healer's standing offer to one patient.
struct HealOffer {
    int patient = 0;
    std::vector<int> buffIds;  // the patient's injury buffs, as the healer listed them
    int cost = 0;              // what the patient pays
    int treatment = 0;         // what the healing costs the healer, priced when offered
    double expires = 0;
};

// ---- the dice table ----
struct DiceSeat {
    int id = 0;
    std::string nick;
    bool bot = false;
    int score = 0;
    int rolls = 0;
    bool looser = false;
    bool winner = false;
    int prize = 0;

    bool stopped() const;
};
struct DiceGame {
    int id = 0;
    double started = 0;
    int fund = 0;
    std::vector<DiceSeat> seats;  // in id order: the character first
};
struct DiceGames {
    mutable PartMutex mutex;
    std::map<int, DiceGame> byUid;  // by the character's uid
    int lastId = 0;
    std::mt19937 faces{static_cast<unsigned>(std::random_device{}())};  // --seed seeds it
};

// ---- mentors ----
struct MentorsTicket {
    int id = 0;
    core::Amf user;
    core::Amf reporter;
    std::string lang;
    std::string msg;
    double time = 0;
    std::string key;
};
struct MentorsInvitation {
    int id = 0;
    double expires = 0;
};
/// The mentors' group (--mentor, the first leads), their open tickets and the leader's invitations.
struct MentorsState {
    std::vector<std::string> members;  // nicks in join order
    std::string leader;
    std::map<int, MentorsTicket> tickets;
    std::map<int, MentorsInvitation> requests;  // by the invited character's uid
    int nextTicketId = 1;
    int nextRequestId = 1;
};

// ---- the run's settings the commands read (set from the options at the start) ----
struct RunSettings {
    bool gatherResults = false;      // --gather_results: a gathering is followed by its results
    int levelUpExperience = 0;       // --level_up_exp: the experience of the level rise (0: none)
    bool packTutorialNamed = false;  // --tutorials: a pack fight's state names its tutorial
};

/// What a command may change in the double's memory before its changes are stored: every part
/// copies whole (a part's lock is not copied), so that one copy of all of them is the undo of
/// every part (SessionState::snapshot). A new part goes here, where its undo comes with it.
struct SessionParts {
    RunSettings settings;
    Groups groups;
    std::map<int, std::set<int>> friendRequests;  // invitee uid -> the uids that asked it
    PartyLoots partyLoot;
    Queues queues;
    std::map<int, TradeSide> trades;  // uid -> its side; both partners are listed
    ActionTokens tokens;
    FarmRaids farmAttacks;
    // healer uid -> the healer's offer. An offer to another patient replaces it (the first
    // patient's accept then finds none); one to the same patient waits until the standing one is
    // answered or runs out, so the patient pays only the sum it was shown.
    std::map<int, HealOffer> healOffers;
    DiceGames diceGames;
    MentorsState mentors;
    int lastFightId = 0;      // the fights' ids count up from 1
    int lastSeaBattleId = 0;  // and so do the sea battles'
};

/// Everything a double keeps in memory only: one object per double, empty at its start (its
/// settings set from the options then).
struct SessionState : SessionParts {
    // The lines delivered lately and the flood limit's counts: changed only by the steps a kept
    // command runs (CommandCall::onKept) and by the key counter, which only counts up, so a failed
    // command has nothing of them to undo; outside the snapshot, whose copy they would make the
    // dearest part.
    ChatDeliveries deliveries;

    SessionState() = default;
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

    /// The undo of a command: every part as it is now, which the returned step puts back.
    std::function<void()> snapshot();
};

}  // namespace qm::devserver
