/*
 * Turns script calls into named commands: a method fills a core::Amf record with "cmd" and its
 * arguments, passes it to CommandSender and returns the sender's result. Small helpers cover
 * commands with no argument or one; the rest build the record themselves. Optional arguments are
 * often left out when zero, empty or false, so the presence of a key carries meaning, and the rule
 * differs by command. A few methods look at their input, the world or the player first and may
 * return without sending. The methods store nothing in the object between calls.
 */
#include "game/script/ScriptClient.h"

#include <cmath>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "game/script/ProcessStoreItem.h"
#include "game/sender/CommandSender.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIArea.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Created by getInstance and deleted by destroyInstance, so a pointer kept across destroyInstance
// dangles; the next getInstance call builds a new object.
ScriptClient* g_scriptClient = nullptr;

// Starts every record: "cmd" holds the command name and the arguments are added beside it at the
// same level, so no argument may itself be keyed "cmd". Names such as useItem and getLoan are also
// listed in the command gates, which compare exactly, so spelling and case matter.
core::Amf command(const char* name) {
    core::Amf cmd;
    cmd["cmd"].setString(name);
    return cmd;
}

// The single exit to CommandSender, whose result is returned unchanged. The silent flag stays
// false except for getUserFullPubData.
int send(const core::Amf& cmd, bool silent = false) {
    return CommandSender::getInstance()->send(cmd, silent);
}

// A command with no arguments.
int sendBare(const char* name) {
    return send(command(name));
}

// A command with one string argument.
int sendString(const char* name, const char* key, const std::string& value) {
    core::Amf cmd = command(name);
    cmd[key].setString(value);
    return send(cmd);
}

// A command with one integer argument.
int sendInt(const char* name, const char* key, int value) {
    // The value is written even when it is 0 or negative; a method that wants to leave it out must
    // build its own record. For example, cancelTask(0) still sends taskId 0.
    core::Amf cmd = command(name);
    cmd[key].setInt(value);
    return send(cmd);
}

// Keeps order and duplicates, and gives an empty array for an empty list, so a caller that wants
// the key absent has to test for emptiness itself, as enchantItem does with enchants2.
template <class List>
core::Amf intArray(const List& values) {
    core::Amf array(core::AmfKind::Array);
    for (int value : values) array.append(core::Amf(value));
    return array;
}

// Takes either a vector or a set of strings. From a vector the given order is kept; from a
// std::set the names go out sorted and without duplicates.
template <class List>
core::Amf stringArray(const List& values) {
    core::Amf array(core::AmfKind::Array);
    for (const std::string& value : values) array.append(core::Amf(value));
    return array;
}

}  // namespace

ScriptClient* ScriptClient::getInstance() {
    if (!g_scriptClient) g_scriptClient = new ScriptClient();
    return g_scriptClient;
}

// Deleting null has no effect, so a call before the first getInstance, or a second call in a row,
// does nothing.
void ScriptClient::destroyInstance() {
    delete g_scriptClient;
    g_scriptClient = nullptr;
}

// Reading does not advance the sender's counter, so repeated reads reserve nothing.
int getNextCommandSeq() {
    return CommandSender::getInstance()->m_nextSeq;
}

// The value last held by the sender, not a fresh request to the server.
double getServerTime() {
    return CommandSender::getInstance()->m_serverTime;
}

std::string getDeviceTypeString() {
    return Platform::getDeviceType();
}

// ---- Chat, complaints, mentors and the player's stored data ------------------------------------

int ScriptClient::sendChatMessage(const std::string& msg, const std::vector<std::string>& to, int channel,
                                  const std::string& lang) {
    core::Amf cmd = command("sendChatMessage");
    cmd["msg"].setString(msg);
    // The recipients always go out, as an empty array when there are none, while an empty lang
    // leaves its key out.
    cmd["to"] = stringArray(to);
    cmd["channel"].setInt(channel);
    if (!lang.empty()) cmd["lang"].setString(lang);
    return send(cmd);
}

// Form with a sender name and recipients: the author goes into "from" and the time into "msgTime".
// The other overload sends the same command name with "id", "time" and a nested user record, so
// the key names of the two are not interchangeable.
int ScriptClient::complain(const std::string& type, const std::string& from, const std::string& msg,
                           double msgTime, int channel, const std::string& key, const std::string& lang,
                           const std::set<std::string>& to) {
    core::Amf cmd = command("complain");
    cmd["type"].setString(type);
    cmd["from"].setString(from);
    cmd["msg"].setString(msg);
    cmd["msgTime"].setDouble(msgTime);
    cmd["channel"].setInt(channel);
    cmd["key"].setString(key);
    cmd["lang"].setString(lang);
    cmd["to"] = stringArray(to);
    return send(cmd);
}

int ScriptClient::complain(const std::string& type, int id, const std::string& msg, double time,
                           const std::string& lang, const std::string& nick, const std::string& key) {
    core::Amf cmd = command("complain");
    cmd["type"].setString(type);
    cmd["id"].setInt(id);
    cmd["msg"].setString(msg);
    cmd["time"].setDouble(time);
    cmd["lang"].setString(lang);
    // The nick is nested one level down, as user.nick: the outer index gives the "user" record and
    // the inner one its field.
    cmd["user"]["nick"].setString(nick);
    cmd["key"].setString(key);
    return send(cmd);
}

int ScriptClient::addMentorsTicket(const std::string& msg, const std::string& lang) {
    core::Amf cmd = command("addMentorsTicket");
    cmd["msg"].setString(msg);
    cmd["lang"].setString(lang);
    return send(cmd);
}

int ScriptClient::addMentorsTicketFromChat(int channel, const std::string& from, const std::string& msg,
                                           const std::set<std::string>& to, double msgTime,
                                           const std::string& key, const std::string& lang) {
    core::Amf cmd = command("addMentorsTicketFromChat");
    cmd["channel"].setInt(channel);
    cmd["from"].setString(from);
    cmd["msg"].setString(msg);
    cmd["to"] = stringArray(to);
    cmd["msgTime"].setDouble(msgTime);
    cmd["key"].setString(key);
    cmd["lang"].setString(lang);
    return send(cmd);
}

