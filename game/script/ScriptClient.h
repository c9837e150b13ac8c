/*
 * Declares two separate paths from the game to its servers. The static builders turn typed
 * arguments into one game command and give back an int at once, so callers need no object for
 * them. The account requests run on the single instance instead and return nothing; their outcome
 * arrives later through a reply callback. Those requests share the instance's stored e-mail, shard
 * code, user id and cookies. Re-entry works from the stored cookies, user id and shard code, so it
 * is of use only after they have been filled.
 */
#pragma once
// Builders of the game commands. Each builder makes one command object {"cmd": name, arguments},
// hands it to the command sender and returns what the sender returns: the command's sequence
// number, or -1 when it was not sent.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "protocol/account/Cookie.h"
#include "records/AmfContainers.h"

#include <functional>
#include <memory>
#include <system_error>
#include <unordered_map>

#include <boost/optional.hpp>

namespace core {
// Declared only, which is enough for the reference parameters below. A source file that builds or
// reads such an object must include its full definition.
class Amf;
}
class BaseUser;
// Naming a reference to a vector of an incomplete type is allowed, because the vector is not
// instantiated here. Code that fills the list needs the complete type.
class ProcessStoreItem;
namespace Varnok {
namespace Network {
namespace Logic {
namespace Detail {
// Held only through std::shared_ptr, which accepts an incomplete type: the deleter is captured
// when the pointer is created, so the users of this header need no definition.
class AuthRelay;
}
}  // namespace Logic
}  // namespace Network
}  // namespace Varnok

// Mixes static command builders with instance methods for the account. The constructor and
// destructor are private, so the two static instance functions below are how outside code gets and
// ends the object.
class ScriptClient {
public:
    /// Items to drop at once: item id -> (key, count) entries.
    using DropItemList = std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>;

    // The pointer is not the caller's to delete, and the private destructor makes an outside
    // delete fail to compile. Ask for it again rather than keeping it across destroyInstance.
    static ScriptClient* getInstance();
    // Pointers taken from getInstance earlier, and references from getEmail or getCookieSet, must
    // not be used after this call. Account requests still in flight do not need the instance:
    // their relay drops the replies.
    static void destroyInstance();

    // Chat, complaints, mentors and the player's stored data
    static int sendChatMessage(const std::string& msg, const std::vector<std::string>& to, int channel,
                               const std::string& lang);
    // The two overloads are told apart by argument count, eight here and seven in the other. The
    // string order differs too: here key comes before lang, in the other lang comes first and key
    // last. Swapped strings still compile.
    static int complain(const std::string& type, const std::string& from, const std::string& msg,
                        double msgTime, int channel, const std::string& key, const std::string& lang,
                        const std::set<std::string>& to);
    static int complain(const std::string& type, int id, const std::string& msg, double time,
                        const std::string& lang, const std::string& nick, const std::string& key);
    static int addMentorsTicket(const std::string& msg, const std::string& lang);
    // Takes nearly the same chat data as the longer complain, but in another order: channel leads,
    // and the recipients come before the time. Do not copy an argument list from one to the other.
    static int addMentorsTicketFromChat(int channel, const std::string& from, const std::string& msg,
                                        const std::set<std::string>& to, double msgTime,
                                        const std::string& key, const std::string& lang);
    static int closeMentorsTicket(int id, const std::string& msg, int answerId);
    static int sendMentorsRequest(const std::string& nick);
    static int acceptMentorsRequest();
    static int declineMentorsRequest();
    static int changeMentorsLeader(const std::string& nick);
    static int removeMentorsMember(const std::string& nick);
    static int curse(const std::string& id, const std::string& nick);
    static int setMode(const std::string& mode, int toggle);
    static int storeCustomData(const std::string& key, const std::string& val);
    static int clearCustomData();

