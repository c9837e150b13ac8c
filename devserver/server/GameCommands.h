#pragma once
// The double's game commands past "enter" and "ping": one table of handlers by command name.
// Each group of commands lives in its own file under devserver/server/commands/ and is added
// by one function listed in addGameCommands.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/server/SessionState.h"

namespace qm::devserver {

struct Character;
class AuctionHouse;
class ClanStore;

/// The characters of the store by nick and who of them is signed in, as a handler may read them.
class PlayerDirectory {
public:
    virtual ~PlayerDirectory() = default;
    /// The character of exactly that nick; null when none.
    virtual const Character* findByNick(const std::string& nick) const = 0;
    virtual bool isOnline(int uid) const = 0;
    /// One character signed in now: its uid, nick and location.
    struct OnlinePlayer {
        int uid = 0;
        std::string nick;
        int areaId = 0;
    };
    /// Every character signed in now, by uid.
    virtual std::vector<OnlinePlayer> onlinePlayers() const { return {}; }
    /// The character of that uid; null when none.
    virtual const Character* findByUid(int) const { return nullptr; }
};

/// What every run of the double hands each of its commands: the other characters, the lots, the
/// clans and the run's staff. A call refers to them: they outlive it.
struct CommandParts {
    const PlayerDirectory& players;  // the other characters and who is online
    // The auction house; a handler changes it only through its change look-ups, which the server
    // saves with the character, all or nothing.
    AuctionHouse& auction;
    // The shared state of the characters: the clans. A handler changes it directly; it is saved
    // with the characters, all or nothing.
    ClanStore& clans;
    const std::vector<std::string>& moderators;                      // --moderator nicks
    const std::vector<std::pair<std::string, std::string>>& access;  // --access nick and flag pairs
    const std::vector<std::string>& warEnemies;  // the nicks fighting for the war's enemy clan (--war_enemy)
};

/// One command of a signed-in player, as a handler sees and answers it. Every member past the
/// run's parts has its default: build a call as {character, msg, now, session, parts}.
struct CommandCall {
    CommandCall(Character& character, const core::Amf& msg, double now, SessionState& session,
                const CommandParts& parts)
        : character(character), msg(msg), now(now), session(session), players(parts.players),
          auction(parts.auction), clans(parts.clans), moderators(parts.moderators), access(parts.access),
          warEnemies(parts.warEnemies) {}

    Character& character;
    const core::Amf& msg;   // the whole command record ("cmd", "seq", arguments)
    double now = 0;         // server time, seconds
    SessionState& session;  // what the double keeps in memory: trades, groups, queues, offers...
    // The run's parts (CommandParts).
    const PlayerDirectory& players;
    AuctionHouse& auction;
    ClanStore& clans;
    const std::vector<std::string>& moderators;
    const std::vector<std::pair<std::string, std::string>>& access;
    const std::vector<std::string>& warEnemies;
    bool ok = true;        // the reply's "status"
    std::string error{};   // the reply's "error" when not ok
    bool changed = false;  // the character changed: the store is saved
    core::Amf replyFields = core::Amf(core::AmfKind::Array);  // more members of the reply
    std::vector<core::Amf> events{};        // server events sent to the player after the reply
    std::string note{};                     // appended to the command's log line
    std::vector<core::Amf> eventsBefore{};  // server events sent to the player before the reply
    std::vector<std::string> logLines{};    // logged after the command's line when it succeeds
    // Server events for other players (uid, event), each online one getting its own in one
    // message after the reply; a player not online gets nothing.
    std::vector<std::pair<int, core::Amf>> othersEvents{};
    // Changes to other characters (uid, change), made when the command succeeds and stored with
    // the caller's own and the lots, all or nothing.
    std::vector<std::pair<int, std::function<void(Character&)>>> othersChanges{};
    // The data folder ("": no files written).
    std::string dataDir{};
    // The events pad's running events are on (--events).
    bool eventsRunning = false;
    // The player's crew role in a sea battle (--sea_role).
    std::string seaRole = "gunner";
    // The own clan's war (--clan_war; "": none).
    std::string clanWar{};
    // The drop mode a party's loot comes with (--party_loot; 0: no loot).
    int partyLootMode = 0;
    // A refusal that keeps what the call changed (a step that ends something as it refuses): the
    // changes are stored and the events sent as on success, and the reply fails with this text.
    std::string keptRefusal{};
    // Lines the command appends to files: written with its changes (after its rows, before their
    // commit), so that a refused or unstored command leaves none. A file at `rotateAt` bytes or
    // more (0: no bound) once the command is kept becomes "<path>.1", the older one dropped (a
    // refused command drops nothing); a line that cannot be written fails the command with
    // `failure`.
    struct FileLine {
        std::string path;
        std::string text;
        long long rotateAt = 0;
        std::string failure;
    };
    std::vector<FileLine> fileLines{};
    // Steps run once the command is kept: the marks in memory that a refused or unstored command
    // must not leave.
    std::vector<std::function<void()>> onKept{};
    // The connection the command came on ("tcp#N", "channel ..."; "": none), for the bounds kept
    // per connection.
    std::string connection{};