// The answerId is sent even when it is 0, unlike the optional ids elsewhere that drop out at 0.
int ScriptClient::closeMentorsTicket(int id, const std::string& msg, int answerId) {
    core::Amf cmd = command("closeMentorsTicket");
    cmd["id"].setInt(id);
    cmd["msg"].setString(msg);
    cmd["answerId"].setInt(answerId);
    return send(cmd);
}

int ScriptClient::sendMentorsRequest(const std::string& nick) {
    return sendString("sendMentorsRequest", "nick", nick);
}
int ScriptClient::acceptMentorsRequest() {
    return sendBare("acceptMentorsRequest");
}
int ScriptClient::declineMentorsRequest() {
    return sendBare("declineMentorsRequest");
}

int ScriptClient::changeMentorsLeader(const std::string& nick) {
    core::Amf cmd = command("changeMentorsLeader");
    // With an empty nick the command goes out with no "nick" key rather than with an empty string.
    if (!nick.empty()) cmd["nick"].setString(nick);
    return send(cmd);
}

int ScriptClient::removeMentorsMember(const std::string& nick) {
    return sendString("removeMentorsMember", "nick", nick);
}

int ScriptClient::curse(const std::string& id, const std::string& nick) {
    core::Amf cmd = command("curse");
    cmd["id"].setString(id);
    cmd["nick"].setString(nick);
    return send(cmd);
}

// The toggle arrives as an int for every mode, but the type sent depends on the mode:
// setMode("langs", 5) sends the integer 5, while 5 with a mode outside the condition below sends
// true. A new bit mask mode has to be added to that condition, or its bits collapse into one
// boolean.
int ScriptClient::setMode(const std::string& mode, int toggle) {
    core::Amf cmd = command("setMode");
    cmd["mode"].setString(mode);
    // Bit masks for these modes, on/off for every other one.
    if (mode == "langs" || mode == "pushFilter")
        cmd["toggle"].setInt(toggle);
    else
        cmd["toggle"].setBool(toggle != 0);
    return send(cmd);
}

int ScriptClient::storeCustomData(const std::string& key, const std::string& val) {
    core::Amf cmd = command("storeCustomData");
    cmd["key"].setString(key);
    cmd["val"].setString(val);
    return send(cmd);
}

int ScriptClient::clearCustomData() {
    return sendBare("clearCustomData");
}

// ---- Friends, parties and raids --------------------------------------------------------------

int ScriptClient::sendFriendRequest(const std::string& nick) {
    return sendString("sendFriendRequest", "nick", nick);
}
int ScriptClient::acceptFriendRequest(const std::string& nick) {
    return sendString("acceptFriendRequest", "nick", nick);
}
int ScriptClient::declineFriendRequest(const std::string& nick) {
    return sendString("declineFriendRequest", "nick", nick);
}
int ScriptClient::removeFriend(const std::string& nick) {
    return sendString("removeFriend", "nick", nick);
}
int ScriptClient::removeAllFriends() {
    return sendBare("removeAllFriends");
}
int ScriptClient::sendPartyRequest(const std::string& nick) {
    return sendString("sendPartyRequest", "nick", nick);
}
int ScriptClient::acceptPartyRequest(const std::string& partyId) {
    return sendString("acceptPartyRequest", "partyId", partyId);
}
int ScriptClient::declinePartyRequest(const std::string& partyId) {
    return sendString("declinePartyRequest", "partyId", partyId);
}
int ScriptClient::removePartyMember(const std::string& nick) {
    return sendString("removePartyMember", "nick", nick);
}
int ScriptClient::changePartyLeader(const std::string& nick) {
    return sendString("changePartyLeader", "nick", nick);
}
int ScriptClient::changePartyDropMode(int dropMode) {
    return sendInt("changePartyDropMode", "dropMode", dropMode);
}

int ScriptClient::partyChangeRole(const std::string& nick, int roleId) {
    core::Amf cmd = command("partyChangeRole");
    cmd["nick"].setString(nick);
    cmd["roleId"].setInt(roleId);
    return send(cmd);
}

int ScriptClient::partyExchangeRoles(const std::string& nick1, const std::string& nick2) {
    core::Amf cmd = command("partyExchangeRoles");
    cmd["nick1"].setString(nick1);
    cmd["nick2"].setString(nick2);
    return send(cmd);
}

int ScriptClient::dissolveParty() {
    return sendBare("dissolveParty");
}

int ScriptClient::dropToPartyMember(const std::string& itemId, int cnt, const std::string& nick) {
    core::Amf cmd = command("dropToPartyMember");
    cmd["itemId"].setString(itemId);
    cmd["cnt"].setInt(cnt);
    cmd["nick"].setString(nick);
    return send(cmd);
}

int ScriptClient::voteForItem(const std::string& itemId, int vote) {
    core::Amf cmd = command("voteForItem");
    cmd["itemId"].setString(itemId);
    cmd["vote"].setInt(vote);
    return send(cmd);
}

int ScriptClient::sendRaidRequest(const std::string& nick) {
    return sendString("sendRaidRequest", "nick", nick);
}
int ScriptClient::acceptRaidRequest(const std::string& raidId) {
    return sendString("acceptRaidRequest", "raidId", raidId);
}
int ScriptClient::declineRaidRequest(const std::string& raidId) {
    return sendString("declineRaidRequest", "raidId", raidId);
}
int ScriptClient::removeRaidMember(const std::string& nick) {
    return sendString("removeRaidMember", "nick", nick);
}
int ScriptClient::changeRaidLeader(const std::string& nick) {
    return sendString("changeRaidLeader", "nick", nick);
}
int ScriptClient::dissolveRaid() {
    return sendBare("dissolveRaid");
}

// ---- Clans -------------------------------------------------------------------------------------

int ScriptClient::createClan(const std::string& title, int emblemId) {
    core::Amf cmd = command("createClan");
    cmd["title"].setString(title);
    cmd["emblemId"].setInt(emblemId);
    return send(cmd);
}