    // Friends, parties and raids
    static int sendFriendRequest(const std::string& nick);
    static int acceptFriendRequest(const std::string& nick);
    static int declineFriendRequest(const std::string& nick);
    static int removeFriend(const std::string& nick);
    static int removeAllFriends();
    static int sendPartyRequest(const std::string& nick);
    // Answers name the party by its id, whereas the friend answers above name the player by nick.
    // Both are strings, so passing the wrong one is not caught at compile time.
    static int acceptPartyRequest(const std::string& partyId);
    static int declinePartyRequest(const std::string& partyId);
    static int removePartyMember(const std::string& nick);
    static int changePartyLeader(const std::string& nick);
    static int changePartyDropMode(int dropMode);
    static int partyChangeRole(const std::string& nick, int roleId);
    static int partyExchangeRoles(const std::string& nick1, const std::string& nick2);
    static int dissolveParty();
    static int dropToPartyMember(const std::string& itemId, int cnt, const std::string& nick);
    static int voteForItem(const std::string& itemId, int vote);
    static int sendRaidRequest(const std::string& nick);
    static int acceptRaidRequest(const std::string& raidId);
    static int declineRaidRequest(const std::string& raidId);
    static int removeRaidMember(const std::string& nick);
    static int changeRaidLeader(const std::string& nick);
    static int dissolveRaid();

    // Clans
    static int createClan(const std::string& title, int emblemId);
    static int dissolveClan();
    static int undissolveClan();
    static int sendClanRequest(const std::string& nick);
    static int acceptClanRequest(int clanId);
    static int declineClanRequest(int clanId);
    static int removeClanMember(const std::string& nick);
    static int changeUserClanRole(const std::string& nick, const std::string& roleId);
    // The map holds one value per permission name and iterates in name order. A name left out is
    // different data from a name mapped to false.
    static int editClanRole(const std::string& roleId, const std::string& title,
                            const std::map<std::string, bool>& permissions);
    static int removeClanRole(const std::string& roleId);
    static int clanAssignNewLeader(const std::string& nick);
    static int startClanLeaderVoting();
    static int giveClanLeaderVote(const std::string& nick);
    static int setClanDescription(const std::string& clanDescription);
    // Like the other getters among the builders, this returns the sequence number of the request
    // and not the data. The int tells only whether the command was sent; -1 means it was not.
    static int getClanDescription();
    static int getClanLedger();
    static int getClanList();
    static int getClanWarHistory(int clanId);
    static int wantClanWar(bool cancel);
    static int sendClanAllianceRequest(int clanId);
    static int acceptClanAllianceRequest(int clanId);
    static int declineClanAllianceRequest(int clanId);
    static int clanAllianceRemove();
    static int sendClanExaction(int clanId);
    // An answer needs both the clan id and a nick, although sendClanExaction takes the clan id
    // alone.
    static int acceptClanExaction(int clanId, const std::string& nick);
    static int declineClanExaction(int clanId, const std::string& nick);
    static int payClanTax();
    // Game money comes first here and in moneyFromClan, but second in clanExchangeMoney. The pair
    // (100, 5) means 100 game and 5 real here, yet 100 real and 5 game there.
    static int moneyToClan(int game, int real);
    static int moneyFromClan(int game, int real);
    static int clanSetExchangeRate(int rate);
    // Real money comes first, the reverse of moneyToClan and moneyFromClan. The cancel flag puts
    // both making and withdrawing the exchange behind one builder.
    static int clanExchangeMoney(int real, int game, bool cancel);

    // Fights, assaults and queues
    static int attack(const std::string& fightId, int team, int assaultId);
    static int attackBot(int id);
    static int attackUser(const std::string& nick);
    static int attackShip(int id);
    static int assault();
    static int assault(const std::string& nick);
    // The three forms differ by argument count, and an assault id can be given only together with
    // a nick. The clan variants below offer just the empty form and this full one.
    static int assault(const std::string& nick, int assaultId);
    static int clanAssault();
    static int clanAssault(const std::string& nick, int assaultId);
    static int fightList();
    static int startTestFight(int botTplId);
    static int instantKill(int botTplId);
    static int getQueuesInfo();
    static int queueJoin(int queueTplId, int team, int bid);
    // Separate from declineQueueRequest below, though both take a single int. The compiler cannot
    // notice if one is called for the other.
    static int queueDecline(int id);
    static int acceptQueueRequest(int id);
    static int declineQueueRequest(int id);
    static int interruptAction();

