// Every command builder against the command it must hand to the sender, compared as AMF3 bytes
// (so member kinds count: an integer 1, a double 1.0 and true encode differently).

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/Hooks.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIArea.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/script/CommandNames.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using Members = std::vector<std::pair<std::string, core::Amf>>;

core::Amf obj(const Members& members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

core::Amf cmd(const char* name, Members members = {}) {
    members.insert(members.begin(), {"cmd", core::Amf(name)});
    return obj(members);
}

core::Amf arr(const std::vector<core::Amf>& elements) {
    core::Amf value(core::AmfKind::Array);
    for (const core::Amf& element : elements) value.append(element);
    return value;
}

std::string hex(const core::Amf& value) {
    std::string out;
    char digits[3];
    for (std::uint8_t byte : value.encodeToVector()) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        out += digits;
    }
    return out;
}

struct Alert {
    std::string title;
    std::string text;
    std::size_t buttons;
    bool exclusive;
    bool closeOnButton;
};

// World state a row may need, reset before every row.
struct Scene {
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<AreaMap> map;
    std::vector<Alert> alerts;
};

BuffData buff(int id, int itemTplId) {
    BuffData data;
    data.m_fields[0] = id;
    data.m_fields[1] = itemTplId;
    return data;
}

void setSettings(const std::optional<core::Amf>& condTeleport, int changeAreaDelay) {
    Settings settings;
    if (condTeleport) settings.m_fields[69] = ExpressionTree(*condTeleport);
    settings.m_fields[34] = changeAreaDelay;
    World::getInstance()->setSettings(std::move(settings));
}

void setAreaLinks(const std::vector<std::pair<int, int>>& idToArea) {
    AmfLongMap<AreaLink> links;
    for (const auto& entry : idToArea) {
        AreaLink link;
        link.setId(entry.first);
        link.setToId(entry.second);
        links[entry.first] = link;
    }
    World::getInstance()->setAreaLinks(std::move(links));
}

const core::Amf kDenyTeleport = obj({{"func", core::Amf("cond.err")},
                                     {"a.0", obj({{"func", core::Amf("cond.cfalse")}})},
                                     {"a.1", core::Amf("Недостаточно бодрости")}});

core::Amf constant(double value) {
    return obj({{"func", core::Amf("value.const")}, {"a.0", core::Amf(value)}});
}

struct Row {
    const char* name;
    std::function<void(Scene&)> setup;  // may be empty
    std::function<int()> call;
    std::optional<core::Amf> expected;  // nothing: no command reaches the sender
    bool silent = false;
    int noSendResult = -1;                         // what the builder returns when nothing is sent
    std::function<void(const Scene&)> check = {};  // further checks, may be empty
};