int ScriptClient::dissolveClan() {
    return sendBare("dissolveClan");
}
int ScriptClient::undissolveClan() {
    return sendBare("undissolveClan");
}
int ScriptClient::sendClanRequest(const std::string& nick) {
    return sendString("sendClanRequest", "nick", nick);
}
int ScriptClient::acceptClanRequest(int clanId) {
    return sendInt("acceptClanRequest", "clanId", clanId);
}
int ScriptClient::declineClanRequest(int clanId) {
    return sendInt("declineClanRequest", "clanId", clanId);
}
int ScriptClient::removeClanMember(const std::string& nick) {
    return sendString("removeClanMember", "nick", nick);
}

int ScriptClient::changeUserClanRole(const std::string& nick, const std::string& roleId) {
    core::Amf cmd = command("changeUserClanRole");
    cmd["nick"].setString(nick);
    // An empty roleId means the key is absent, so the command names the member but no role.
    if (!roleId.empty()) cmd["roleId"].setString(roleId);
    return send(cmd);
}

int ScriptClient::editClanRole(const std::string& roleId, const std::string& title,
                               const std::map<std::string, bool>& permissions) {
    core::Amf cmd = command("editClanRole");
    // An empty roleId is left out, leaving a record with title and permissions but no role to
    // refer to.
    if (!roleId.empty()) cmd["roleId"].setString(roleId);
    cmd["title"].setString(title);
    core::Amf& perms = cmd["permissions"];
    // The array kind is set before the loop so that an empty permission map is still sent as an
    // array. False values are sent too, so a denied permission differs from one that is not
    // listed.
    perms.setKind(core::AmfKind::Array);
    for (const auto& entry : permissions) perms[entry.first].setBool(entry.second);
    return send(cmd);
}

int ScriptClient::removeClanRole(const std::string& roleId) {
    return sendString("removeClanRole", "roleId", roleId);
}
int ScriptClient::clanAssignNewLeader(const std::string& nick) {
    return sendString("clanAssignNewLeader", "nick", nick);
}
int ScriptClient::startClanLeaderVoting() {
    return sendBare("startClanLeaderVoting");
}
int ScriptClient::giveClanLeaderVote(const std::string& nick) {
    return sendString("giveClanLeaderVote", "nick", nick);
}

int ScriptClient::setClanDescription(const std::string& clanDescription) {
    return sendString("setClanDescription", "clanDescription", clanDescription);
}

int ScriptClient::getClanDescription() {
    return sendBare("getClanDescription");
}
int ScriptClient::getClanLedger() {
    return sendBare("getClanLedger");
}
int ScriptClient::getClanList() {
    return sendBare("getClanList");
}
int ScriptClient::getClanWarHistory(int clanId) {
    return sendInt("getClanWarHistory", "clanId", clanId);
}

// The cancel flag is written for both values, so the record has the same keys in either case.
int ScriptClient::wantClanWar(bool cancel) {
    core::Amf cmd = command("wantClanWar");
    cmd["cancel"].setBool(cancel);
    return send(cmd);
}

int ScriptClient::sendClanAllianceRequest(int clanId) {
    return sendInt("sendClanAllianceRequest", "clanId", clanId);
}
int ScriptClient::acceptClanAllianceRequest(int clanId) {
    return sendInt("acceptClanAllianceRequest", "clanId", clanId);
}
int ScriptClient::declineClanAllianceRequest(int clanId) {
    return sendInt("declineClanAllianceRequest", "clanId", clanId);
}
int ScriptClient::clanAllianceRemove() {
    return sendBare("clanAllianceRemove");
}
int ScriptClient::sendClanExaction(int clanId) {
    return sendInt("sendClanExaction", "clanId", clanId);
}

int ScriptClient::acceptClanExaction(int clanId, const std::string& nick) {
    core::Amf cmd = command("acceptClanExaction");
    cmd["clanId"].setInt(clanId);
    cmd["nick"].setString(nick);
    return send(cmd);
}

int ScriptClient::declineClanExaction(int clanId, const std::string& nick) {
    core::Amf cmd = command("declineClanExaction");
    cmd["clanId"].setInt(clanId);
    cmd["nick"].setString(nick);
    return send(cmd);
}

int ScriptClient::payClanTax() {
    return sendBare("payClanTax");
}

// Both amounts are written, even at 0: moneyToClan(100, 0) sends game 100 and real 0.
// moneyFromClan treats the same input differently.
int ScriptClient::moneyToClan(int game, int real) {
    core::Amf cmd = command("moneyToClan");
    cmd["game"].setInt(game);
    cmd["real"].setInt(real);
    return send(cmd);
}

// Only positive amounts are written: moneyFromClan(100, 0) sends game 100 alone, and with neither
// amount positive the command still goes out, with no amount in it.
int ScriptClient::moneyFromClan(int game, int real) {
    core::Amf cmd = command("moneyFromClan");
    if (game > 0) cmd["game"].setInt(game);
    if (real > 0) cmd["real"].setInt(real);
    return send(cmd);
}

int ScriptClient::clanSetExchangeRate(int rate) {
    return sendInt("clanSetExchangeRate", "rate", rate);
}

// Sends exactly one of three keys, chosen in the order real, game, cancel. For example, (5, 300,
// true) sends real 5 and drops the rest, (0, 300, true) sends game 300, and (0, 0, true) sends the
// cancel flag. To cancel, the caller must therefore pass both amounts as 0 or less.
int ScriptClient::clanExchangeMoney(int real, int game, bool cancel) {
    core::Amf cmd = command("clanExchangeMoney");
    if (real > 0)
        cmd["real"].setInt(real);
    else if (game > 0)
        cmd["game"].setInt(game);
    else
        cmd["cancel"].setBool(cancel);
    return send(cmd);
}

// ---- Fights, assaults and queues ---------------------------------------------------------------

int ScriptClient::attack(const std::string& fightId, int team, int assaultId) {
    core::Amf cmd = command("attack");
    cmd["fightId"].setString(fightId);
    cmd["team"].setInt(team);
    // An assaultId of 0 means none and is left out; the assault overload that takes an id writes
    // it even when it is 0.
    if (assaultId != 0) cmd["assaultId"].setInt(assaultId);
    return send(cmd);
}

