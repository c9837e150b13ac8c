// "getUserPubData": any character of the store answers with its public record, the online flag
// from the table of signed-in characters and the fight it is in; an unknown, empty or non-text
// nick is refused.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/amf/Amf.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

class Players : public PlayerDirectory {
public:
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, character] : characters)
            if (character.nick == nick) return &character;
        return nullptr;
    }
    bool isOnline(int uid) const override { return online.count(uid) != 0; }

    std::map<int, Character> characters;
    std::set<int> online;
};

Character character(int uid, const std::string& nick, int level, int kind) {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.level = level;
    c.kind = kind;
    return c;
}

core::Amf ask(const core::Amf& nick) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "getUserPubData";
    msg["seq"] = 4;
    msg["nick"] = nick;
    return msg;
}

TEST(ProfileCommands, PublicRecordsOfTheStoreAndTheRefusals) {
    Players players;
    players.characters[7] = character(7, "Ратибор", 12, 2);
    players.characters[8] = character(8, "Спящий", 3, 1);
    players.characters[8].fight.id = "f-8";
    players.online = {7};
    Character self = character(5, "Сам", 9, 1);

    struct Case {
        const char* what;
        core::Amf nick;
        const char* error;  // "" for an answer
        std::string nickWanted;
        int level;
        int kind;
        bool online;
        std::string fightId;  // "" for no "fight"
    };
    const Case cases[] = {
        {"another character, signed in", core::Amf(std::string("Ратибор")), "", "Ратибор", 12, 2, true, ""},
        {"another one, offline, in a fight", core::Amf(std::string("Спящий")), "", "Спящий", 3, 1, false, "f-8"},
        {"the asker itself", core::Amf(std::string("Сам")), "", "Сам", 9, 1, true, ""},
        {"an unknown nick", core::Amf(std::string("Нет_такого")), "Игрок не найден", "", 0, 0, false, ""},
        {"another case is another nick", core::Amf(std::string("ратибор")), "Игрок не найден", "", 0, 0, false, ""},
        {"an empty nick", core::Amf(std::string()), "Игрок не найден", "", 0, 0, false, ""},
        {"a number", core::Amf(17), "Неверный ник", "", 0, 0, false, ""},
        {"no nick at all", core::Amf(), "Неверный ник", "", 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandCall call{self, ask(c.nick), 100.0};
        call.players = &players;
        const CommandHandler* handler = gameCommandTable().find("getUserPubData");
        ASSERT_NE(handler, nullptr);
        (*handler)(call);
        if (*c.error != '\0') {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, c.error);
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_FALSE(call.changed);
        const core::Amf& record = call.replyFields;
        EXPECT_EQ(record.get("nick").toString(), c.nickWanted);
        EXPECT_EQ(record.get("level").toInt(), c.level);
        EXPECT_EQ(record.get("kind").toInt(), c.kind);
        EXPECT_EQ(record.get("rank").toInt(), 0);
        EXPECT_TRUE(record.hasKey("rank2"));
        EXPECT_EQ(record.get("online").toBool(), c.online);
        EXPECT_EQ(record.hasKey("fight"), !c.fightId.empty());
        if (!c.fightId.empty()) {
            EXPECT_EQ(record.get("fight").get("fightId").toString(), c.fightId);
            EXPECT_EQ(record.get("fight").get("assaultId").toInt(), 0);
        }
    }
}

TEST(ProfileCommands, WithoutTheStoreOnlyTheAskerIsKnown) {
    Character self = character(5, "Сам", 9, 1);
    EXPECT_TRUE(runGameCommand(self, ask(core::Amf(std::string("Сам"))), 1.0).ok);
    const CommandCall other = runGameCommand(self, ask(core::Amf(std::string("Ратибор"))), 1.0);
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.error, "Игрок не найден");
}

core::Amf wornItem(int tplId, int slot) {
    core::Amf item(core::AmfKind::Array);
    item["itemTplId"] = tplId;
    item["slot"] = slot;
    item["place"]["slots"] = slot != 0 ? 1 : 0;
    if (slot == 0) item["place"]["bag"] = 1;
    return item;
}