    // Items, equipment and appearance
    static int useItem(const std::string& id, const std::string& place);
    static int dropItem(const std::string& id, const std::string& place, int cnt, bool destruct);
    // The list form has no place and no destruct flag. For example, {{"a", {{"k", 2}, {"m", 1}}}}
    // names item "a" with two entries, 2 under "k" and 1 under "m". Being vectors, the lists keep
    // their order and may hold the same id twice.
    static int dropItem(const DropItemList& items);
    static int repairItem(const std::string& id);
    static int upgradeItem(const std::string& id, int itemUpgradeId);
    static int undress(const std::string& place);
    // The count and the house id are neighbouring ints, and an int also converts silently to the
    // final bool, so check the argument order at each call.
    static int itemToBag(const std::string& id, const std::string& place, int cnt, int houseId, bool area);
    static int itemToBelt(const std::string& id, const std::string& place, int cnt);
    static int itemToChest(const std::string& id, int cnt, int houseId);
    static int itemToMoroksBelt(const std::string& id, int cnt);
    static int itemToSlots(const std::string& id, const core::Amf& options);
    static int setAutoUse(int itemTplId);
    static int unsetAutoUse(int itemTplId);
    // Both lists have the same type, so only their position tells them apart.
    static int enchantItem(const std::string& itemId, const std::vector<int>& enchants,
                           const std::vector<int>& enchants2);
    static int removeEnchant(const std::string& itemId, int row, const std::string& enchantSlot);
    static int saveItemPreset(int id, const std::string& title, const std::string& place, bool renameOnly);
    static int equipItemPreset(int id);
    static int removeItemPreset(int id);
    // Takes an item template id, while dropGift below takes a plain id. Both are ints, so the type
    // gives no hint of which is wanted.
    static int dropBuff(int itemTplId);
    static int dropGift(int id);
    static int gift(int giftTplId, const std::string& nick, const std::string& note, bool anonym);
    static int exchangeCollection(int id);
    static int setFashion(int fashionId, int fashionBgId);
    static int setLook(const core::Amf& looks);
    static int skin(int id);

    // Trade, auction, store and money
    static int tradeStart(const std::string& nick);
    // From here to tradeCancel no builder takes a partner or a trade id, so a caller cannot say
    // which trade is meant; the partner is named only in tradeStart.
    static int tradeAddItem(const std::string& id, int cnt);
    static int tradeRemoveItem(const std::string& id);
    static int tradeSetMoney(int amount);
    static int tradeSetNote(const std::string& text);
    static int tradeConfirm();
    static int tradeCancel();
    // Four ints follow each other: lowest level, highest level, kind, category. With 1, 10, 3, 7
    // the level range is 1 to 10, the kind is 3 and the category is 7.
    static int auctionQuery(const std::string& mode, const std::string& title, int minLevel, int maxLevel,
                            int kindId, int categoryId, const std::vector<int>& quality,
                            const std::vector<int>& trend, const std::string& order);
    // Count, price and buyout are all ints; the starting price goes before the buyout.
    static int auctionStart(const std::string& itemId, int cnt, int price, int buyout);
    static int auctionBid(int lotId, int price);
    static int auctionBuyout(int lotId);
    static int auctionCancel(int lotId);
    static int auctionClean(const std::string& mode, int lotId);
    static int processStore(int npcId, const std::string& toBeltPlace, int toBeltItemTplId,
                            const std::vector<ProcessStoreItem>& npcItems);
    static int exchange(int amount);
    static int getLoan(int amount);
    static int payOffLoan();
    static int rentHouse(int id, bool buy);
    static int getBonus(const std::string& type);
    static int getDailyBonus();

    // World, NPCs, tasks and spells
    static int teleport(int areaId, int cost, const std::vector<int>& path);
    static int processLink(int id, bool teleport);
    // The last argument is a reference and has no default, so the caller must have a BaseUser
    // object even where no particular user is meant. The params map keeps one value per name.
    static int processAction(const std::string& token, const std::map<std::string, std::string>& params,
                             const BaseUser& confirmTo);
    static int cancelTask(int taskId);
    // The two award ids sit side by side as plain ints, and the task id comes before both.
    static int finishTask(int taskId, int awardId, int additionalAwardId, bool sellItems);
    static int buyTaskGoal(int taskGoalId);
    static int storeSteps(const AmfLongMap<std::string>& steps);
    static int makeDiceRoll();
    static int learnSpell(int spellId);

    // Professions and farming
    static int changeActiveFarmProf(int id);
    static int startFarming(int farmPointId, int seedId, int seedCnt, bool attack);
    static int gatherFarmPoint(int farmPointId, bool cleanup);
    static int waterFarmPoint(int farmPointId);
    static int improveFarmPoint(int farmPointId, int improveId);
    static int setNetOnFarmPoint(int farmPointId, const std::string& itemId);
    // Carries a cost and a path like teleport does, with the farm point id in place of the area
    // id.
    static int defendFarmPoint(int farmPointId, int cost, const std::vector<int>& path);
    static int useRecipe(int id);
    static int finishRecipe(int id);