int ScriptClient::attackBot(int id) {
    return sendInt("attackBot", "id", id);
}
int ScriptClient::attackUser(const std::string& nick) {
    return sendString("attackUser", "nick", nick);
}
int ScriptClient::attackShip(int id) {
    return sendInt("attackShip", "id", id);
}
// Three forms share this command name: this one with no target, one with a nick that puts the
// boolean true under "assaultId", and one with a nick that puts an integer id there.
int ScriptClient::assault() {
    return sendBare("assault");
}

int ScriptClient::assault(const std::string& nick) {
    core::Amf cmd = command("assault");
    cmd["nick"].setString(nick);
    // The server reads a boolean here: join any assault on that player.
    cmd["assaultId"].setBool(true);
    return send(cmd);
}

// The id goes out as an integer, so passing 1 here is not the same as calling the overload without
// an id, which sends the boolean true.
int ScriptClient::assault(const std::string& nick, int assaultId) {
    core::Amf cmd = command("assault");
    cmd["nick"].setString(nick);
    cmd["assaultId"].setInt(assaultId);
    return send(cmd);
}

int ScriptClient::clanAssault() {
    return sendBare("clanAssault");
}

// Unlike assault, there is no form with a nick alone: the choice is between no arguments and both.
int ScriptClient::clanAssault(const std::string& nick, int assaultId) {
    core::Amf cmd = command("clanAssault");
    cmd["nick"].setString(nick);
    cmd["assaultId"].setInt(assaultId);
    return send(cmd);
}

int ScriptClient::fightList() {
    return sendBare("fightList");
}
int ScriptClient::startTestFight(int botTplId) {
    return sendInt("startTestFight", "botTplId", botTplId);
}
int ScriptClient::instantKill(int botTplId) {
    return sendInt("instantKill", "botTplId", botTplId);
}
int ScriptClient::getQueuesInfo() {
    return sendBare("getQueuesInfo");
}

// The team and the bid are dropped at 0: queueJoin(7, 0, 50) sends queueTplId 7 and bid 50 without
// a team.
int ScriptClient::queueJoin(int queueTplId, int team, int bid) {
    core::Amf cmd = command("queueJoin");
    cmd["queueTplId"].setInt(queueTplId);
    if (team != 0) cmd["team"].setInt(team);
    if (bid != 0) cmd["bid"].setInt(bid);
    return send(cmd);
}

int ScriptClient::queueDecline(int id) {
    return sendInt("queueDecline", "id", id);
}
int ScriptClient::acceptQueueRequest(int id) {
    return sendInt("acceptQueueRequest", "id", id);
}
int ScriptClient::declineQueueRequest(int id) {
    return sendInt("declineQueueRequest", "id", id);
}
int ScriptClient::interruptAction() {
    return sendBare("interruptAction");
}

// ---- Items, equipment and appearance -----------------------------------------------------------

int ScriptClient::useItem(const std::string& id, const std::string& place) {
    core::Amf cmd = command("useItem");
    cmd["id"].setString(id);
    // The place is sent even when empty, in contrast to itemToBag.
    cmd["place"].setString(place);
    return send(cmd);
}

int ScriptClient::dropItem(const std::string& id, const std::string& place, int cnt, bool destruct) {
    core::Amf cmd = command("dropItem");
    cmd["id"].setString(id);
    cmd["place"].setString(place);
    cmd["cnt"].setInt(cnt);
    // Written only when true; a false value looks in the record like an argument that was never
    // given.
    if (destruct) cmd["destruct"].setBool(true);
    return send(cmd);
}

// Batch form of the same command. "items" is a two-level table in which each outer key of the list
// holds an array of inner keys with their counts. A list {a: {x: 2, y: 1}} becomes items.a.x = 2
// and items.a.y = 1 in a single command.
int ScriptClient::dropItem(const DropItemList& items) {
    core::Amf cmd = command("dropItem");
    core::Amf& all = cmd["items"];
    all.setKind(core::AmfKind::Array);
    for (const auto& item : items) {
        core::Amf& counts = all[item.first];
        // Set before the inner loop so that an outer key with no counts still goes out as an
        // array.
        counts.setKind(core::AmfKind::Array);
        for (const auto& entry : item.second) counts[entry.first].setInt(entry.second);
    }
    return send(cmd);
}

int ScriptClient::repairItem(const std::string& id) {
    return sendString("repairItem", "id", id);
}

int ScriptClient::upgradeItem(const std::string& id, int itemUpgradeId) {
    core::Amf cmd = command("upgradeItem");
    cmd["id"].setString(id);
    cmd["itemUpgradeId"].setInt(itemUpgradeId);
    return send(cmd);
}

int ScriptClient::undress(const std::string& place) {
    return sendString("undress", "place", place);
}

// The place, houseId and area arguments vanish when empty, 0 or false; id and cnt are always sent.
// So itemToBag("i1", "", 3, 0, false) sends just id i1 and cnt 3.
int ScriptClient::itemToBag(const std::string& id, const std::string& place, int cnt, int houseId,
                            bool area) {
    core::Amf cmd = command("itemToBag");
    cmd["id"].setString(id);
    if (!place.empty()) cmd["place"].setString(place);
    cmd["cnt"].setInt(cnt);
    if (houseId != 0) cmd["houseId"].setInt(houseId);
    if (area) cmd["area"].setBool(true);
    return send(cmd);
}

int ScriptClient::itemToBelt(const std::string& id, const std::string& place, int cnt) {
    core::Amf cmd = command("itemToBelt");
    cmd["id"].setString(id);
    cmd["place"].setString(place);
    cmd["cnt"].setInt(cnt);
    return send(cmd);
}

// The houseId is written even when it is 0, while itemToBag leaves a 0 out, so the two directions
// do not encode a missing house alike.
int ScriptClient::itemToChest(const std::string& id, int cnt, int houseId) {
    core::Amf cmd = command("itemToChest");
    cmd["id"].setString(id);
    cmd["cnt"].setInt(cnt);
    cmd["houseId"].setInt(houseId);
    return send(cmd);
}

int ScriptClient::itemToMoroksBelt(const std::string& id, int cnt) {
    core::Amf cmd = command("itemToMoroksBelt");
    cmd["id"].setString(id);
    cmd["cnt"].setInt(cnt);
    return send(cmd);
}