TEST(ProfileCommands, FullPublicDataCarriesOnlyTheWornItems) {
    Players players;
    players.characters[7] = character(7, "Ратибор", 12, 2);
    Character& other = players.characters[7];
    other.gender = 2;
    other.registerTime = 1000.5;
    other.loginTime = 2000.25;
    other.items = core::Amf(core::AmfKind::Array);
    other.items["a1"] = wornItem(1, 2);
    other.items["a2"] = wornItem(2, 1);
    other.items["a3"] = wornItem(5, 0);
    Character self = character(5, "Сам", 9, 1);
    auto run = [&](const core::Amf& nick) {
        core::Amf msg = ask(nick);
        msg["cmd"] = "getUserFullPubData";
        CommandCall call{self, msg, 100.0};
        call.players = &players;
        const CommandHandler* handler = gameCommandTable().find("getUserFullPubData");
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        return call;
    };
    const CommandCall call = run(core::Amf(std::string("Ратибор")));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_FALSE(call.changed);
    const core::Amf& record = call.replyFields;
    EXPECT_EQ(record.get("nick").toString(), "Ратибор");
    EXPECT_EQ(record.get("level").toInt(), 12);
    EXPECT_EQ(record.get("kind").toInt(), 2);
    EXPECT_EQ(record.get("gender").toInt(), 2);
    std::set<std::string> ids;
    const core::Amf& items = record.get("items");
    for (auto it = items.membersBegin(); it != items.membersEnd(); ++it) ids.insert(it->first);
    EXPECT_EQ(ids, (std::set<std::string>{"a1", "a2"}));
    EXPECT_EQ(items.get("a1").get("itemTplId").toInt(), 1);
    EXPECT_FALSE(record.get("online").toBool());  // no live connection
    EXPECT_TRUE(record.hasKey("buffs"));
    EXPECT_DOUBLE_EQ(record.get("registerTime").toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(record.get("lastLoginTime").toDouble(), 2000.25);
    EXPECT_EQ(record.get("trend").toInt(), devcontent::kStartTrend);
    // The profile's "skills" are the four stat attributes of the facts.
    std::set<std::string> codes;
    for (const auto& [code, value] : record.get("skills").members()) codes.insert(code);
    EXPECT_EQ(codes.size(), std::size(devcontent::kStatAttrs));
    for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs)
        EXPECT_EQ(record.get("skills").get(stat.code).toInt(), stat.value) << stat.code;
    EXPECT_TRUE(run(core::Amf(std::string("Сам"))).replyFields.get("online").toBool());

    const std::pair<core::Amf, const char*> refusals[] = {{core::Amf(std::string("Нет_такого")), "Игрок не найден"},
                                                          {core::Amf(std::string(33, 'x')), "Игрок не найден"},
                                                          {core::Amf(17), "Неверный ник"},
                                                          {core::Amf(), "Неверный ник"}};
    for (const auto& [nick, error] : refusals) {
        const CommandCall refused = run(nick);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, error);
    }
}

TEST(ProfileCommands, DropGiftRemovesAHeldGiftAndRefusesAnyOther) {
    Character self = character(5, "Сам", 9, 1);
    self.gifts["3"] = core::Amf(core::AmfKind::Array);
    self.gifts["3"]["id"] = 3;
    self.gifts["3"]["giftTplId"] = 1;
    const CommandHandler* handler = gameCommandTable().find("dropGift");
    ASSERT_NE(handler, nullptr);
    auto run = [&](const core::Amf& id) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "dropGift";
        msg["seq"] = 1;
        msg["id"] = id;
        CommandCall call{self, msg, 100.0};
        (*handler)(call);
        return call;
    };
    for (const core::Amf& id : {core::Amf(4), core::Amf(std::string("3")), core::Amf(), core::Amf(3.5)}) {
        const CommandCall refused = run(id);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, "Подарок не найден");
        EXPECT_FALSE(refused.changed);
        EXPECT_TRUE(self.gifts.get("3").isArray());
    }
    const CommandCall call = run(core::Amf(3));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    EXPECT_FALSE(self.gifts.hasKey("3"));
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "dropGift");
    EXPECT_EQ(call.events[0].get("id").toInt(), 3);
    // Gone: a second drop is refused.
    EXPECT_FALSE(run(core::Amf(3)).ok);
}

}  // namespace
}  // namespace qm::devserver::test