std::vector<Row> goldenRows() {
    using SC = ScriptClient;
    const core::Amf empty = arr({});
    std::vector<Row> rows = {
        // ---- chat, complaints, mentors, stored data ----
        {"sendChatMessage", {}, [] { return SC::sendChatMessage("Привет", {"b", "a"}, 3, "ru"); },
         cmd("sendChatMessage", {{"msg", "Привет"}, {"to", arr({"b", "a"})}, {"channel", 3}, {"lang", "ru"}})},
        {"sendChatMessage without recipients or language", {}, [] { return SC::sendChatMessage("x", {}, 0, ""); },
         cmd("sendChatMessage", {{"msg", "x"}, {"to", empty}, {"channel", 0}})},
        {"complain (chat message)", {},
         [] { return SC::complain("chat", "bob", "spam", 1700000000.5, 2, "k1", "ru", {"zed", "amy"}); },
         cmd("complain", {{"type", "chat"}, {"from", "bob"}, {"msg", "spam"}, {"msgTime", 1700000000.5},
                          {"channel", 2}, {"key", "k1"}, {"lang", "ru"}, {"to", arr({"amy", "zed"})}})},
        {"complain (chat message) msgTime stays a double", {},
         [] { return SC::complain("chat", "", "", 5.0, 0, "", "", {}); },
         cmd("complain", {{"type", "chat"}, {"from", ""}, {"msg", ""}, {"msgTime", 5.0}, {"channel", 0},
                          {"key", ""}, {"lang", ""}, {"to", empty}})},
        {"complain (user)", {}, [] { return SC::complain("mentorTicket", 12, "rude", 99.0, "en", "eve", "k2"); },
         cmd("complain", {{"type", "mentorTicket"}, {"id", 12}, {"msg", "rude"}, {"time", 99.0}, {"lang", "en"},
                          {"user", obj({{"nick", "eve"}})}, {"key", "k2"}})},
        {"addMentorsTicket", {}, [] { return SC::addMentorsTicket("help", "ru"); },
         cmd("addMentorsTicket", {{"msg", "help"}, {"lang", "ru"}})},
        {"addMentorsTicketFromChat", {},
         [] { return SC::addMentorsTicketFromChat(4, "bob", "hi", {"c", "a"}, 12.25, "key", "de"); },
         cmd("addMentorsTicketFromChat", {{"channel", 4}, {"from", "bob"}, {"msg", "hi"}, {"to", arr({"a", "c"})},
                                          {"msgTime", 12.25}, {"key", "key"}, {"lang", "de"}})},
        {"closeMentorsTicket with an own answer", {}, [] { return SC::closeMentorsTicket(7, "done", -1); },
         cmd("closeMentorsTicket", {{"id", 7}, {"msg", "done"}, {"answerId", -1}})},
        {"closeMentorsTicket with an edited prepared answer", {}, [] { return SC::closeMentorsTicket(7, "done", 0); },
         cmd("closeMentorsTicket", {{"id", 7}, {"msg", "done"}, {"answerId", 0}})},
        {"sendMentorsRequest", {}, [] { return SC::sendMentorsRequest("m"); }, cmd("sendMentorsRequest", {{"nick", "m"}})},
        {"acceptMentorsRequest", {}, [] { return SC::acceptMentorsRequest(); }, cmd("acceptMentorsRequest")},
        {"declineMentorsRequest", {}, [] { return SC::declineMentorsRequest(); }, cmd("declineMentorsRequest")},
        {"changeMentorsLeader", {}, [] { return SC::changeMentorsLeader("m"); }, cmd("changeMentorsLeader", {{"nick", "m"}})},
        {"changeMentorsLeader without nick", {}, [] { return SC::changeMentorsLeader(""); }, cmd("changeMentorsLeader")},
        {"removeMentorsMember", {}, [] { return SC::removeMentorsMember("m"); }, cmd("removeMentorsMember", {{"nick", "m"}})},
        {"curse", {}, [] { return SC::curse("15", "m"); }, cmd("curse", {{"id", "15"}, {"nick", "m"}})},
        {"setMode langs keeps the mask", {}, [] { return SC::setMode("langs", 6); },
         cmd("setMode", {{"mode", "langs"}, {"toggle", 6}})},
        {"setMode pushFilter keeps the mask", {}, [] { return SC::setMode("pushFilter", 0); },
         cmd("setMode", {{"mode", "pushFilter"}, {"toggle", 0}})},
        {"setMode noHelmet on", {}, [] { return SC::setMode("noHelmet", 6); },
         cmd("setMode", {{"mode", "noHelmet"}, {"toggle", true}})},
        {"setMode chatPersonal off", {}, [] { return SC::setMode("chatPersonal", 0); },
         cmd("setMode", {{"mode", "chatPersonal"}, {"toggle", false}})},
        {"setMode compares the mode exactly", {}, [] { return SC::setMode("Langs", 6); },
         cmd("setMode", {{"mode", "Langs"}, {"toggle", true}})},
        {"storeCustomData", {}, [] { return SC::storeCustomData("k", "v"); },
         cmd("storeCustomData", {{"key", "k"}, {"val", "v"}})},
        {"clearCustomData", {}, [] { return SC::clearCustomData(); }, cmd("clearCustomData")},

        // ---- friends, parties, raids ----
        {"sendFriendRequest", {}, [] { return SC::sendFriendRequest("f"); }, cmd("sendFriendRequest", {{"nick", "f"}})},
        {"acceptFriendRequest", {}, [] { return SC::acceptFriendRequest("f"); }, cmd("acceptFriendRequest", {{"nick", "f"}})},
        {"declineFriendRequest", {}, [] { return SC::declineFriendRequest("f"); }, cmd("declineFriendRequest", {{"nick", "f"}})},
        {"removeFriend", {}, [] { return SC::removeFriend("f"); }, cmd("removeFriend", {{"nick", "f"}})},
        {"removeAllFriends", {}, [] { return SC::removeAllFriends(); }, cmd("removeAllFriends")},
        {"sendPartyRequest", {}, [] { return SC::sendPartyRequest("p"); }, cmd("sendPartyRequest", {{"nick", "p"}})},
        {"acceptPartyRequest", {}, [] { return SC::acceptPartyRequest("77"); }, cmd("acceptPartyRequest", {{"partyId", "77"}})},
        {"declinePartyRequest", {}, [] { return SC::declinePartyRequest("77"); }, cmd("declinePartyRequest", {{"partyId", "77"}})},
        {"removePartyMember", {}, [] { return SC::removePartyMember("p"); }, cmd("removePartyMember", {{"nick", "p"}})},
        {"changePartyLeader", {}, [] { return SC::changePartyLeader("p"); }, cmd("changePartyLeader", {{"nick", "p"}})},
        {"changePartyDropMode", {}, [] { return SC::changePartyDropMode(2); }, cmd("changePartyDropMode", {{"dropMode", 2}})},
        {"partyChangeRole", {}, [] { return SC::partyChangeRole("p", 3); },
         cmd("partyChangeRole", {{"nick", "p"}, {"roleId", 3}})},
        {"partyExchangeRoles", {}, [] { return SC::partyExchangeRoles("a", "b"); },
         cmd("partyExchangeRoles", {{"nick1", "a"}, {"nick2", "b"}})},
        {"dissolveParty", {}, [] { return SC::dissolveParty(); }, cmd("dissolveParty")},
        {"dropToPartyMember", {}, [] { return SC::dropToPartyMember("i9", 2, "p"); },
         cmd("dropToPartyMember", {{"itemId", "i9"}, {"cnt", 2}, {"nick", "p"}})},
        {"voteForItem", {}, [] { return SC::voteForItem("i9", 1); }, cmd("voteForItem", {{"itemId", "i9"}, {"vote", 1}})},
        {"sendRaidRequest", {}, [] { return SC::sendRaidRequest("r"); }, cmd("sendRaidRequest", {{"nick", "r"}})},
        {"acceptRaidRequest", {}, [] { return SC::acceptRaidRequest("5"); }, cmd("acceptRaidRequest", {{"raidId", "5"}})},
        {"declineRaidRequest", {}, [] { return SC::declineRaidRequest("5"); }, cmd("declineRaidRequest", {{"raidId", "5"}})},
        {"removeRaidMember", {}, [] { return SC::removeRaidMember("r"); }, cmd("removeRaidMember", {{"nick", "r"}})},
        {"changeRaidLeader", {}, [] { return SC::changeRaidLeader("r"); }, cmd("changeRaidLeader", {{"nick", "r"}})},
        {"dissolveRaid", {}, [] { return SC::dissolveRaid(); }, cmd("dissolveRaid")},

        // ---- clans ----
        {"createClan", {}, [] { return SC::createClan("Орден", 4); }, cmd("createClan", {{"title", "Орден"}, {"emblemId", 4}})},
        {"dissolveClan", {}, [] { return SC::dissolveClan(); }, cmd("dissolveClan")},
        {"undissolveClan", {}, [] { return SC::undissolveClan(); }, cmd("undissolveClan")},
        {"sendClanRequest", {}, [] { return SC::sendClanRequest("c"); }, cmd("sendClanRequest", {{"nick", "c"}})},
        {"acceptClanRequest", {}, [] { return SC::acceptClanRequest(11); }, cmd("acceptClanRequest", {{"clanId", 11}})},
        {"declineClanRequest", {}, [] { return SC::declineClanRequest(11); }, cmd("declineClanRequest", {{"clanId", 11}})},
        {"removeClanMember", {}, [] { return SC::removeClanMember("c"); }, cmd("removeClanMember", {{"nick", "c"}})},
        {"changeUserClanRole", {}, [] { return SC::changeUserClanRole("c", "officer"); },
         cmd("changeUserClanRole", {{"nick", "c"}, {"roleId", "officer"}})},
        {"changeUserClanRole without role", {}, [] { return SC::changeUserClanRole("c", ""); },
         cmd("changeUserClanRole", {{"nick", "c"}})},
        {"editClanRole", {}, [] { return SC::editClanRole("r1", "Казначей", {{"war", false}, {"chest", true}}); },
         cmd("editClanRole", {{"roleId", "r1"}, {"title", "Казначей"},
                              {"permissions", obj({{"chest", true}, {"war", false}})}})},
        {"editClanRole new role, no permissions", {}, [] { return SC::editClanRole("", "", {}); },
         cmd("editClanRole", {{"title", ""}, {"permissions", obj({})}})},
        {"removeClanRole", {}, [] { return SC::removeClanRole("r1"); }, cmd("removeClanRole", {{"roleId", "r1"}})},
        {"clanAssignNewLeader", {}, [] { return SC::clanAssignNewLeader("c"); }, cmd("clanAssignNewLeader", {{"nick", "c"}})},
        {"startClanLeaderVoting", {}, [] { return SC::startClanLeaderVoting(); }, cmd("startClanLeaderVoting")},
        {"giveClanLeaderVote", {}, [] { return SC::giveClanLeaderVote("c"); }, cmd("giveClanLeaderVote", {{"nick", "c"}})},
        {"setClanDescription", {}, [] { return SC::setClanDescription("d"); },
         cmd("setClanDescription", {{"clanDescription", "d"}})},
        {"getClanDescription", {}, [] { return SC::getClanDescription(); }, cmd("getClanDescription")},
        {"getClanLedger", {}, [] { return SC::getClanLedger(); }, cmd("getClanLedger")},
        {"getClanList", {}, [] { return SC::getClanList(); }, cmd("getClanList")},
        {"getClanWarHistory", {}, [] { return SC::getClanWarHistory(11); }, cmd("getClanWarHistory", {{"clanId", 11}})},
        {"wantClanWar", {}, [] { return SC::wantClanWar(false); }, cmd("wantClanWar", {{"cancel", false}})},
        {"sendClanAllianceRequest", {}, [] { return SC::sendClanAllianceRequest(11); },
         cmd("sendClanAllianceRequest", {{"clanId", 11}})},
        {"acceptClanAllianceRequest", {}, [] { return SC::acceptClanAllianceRequest(11); },
         cmd("acceptClanAllianceRequest", {{"clanId", 11}})},
        {"declineClanAllianceRequest", {}, [] { return SC::declineClanAllianceRequest(11); },
         cmd("declineClanAllianceRequest", {{"clanId", 11}})},
        {"clanAllianceRemove", {}, [] { return SC::clanAllianceRemove(); }, cmd("clanAllianceRemove")},
        {"sendClanExaction", {}, [] { return SC::sendClanExaction(11); }, cmd("sendClanExaction", {{"clanId", 11}})},
        {"acceptClanExaction", {}, [] { return SC::acceptClanExaction(11, "c"); },
         cmd("acceptClanExaction", {{"clanId", 11}, {"nick", "c"}})},
        {"declineClanExaction", {}, [] { return SC::declineClanExaction(11, "c"); },
         cmd("declineClanExaction", {{"clanId", 11}, {"nick", "c"}})},
        {"payClanTax", {}, [] { return SC::payClanTax(); }, cmd("payClanTax")},
        {"moneyToClan sends both amounts, zero included", {}, [] { return SC::moneyToClan(0, 0); },
         cmd("moneyToClan", {{"game", 0}, {"real", 0}})},
        {"moneyFromClan", {}, [] { return SC::moneyFromClan(100, 5); }, cmd("moneyFromClan", {{"game", 100}, {"real", 5}})},
        {"moneyFromClan without amounts", {}, [] { return SC::moneyFromClan(0, -1); }, cmd("moneyFromClan")},
        {"clanSetExchangeRate", {}, [] { return SC::clanSetExchangeRate(30); }, cmd("clanSetExchangeRate", {{"rate", 30}})},
        {"clanExchangeMoney real wins", {}, [] { return SC::clanExchangeMoney(5, 7, true); },
         cmd("clanExchangeMoney", {{"real", 5}})},
        {"clanExchangeMoney game", {}, [] { return SC::clanExchangeMoney(0, 7, true); },
         cmd("clanExchangeMoney", {{"game", 7}})},
        {"clanExchangeMoney cancel false", {}, [] { return SC::clanExchangeMoney(0, 0, false); },
         cmd("clanExchangeMoney", {{"cancel", false}})},
        {"clanExchangeMoney cancel true", {}, [] { return SC::clanExchangeMoney(-3, 0, true); },
         cmd("clanExchangeMoney", {{"cancel", true}})},

        // ---- fights, assaults, queues ----
        {"attack", {}, [] { return SC::attack("f1", 2, 9); }, cmd("attack", {{"fightId", "f1"}, {"team", 2}, {"assaultId", 9}})},
        {"attack without assault", {}, [] { return SC::attack("f1", 0, 0); }, cmd("attack", {{"fightId", "f1"}, {"team", 0}})},
        {"attackBot", {}, [] { return SC::attackBot(8); }, cmd("attackBot", {{"id", 8}})},
        {"attackUser", {}, [] { return SC::attackUser("u"); }, cmd("attackUser", {{"nick", "u"}})},
        {"attackShip", {}, [] { return SC::attackShip(8); }, cmd("attackShip", {{"id", 8}})},
        {"assault()", {}, [] { return SC::assault(); }, cmd("assault")},
        {"assault(nick) sends assaultId true", {}, [] { return SC::assault("u"); },
         cmd("assault", {{"nick", "u"}, {"assaultId", true}})},
        {"assault(nick, assaultId)", {}, [] { return SC::assault("u", 1); },
         cmd("assault", {{"nick", "u"}, {"assaultId", 1}})},
        {"clanAssault()", {}, [] { return SC::clanAssault(); }, cmd("clanAssault")},
        {"clanAssault(nick, assaultId)", {}, [] { return SC::clanAssault("u", 4); },
         cmd("clanAssault", {{"nick", "u"}, {"assaultId", 4}})},
        {"fightList", {}, [] { return SC::fightList(); }, cmd("fightList")},
        {"startTestFight", {}, [] { return SC::startTestFight(31); }, cmd("startTestFight", {{"botTplId", 31}})},
        {"instantKill", {}, [] { return SC::instantKill(31); }, cmd("instantKill", {{"botTplId", 31}})},
        {"getQueuesInfo", {}, [] { return SC::getQueuesInfo(); }, cmd("getQueuesInfo")},
        {"queueJoin", {}, [] { return SC::queueJoin(3, 1, 50); }, cmd("queueJoin", {{"queueTplId", 3}, {"team", 1}, {"bid", 50}})},
        {"queueJoin without team or bid", {}, [] { return SC::queueJoin(3, 0, 0); }, cmd("queueJoin", {{"queueTplId", 3}})},
        {"queueDecline", {}, [] { return SC::queueDecline(6); }, cmd("queueDecline", {{"id", 6}})},
        {"acceptQueueRequest", {}, [] { return SC::acceptQueueRequest(6); }, cmd("acceptQueueRequest", {{"id", 6}})},
        {"declineQueueRequest", {}, [] { return SC::declineQueueRequest(6); }, cmd("declineQueueRequest", {{"id", 6}})},
        {"interruptAction", {}, [] { return SC::interruptAction(); }, cmd("interruptAction")},

        // ---- items, equipment, appearance ----
        {"useItem", {}, [] { return SC::useItem("i1", "bag"); }, cmd("useItem", {{"id", "i1"}, {"place", "bag"}})},
        {"dropItem(id)", {}, [] { return SC::dropItem("i1", "bag", 3, true); },
         cmd("dropItem", {{"id", "i1"}, {"place", "bag"}, {"cnt", 3}, {"destruct", true}})},
        {"dropItem(id) without destruct", {}, [] { return SC::dropItem("i1", "bag", 3, false); },
         cmd("dropItem", {{"id", "i1"}, {"place", "bag"}, {"cnt", 3}})},
        {"dropItem(items)", {}, [] { return SC::dropItem({{"i2", {{"bag", 4}}}, {"i1", {{"bag", 1}, {"belt", 2}}}}); },
         cmd("dropItem", {{"items", obj({{"i1", obj({{"bag", 1}, {"belt", 2}})}, {"i2", obj({{"bag", 4}})}})}})},
        {"dropItem(items) empty", {}, [] { return SC::dropItem(ScriptClient::DropItemList{}); },
         cmd("dropItem", {{"items", obj({})}})},
        {"repairItem", {}, [] { return SC::repairItem("i1"); }, cmd("repairItem", {{"id", "i1"}})},
        {"upgradeItem", {}, [] { return SC::upgradeItem("i1", 2); }, cmd("upgradeItem", {{"id", "i1"}, {"itemUpgradeId", 2}})},
        {"undress", {}, [] { return SC::undress("head"); }, cmd("undress", {{"place", "head"}})},
        {"itemToBag", {}, [] { return SC::itemToBag("i1", "chest", 2, 5, true); },
         cmd("itemToBag", {{"id", "i1"}, {"place", "chest"}, {"cnt", 2}, {"houseId", 5}, {"area", true}})},
        {"itemToBag minimal", {}, [] { return SC::itemToBag("i1", "", 0, 0, false); },
         cmd("itemToBag", {{"id", "i1"}, {"cnt", 0}})},
        {"itemToBelt", {}, [] { return SC::itemToBelt("i1", "belt1", 1); },
         cmd("itemToBelt", {{"id", "i1"}, {"place", "belt1"}, {"cnt", 1}})},
        {"itemToChest", {}, [] { return SC::itemToChest("i1", 1, 0); },
         cmd("itemToChest", {{"id", "i1"}, {"cnt", 1}, {"houseId", 0}})},
        {"itemToMoroksBelt", {}, [] { return SC::itemToMoroksBelt("i1", 1); },
         cmd("itemToMoroksBelt", {{"id", "i1"}, {"cnt", 1}})},
        {"itemToSlots with options", {},
         [] { return SC::itemToSlots("i1", obj({{"mountId", "12"}, {"repair", 1}, {"other", 5}})); },
         cmd("itemToSlots", {{"id", "i1"}, {"mountId", 12}, {"repair", true}})},
        {"itemToSlots without options", {}, [] { return SC::itemToSlots("i1", core::Amf()); },
         cmd("itemToSlots", {{"id", "i1"}})},
        {"itemToSlots with mount 0 and repair false", {},
         [] { return SC::itemToSlots("i1", obj({{"mountId", 0}, {"repair", false}})); }, cmd("itemToSlots", {{"id", "i1"}})},
        {"setAutoUse", {}, [] { return SC::setAutoUse(44); }, cmd("setAutoUse", {{"itemTplId", 44}})},
        {"unsetAutoUse", {}, [] { return SC::unsetAutoUse(44); }, cmd("unsetAutoUse", {{"itemTplId", 44}})},
        {"enchantItem", {}, [] { return SC::enchantItem("i1", {3, 1}, {2}); },
         cmd("enchantItem", {{"itemId", "i1"}, {"enchants", arr({3, 1})}, {"enchants2", arr({2})}})},
        {"enchantItem without second row", {}, [] { return SC::enchantItem("i1", {}, {}); },
         cmd("enchantItem", {{"itemId", "i1"}, {"enchants", empty}})},
        {"removeEnchant", {}, [] { return SC::removeEnchant("i1", 2, "s3"); },
         cmd("removeEnchant", {{"itemId", "i1"}, {"row", 2}, {"enchantSlot", "s3"}})},
        {"saveItemPreset", {}, [] { return SC::saveItemPreset(4, "PvP", "slots", true); },
         cmd("saveItemPreset", {{"id", 4}, {"title", "PvP"}, {"place", "slots"}, {"renameOnly", true}})},
        {"saveItemPreset new", {}, [] { return SC::saveItemPreset(0, "", "", false); }, cmd("saveItemPreset")},
        {"equipItemPreset", {}, [] { return SC::equipItemPreset(4); }, cmd("equipItemPreset", {{"id", 4}})},
        {"removeItemPreset", {}, [] { return SC::removeItemPreset(4); }, cmd("removeItemPreset", {{"id", 4}})},
        {"dropBuff takes the lowest buff number of the template",
         [](Scene&) { World::getInstance()->getUserVO()->getData().m_buffs = {{3, buff(30, 7)}, {1, buff(10, 7)}, {2, buff(20, 8)}}; },
         [] { return SC::dropBuff(7); }, cmd("dropBuff", {{"id", 10}})},
        {"dropBuff without a matching buff",
         [](Scene&) { World::getInstance()->getUserVO()->getData().m_buffs = {{2, buff(20, 8)}}; }, [] { return SC::dropBuff(7); },
         std::nullopt},
        {"dropGift", {}, [] { return SC::dropGift(3); }, cmd("dropGift", {{"id", 3}})},
        {"gift", {}, [] { return SC::gift(2, "g", "С днём", true); },
         cmd("gift", {{"giftTplId", 2}, {"nick", "g"}, {"note", "С днём"}, {"anonym", true}})},
        {"gift without note", {}, [] { return SC::gift(2, "g", "", false); }, cmd("gift", {{"giftTplId", 2}, {"nick", "g"}})},
        {"exchangeCollection", {}, [] { return SC::exchangeCollection(9); }, cmd("exchangeCollection", {{"id", 9}})},
        {"setFashion", {}, [] { return SC::setFashion(1, 0); }, cmd("setFashion", {{"fashionId", 1}, {"fashionBgId", 0}})},
        {"setLook copies present members unchanged", {},
         [] {
             core::Amf looks = obj({{"looks", arr({1, 2})}, {"hairColor", core::Amf(core::AmfKind::Null)}, {"x", 1}});
             return SC::setLook(looks);
         },
         cmd("setLook", {{"looks", arr({1, 2})}, {"hairColor", core::Amf(core::AmfKind::Null)}})},
        {"setLook skinTint", {}, [] { return SC::setLook(obj({{"skinTint", 2.5}})); }, cmd("setLook", {{"skinTint", 2.5}})},
        {"skin", {}, [] { return SC::skin(5); }, cmd("skin", {{"id", 5}})},

        // ---- trade, auction, store, money ----
        {"tradeStart", {}, [] { return SC::tradeStart("t"); }, cmd("tradeStart", {{"nick", "t"}})},
        {"tradeAddItem", {}, [] { return SC::tradeAddItem("i1", 2); }, cmd("tradeAddItem", {{"id", "i1"}, {"cnt", 2}})},
        {"tradeRemoveItem", {}, [] { return SC::tradeRemoveItem("i1"); }, cmd("tradeRemoveItem", {{"id", "i1"}})},
        {"tradeSetMoney", {}, [] { return SC::tradeSetMoney(0); }, cmd("tradeSetMoney", {{"amount", 0}})},
        {"tradeSetNote", {}, [] { return SC::tradeSetNote("n"); }, cmd("tradeSetNote", {{"text", "n"}})},
        {"tradeConfirm", {}, [] { return SC::tradeConfirm(); }, cmd("tradeConfirm")},
        {"tradeCancel", {}, [] { return SC::tradeCancel(); }, cmd("tradeCancel")},
        {"auctionQuery", {}, [] { return SC::auctionQuery("buy", "меч", 5, 10, 2, 3, {4, 1}, {2}, "price"); },
         cmd("auctionQuery", {{"mode", "buy"}, {"title", "меч"}, {"minLevel", 5}, {"maxLevel", 10}, {"kindId", 2},
                              {"categoryId", 3}, {"quality", arr({4, 1})}, {"trend", arr({2})}, {"order", "price"}})},
        {"auctionQuery with nothing set", {}, [] { return SC::auctionQuery("", "", 0, 0, 0, 0, {}, {}, ""); },
         cmd("auctionQuery", {{"quality", empty}, {"trend", empty}})},
        {"auctionStart", {}, [] { return SC::auctionStart("i1", 1, 100, 500); },
         cmd("auctionStart", {{"itemId", "i1"}, {"cnt", 1}, {"price", 100}, {"buyout", 500}})},
        {"auctionStart without buyout", {}, [] { return SC::auctionStart("i1", 1, 100, 0); },
         cmd("auctionStart", {{"itemId", "i1"}, {"cnt", 1}, {"price", 100}})},
        {"auctionBid", {}, [] { return SC::auctionBid(57, 120); }, cmd("auctionBid", {{"lotId", 57}, {"price", 120}})},
        {"auctionBuyout", {}, [] { return SC::auctionBuyout(57); }, cmd("auctionBuyout", {{"lotId", 57}})},
        {"auctionCancel", {}, [] { return SC::auctionCancel(57); }, cmd("auctionCancel", {{"lotId", 57}})},
        {"auctionClean", {}, [] { return SC::auctionClean("sold", 57); }, cmd("auctionClean", {{"mode", "sold"}, {"lotId", 57}})},
        {"auctionClean all", {}, [] { return SC::auctionClean("sold", 0); }, cmd("auctionClean", {{"mode", "sold"}})},
        {"processStore", {},
         [] { return SC::processStore(6, "belt2", 15, {ProcessStoreItem(3, 2, ""), ProcessStoreItem(4, 1, "gold")}); },
         cmd("processStore", {{"npcId", 6},
                              {"npcItems", arr({obj({{"npcItemId", 3}, {"cnt", 2}}),
                                                obj({{"npcItemId", 4}, {"key", "gold"}, {"cnt", 1}})})},
                              {"toBeltPlace", "belt2"}, {"toBeltItemTplId", 15}})},
        {"processStore content request", {}, [] { return SC::processStore(6, "", 0, {}); }, cmd("processStore", {{"npcId", 6}})},
        {"processStore belt needs both place and template", {}, [] { return SC::processStore(6, "belt2", 0, {}); },
         cmd("processStore", {{"npcId", 6}})},
        {"exchange", {}, [] { return SC::exchange(1); }, cmd("exchange", {{"amount", 1}})},
        {"exchange 0 is refused", {}, [] { return SC::exchange(0); }, std::nullopt},
        {"exchange below 0 is refused", {}, [] { return SC::exchange(-5); }, std::nullopt},
        {"getLoan", {}, [] { return SC::getLoan(300); }, cmd("getLoan", {{"amount", 300}})},
        {"payOffLoan", {}, [] { return SC::payOffLoan(); }, cmd("payOffLoan")},
        {"rentHouse", {}, [] { return SC::rentHouse(2, true); }, cmd("rentHouse", {{"id", 2}, {"buy", true}})},
        {"rentHouse without buying", {}, [] { return SC::rentHouse(2, false); }, cmd("rentHouse", {{"id", 2}})},
        {"getBonus", {}, [] { return SC::getBonus("online"); }, cmd("getBonus", {{"type", "online"}})},
        {"getDailyBonus", {}, [] { return SC::getDailyBonus(); }, cmd("getDailyBonus")},

        // ---- world, NPCs, tasks, spells ----
        {"teleport without a condition", {}, [] { return SC::teleport(12, 40, {3, 7}); },
         cmd("teleport", {{"areaId", 12}, {"cost", 40}, {"path", arr({3, 7})}})},
        {"teleport with an empty path", [](Scene&) { setSettings(constant(1.0), 0); },
         [] { return SC::teleport(12, 0, {}); }, cmd("teleport", {{"areaId", 12}, {"cost", 0}, {"path", empty}})},
        {"teleport allowed by a NaN condition",
         [](Scene&) { setSettings(constant(std::numeric_limits<double>::quiet_NaN()), 0); },
         [] { return SC::teleport(12, 40, {3}); }, cmd("teleport", {{"areaId", 12}, {"cost", 40}, {"path", arr({3})}})},
        {"teleport refused by condTeleport shows its message", [](Scene&) { setSettings(kDenyTeleport, 0); },
         [] { return SC::teleport(12, 40, {3}); }, std::nullopt, false, -1,
         [](const Scene& scene) {
             ASSERT_EQ(scene.alerts.size(), 1u);
             EXPECT_EQ(scene.alerts[0].title, "Сообщение");
             EXPECT_EQ(scene.alerts[0].text, "Недостаточно бодрости");
             EXPECT_EQ(scene.alerts[0].buttons, 0u);
             EXPECT_FALSE(scene.alerts[0].exclusive);
             EXPECT_TRUE(scene.alerts[0].closeOnButton);
         }},
        {"processLink to another area starts the area-change delay",
         [](Scene& scene) {
             setSettings(std::nullopt, 5);
             setAreaLinks({{21, 4}});
             scene.gui->setMainAreaFrame(std::make_shared<GUIMainAreaFrame>(scene.map));
         },
         [] { return SC::processLink(21, false); }, cmd("processLink", {{"id", 21}, {"teleport", false}}), false, -1,
         [](const Scene& scene) { EXPECT_EQ(scene.map->getAreaChangeDelayEnd(), getServerTime() + 5); }},
        {"processLink inside the area does not wait",
         [](Scene& scene) {
             setSettings(std::nullopt, 5);
             setAreaLinks({{21, 0}});
             scene.gui->setMainAreaFrame(std::make_shared<GUIMainAreaFrame>(scene.map));
         },
         [] { return SC::processLink(21, true); }, cmd("processLink", {{"id", 21}, {"teleport", true}}), false, -1,
         [](const Scene& scene) { EXPECT_EQ(scene.map->getAreaChangeDelayEnd(), 0.0); }},
        {"processLink of an unknown link without a location screen", [](Scene&) { setAreaLinks({}); },
         [] { return SC::processLink(99, false); }, cmd("processLink", {{"id", 99}, {"teleport", false}})},
        {"processAction", {},
         [] {
             BaseUser user;
             user.m_fields[2] = std::string("Оля");
             user.m_fields[4] = 20;
             user.m_fields[5] = 3;
             user.m_fields[6] = 1;
             user.m_fields[8] = 2;
             return SC::processAction("tok", {{"b", "2"}, {"a", "x y"}}, user);
         },
         cmd("processAction", {{"token", "tok"}, {"params", obj({{"a", "x y"}, {"b", "2"}})},
                               {"confirmTo", obj({{"nick", "Оля"}, {"kind", 2}, {"level", 20}, {"rank", 3}, {"rank2", 1}})}})},
        {"processAction without parameters or user", {}, [] { return SC::processAction("tok", {}, BaseUser()); },
         cmd("processAction", {{"token", "tok"}})},
        {"cancelTask", {}, [] { return SC::cancelTask(70); }, cmd("cancelTask", {{"taskId", 70}})},
        {"finishTask", {}, [] { return SC::finishTask(70, 1, 2, true); },
         cmd("finishTask", {{"taskId", 70}, {"awardId", 1}, {"additionalAwardId", 2}, {"sellItems", true}})},
        {"finishTask plain", {}, [] { return SC::finishTask(70, 0, 0, false); }, cmd("finishTask", {{"taskId", 70}})},
        {"buyTaskGoal", {}, [] { return SC::buyTaskGoal(71); }, cmd("buyTaskGoal", {{"taskGoalId", 71}})},
        {"storeSteps in key order", {},
         [] {
             AmfLongMap<std::string> steps;
             steps[5] = "second";
             steps[-2] = "first";
             return SC::storeSteps(steps);
         },
         cmd("storeSteps", {{"steps", arr({"first", "second"})}})},
        {"storeSteps with no steps", {}, [] { return SC::storeSteps(AmfLongMap<std::string>()); }, std::nullopt, false, 0},
        {"makeDiceRoll", {}, [] { return SC::makeDiceRoll(); }, cmd("makeDiceRoll")},
        {"learnSpell", {}, [] { return SC::learnSpell(8); }, cmd("learnSpell", {{"spellId", 8}})},

        // ---- professions, farming ----
        {"changeActiveFarmProf", {}, [] { return SC::changeActiveFarmProf(2); }, cmd("changeActiveFarmProf", {{"id", 2}})},
        {"startFarming", {}, [] { return SC::startFarming(5, 6, 7, true); },
         cmd("startFarming", {{"farmPointId", 5}, {"seedId", 6}, {"seedCnt", 7}, {"attack", true}})},
        {"startFarming peaceful", {}, [] { return SC::startFarming(5, 6, 7, false); },
         cmd("startFarming", {{"farmPointId", 5}, {"seedId", 6}, {"seedCnt", 7}})},
        {"gatherFarmPoint always sends cleanup", {}, [] { return SC::gatherFarmPoint(5, false); },
         cmd("gatherFarmPoint", {{"farmPointId", 5}, {"cleanup", false}})},
        {"waterFarmPoint", {}, [] { return SC::waterFarmPoint(5); }, cmd("waterFarmPoint", {{"farmPointId", 5}})},
        {"improveFarmPoint", {}, [] { return SC::improveFarmPoint(5, 1); },
         cmd("improveFarmPoint", {{"farmPointId", 5}, {"improveId", 1}})},
        {"setNetOnFarmPoint", {}, [] { return SC::setNetOnFarmPoint(5, "n1"); },
         cmd("setNetOnFarmPoint", {{"farmPointId", 5}, {"itemId", "n1"}})},
        {"setNetOnFarmPoint without net", {}, [] { return SC::setNetOnFarmPoint(5, ""); },
         cmd("setNetOnFarmPoint", {{"farmPointId", 5}})},
        {"defendFarmPoint", {}, [] { return SC::defendFarmPoint(5, 30, {1, 2}); },
         cmd("defendFarmPoint", {{"farmPointId", 5}, {"cost", 30}, {"path", arr({1, 2})}})},
        {"defendFarmPoint on the spot", {}, [] { return SC::defendFarmPoint(5, 0, {}); },
         cmd("defendFarmPoint", {{"farmPointId", 5}})},
        {"useRecipe", {}, [] { return SC::useRecipe(3); }, cmd("useRecipe", {{"id", 3}})},
        {"finishRecipe", {}, [] { return SC::finishRecipe(3); }, cmd("finishRecipe", {{"id", 3}})},

        // ---- dragon ----
        {"dragonLevelUp", {}, [] { return SC::dragonLevelUp(40); }, cmd("dragonLevelUp", {{"botTplId", 40}})},
        {"dragonLearnTalent", {}, [] { return SC::dragonLearnTalent(41); }, cmd("dragonLearnTalent", {{"talentId", 41}})},
        {"dragonResetTalentGroup", {}, [] { return SC::dragonResetTalentGroup(42); },
         cmd("dragonResetTalentGroup", {{"groupId", 42}})},
        {"dragonRename", {}, [] { return SC::dragonRename("Смауг"); }, cmd("dragonRename", {{"nick", "Смауг"}})},

        // ---- ships ----
        {"startShipBuilding", {}, [] { return SC::startShipBuilding(3, "Бриг"); },
         cmd("startShipBuilding", {{"shipTplId", 3}, {"title", "Бриг"}})},
        {"startShipRepairing", {}, [] { return SC::startShipRepairing("s1"); }, cmd("startShipRepairing", {{"shipId", "s1"}})},
        {"startShipUpgrading", {}, [] { return SC::startShipUpgrading("s1", 4); },
         cmd("startShipUpgrading", {{"shipId", "s1"}, {"shipTplId", 4}})},
        {"renameShip", {}, [] { return SC::renameShip("s1", "T"); }, cmd("renameShip", {{"shipId", "s1"}, {"title", "T"}})},
        {"dropShip", {}, [] { return SC::dropShip("s1"); }, cmd("dropShip", {{"shipId", "s1"}})},
        {"equipShip", {}, [] { return SC::equipShip("s1", "i1"); }, cmd("equipShip", {{"shipId", "s1"}, {"itemId", "i1"}})},
        {"unequipShip", {}, [] { return SC::unequipShip("s1", "i1"); }, cmd("unequipShip", {{"shipId", "s1"}, {"itemId", "i1"}})},
        {"summonShip", {}, [] { return SC::summonShip("s1"); }, cmd("summonShip", {{"shipId", "s1"}})},
        {"boardShip for a clan sends clanId as a string", {}, [] { return SC::boardShip("s1", "12"); },
         cmd("boardShip", {{"shipId", "s1"}, {"clanId", "12"}})},
        {"boardShip", {}, [] { return SC::boardShip("s1", ""); }, cmd("boardShip", {{"shipId", "s1"}})},
        {"leaveShipState", {}, [] { return SC::leaveShipState("s1"); }, cmd("leaveShipState", {{"shipId", "s1"}})},
        {"sendShipInvite", {}, [] { return SC::sendShipInvite("n"); }, cmd("sendShipInvite", {{"nick", "n"}})},
        {"declineShipInvite", {}, [] { return SC::declineShipInvite("s1"); }, cmd("declineShipInvite", {{"shipId", "s1"}})},
        {"getShipJournal", {}, [] { return SC::getShipJournal("s1"); }, cmd("getShipJournal", {{"shipId", "s1"}})},

        // ---- other players, healing ----
        {"getUserPubData", {}, [] { return SC::getUserPubData("n"); }, cmd("getUserPubData", {{"nick", "n"}})},
        {"getUserFullPubData is silent", {}, [] { return SC::getUserFullPubData("n"); },
         cmd("getUserFullPubData", {{"nick", "n"}}), true},
        {"healInfo", {}, [] { return SC::healInfo("n"); }, cmd("healInfo", {{"nick", "n"}})},
        {"healRequest", {}, [] { return SC::healRequest("n", {4, 5}, 10); },
         cmd("healRequest", {{"nick", "n"}, {"injuries", arr({4, 5})}, {"cost", 10}})},
        {"healRequest of oneself without price", {}, [] { return SC::healRequest("", {}, -1); },
         cmd("healRequest", {{"injuries", empty}})},
        {"healRequest free", {}, [] { return SC::healRequest("", {}, 0); },
         cmd("healRequest", {{"injuries", empty}, {"cost", 0}})},
        {"acceptHealRequest", {}, [] { return SC::acceptHealRequest("n"); }, cmd("acceptHealRequest", {{"nick", "n"}})},
        {"declineHealRequest", {}, [] { return SC::declineHealRequest("n"); }, cmd("declineHealRequest", {{"nick", "n"}})},

        // ---- moderation, punishments ----
        {"setGag", {}, [] { return SC::setGag("n", 60, "flood"); },
         cmd("setGag", {{"nick", "n"}, {"period", 60}, {"reason", "flood"}})},
        {"unsetGag", {}, [] { return SC::unsetGag("n", "ok"); }, cmd("unsetGag", {{"nick", "n"}, {"reason", "ok"}})},
        {"setPunishment(nick, tplId)", {}, [] { return SC::setPunishment("n", 8); },
         cmd("setPunishment", {{"nick", "n"}, {"tplId", 8}})},
        {"setPunishment(full)", {}, [] { return SC::setPunishment("n", 1, 2, 300, "why", 8); },
         cmd("setPunishment", {{"nick", "n"}, {"type", 1}, {"moneyType", 2}, {"buyout", 300}, {"reason", "why"}, {"tplId", 8}})},
        {"setPunishment(full) without money type", {}, [] { return SC::setPunishment("n", 1, 0, 0, "", 0); },
         cmd("setPunishment", {{"nick", "n"}, {"type", 1}, {"buyout", 0}, {"reason", ""}, {"tplId", 0}})},
        {"unsetPunishment", {}, [] { return SC::unsetPunishment("n", 3); }, cmd("unsetPunishment", {{"nick", "n"}, {"id", 3}})},
        {"getPunishments", {}, [] { return SC::getPunishments("n"); }, cmd("getPunishments", {{"nick", "n"}})},
        {"punishmentBuyout", {}, [] { return SC::punishmentBuyout(3); }, cmd("punishmentBuyout", {{"id", 3}})},
    };
    return rows;
}