// Only mountId and repair are read from options; other keys in it are ignored. A mountId that
// reads as 0 and a repair that reads as false are not forwarded.
int ScriptClient::itemToSlots(const std::string& id, const core::Amf& options) {
    core::Amf cmd = command("itemToSlots");
    cmd["id"].setString(id);
    const int mountId = options.get("mountId").toInt();
    if (mountId != 0) cmd["mountId"].setInt(mountId);
    if (options.get("repair").toBool()) cmd["repair"].setBool(true);
    return send(cmd);
}

int ScriptClient::setAutoUse(int itemTplId) {
    return sendInt("setAutoUse", "itemTplId", itemTplId);
}
int ScriptClient::unsetAutoUse(int itemTplId) {
    return sendInt("unsetAutoUse", "itemTplId", itemTplId);
}

// The first list is always present, as an empty array if need be; enchants2 appears only when it
// has entries.
int ScriptClient::enchantItem(const std::string& itemId, const std::vector<int>& enchants,
                              const std::vector<int>& enchants2) {
    core::Amf cmd = command("enchantItem");
    cmd["itemId"].setString(itemId);
    cmd["enchants"] = intArray(enchants);
    if (!enchants2.empty()) cmd["enchants2"] = intArray(enchants2);
    return send(cmd);
}

int ScriptClient::removeEnchant(const std::string& itemId, int row, const std::string& enchantSlot) {
    core::Amf cmd = command("removeEnchant");
    cmd["itemId"].setString(itemId);
    cmd["row"].setInt(row);
    cmd["enchantSlot"].setString(enchantSlot);
    return send(cmd);
}

// Each argument can be absent from the record: (0, "A", "", false) sends title A alone, and (4,
// "B", "", true) sends id 4, title B and renameOnly. The combination is not checked here.
int ScriptClient::saveItemPreset(int id, const std::string& title, const std::string& place,
                                 bool renameOnly) {
    core::Amf cmd = command("saveItemPreset");
    if (id != 0) cmd["id"].setInt(id);
    if (!title.empty()) cmd["title"].setString(title);
    if (!place.empty()) cmd["place"].setString(place);
    if (renameOnly) cmd["renameOnly"].setBool(true);
    return send(cmd);
}

int ScriptClient::equipItemPreset(int id) {
    return sendInt("equipItemPreset", "id", id);
}
int ScriptClient::removeItemPreset(int id) {
    return sendInt("removeItemPreset", "id", id);
}

// Translates a template id into the id of a buff the player has: field 1 is compared and field 0
// is sent. With a buff whose field 0 is 31 and field 1 is 900, dropBuff(900) sends id 31. The
// first match in map order wins, so one call sends at most one command.
int ScriptClient::dropBuff(int itemTplId) {
    // A copy: the buffs may change while the command is on its way.
    const std::map<int, BuffData> buffs = World::getInstance()->getUserVO()->getBuffs();
    for (const auto& entry : buffs) {
        const PropertyBag& bag = entry.second.m_fields;
        if (bag.getInt(1) == itemTplId) {
            core::Amf cmd = command("dropBuff");
            cmd["id"].setInt(bag.getInt(0));
            return send(cmd);
        }
    }
    // Nothing matched, so nothing was sent; teleport and exchange return the same -1 for a call
    // they stop.
    return -1;
}

int ScriptClient::dropGift(int id) {
    return sendInt("dropGift", "id", id);
}

int ScriptClient::gift(int giftTplId, const std::string& nick, const std::string& note, bool anonym) {
    core::Amf cmd = command("gift");
    cmd["giftTplId"].setInt(giftTplId);
    cmd["nick"].setString(nick);
    // An empty note and a false anonym are left out, so a plain gift carries only giftTplId and
    // nick.
    if (!note.empty()) cmd["note"].setString(note);
    if (anonym) cmd["anonym"].setBool(true);
    return send(cmd);
}

int ScriptClient::exchangeCollection(int id) {
    return sendInt("exchangeCollection", "id", id);
}

int ScriptClient::setFashion(int fashionId, int fashionBgId) {
    core::Amf cmd = command("setFashion");
    cmd["fashionId"].setInt(fashionId);
    cmd["fashionBgId"].setInt(fashionBgId);
    return send(cmd);
}

int ScriptClient::setLook(const core::Amf& looks) {
    core::Amf cmd = command("setLook");
    // Only these three keys are copied, each as a whole value and only when present. The test is
    // for presence, not value, so a stored 0 is still forwarded. With none of them the bare
    // command is sent.
    for (const char* key : {"looks", "skinTint", "hairColor"}) {
        if (looks.hasKey(key)) cmd[key] = looks.get(key);
    }
    return send(cmd);
}

int ScriptClient::skin(int id) {
    return sendInt("skin", "id", id);
}

// ---- Trade, auction, store and money -----------------------------------------------------------

int ScriptClient::tradeStart(const std::string& nick) {
    return sendString("tradeStart", "nick", nick);
}

int ScriptClient::tradeAddItem(const std::string& id, int cnt) {
    core::Amf cmd = command("tradeAddItem");
    cmd["id"].setString(id);
    cmd["cnt"].setInt(cnt);
    return send(cmd);
}

int ScriptClient::tradeRemoveItem(const std::string& id) {
    return sendString("tradeRemoveItem", "id", id);
}
int ScriptClient::tradeSetMoney(int amount) {
    return sendInt("tradeSetMoney", "amount", amount);
}
int ScriptClient::tradeSetNote(const std::string& text) {
    return sendString("tradeSetNote", "text", text);
}
int ScriptClient::tradeConfirm() {
    return sendBare("tradeConfirm");
}
int ScriptClient::tradeCancel() {
    return sendBare("tradeCancel");
}