    // Dragon
    static int dragonLevelUp(int botTplId);
    static int dragonLearnTalent(int talentId);
    static int dragonResetTalentGroup(int groupId);
    static int dragonRename(const std::string& nick);

    // Ships
    static int startShipBuilding(int shipTplId, const std::string& title);
    static int startShipRepairing(const std::string& shipId);
    static int startShipUpgrading(const std::string& shipId, int shipTplId);
    static int renameShip(const std::string& shipId, const std::string& title);
    static int dropShip(const std::string& shipId);
    static int equipShip(const std::string& shipId, const std::string& itemId);
    static int unequipShip(const std::string& shipId, const std::string& itemId);
    static int summonShip(const std::string& shipId);
    // The clan id is a string here, while the clan builders above take it as an int, so a caller
    // holding the number must convert it.
    static int boardShip(const std::string& shipId, const std::string& clanId);
    static int leaveShipState(const std::string& shipId);
    static int sendShipInvite(const std::string& nick);
    // An invite is sent by nick but declined by ship id.
    static int declineShipInvite(const std::string& shipId);
    static int getShipJournal(const std::string& shipId);

    // Other players and healing
    // Both sent silently: a refused reply shows no error, its caller reads the reply's status.
    static int getUserPubData(const std::string& nick);
    static int getUserFullPubData(const std::string& nick);
    static int healInfo(const std::string& nick);
    static int healRequest(const std::string& nick, const std::vector<int>& injuries, int cost);
    static int acceptHealRequest(const std::string& nick);
    static int declineHealRequest(const std::string& nick);

    // Moderation and punishments
    static int setGag(const std::string& nick, int period, const std::string& reason);
    static int unsetGag(const std::string& nick, const std::string& reason);
    static int setPunishment(const std::string& nick, int tplId);
    // Chosen over the short form by its six arguments. The template id is the second argument
    // there and the last one here, after three neighbouring ints for type, money type and buyout.
    static int setPunishment(const std::string& nick, int type, int moneyType, int buyout,
                             const std::string& reason, int tplId);
    // The int is an id, not the template id that setPunishment takes; the shared type lets either
    // compile.
    static int unsetPunishment(const std::string& nick, int id);
    static int getPunishments(const std::string& nick);
    static int punishmentBuyout(int id);

    // ---- account side (ScriptClientAccount.cpp): requests to the account endpoint ----
    using CookieSet = Varnok::Network::Http::CookieSet;
    using Form = std::unordered_map<std::string, std::string>;
    /// Runs on the main thread with the decoded reply (empty when it did not decode), the cookies
    /// of the request's session and the error condition.
    using ReplyCallback =
        std::function<void(const core::Amf&, const CookieSet&, const std::error_condition&)>;

    void adminEnter(const std::string& nick, const std::string& login, const std::string& password,
                    const std::string& shardCode);
    void loginWithEmail(const std::string& email, const std::string& password);
    // A Form is unordered and keeps one value per field name. Do not rely on the order of the
    // fields, and note that insert or emplace leaves a value already present unchanged.
    void loginWithForm(const Form& form);
    void checkCrossProjectToken(const std::string& token);
    void createAccountWithEmail(const std::string& email, const std::string& password,
                                const std::string& shardCode);
    void createAccount(const Form& form, const std::string& shardCode);
    void getUsersWithEmail(const std::string& email, const std::string& password,
                           const std::string& shardCode);
    void getUsersWithCookies(const CookieSet& cookies, const std::string& shardCode);
    void getUsers(const CookieSet& cookies, const Form& form, const std::string& shardCode);
    void mergeAccount(const std::string& email, const std::string& password, const std::string& shardCode);
    void createGuest(const std::string& kind, const std::string& gender, const std::string& shardCode);
    void createUser(const CookieSet& cookies, const std::string& nick, const std::string& kind,
                    const std::string& gender, const std::string& shardCode);
    // The optional separates "no user id" from an id of 0: pass boost::none when no user has been
    // chosen.
    void enter(const CookieSet& cookies, const boost::optional<int>& userId, const std::string& shardCode);
    void enterUser(const CookieSet& cookies, const std::string& shardCode);
    void registerGuest(const CookieSet& cookies, const std::string& nick, const std::string& email,
                       const std::string& password, const std::string& shardCode);
    void guestPostRegister(const CookieSet& cookies, const Form& form, const std::string& shardCode);
    // Takes neither cookies nor an e-mail, so the caller does not choose here whose password
    // changes.
    void changePassword(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& shardCode);
    void confirmResetPasswordCode(const std::string& resetCode, const std::string& newPassword,
                                  const std::string& shardCode);
    void getResetPasswordCode(const std::string& email, const std::string& shardCode);
    /// "enter" again with the stored cookies, user id and shard code.
    void reenter();