struct Sent {
    core::Amf command;
    bool silent;
};

class ScriptClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommandSender::setSendSink([this](const core::Amf& command, bool silent) {
            sent.push_back({command, silent});
            return nextResult++;
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            scene.alerts.push_back({title, text, buttons.size(), exclusive, closeOnButton});
        });
        // The server clock of the countdowns, as the application installs it.
        Utils::setServerTimeFunction([] { return getServerTime(); });
    }

    void TearDown() override {
        Utils::setServerTimeFunction(nullptr);
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        resetWorld();
    }

    void resetWorld() {
        World* world = World::getInstance();
        Settings settings;
        world->setSettings(std::move(settings));
        AmfLongMap<AreaLink> links;
        world->setAreaLinks(std::move(links));
        world->getUserVO()->getData().m_buffs.clear();
        world->setMainGUI(nullptr);
    }

    void resetScene() {
        resetWorld();
        sent.clear();
        scene = Scene();
        scene.gui = std::make_shared<MainGUI>();
        scene.map = std::make_shared<AreaMap>();
        World::getInstance()->setMainGUI(scene.gui);
    }

    std::vector<Sent> sent;
    Scene scene;
    int nextResult = 41;
};

TEST_F(ScriptClientTest, GoldenCommands) {
    for (const Row& row : goldenRows()) {
        SCOPED_TRACE(row.name);
        resetScene();
        if (row.setup) row.setup(scene);
        const int expectedSeq = nextResult;
        const int result = row.call();

        if (row.expected) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(hex(sent[0].command), hex(*row.expected))
                << "sent:     " << sent[0].command.dump() << "\nexpected: " << row.expected->dump();
            EXPECT_EQ(sent[0].silent, row.silent);
            EXPECT_EQ(result, expectedSeq);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(result, row.noSendResult);
        }
        if (!row.check) continue;
        row.check(scene);
    }
}