int ScriptClient::auctionQuery(const std::string& mode, const std::string& title, int minLevel, int maxLevel,
                               int kindId, int categoryId, const std::vector<int>& quality,
                               const std::vector<int>& trend, const std::string& order) {
    core::Amf cmd = command("auctionQuery");
    // Empty strings and zero numbers count as unset filters and are left out, but quality and
    // trend are sent even when empty. A search for title "axe" from level 10 with nothing else set
    // therefore sends title, minLevel 10 and two empty arrays.
    if (!mode.empty()) cmd["mode"].setString(mode);
    if (!title.empty()) cmd["title"].setString(title);
    if (minLevel != 0) cmd["minLevel"].setInt(minLevel);
    if (maxLevel != 0) cmd["maxLevel"].setInt(maxLevel);
    if (kindId != 0) cmd["kindId"].setInt(kindId);
    if (categoryId != 0) cmd["categoryId"].setInt(categoryId);
    cmd["quality"] = intArray(quality);
    cmd["trend"] = intArray(trend);
    if (!order.empty()) cmd["order"].setString(order);
    return send(cmd);
}

int ScriptClient::auctionStart(const std::string& itemId, int cnt, int price, int buyout) {
    core::Amf cmd = command("auctionStart");
    cmd["itemId"].setString(itemId);
    cmd["cnt"].setInt(cnt);
    cmd["price"].setInt(price);
    // A buyout of 0 means none: its key is absent, rather than sent as a price of 0.
    if (buyout != 0) cmd["buyout"].setInt(buyout);
    return send(cmd);
}

int ScriptClient::auctionBid(int lotId, int price) {
    core::Amf cmd = command("auctionBid");
    cmd["lotId"].setInt(lotId);
    cmd["price"].setInt(price);
    return send(cmd);
}

int ScriptClient::auctionBuyout(int lotId) {
    return sendInt("auctionBuyout", "lotId", lotId);
}
int ScriptClient::auctionCancel(int lotId) {
    return sendInt("auctionCancel", "lotId", lotId);
}

int ScriptClient::auctionClean(const std::string& mode, int lotId) {
    core::Amf cmd = command("auctionClean");
    cmd["mode"].setString(mode);
    // At lotId 0 the command names only a mode.
    if (lotId != 0) cmd["lotId"].setInt(lotId);
    return send(cmd);
}

int ScriptClient::processStore(int npcId, const std::string& toBeltPlace, int toBeltItemTplId,
                               const std::vector<ProcessStoreItem>& npcItems) {
    core::Amf cmd = command("processStore");
    cmd["npcId"].setInt(npcId);
    // One command carries all lines of the purchase. With no lines the "npcItems" key is absent,
    // not an empty array.
    if (!npcItems.empty()) {
        core::Amf lines(core::AmfKind::Array);
        for (const ProcessStoreItem& item : npcItems) {
            // Each line needs a fresh record, because it is moved into the array at the end of the
            // pass. A line with an empty key sends only npcItemId and cnt.
            core::Amf line;
            line["npcItemId"].setInt(item.getNpcItemId());
            if (!item.getKey().empty()) line["key"].setString(item.getKey());
            line["cnt"].setInt(item.getCnt());
            lines.append(std::move(line));
        }
        cmd["npcItems"] = std::move(lines);
    }
    // The belt place and the item template belong together: if either is missing, neither is sent.
    // A place with a template id of 0 therefore sends no belt data at all.
    if (!toBeltPlace.empty() && toBeltItemTplId != 0) {
        cmd["toBeltPlace"].setString(toBeltPlace);
        cmd["toBeltItemTplId"].setInt(toBeltItemTplId);
    }
    return send(cmd);
}

int ScriptClient::exchange(int amount) {
    // Zero and negative amounts stop here and return -1 without a command. getLoan and
    // tradeSetMoney have no such check and pass on whatever they get.
    if (amount <= 0) return -1;
    return sendInt("exchange", "amount", amount);
}

int ScriptClient::getLoan(int amount) {
    return sendInt("getLoan", "amount", amount);
}
int ScriptClient::payOffLoan() {
    return sendBare("payOffLoan");
}

int ScriptClient::rentHouse(int id, bool buy) {
    core::Amf cmd = command("rentHouse");
    cmd["id"].setInt(id);
    // Written only when true; otherwise the command has only the id.
    if (buy) cmd["buy"].setBool(true);
    return send(cmd);
}

int ScriptClient::getBonus(const std::string& type) {
    return sendString("getBonus", "type", type);
}
int ScriptClient::getDailyBonus() {
    return sendBare("getDailyBonus");
}

// ---- World, NPCs, tasks and spells -------------------------------------------------------------

int ScriptClient::teleport(int areaId, int cost, const std::vector<int>& path) {
    // The move is tested locally before the command is built: settings field 69 holds the
    // condition, and a result of exactly 0 refuses it. Any other number, negative ones included,
    // lets it through.
    World* world = World::getInstance();
    // An absent condition lets the move through, as everywhere else.
    const ExpressionTree& condition = world->getSettings().m_fields.getExpression(69);
    UserVO* player = world->getUserVO();
    ExpressionContext context(player, player, 0);
    // The kind is tested first so that an absent condition is never evaluated. The same context
    // supplies the alert text afterwards, so getMessage has to come after evaluate.
    if (condition.kind != ExpressionTree::KindNone && condition.evaluate(context) == 0.0) {
        const std::string text = context.getMessage();
        // Without a main GUI the refusal is silent, but -1 is still returned. The shared_ptr holds
        // the GUI for the length of the call.
        if (std::shared_ptr<MainGUI> gui = world->getMainGUI())
            gui->showAlert(Utils::localizeText("Сообщение"), text, {}, false, true, nullptr);
        return -1;
    }
    core::Amf cmd = command("teleport");
    cmd["areaId"].setInt(areaId);
    // The cost and path always go out, even as 0 and an empty array; defendFarmPoint leaves them
    // out in those cases.
    cmd["cost"].setInt(cost);
    cmd["path"] = intArray(path);
    return send(cmd);
}

int ScriptClient::processLink(int id, bool teleport) {
    World* world = World::getInstance();
    const AreaLink* link = world->getAreaLink(id);
    // The delay is started only for a known link with a non-zero target, and only if the main GUI,
    // its area and the map all exist. A null on the way merely skips the delay: the command below
    // is sent in every case, even for an unknown id.
    if (link && link->getToId() != 0) {
        if (std::shared_ptr<MainGUI> gui = world->getMainGUI()) {
            if (std::shared_ptr<GUIArea> area = gui->getAreaMap()) {
                if (std::shared_ptr<AreaMap> map = area->getMap()) map->startAreaChangeDelay();
            }
        }
    }
    core::Amf cmd = command("processLink");
    cmd["id"].setInt(id);
    cmd["teleport"].setBool(teleport);
    return send(cmd);
}