    // Returns a copy, so the result stays valid when the stored code changes or the instance is
    // destroyed. getEmail and getCookieSet hand out references and do not give this.
    std::string getShardCode() const { return m_shardCode; }
    std::string getShardNick() const;
    // May be empty, so test it before dereferencing.
    boost::optional<int> getUserId() const { return m_userId; }
    // Changes only the field and sends nothing. reenter uses the stored id, so a value set here
    // affects the next re-entry; boost::none clears it.
    void setUserId(const boost::optional<int>& userId) { m_userId = userId; }
    /// Additions: the stored e-mail and cookie set.
    const std::string& getEmail() const { return m_email; }
    // The reference shows later changes, since setCookieSet merges into this same set. Copy it if
    // a fixed snapshot is needed.
    const CookieSet& getCookieSet() const { return m_cookieSet; }

    /// Merges the cookies into the client's set, sets "Varnok-Platform", logs the names (values
    /// masked) and posts bus event 14 {"domain"}.
    void setCookieSet(const CookieSet& cookies);
    /// "." + the info domain of the stored shard code (else of the shard list's selected code).
    std::string getCookieDomain() const;

    // Reply callbacks: each posts its record on the bus (277, 278, 279).
    void loginReguestCallback(const core::Amf& reply, const CookieSet& cookies);
    // This and its two neighbours share the exact signature that bindReply accepts, so a changed
    // parameter list must be changed there as well.
    void enterReguestCallback(const core::Amf& reply, const CookieSet& cookies);
    void noAdditionalDataRequestCallback(const core::Amf& reply, const CookieSet& cookies);

private:
    // Private, so the class cannot be created on the stack or as a member elsewhere.
    ScriptClient();
    ~ScriptClient();

    // Empty optionals mean "not given", which is distinct from an empty cookie set or an empty
    // shard code. In the two functions below the cookies are no longer optional, and a host, then
    // a full URL, takes the place of the shard code.
    void postAuthAction(const std::string& action, const Form& form,
                        const boost::optional<CookieSet>& cookies,
                        const boost::optional<std::string>& shardCode, ReplyCallback callback);
    // The callback comes first here and in startAuthSession but last in postAuthAction. It is
    // taken by value, so it can be moved on and kept after the caller has returned.
    void sendAuthRequest(ReplyCallback callback, const std::string& host, const std::string& action,
                         const Form& form, const CookieSet& cookies);
    void startAuthSession(ReplyCallback callback, const std::string& url, const Form& form,
                          const CookieSet& cookies);
    // Adapts a two-argument member to the three-argument ReplyCallback. The member has no error
    // parameter, so it never gets the error condition as an argument.
    ReplyCallback bindReply(void (ScriptClient::*callback)(const core::Amf&, const CookieSet&));

    std::string m_email;
    std::string m_shardCode;
    // Empty until an id is stored; an id of 0 would count as set.
    boost::optional<int> m_userId;
    CookieSet m_cookieSet;
    // The handler of this instance's account sessions; outlives the instance while requests are
    // in flight and drops their replies once the instance is gone.
    std::shared_ptr<Varnok::Network::Logic::Detail::AuthRelay> m_relay;
    // The same for the re-entry's enter request, whose failures are tagged "reenter".
    std::shared_ptr<Varnok::Network::Logic::Detail::AuthRelay> m_reenterRelay;
    // Needs its initialiser because a bool member has no default value of its own. The strings,
    // the optional and the shared pointers start empty without one.
    bool m_reentering = false;

    // A copy would carry its own cookies and user id while sharing the same relays, breaking the
    // single-instance rule. Declaring these deleted also leaves the class without implicit moves.
    ScriptClient(const ScriptClient&) = delete;
    ScriptClient& operator=(const ScriptClient&) = delete;
};

/// The sequence number that the next command sent will carry.
int getNextCommandSeq();
/// The server clock in seconds (0 before the first response).
double getServerTime();
/// The device type of the running platform ("desktop").
std::string getDeviceTypeString();