TEST_F(ScriptClientTest, EveryCommandNameIsCovered) {
    // The 173 command names the client sends; each needs at least one row that sends it.
    const std::set<std::string> names(Varnok::Network::Logic::kCommandNames.begin(),
                                      Varnok::Network::Logic::kCommandNames.end());
    ASSERT_EQ(names.size(), 173u);

    std::set<std::string> covered;
    for (const Row& row : goldenRows()) {
        if (row.expected) covered.insert(row.expected->get("cmd").toString());
    }
    for (const std::string& name : names) EXPECT_TRUE(covered.count(name)) << name;
    for (const std::string& name : covered) EXPECT_TRUE(names.count(name)) << "unknown command " << name;
}

TEST_F(ScriptClientTest, RefusedCommandReturnsMinusOne) {
    CommandSender::setSendSink([](const core::Amf&, bool) { return -1; });
    EXPECT_EQ(ScriptClient::attackBot(8), -1);
    EXPECT_EQ(ScriptClient::getUserFullPubData("n"), -1);
}

TEST_F(ScriptClientTest, NothingIsSentBeforeTheGameIsEntered) {
    CommandSender::setSendSink(nullptr);
    EXPECT_EQ(ScriptClient::tradeConfirm(), -1);
    EXPECT_EQ(ScriptClient::sendChatMessage("x", {}, 0, ""), -1);
}

TEST_F(ScriptClientTest, FreshSenderState) {
    EXPECT_EQ(getNextCommandSeq(), 1);
    EXPECT_EQ(getServerTime(), 0.0);
    EXPECT_EQ(getDeviceTypeString(), "desktop");
}

TEST_F(ScriptClientTest, BuildersDoNotTouchTheCallersValues) {
    const core::Amf options = obj({{"mountId", 3}});
    const core::Amf looks = obj({{"looks", arr({1})}});
    const std::string before = hex(options) + hex(looks);
    ScriptClient::itemToSlots("i", options);
    ScriptClient::setLook(looks);
    EXPECT_EQ(hex(options) + hex(looks), before);
}

TEST(ScriptClientInstance, CreatedOnFirstUseAndDestroyed) {
    ScriptClient* first = ScriptClient::getInstance();
    EXPECT_EQ(first, ScriptClient::getInstance());
    ScriptClient::destroyInstance();
    ScriptClient::destroyInstance();  // a second destroy is harmless
    EXPECT_NE(ScriptClient::getInstance(), nullptr);
    ScriptClient::destroyInstance();
}

}  // namespace