int ScriptClient::processAction(const std::string& token, const std::map<std::string, std::string>& params,
                                const BaseUser& confirmTo) {
    core::Amf cmd = command("processAction");
    cmd["token"].setString(token);
    // With no parameters the key is left out rather than sent as an empty array.
    if (!params.empty()) {
        core::Amf& values = cmd["params"];
        values.setKind(core::AmfKind::Array);
        for (const auto& entry : params) values[entry.first].setString(entry.second);
    }
    const PropertyBag& user = confirmTo.m_fields;
    // The nick decides whether there is a user to confirm to: if field 2 is empty, "confirmTo" is
    // left out altogether and the other fields are not looked at. Otherwise kind, level, rank and
    // rank2 come from fields 8, 4, 5 and 6 of the same record.
    const std::string nick = user.getString(2);
    if (!nick.empty()) {
        core::Amf& confirm = cmd["confirmTo"];
        confirm["nick"].setString(nick);
        confirm["kind"].setInt(user.getInt(8));
        confirm["level"].setInt(user.getInt(4));
        confirm["rank"].setInt(user.getInt(5));
        confirm["rank2"].setInt(user.getInt(6));
    }
    return send(cmd);
}

int ScriptClient::cancelTask(int taskId) {
    return sendInt("cancelTask", "taskId", taskId);
}

int ScriptClient::finishTask(int taskId, int awardId, int additionalAwardId, bool sellItems) {
    core::Amf cmd = command("finishTask");
    cmd["taskId"].setInt(taskId);
    // Both award ids drop out at 0 and sellItems at false, so finishTask(12, 0, 0, false) sends
    // taskId 12 alone.
    if (awardId != 0) cmd["awardId"].setInt(awardId);
    if (additionalAwardId != 0) cmd["additionalAwardId"].setInt(additionalAwardId);
    if (sellItems) cmd["sellItems"].setBool(true);
    return send(cmd);
}

int ScriptClient::buyTaskGoal(int taskGoalId) {
    return sendInt("buyTaskGoal", "taskGoalId", taskGoalId);
}

// Sends only the map's values, in its iteration order; the keys stay behind.
int ScriptClient::storeSteps(const AmfLongMap<std::string>& steps) {
    // An empty map returns 0 with no command sent, not the -1 of the other methods that stop
    // early.
    if (steps.empty()) return 0;
    core::Amf names(core::AmfKind::Array);
    for (const auto& entry : steps) names.append(core::Amf(entry.second));
    core::Amf cmd = command("storeSteps");
    cmd["steps"] = std::move(names);
    return send(cmd);
}

int ScriptClient::makeDiceRoll() {
    return sendBare("makeDiceRoll");
}
int ScriptClient::learnSpell(int spellId) {
    return sendInt("learnSpell", "spellId", spellId);
}

// ---- Professions and farming -------------------------------------------------------------------

int ScriptClient::changeActiveFarmProf(int id) {
    return sendInt("changeActiveFarmProf", "id", id);
}

int ScriptClient::startFarming(int farmPointId, int seedId, int seedCnt, bool attack) {
    core::Amf cmd = command("startFarming");
    cmd["farmPointId"].setInt(farmPointId);
    cmd["seedId"].setInt(seedId);
    cmd["seedCnt"].setInt(seedCnt);
    // The seedId and seedCnt go out even at 0, while attack is present only when true.
    if (attack) cmd["attack"].setBool(true);
    return send(cmd);
}

int ScriptClient::gatherFarmPoint(int farmPointId, bool cleanup) {
    core::Amf cmd = command("gatherFarmPoint");
    cmd["farmPointId"].setInt(farmPointId);
    // Written for both values, unlike attack in startFarming.
    cmd["cleanup"].setBool(cleanup);
    return send(cmd);
}

int ScriptClient::waterFarmPoint(int farmPointId) {
    return sendInt("waterFarmPoint", "farmPointId", farmPointId);
}

int ScriptClient::improveFarmPoint(int farmPointId, int improveId) {
    core::Amf cmd = command("improveFarmPoint");
    cmd["farmPointId"].setInt(farmPointId);
    cmd["improveId"].setInt(improveId);
    return send(cmd);
}

int ScriptClient::setNetOnFarmPoint(int farmPointId, const std::string& itemId) {
    core::Amf cmd = command("setNetOnFarmPoint");
    cmd["farmPointId"].setInt(farmPointId);
    // With an empty itemId the key is missing and the command names only the farm point.
    if (!itemId.empty()) cmd["itemId"].setString(itemId);
    return send(cmd);
}

int ScriptClient::defendFarmPoint(int farmPointId, int cost, const std::vector<int>& path) {
    core::Amf cmd = command("defendFarmPoint");
    cmd["farmPointId"].setInt(farmPointId);
    // A cost of 0 and an empty path are left out: (9, 0, {}) sends only farmPointId 9, where
    // teleport would send both keys.
    if (cost != 0) cmd["cost"].setInt(cost);
    if (!path.empty()) cmd["path"] = intArray(path);
    return send(cmd);
}

int ScriptClient::useRecipe(int id) {
    return sendInt("useRecipe", "id", id);
}
int ScriptClient::finishRecipe(int id) {
    return sendInt("finishRecipe", "id", id);
}

// ---- Dragon ------------------------------------------------------------------------------------

int ScriptClient::dragonLevelUp(int botTplId) {
    return sendInt("dragonLevelUp", "botTplId", botTplId);
}
int ScriptClient::dragonLearnTalent(int talentId) {
    return sendInt("dragonLearnTalent", "talentId", talentId);
}
int ScriptClient::dragonResetTalentGroup(int groupId) {
    return sendInt("dragonResetTalentGroup", "groupId", groupId);
}
int ScriptClient::dragonRename(const std::string& nick) {
    return sendString("dragonRename", "nick", nick);
}