    void fail(std::string why) {
        ok = false;
        error = std::move(why);
    }
};

using CommandHandler = std::function<void(CommandCall&)>;

/// Whether a command that succeeds wakes the timer: it starts or ends something the timer runs
/// (a crop, a creation, a building, a vote, a voyage), which must not wait for its next tick.
enum class CommandTimer { Sleeps, Wakes };

class CommandTable {
public:
    void add(const std::string& name, CommandHandler handler) {
        add(name, CommandTimer::Sleeps, std::move(handler));
    }
    void add(const std::string& name, CommandTimer timer, CommandHandler handler) {
        m_commands[name] = {std::move(handler), timer};
    }
    const CommandHandler* find(const std::string& name) const {
        auto it = m_commands.find(name);
        return it == m_commands.end() ? nullptr : &it->second.handler;
    }
    /// Whether the command of that name wakes the timer when it succeeds (false for one not in
    /// the table).
    bool wakesTimer(const std::string& name) const {
        auto it = m_commands.find(name);
        return it != m_commands.end() && it->second.timer == CommandTimer::Wakes;
    }

private:
    struct Entry {
        CommandHandler handler;
        CommandTimer timer = CommandTimer::Sleeps;
    };
    std::map<std::string, Entry> m_commands;
};

/// Fills the table with every command group of the double.
void addGameCommands(CommandTable& table);

/// The refusal of a command the double does not serve, followed by the command's name.
extern const char* const kUnsupportedCommand;

/// The fight with a lone monster ("attackBot" and the fight's requests; those not served yet are
/// refused as unsupported).
void addFightCommands(CommandTable& table);

/// The crew's orders in a sea battle (SeaBattle.h).
void addSeaFightCommands(CommandTable& table);

/// The fights in progress on the character's location.
void addFightListCommands(CommandTable& table);

/// Quest steps, finishing a task, the loan repayment, item presets and the fashion choice.
void addUserRequestCommands(CommandTable& table);

// ---- quests ----
/// "processQuest" (the conversation, kept in memory per character), "buyTaskGoal", "finishTask"
/// and "cancelTask".
void addQuestCommands(CommandTable& table);
/// The quests an NPC lists for the character, as the "quests" of "npcDialog": {"<task id>":
/// {"questId", "title", "description", "status", "pointId": 0, "key", "simpleQuest": ""}}.
/// The fair's errand is listed only with eventsRunning (--events) while the fair runs.
core::Amf questNpcList(const Character& character, int npcId, double now, bool eventsRunning = false);
/// The character's tasks as "userInfo" "tasks": {"active": {...}, "finished": {...}}.
core::Amf questUserTasks(const Character& character);

/// The public records of the characters ("getUserPubData").
void addProfileCommands(CommandTable& table);
/// A character's public record as the reply to "getUserPubData" carries it: "id", "nick", "level",
/// "kind", "gender", "rank", "rank2", "online", "areaId", "partyId"/"raidId" while in a group and,
/// while in a fight, "fight" {"fightId", "assaultId"}. "chatUsers" and "chatUsersDiff" carry it too.
core::Amf publicRecord(const SessionState& session, const Character& character, bool online);

/// Turning automatic use of an item template on and off.
void addAutoUseCommands(CommandTable& table);
/// The provisions of the character's auto-use set, in the set's order, eaten from the bag one unit
/// at a time while its health at `now` is below full; the items' events go to `events`. True when
/// the character ate (its health is then the new one).
bool feedFromAutoUse(Character& character, double now, std::vector<core::Amf>& events);

/// The spell book: "learnSpell", decided from the generator's spell-book facts.
void addBookCommands(CommandTable& table);
/// The spell book's goods bought by "processStore": units of a school's mastery item raise the
/// school's mastery attribute ("userInfo" {"attrs"}) and are used up (true); a class item makes its
/// trend the character's ("userInfo" {"trend"}) and goes to the bag like other goods (false).
bool bookGoodsBought(CommandCall& call, int itemTplId, int count);

/// A chat line of the player, carried back to the sender as a chat message event; complaints
/// about delivered lines ("complain") and staff handing them to the mentors
/// ("addMentorsTicketFromChat").
void addChatCommands(CommandTable& table);
/// The refusal of every text the character sends to others (chat lines, notes, questions) while
/// its gag lasts; null when it may speak.
const char* gagRefusal(const Character& character, double now);
/// The nick is one of the staff nicks (letter case aside).
bool isStaffNick(const std::vector<std::string>* moderators, const std::string& nick);

/// A purchase from the shop NPC: the money is taken and the goods go to the bag.
void addStoreCommands(CommandTable& table);

/// The auction house: "auctionQuery" (the search and the character's histories).
void addAuctionCommands(CommandTable& table);

/// Moving items between the bag and the belts, and using them.
void addItemCommands(CommandTable& table);

/// Walking the area links of the generated world.
void addAreaCommands(CommandTable& table);
/// The link set of a location: {link id: quest status} for every generated link that starts
/// there; an NPC's link has "availableTalk" while the NPC lists the character a quest that is
/// "availableTalk" or "available" (see questNpcList), others 0; without a character all are 0.
core::Amf areaLinkSet(int areaId, const Character* character = nullptr);

// ---- the location's roaming bots ----
/// The roaming bots of a location, {"<server id>": {"id", "areaBotId", "fightId": "", "npc": 0}}.
core::Amf areaBotsOf(int areaId);
/// The message that hands them out: {"time", "events": [{"evt": "areaBots", "bots"}]}.
core::Amf areaBotsMessage(int areaId, double now);

/// Farming on the generated farm points (sowing, gathering, improving) and the paid teleport.
void addFarmCommands(CommandTable& table);
/// Ripens the character's points whose time has passed; true when one changed. `next` becomes
/// the earliest time a growing point ripens (0 when none grows).
bool ripenFarmPoints(Character& character, double now, double& next);
/// "Рудокоп" challenges the character's minings of the mine's free point once their challenge time
/// has come: the record gains the pretender and the fight id, and "areaFarmPointUpdated" goes to
/// `events`; the earliest challenge still to come lowers `next` (0: none). True when one began.
bool challengeFarmPoints(Character& character, double now, double& next, std::vector<core::Amf>& events);
/// "farmPointUpdated" and "areaFarmPointUpdated" of every mine point whose record differs from
/// `before` (the character's "farmPoints" earlier): the record (state 0 once gone) as the player's
/// and as the location's.
std::vector<core::Amf> farmPointChanges(const Character& character, const core::Amf& before);
/// Crafting by the generated recipes: "useRecipe" and "finishRecipe".
void addCraftCommands(CommandTable& table);
/// Attacks on players ("attackUser", "assault", "clanAssault") and the instant kill of a monster.
void addAttackCommands(CommandTable& table);
/// The gathering professions: "changeActiveFarmProf".
void addProfessionCommands(CommandTable& table);
/// The character's active gathering profession (the generated one until changed).
int activeFarmProfOf(const Character& character);
/// Ends the character's creations whose time has passed (results into the bag, cooldown
/// started), adding their "itemInfo" and "recipeUpdated" events; true when one ended. `next`
/// becomes the earliest end still to come (0 when none runs).
bool finishDueRecipes(Character& character, double now, double& next, std::vector<core::Amf>& events);
/// "areaFarmPointsInfo" of the location: the farmer's growing point in the first location.
core::Amf areaFarmPointsEvent(int areaId, double now);
/// The "userInfo" event carrying the character's farm points.
core::Amf farmPointsEvent(const Character& character);
/// The cheapest route cost between two locations over the generated links for a character kind
/// (the route filled in, the start excluded); -1 when there is none.
int farmTeleportCost(int fromAreaId, int toAreaId, int kind, std::vector<int>& route);
/// The price of a teleport: the cheapest route's cost with the character's "teleportCostMult";
/// -1 when there is no route.
int teleportCost(int fromAreaId, int toAreaId, int kind, std::vector<int>& route);
/// "processLink" with "teleport": the character jumps the link instead of walking it, holding the
/// teleport item and paying the cheapest route to its destination; vigour and the bag's load are
/// not checked. Refused with "Перемещение невозможно" or "Недостаточно денег для перемещения".
void teleportAlongLink(CommandCall& call, int linkId);

/// The character's vigour at the server time: 0 before "agilT0", full from "agilT1" (and when
/// never spent), linear between.
double vigourAt(const Character& c, double now);
/// The vigour a walk along a link of that "agilAmount" costs.
int walkCost(int agilAmount);

// ---- the backpack ----
/// The character's "bagSize" at the server time: the base, plus the boost until its end.
int bagSizeAt(const Character& c, double now);
/// The items lying on a location, {key: item record}.
core::Amf areaItemsOf(int areaId);
/// The message that hands them out: {"time", "events": [{"evt": "areaItems", "items"}]}.
core::Amf areaItemsMessage(int areaId, double now);

/// The items that take a cell of the backpack: a unit in "bag" or on the auction, each item once;
/// weightless templates ("noWeight") take none.
int bagCellsUsed(const Character& c);
/// True when the character carries more items than its "bagSize" at the server time: it cannot walk.
bool bagOverloaded(const Character& c, double now);

// ---- the character's items ----
/// The units of the item in the place: a text place holds one unit, a map its count there.
int itemUnitsIn(const core::Amf& item, const std::string& place);
/// The id of the character's first item of the template with a unit in the place; empty for none.
std::string itemHeldIn(const Character& c, int itemTplId, const std::string& place);
/// Takes one unit of the character's item from the place (the item goes with its last unit) and
/// adds the event that tells it: "itemInfo" with the place counts as a map, or "itemDrop".
void takeItemUnit(CommandCall& call, const std::string& itemId, const std::string& place);

/// A free item id of the character.
std::string storeNewItemId(const Character& c);
/// Adds units of a stacked template to the bag: the stacks held there grow up to the template's
/// stack bound (devcontent::itemStackMax; a stack's place becomes a map of counts), and the rest
/// starts new stacks of at most that bound. The "itemInfo" events of the items grown or made.
std::vector<core::Amf> storeAddToStack(Character& c, int itemTplId, int count, double now);

/// Gives units of the template to the bag, as every giver does. A stacked template (the served
/// "stacked") joins the stack held in the bag; any other comes as new items. record: the item as
/// its giver held it (a trade's or a lot's, with its durability, lifetime, metas and marks): when
/// the bag holds no stack to join, one item of that record takes all the units. Without a record
/// each unit of a template that does not stack is an item of its own (with the template's
/// lifetime and its "bindOnEquip"). newId: the id the first new item takes when the character
/// holds none of that id (empty: a free one). The "itemInfo" events that tell it.
std::vector<core::Amf> giveItemUnits(Character& c, int itemTplId, int count, double now,
                                     const core::Amf& record = core::Amf(), const std::string& newId = {});
/// Whether the item may change hands (a trade, a lot): its own "tradable" when it carries one, else
/// the served template's.
bool itemTradable(const core::Amf& item);

/// The key of a merchant's offer for the character on the day of the time: 16 hex digits of a
/// digest over the character, the offer, the day and the secret made at the double's start.
std::string storeOfferKey(const Character& c, int offerId, double now);

/// A whole number of a command's member: an integer, or a double with no fraction within ±1e9.
bool commandWholeNumber(const core::Amf& value, int& out);

// ---- shared by the command groups ----
/// A message of one server event: {"time", "events": [event]}.
core::Amf eventMessage(core::Amf event, double now);
/// The item's place as a map of counts (a text place becomes one unit there).
core::Amf itemPlaceCounts(const core::Amf& item);
/// Moves `count` units of the item from one place to another (`to` empty: they leave the item); a
/// unit leaving a worn place ("slots") leaves its slot.
void moveItemUnits(core::Amf& item, const std::string& from, const std::string& to, int count);
/// Moves units of the character's item between places (`to` empty: the units leave the character;
/// the item goes with its last unit). The item event that tells it: "itemInfo" with the place
/// counts, or "itemDrop"; an empty event for an unknown item.
core::Amf moveUnits(Character& c, const std::string& itemId, const std::string& from, const std::string& to,
                    int count);
/// Takes `count` units of the template from the character's bag over every stack holding some
/// there, in item id order; an item goes with its last unit. The item events that tell it
/// ("itemInfo" with the place counts left, or "itemDrop") go to `events`.
void takeTemplateFromBag(Character& c, int itemTplId, long long count, std::vector<core::Amf>& events);
/// Every item but `except` the character wears in the place's slot goes back to the bag (as one
/// unit there, in no slot); their ids, in item id order.
std::vector<std::string> takeOffSlot(Character& c, const std::string& place, int slot,
                                     const std::string& except);
/// The "userInfo" event with the character's game and real money.
core::Amf moneyInfoEvent(const Character& c);
/// The character's fashions into a "userInfo": "fashionId", "fashionBgId", and the owned
/// "fashionIds" and "fashionBgIds" (id -> id).
void fashionInfo(core::Amf& info, const Character& c);
/// Moves the character to the location (the store is saved); the "userInfo" event that tells it:
/// the new "areaId" and its link set, with the character's quest marks unless questMarks is 0
/// (see areaLinkSet).
core::Amf areaChangeEvent(CommandCall& call, int areaId, int questMarks);
/// Takes the price of a jump and moves the character there; the "userInfo" event of the move,
/// with the money left, follows the reply.
void payAndMove(CommandCall& call, int areaId, int cost, int questMarks);

// ---- parties and raids (DevGroup: SessionState.h) ----
/// Inviting into, joining, leaving and dissolving parties and raids.
void addGroupCommands(CommandTable& table);
/// The party (raid) the character is in; null when none.
const DevGroup* characterGroup(const SessionState& session, int uid, bool raid);
/// The housekeeping timer's step: pending invitations past their time are dropped (a late
/// accept is refused as stale); the number dropped now.
int expireGroupInvitations(SessionState& session, double now);

// ---- friends ----
/// Friend requests, accepting them and clearing the list; the friends are kept with the character.
void addFriendCommands(CommandTable& table);
/// "friendList" {"friends": {uid: public record}} of the character's friends.
core::Amf friendListEvent(const SessionState& session, const Character& character,
                          const PlayerDirectory* players);

// ---- the dragon ----
/// Naming the character's dragon ("dragonRename"), free the first time, then for its price.
void addDragonCommands(CommandTable& table);
/// The whole "dragonInfo" event of the character's dragon: template, nick, full health.
core::Amf dragonInfoEvent(const Character& character, double now);

// ---- houses and the clan's treasury ----
/// Renting and buying rooms, items into chests, money into and out of the clan's treasury.
void addHouseCommands(CommandTable& table);
/// The clan list and the applications to clans.
void addClanCommands(CommandTable& table);
/// "itemToBag" from a house's chest ("houseId"): the house must be usable by the character; the
/// units go back to "bag" (from a clan chest, with "chest_out_items", into a record of the
/// character that keeps "clanItem"). Refuses with its reason and changes nothing then.
void houseItemToBag(CommandCall& call, int houseId);
/// The character's houses as the full "userInfo" carries them ("houses").
core::Amf housesOf(const Character& character);

// ---- share bonuses ----
/// "getBonus" {"type"}: pays one of the character's pending share bonuses from the bonus facts.
void addBonusCommands(CommandTable& table);
/// "bonusInfo" {"type", "noMoney": false} of each of the character's pending bonuses, in their order.
std::vector<core::Amf> bonusInfoEvents(const Character& character);
/// "getDailyBonus" gives the due day's gift; "getBonus" {"type": "online"} the due online chest.
/// "addAttr" that starts the NPC action of --npc_action: its finish attribute rises to now plus
/// the pending seconds, which are then cleared.
core::Amf npcActionStartEvent(Character& character, double now);

// ---- the running events and the clan war ----
/// Adds the fair (unless it has ended for the character) and the hunt to the "events" map of an
/// "eventsInfo", their attributes from the character's stored progress.
void addRunningEvents(core::Amf& events, const Character& character, double now);
/// An arrival in the fair's area while the fair runs: counts it and sends "eventUpdated" with the
/// visits, or, at the last arrival, ends the fair for the character.
void fairArrival(CommandCall& call);
/// The war's own fields in the clan record of "userInfo" (score, level, emblem, war attributes);
/// nothing once the war is won.
void addClanWarFields(core::Amf& clan, const std::string& war, const ClanStore& clans);
/// The war's events after "userInfo": "clanWarDeclared" and, for a started war, "clanWarStarted";
/// none once the war is won.
std::vector<core::Amf> clanWarEvents(const std::string& war, double now, const ClanStore& clans);
// ---- the clan war's clan attacks (ClanWar.cpp) ----
/// The clan the character fights for in the war of --clan_war: the double's clan for its members,
/// the enemy clan for the --war_enemy nicks, 0 for anyone else.
int warSideOf(const CommandCall& call, const Character& character);
/// The clan of the character's public record ("clan" {"id", "title", "level", "kind",
/// "emblemId"}): the war's enemy clan for a --war_enemy nick while the war is on, else its own
/// clan; undefined for a character in none.
core::Amf publicClanOf(const CommandCall& call, const Character& character);
/// The war's score of the clan as the clan state keeps it (the facts' start scores at first).
int clanWarScore(const ClanStore& clans, int clanId);
/// The clan that won the war of --clan_war (0: none yet).
int clanWarWinner(const ClanStore& clans);
/// A war of --clan_war is on (declared or started) and not won.
bool clanWarOn(const CommandCall& call);
/// The war of --clan_war has started and no clan has won it: clan attacks count.
bool clanWarRunning(const CommandCall& call);
/// The end of a fight of two players: when it was a clan attack of the running war between its
/// two sides, the winner's clan gains its score ("clanWarScoreUpdated" to the double's clan's
/// online members), and a clan reaching the winning score wins the war ("clanWarFinished").
void settleClanAssault(CommandCall& call, int assaultId, int winnerUid, int loserUid);
// ---- clan diplomacy (ClanCommands.cpp) ----
/// The clan's allied clans as the user model reads "alliance" (id to clan summary).
core::Amf clanAllianceMap(const ClanStore& clans, int clanId);
/// The diplomacy fields of a clan record: "clanWarWanted", "clanAllianceId", "alliance",
/// "clanAllianceRequests" and "clanAllianceEnterTime".
void addClanDiplomacyFields(core::Amf& clan, const ClanStore& clans, int clanId);
/// --clan_alliance: "member" or "invited" starts the own clan's diplomacy, unless it has one.
bool seedClanAlliance(ClanStore& clans, const std::string& mode, double now);
// ---- the tutorial ----
/// "storeSteps": the reported tutorial step ids, kept per character.
void addTutorialCommands(CommandTable& table);
/// The "tutorials" custom data (as the client stores it) marking every generated client tutorial
/// done.
std::string allTutorialsDoneSetting();
// ---- the worn parts ----
/// The character's worn parts as "userInfo" and the profile carry them ("parts": item template
/// id -> the "slotMask" it is worn in), one entry per item the hero wears ("slots").
core::Amf wornParts(const Character& character);
// ---- battle queues ----
/// "getQueuesInfo", "queueJoin" and "queueDecline" over the generated queues, kept in memory.
void addQueueCommands(CommandTable& table);
/// The queues the character stands in, as "userInfo" "queueList" carries them ({id: queue}).
core::Amf queueListOf(SessionState& session, const Character& character, double now);
/// The duel's pair when its start has come: the first two queued players of one level group,
/// in join order, each online, out of a fight and with health; {0, 0} when there are not two.
std::pair<int, int> dueDuelPair(const SessionState& session, const PlayerDirectory& players, double now);
/// The caller and the peer leave the duel queue ("queueDeclined" to both, the queue to the
/// others) and fight each other. False, changing nothing, when either is not queued or fights.
bool startQueuedDuel(CommandCall& call, int peerUid);
/// The duel's passed start moves on; the start still ahead while two or more wait (0: none).
double moveDuelStart(SessionState& session, double now);

// ---- trade ----
/// The trade between two online characters: "tradeStart", "tradeAddItem", "tradeRemoveItem",
/// "tradeSetMoney", "tradeSetNote", "tradeConfirm" (the exchange once both confirmed) and
/// "tradeCancel". The trades live in memory.
void addTradeCommands(CommandTable& table);
/// Ends the caller's trade as "tradeCancel" does, for a character whose connection ended: the
/// units of both back in their bags, the partner's events. False (nothing changed) when it does
/// not trade.
bool endTradeOnLeave(CommandCall& call);
/// Puts a loaded character's offered units back in its bag (a trade does not outlive the run);
/// true when any moved.
bool returnOfferedUnits(Character& character);
// ---- server-asked actions ----
/// "processAction": the action of a scroll asked for by "useItem", by its single-use token.
void addActionCommands(CommandTable& table);
/// "useItem" on an action scroll: answers ok and sends "actionDialog" with a new token bound to
/// the character (nothing is used yet).
void askScrollAction(CommandCall& call, int itemTplId);

// ---- the clan dock ----
/// The dock of a character made with --dock: the facts' dock and ships, the finish times counted
/// from now, the captain's nick on the captained ships.
core::Amf startingDock(const std::string& captain, double now);
/// The whole "dockInfo" event of the character's dock; a ship whose finish time has passed goes
/// out idle.
core::Amf dockInfoEvent(const Character& character, double now);
// ---- farm attacks (--farm_attack) ----
/// The seconds after a sowing that the raider attacks the point; 0 (the default): no attacks.
void setFarmAttackDelay(SessionState& session, double seconds);
/// "startFarming"'s producer call: with attacks on, the point of the character is attacked
/// the delay after now (a later sowing of the point moves its attack).
void scheduleFarmAttack(SessionState& session, const Character& character, int farmPointId, double now);
/// The character's attacks that are due: one "farmPointAttacked" {"id", "pretender"} each (the
/// raider's public record, also under "user"), appended
/// to the events, the attack then open kFarmAttackOpenSeconds; the earliest attack still to come
/// lowers `earliest` (0: none). Attacks past their open time are forgotten.
void takeDueFarmAttacks(SessionState& session, const Character& character, double now,
                        std::vector<core::Amf>& events, double& earliest);
/// "defendFarmPoint" {"farmPointId"}: ends an open attack on the caller's point from its area.
void addFarmAttackCommands(CommandTable& table);

// ---- moderation ----
/// "setPunishment" from the staff and "punishmentBuyout" from the punished, decided from the
/// moderation facts and the run's staff rights.
void addModerationCommands(CommandTable& table);
/// The staff right of the nick on this run: --access, and --moderator for "gameModerator".
bool hasStaffAccess(const std::vector<std::string>* moderators,
                    const std::vector<std::pair<std::string, std::string>>* access, const std::string& nick,
                    const std::string& flag);
/// The character's punishments as "punishmentInfo" and "userInfo" carry them: {id: {"id",
/// "type", "reason", "buyout", "moneyType"}}.
core::Amf punishmentsOf(const Character& character);

// ---- collections ----
/// "exchangeCollection": a collection of the facts for its reward, the parts checked by the double.
void addCollectionCommands(CommandTable& table);
// ---- the dress room ----
/// "setLook": new looks, hair colour and skin tint, priced and checked by the double.
void addAppearanceCommands(CommandTable& table);
// ---- the shipyard's commands ----
/// Renaming a dock ship ("renameShip") and attacking a ship in sight ("attackShip").
void addShipCommands(CommandTable& table);
/// Puts the facts' ships in sight of the character and returns their "shipsDetected" event.
core::Amf shipsDetectedEvent(Character& character);
/// The ship name rules: the title trimmed into `title`; the refusal's text, empty when valid.
std::string shipNameError(const core::Amf& value, std::string& title);
/// The dock's building or upgrade whose finish has passed: the ship idle (an upgraded one on its
/// new template), the dock idle; "shipStateChanged" (and "shipInfo" after an upgrade) and
/// "dockStateChanged" appended. False when nothing was due.
bool settleDockWork(core::Amf& dock, double now, std::vector<core::Amf>& events);
/// When the dock's running work finishes; 0 when it is idle.
double dockWorkFinish(const core::Amf& dock);
/// The earliest end of a buff of a dock ship; 0 when none ends.
double shipBuffsExpiry(const core::Amf& dock);
/// Drops every ship buff whose end has passed, one "dropShipBuff" {"shipId", "id"} each. False
/// when nothing was due.
bool expireShipBuffs(core::Amf& dock, double now, std::vector<core::Amf>& events);
// ---- gathering results (--gather_results) ----
/// On: every successful gathering adds its experience and "farmExp" and is followed by its
/// "processResults". Off (the default): gatherings bring only their items.
void setGatherResults(SessionState& session, bool on);

// ---- party loot (--party_loot) ----
/// "changePartyDropMode", "voteForItem" and "dropToPartyMember" on the loot of a party.
void addPartyLootCommands(CommandTable& table);
/// A party that now has its second member gets the loot of the call's mode (none without a mode,
/// when it has had its loot, or when a member's earlier party had loot this run); true when it
/// got it now.
bool givePartyLoot(CommandCall& call, const DevGroup& group);
/// One "partyItemInfo" per loot item to every member of the party.
void sendPartyLootItems(CommandCall& call, const DevGroup& group);
/// The "dropMode" and "items" of the party's "partyInfo" as the member sees them (its own votes).
void addPartyLootFields(const SessionState& session, const DevGroup& group, int viewerUid, core::Amf& info);
/// Forgets the loot of an ended party.
void forgetPartyLoot(SessionState& session, const std::string& groupId);
// ---- the bank ----
/// "exchange", "getLoan" and "payOffLoan", decided from the bank facts.
void addBankCommands(CommandTable& table);
/// A credit past its "expireTime" is due: the debt is taken from the reals, and what they do not
/// cover from the coins at the exchange rate (so reals exchanged into coins pay it too); a debt
/// neither covers stays on with the same due time. The money event with the credit and the free
/// line goes to `events`; false when nothing was due.
bool settleDueLoan(Character& character, double now, std::vector<core::Amf>& events);
/// The part of the credit line the character may still take (the facts' line without a credit).
int bankFreeLoan(const Character& character);
/// The percentage of the character's running money bonus; 0 without one.
int bankRunningBonus(const Character& character, double now);
/// Credits one stand-in payment (the facts' test payment plus the running bonus, the bonus
/// counted on at most the bonus's limit); the hundredths credited.
int bankCredit(Character& character, double now);
/// Credits the hundredths of a real plus the running bonus (counted on at most its limit); the
/// hundredths credited.
int bankCreditReals(Character& character, int hundredths, double now);
/// A request of the stand-in "money" page: the payment system, gold or reals, the whole units
/// ("sum"; none: the link page, which credits nothing) and the phone.
struct BankMoneyRequest {
    int payType = 0;
    bool goldMode = false;
    int sum = 0;
    bool link = false;
    std::string phone;
};
/// Reads the query fields but "uid": empty when acceptable, else why not (a payment system of the
/// facts that is not in test mode; a phone of ten digits where the system asks for one; a "sum"
/// of 1 to 9999 whole units, its decimals zero; "goldMode" "true" or "false").
std::string bankMoneyRequest(const std::vector<std::pair<std::string, std::string>>& fields,
                             BankMoneyRequest& out);
/// Credits the request: gold sum x 10,000 coins, else sum x 100 hundredths plus the running bonus.
void bankCreditMoney(Character& character, const BankMoneyRequest& request, double now, int& coins, int& reals);
/// Why "exchangeCollection" refuses a payment collection now (the discount collection while a
/// money bonus runs); empty otherwise.
std::string bankCollectionRefusal(const Character& character, int collectionId, double now);
/// The payment collections' extra reward: the discount collection's money bonus ("userInfo"), the
/// bonus collection's chest in the bag ("itemInfo"); nothing for other collections.
void bankCollectionReward(CommandCall& call, int collectionId);
// ---- the clan money exchanger ----
/// "clanExchangeMoney" and "clanSetExchangeRate" on the clan state's exchanger.
void addClanExchangeCommands(CommandTable& table);

// ---- the level rise (--level_up_exp) ----
/// N > 0: a level-1 character whose experience reaches N rises to the rise level, rank and title
/// with that level's money award. 0 (the default): levels do not change.
void setLevelUpExperience(SessionState& session, int experience);
/// The rise when due: the character at the new level, rank and title with the award added;
/// "level", "rank", "rank2" and "money" put into the "userInfo" that carries its experience. False
/// when not due.
bool riseOnExperience(const SessionState& session, Character& character, core::Amf& info);
/// The rank and the title the "userInfo" names: with the rise on, a character without one yet
/// stands at the first, so that the rise to the rise's is a rise; otherwise its own.
int shownRank(const SessionState& session, const Character& character);
int shownRank2(const SessionState& session, const Character& character);

// ---- healing between players ----
/// "healInfo", "healRequest", "acceptHealRequest" and "declineHealRequest", priced from the heal
/// facts; the offers live in memory.
void addHealCommands(CommandTable& table);
/// Drops the offers past their time (the housekeeping timer's step); the number dropped.
int expireHealOffers(SessionState& session, double now);
/// The character's injury buffs still running at the time, {buff id: buff record}.
core::Amf injuryBuffsOf(const Character& character, double now);

// ---- the dice table ----
/// "makeDiceRoll" at the dice table of the first location.
void addDiceCommands(CommandTable& table);
/// "processLink" of the dice table's link: the stake taken and a game started with the bots
/// ("diceInfo" after the money); refused below the stake and during a game.
void seatAtDiceTable(CommandCall& call);
/// The end time of the character's game; 0 without one.
double diceGameEnd(const SessionState& session, int uid);
/// Ends the character's game once its end time has come (the record and the winners' money);
/// true when it ended now.
bool finishDueDiceGame(SessionState& session, Character& c, double now, std::vector<core::Amf>& events);
/// The faces follow the seed (--seed); without it the clock seeds them.
void setDiceSeed(SessionState& session, unsigned seed);

// ---- curses ----
/// "curse" {"id", "nick"}: a curse scroll or machinoid of the bag cast on another player.
void addCurseCommands(CommandTable& table);

// ---- mentors ----
/// "addMentorsTicket", "closeMentorsTicket", "sendMentorsRequest", "acceptMentorsRequest",
/// "declineMentorsRequest", "changeMentorsLeader" and "removeMentorsMember"; kept in memory.
void addMentorsCommands(CommandTable& table);
/// The mentors of the run (--mentor, the first leads), into a state without tickets or invitations.
void startMentors(SessionState& session, const std::vector<std::string>& nicks);
bool isMentorNick(const SessionState& session, const std::string& nick);
/// A mentor's "userInfo" "mentors" {"id", "members": public records with "leader"}; undefined for
/// any other character.
core::Amf mentorsDataOf(const SessionState& session, const Character& character,
                        const PlayerDirectory* players);
/// A mentor's open tickets as "mentorsTicketAdded" events, in id order; none for others.
std::vector<core::Amf> mentorsTicketEvents(const SessionState& session, const Character& character,
                                           double now);
/// The other mentors' nicks that hear a mentor come and go; none for others.
std::vector<std::string> mentorsToTell(const SessionState& session, const Character& who);
bool mentorsTicketOpen(const SessionState& session, int id, double now);
/// A mentor's answer as the private chat line ("chatMessage" on the "user" channel) from the
/// mentor to the asker.
core::Amf mentorAnswerLine(const std::string& mentorNick, const std::string& askerNick, const std::string& answer,
                           const std::string& key, double now);
/// The answers kept for the character (not online when given), in their order; they leave it.
std::vector<core::Amf> takeMentorAnswers(Character& character);
/// "addMentorsTicketFromChat": a ticket of the line's author with the staff member as "reporter";
/// its id.
int addMentorsTicketFromStaff(CommandCall& call, const Character& author, const std::string& lang,
                              const std::string& msg);
/// Drops the tickets past their lifetime and the invitations past their time (the housekeeping
/// timer's step); the number dropped.
int expireMentors(SessionState& session, double now);
// ---- ship voyages ----
/// Starts the voyage of the character's idle dock ship: sailing for the voyage's time, a
/// "sailStarted" record in its log, the character's party its crew; "partyInfo" and
/// "shipStateChanged" appended.
void startShipVoyage(SessionState& session, Character& c, const std::string& shipId, double now,
                     std::vector<core::Amf>& events);
/// Takes every voyage step due by now (the kraken's trap with its link, the trap's end, the
/// arrival with its "sailFinished" record and the crew's end), appending their events; the next
/// step's time lowers `next` (0: none). True when anything changed.
bool advanceShipVoyages(SessionState& session, Character& c, double now, std::vector<core::Amf>& events,
                        double& next);
/// The ship's own log records (the voyages), {key: record} as the journal reply carries them.
core::Amf shipLogRecords(const core::Amf& ship);
/// The crew party of the ship that the character is in, as W4-15's parties hold it: the party's
/// id is the ship's; false when the character is in a party already.
bool joinShipCrew(SessionState& session, int uid, const std::string& shipId, int tplId);
/// Ends the character's crew party of that ship; true when there was one.
bool leaveShipCrew(SessionState& session, int uid, const std::string& shipId);
// ---- enchanting ----
/// "enchantItem", "removeEnchant" and "upgradeItem", decided from the enchant facts.
void addEnchantCommands(CommandTable& table);
// ---- items held by a running lot or trade ----
/// The item has units on auction or offered in a trade: they belong to that deal until it ends.
bool itemHeldByDeal(const core::Amf& item);
// ---- the state the commands keep in memory, as one command's draft ----
/// The dice games as they are now, put back by the returned function.
std::function<void()> diceStateSnapshot(SessionState& session);
/// Every part of the session state as it is now (SessionState::snapshot): a refused or unstored
/// command leaves none of it changed.
std::function<void()> commandMemorySnapshot(SessionState& session);
/// Whether the character has a running trade, a standing heal offer (as healer or patient).
bool tradeStateNames(const SessionState& session, int uid);
bool healStateNames(const SessionState& session, int uid);
/// Whether any of that state names the character: a queue bid, a dice stake, a trade, a heal
/// offer, a party or raid.
bool commandStateNames(const SessionState& session, int uid);
/// The queue bids as lasting rows, "<queue id>/<uid>" -> {"queueId", "uid", "team", "bid",
/// "order", "level", "kind", "startTime"}; restoreQueueBids puts such rows back as the queues.
std::map<std::string, core::Amf> queueBidRows(const SessionState& session);
void restoreQueueBids(SessionState& session, const std::map<std::string, core::Amf>& rows);
/// The stakes of the running dice games, "<uid>" -> {"uid", "stake"}.
std::map<std::string, core::Amf> diceStakeRows(const SessionState& session);
}  // namespace qm::devserver