// ---- Ships -------------------------------------------------------------------------------------

int ScriptClient::startShipBuilding(int shipTplId, const std::string& title) {
    core::Amf cmd = command("startShipBuilding");
    cmd["shipTplId"].setInt(shipTplId);
    cmd["title"].setString(title);
    return send(cmd);
}

int ScriptClient::startShipRepairing(const std::string& shipId) {
    return sendString("startShipRepairing", "shipId", shipId);
}

int ScriptClient::startShipUpgrading(const std::string& shipId, int shipTplId) {
    core::Amf cmd = command("startShipUpgrading");
    cmd["shipId"].setString(shipId);
    cmd["shipTplId"].setInt(shipTplId);
    return send(cmd);
}

int ScriptClient::renameShip(const std::string& shipId, const std::string& title) {
    core::Amf cmd = command("renameShip");
    cmd["shipId"].setString(shipId);
    cmd["title"].setString(title);
    return send(cmd);
}

int ScriptClient::dropShip(const std::string& shipId) {
    return sendString("dropShip", "shipId", shipId);
}

// equipShip and unequipShip send the same two keys and differ only in the command name.
int ScriptClient::equipShip(const std::string& shipId, const std::string& itemId) {
    core::Amf cmd = command("equipShip");
    cmd["shipId"].setString(shipId);
    cmd["itemId"].setString(itemId);
    return send(cmd);
}

int ScriptClient::unequipShip(const std::string& shipId, const std::string& itemId) {
    core::Amf cmd = command("unequipShip");
    cmd["shipId"].setString(shipId);
    cmd["itemId"].setString(itemId);
    return send(cmd);
}

int ScriptClient::summonShip(const std::string& shipId) {
    return sendString("summonShip", "shipId", shipId);
}

// The clanId is a string here, while the clan commands above send it as an integer; an empty one
// is left out.
int ScriptClient::boardShip(const std::string& shipId, const std::string& clanId) {
    core::Amf cmd = command("boardShip");
    cmd["shipId"].setString(shipId);
    if (!clanId.empty()) cmd["clanId"].setString(clanId);
    return send(cmd);
}

int ScriptClient::leaveShipState(const std::string& shipId) {
    return sendString("leaveShipState", "shipId", shipId);
}
int ScriptClient::sendShipInvite(const std::string& nick) {
    return sendString("sendShipInvite", "nick", nick);
}
int ScriptClient::declineShipInvite(const std::string& shipId) {
    return sendString("declineShipInvite", "shipId", shipId);
}
int ScriptClient::getShipJournal(const std::string& shipId) {
    return sendString("getShipJournal", "shipId", shipId);
}

// ---- Other players and healing -----------------------------------------------------------------

int ScriptClient::getUserPubData(const std::string& nick) {
    return sendString("getUserPubData", "nick", nick);
}

// Builds its record by hand instead of using sendString, because that helper cannot pass the
// silent flag.
int ScriptClient::getUserFullPubData(const std::string& nick) {
    core::Amf cmd = command("getUserFullPubData");
    cmd["nick"].setString(nick);
    // A failed reply shows no error.
    return send(cmd, true);
}

int ScriptClient::healInfo(const std::string& nick) {
    return sendString("healInfo", "nick", nick);
}

// Here 0 is a real cost and a negative one means none: healRequest("", {3, 5}, 0) sends injuries
// [3, 5] and cost 0, while -1 drops the cost. An empty nick is left out too.
int ScriptClient::healRequest(const std::string& nick, const std::vector<int>& injuries, int cost) {
    core::Amf cmd = command("healRequest");
    if (!nick.empty()) cmd["nick"].setString(nick);
    cmd["injuries"] = intArray(injuries);
    if (cost >= 0) cmd["cost"].setInt(cost);
    return send(cmd);
}

int ScriptClient::acceptHealRequest(const std::string& nick) {
    return sendString("acceptHealRequest", "nick", nick);
}
int ScriptClient::declineHealRequest(const std::string& nick) {
    return sendString("declineHealRequest", "nick", nick);
}

// ---- Moderation and punishments ----------------------------------------------------------------

int ScriptClient::setGag(const std::string& nick, int period, const std::string& reason) {
    core::Amf cmd = command("setGag");
    cmd["nick"].setString(nick);
    cmd["period"].setInt(period);
    cmd["reason"].setString(reason);
    return send(cmd);
}

int ScriptClient::unsetGag(const std::string& nick, const std::string& reason) {
    core::Amf cmd = command("unsetGag");
    cmd["nick"].setString(nick);
    cmd["reason"].setString(reason);
    return send(cmd);
}

// Short form in which only a template id accompanies the nick. The longer overload sends the same
// command with the terms spelled out and a tplId as well.
int ScriptClient::setPunishment(const std::string& nick, int tplId) {
    core::Amf cmd = command("setPunishment");
    cmd["nick"].setString(nick);
    cmd["tplId"].setInt(tplId);
    return send(cmd);
}

// Only moneyType is optional and drops out at 0; buyout, reason and tplId are sent even when 0 or
// empty.
int ScriptClient::setPunishment(const std::string& nick, int type, int moneyType, int buyout,
                                const std::string& reason, int tplId) {
    core::Amf cmd = command("setPunishment");
    cmd["nick"].setString(nick);
    cmd["type"].setInt(type);
    if (moneyType != 0) cmd["moneyType"].setInt(moneyType);
    cmd["buyout"].setInt(buyout);
    cmd["reason"].setString(reason);
    cmd["tplId"].setInt(tplId);
    return send(cmd);
}

// Unlike punishmentBuyout, which sends an id alone, this names the player as well.
int ScriptClient::unsetPunishment(const std::string& nick, int id) {
    core::Amf cmd = command("unsetPunishment");
    cmd["nick"].setString(nick);
    cmd["id"].setInt(id);
    return send(cmd);
}

int ScriptClient::getPunishments(const std::string& nick) {
    return sendString("getPunishments", "nick", nick);
}
int ScriptClient::punishmentBuyout(int id) {
    return sendInt("punishmentBuyout", "id", id);
}
