// "getUserPubData": any character of the store answers with its public record, the online flag
// from the table of signed-in characters and the fight it is in; an unknown, empty or non-text
// nick is refused.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/amf/Amf.h"
#include "devserver/content/ProfileFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

// An in-memory directory for the tests. The online set is kept apart from the characters, so a
// test can have a stored character that is not signed in.
class ProfilePlayers : public PlayerDirectory {
public:
    // Walks the characters in order of uid and compares the nicks exactly, so a different letter
    // case is no match and the lowest uid wins if two share a nick. The pointer leads into the
    // map: it stays good while that entry exists and becomes invalid when the entry is erased or
    // the directory goes away.
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, character] : characters)
            if (character.nick == nick) return &character;
        return nullptr;
    }
    bool isOnline(int uid) const override { return online.count(uid) != 0; }

    std::map<int, Character> characters;
    // Holds uids, not nicks. An empty set means that nobody in the directory is signed in.
    std::set<int> online;
};

// Sets only what the public record is compared on; a test adds the fight, items, gifts or clan
// role it needs.
Character character(int uid, const std::string& nick, int level, int kind) {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.level = level;
    c.kind = kind;
    return c;
}

// The nick is an Amf value, so the same helper can send a number or an empty value, which the
// command must tell apart from a text that matches nobody.
core::Amf ask(const core::Amf& nick) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "getUserPubData";
    msg["seq"] = 4;
    msg["nick"] = nick;
    return msg;
}

TEST(ProfileCommands, PublicRecordsOfTheStoreAndTheRefusals) {
    ProfilePlayers players;
    players.characters[7] = character(7, "Ратибор", 12, 2);
    players.characters[8] = character(8, "Спящий", 3, 1);
    // Setting the fight's id alone is enough for the reply to carry a "fight" member.
    players.characters[8].fight.id = "f-8";
    players.online = {7};
    // The asker is not put into the directory, and its uid 5 is not in the online set. The row
    // about the asker itself therefore shows that it is found by its own nick and counted as
    // online without either.
    Character self = character(5, "Сам", 9, 1);

    struct Case {
        const char* what;
        core::Amf nick;
        // The empty text marks success here, so the loop tests the first character and not the
        // pointer.
        const char* error;  // "" for an answer
        std::string nickWanted;
        int level;
        int kind;
        bool online;
        std::string fightId;  // "" for no "fight"
    };
    // Two refusals are kept apart: a value that is not text gives "Неверный ник", while a text
    // that matches nobody, the empty one included, gives "Игрок не найден". In the refusal rows
    // the remaining columns are not read.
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
        const core::Amf msg = ask(c.nick);
        CommandCall call = test::commandCall(self, msg, 100.0, test::CallParts().with(&players));
        // The handler is taken from the command table by name and run on a call built here, so the
        // test can look at the reply fields and the changed flag afterwards.
        const CommandHandler* handler = gameCommandTable().find("getUserPubData");
        ASSERT_NE(handler, nullptr);
        (*handler)(call);
        if (*c.error != '\0') {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, c.error);
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        // Asking for a profile is a pure read and must not mark the asker as changed.
        EXPECT_FALSE(call.changed);
        const core::Amf& record = call.replyFields;
        EXPECT_EQ(record.get("nick").toString(), c.nickWanted);
        EXPECT_EQ(record.get("level").toInt(), c.level);
        EXPECT_EQ(record.get("kind").toInt(), c.kind);
        EXPECT_EQ(record.get("rank").toInt(), 0);
        // Only the presence of "rank2" is required; its value is left open.
        EXPECT_TRUE(record.hasKey("rank2"));
        EXPECT_EQ(record.get("online").toBool(), c.online);
        // The key must be missing when there is no fight, not present and empty. For "Спящий" it
        // is there with "f-8", for "Ратибор" it is absent.
        EXPECT_EQ(record.hasKey("fight"), !c.fightId.empty());
        if (!c.fightId.empty()) {
            EXPECT_EQ(record.get("fight").get("fightId").toString(), c.fightId);
            EXPECT_EQ(record.get("fight").get("assaultId").toInt(), 0);
        }
    }
}

// With no directory given, the asker's own nick still works, and a nick that the previous test
// could find gets the same refusal as an unknown one.
TEST(ProfileCommands, WithoutTheStoreOnlyTheAskerIsKnown) {
    Character self = character(5, "Сам", 9, 1);
    EXPECT_TRUE(runGameCommand(self, ask(core::Amf(std::string("Сам"))), 1.0).ok);
    const CommandCall other = runGameCommand(self, ask(core::Amf(std::string("Ратибор"))), 1.0);
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.error, "Игрок не найден");
}

// Slot 0 stands for an item that is not worn: it gets place.slots 0 and place.bag 1. Any other
// slot gives place.slots 1 and no "bag" key. So wornItem(1, 2) is worn in slot 2, and wornItem(5,
// 0) lies in the bag.
core::Amf wornItem(int tplId, int slot) {
    core::Amf item(core::AmfKind::Array);
    item["itemTplId"] = tplId;
    item["slot"] = slot;
    item["place"]["slots"] = slot != 0 ? 1 : 0;
    if (slot == 0) item["place"]["bag"] = 1;
    return item;
}

TEST(ProfileCommands, FullPublicDataCarriesOnlyTheWornItems) {
    ProfilePlayers players;
    players.characters[7] = character(7, "Ратибор", 12, 2);
    Character& other = players.characters[7];
    other.gender = 2;
    other.createTime = 1000.5;
    other.loginTime = 2000.25;
    other.items = core::Amf(core::AmfKind::Array);
    other.items["a1"] = wornItem(1, 2);
    other.items["a2"] = wornItem(2, 1);
    // The one item in slot 0. It must be missing from both "items" and "parts" in the reply.
    other.items["a3"] = wornItem(5, 0);
    // The ids are in descending order on purpose for the check below: a reply that sorted them
    // would put 9101 first.
    other.mounts = {9102, 9101};
    other.trend = devcontent::kStartTrend;
    // The buff is stored without an "expireTime", yet the reply is expected to have one.
    other.buffs["502"]["id"] = 502;
    other.buffs["502"]["itemTplId"] = 9201;
    Character self = character(5, "Сам", 9, 1);
    // Asks for the full record, and returns the call so that refusals can be examined too. The
    // lambda returns a value, and GoogleTest's fatal assertions need a void function, hence the
    // soft check followed by an if before the handler is used.
    auto run = [&](const core::Amf& nick) {
        core::Amf msg = ask(nick);
        msg["cmd"] = "getUserFullPubData";
        CommandCall call = test::commandCall(self, msg, 100.0, test::CallParts().with(&players));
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
    // The ids are compared as a whole set, so an extra item fails as surely as a missing one. Of
    // a1, a2 and a3 only the first two are worn.
    EXPECT_EQ(ids, (std::set<std::string>{"a1", "a2"}));
    EXPECT_EQ(items.get("a1").get("itemTplId").toInt(), 1);
    // The worn parts the figure dresses: template id -> the slot it is worn in.
    std::map<std::string, int> parts;
    // The keys are template ids as text and the values are slots, the reverse of what one might
    // expect: item a1 of template 1 in slot 2 becomes "1" -> 2.
    for (const auto& [tpl, slot] : record.get("parts").members()) parts[tpl] = slot.toInt();
    EXPECT_EQ(parts, (std::map<std::string, int>{{"1", 2}, {"2", 1}}));
    EXPECT_FALSE(record.get("online").toBool());  // no live connection
    EXPECT_TRUE(record.hasKey("buffs"));
    // The owned mounts in their order, and the saddle buff with its time.
    ASSERT_EQ(record.get("mounts").size(), 2);
    EXPECT_EQ(record.get("mounts").get(0).toInt(), 9102);
    EXPECT_EQ(record.get("buffs").get("502").get("itemTplId").toInt(), 9201);
    // The bound is the character's login time, so an "expireTime" that is missing and reads as 0
    // fails.
    EXPECT_GT(record.get("buffs").get("502").get("expireTime").toDouble(), 2000.25);
    // The creation and login times go out under other names, "registerTime" and "lastLoginTime".
    // Their fractions, .5 and .25, show that they are not cut to whole numbers.
    EXPECT_DOUBLE_EQ(record.get("registerTime").toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(record.get("lastLoginTime").toDouble(), 2000.25);
    EXPECT_EQ(record.get("trend").toInt(), devcontent::kStartTrend);
    // The profile's "skills" are the four stat attributes of the facts.
    std::set<std::string> codes;
    for (const auto& [code, value] : record.get("skills").members()) codes.insert(code);
    // The size check rules out extra skills; the loop after it then proves that each expected one
    // is there with its value.
    EXPECT_EQ(codes.size(), std::size(devcontent::kStatAttrs));
    for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs)
        EXPECT_EQ(record.get("skills").get(stat.code).toInt(), stat.value) << stat.code;
    // The asker counts as online although the directory's online set is empty in this test.
    EXPECT_TRUE(run(core::Amf(std::string("Сам"))).replyFields.get("online").toBool());

    // The auction's sellers: the first rides the first of its mounts, the third only owns two.
    const CommandCall rider = run(core::Amf(std::string(devcontent::kAuctionSellers[0].nick)));
    ASSERT_TRUE(rider.ok) << rider.error;
    EXPECT_EQ(rider.replyFields.get("mounts").size(), 2);
    const core::Amf& saddle = rider.replyFields.get("buffs").get(std::to_string(devcontent::kStartSaddleBuffId));
    // The expected saddle is reached through the facts: the seller's first mount id, then that
    // mount's record, then its saddle template. Reordering the seller's mounts changes which
    // saddle the reply must show.
    EXPECT_EQ(saddle.get("itemTplId").toInt(), devcontent::findMount(devcontent::kSellerMounts[0].mountIds[0])->saddleItemTplId);
    // 100.0 is the time the call was made with, so the buff must still be running at that moment.
    EXPECT_GT(saddle.get("expireTime").toDouble(), 100.0);
    EXPECT_FALSE(rider.replyFields.get("online").toBool());
    // Its class and its four stats, grown with its level.
    EXPECT_EQ(rider.replyFields.get("trend").toInt(), devcontent::kStartTrend);
    // Each stat gains one point per level above the first: a level 1 seller has the base values, a
    // level 10 seller the base plus 9.
    for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs)
        EXPECT_EQ(rider.replyFields.get("skills").get(stat.code).toInt(),
                  stat.value + devcontent::kAuctionSellers[0].level - 1) << stat.code;
    const CommandCall owner = run(core::Amf(std::string(devcontent::kAuctionSellers[2].nick)));
    ASSERT_TRUE(owner.ok) << owner.error;
    EXPECT_EQ(owner.replyFields.get("mounts").size(), 2);
    // Owning mounts gives no buff by itself; this seller rides none of its two.
    EXPECT_TRUE(owner.replyFields.get("buffs").members().empty());

    // The 33-character nick is still text, so it falls under the unknown nicks and not under the
    // malformed ones.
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

// The order matters: the refusals run first against one held gift, then the real drop, then a
// repeat of it.
TEST(ProfileCommands, DropGiftRemovesAHeldGiftAndRefusesAnyOther) {
    Character self = character(5, "Сам", 9, 1);
    self.gifts["3"] = core::Amf(core::AmfKind::Array);
    self.gifts["3"]["id"] = 3;
    self.gifts["3"]["giftTplId"] = 1;
    const CommandHandler* handler = gameCommandTable().find("dropGift");
    ASSERT_NE(handler, nullptr);
    // Works on the same character through a reference, so what one call removes is gone for the
    // next.
    auto run = [&](const core::Amf& id) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "dropGift";
        msg["seq"] = 1;
        msg["id"] = id;
        CommandCall call = test::commandCall(self, msg, 100.0);
        (*handler)(call);
        return call;
    };
    // An id that isn't held, the right id as text, no id at all and a fraction. The text "3"
    // equals the key the gift is stored under and is still refused, so the command must check the
    // type of the id before it looks the gift up.
    for (const core::Amf& id : {core::Amf(4), core::Amf(std::string("3")), core::Amf(), core::Amf(3.5)}) {
        const CommandCall refused = run(id);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, "Подарок не найден");
        EXPECT_FALSE(refused.changed);
        // Checked after each refusal, so a partial match such as 3.5 cut down to 3 would be caught
        // at once.
        EXPECT_TRUE(self.gifts.get("3").isArray());
    }
    const CommandCall call = run(core::Amf(3));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    EXPECT_FALSE(self.gifts.hasKey("3"));
    // Exactly one event goes out, and it names the removed gift by its id.
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "dropGift");
    EXPECT_EQ(call.events[0].get("id").toInt(), 3);
    // Gone: a second drop is refused.
    EXPECT_FALSE(run(core::Amf(3)).ok);
}

// Fetches a full profile and checks on the way that the call succeeded and changed nothing. With
// players null the answer can come only from the asker or from the facts. The checks are soft
// because the function returns a value, so a failed call still hands back its reply fields and
// later checks may fail with it.
core::Amf fullPubData(Character& self, const std::string& nick, const PlayerDirectory* players) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "getUserFullPubData";
    msg["seq"] = 1;
    msg["nick"] = nick;
    CommandCall call = test::commandCall(self, msg, 100000.0, test::CallParts().with(players));
    (*gameCommandTable().find("getUserFullPubData"))(call);
    EXPECT_TRUE(call.ok) << call.error;
    EXPECT_FALSE(call.changed);
    return call.replyFields;
}

// Collects the member keys only. As a std::set they compare without regard to their order in the
// reply, and the values need checks of their own.
std::set<std::string> keysOf(const core::Amf& map) {
    std::set<std::string> keys;
    for (auto it = map.membersBegin(); it != map.membersEnd(); ++it) keys.insert(it->first);
    return keys;
}

TEST(ProfileCommands, GeneratedSellersAnswerWithFullProfilesFromTheirFacts) {
    Character self = character(5, "Сам", 9, 1);
    for (const devcontent::SellerProfileFact& fact : devcontent::kSellerProfiles) {
        // A profile names its seller by an index into kAuctionSellers, so reordering that table
        // attaches the profiles to other sellers.
        const devcontent::AuctionSeller& seller = devcontent::kAuctionSellers[fact.seller];
        SCOPED_TRACE(seller.nick);
        const core::Amf record = fullPubData(self, seller.nick, nullptr);
        EXPECT_EQ(record.get("nick").toString(), seller.nick);
        EXPECT_EQ(record.get("level").toInt(), seller.level);
        EXPECT_EQ(record.get("kind").toInt(), seller.kind);
        EXPECT_EQ(record.get("achievementsScore").toInt(), fact.achievementsScore);
        // Only the order of the two times is fixed, not their values.
        EXPECT_LT(record.get("registerTime").toDouble(), record.get("lastLoginTime").toDouble());
        EXPECT_EQ(record.get("botTplId").toInt(), fact.botTplId);
        // A profile without a dragon nick must leave the key out altogether.
        EXPECT_EQ(record.hasKey("dragon"), fact.dragonNick != nullptr);
    }
    // The one in the other faction's clan, with three medals of one reputation and one of a
    // non-counting reputation, an administrators' achievement, gifts and a dragon.
    const core::Amf first = fullPubData(self, devcontent::kAuctionSellers[0].nick, nullptr);
    EXPECT_EQ(first.get("clan").get("title").toString(), "Сумеречный дозор");
    // The clan has a kind of its own; the seller's must not be copied into it.
    EXPECT_NE(first.get("clan").get("kind").toInt(), first.get("kind").toInt());
    // The keys are compared as a full set, so a medal added to the facts for this seller fails
    // here until it is listed.
    EXPECT_EQ(keysOf(first.get("medals")), (std::set<std::string>{"11", "12", "13", "41"}));
    EXPECT_EQ(keysOf(first.get("achievements")), (std::set<std::string>{"1", "2", "4"}));
    EXPECT_EQ(first.get("achievements").get("4").get("id").toInt(), 4);
    EXPECT_EQ(keysOf(first.get("gifts")).size(), 4u);
    EXPECT_EQ(first.get("gifts").get("1").get("giftTplId").toInt(), 3);
    EXPECT_EQ(first.get("dragon").get("nick").toString(), "Искра");
    EXPECT_EQ(first.get("dragon").get("botTplId").toInt(), devcontent::kStartDragonBotTplId);
    // The dragons are whole records, each of its own template: health, skills, buffs, talents.
    const core::Amf third = fullPubData(self, devcontent::kAuctionSellers[2].nick, nullptr);
    EXPECT_EQ(third.get("dragon").get("nick").toString(), "Буран");
    // The first seller's dragon has the start template and this one another, which shows that the
    // template comes from each seller's own facts.
    EXPECT_EQ(third.get("dragon").get("botTplId").toInt(), 7004);
    // Both dragons go through the same checks. Pointers are used because a braced list can't hold
    // references, and they lead into first and third, which outlive the loop.
    for (const core::Amf* dragon : {&first.get("dragon"), &third.get("dragon")}) {
        // "evt" belongs to events sent by the server; a dragon nested in a profile must not carry
        // it.
        EXPECT_FALSE(dragon->hasKey("evt"));
        EXPECT_LT(dragon->get("hpT0").toDouble(), dragon->get("hpT1").toDouble());
        EXPECT_EQ(dragon->get("skills").get("maxHp").toInt(), devcontent::kStartDragonMaxHp);
        EXPECT_TRUE(dragon->get("buffs").isArray());
        EXPECT_TRUE(dragon->get("talents").isArray());
    }
    // A seller without a clan has no "clan" key, so a reader can test for the key alone.
    EXPECT_FALSE(fullPubData(self, devcontent::kAuctionSellers[1].nick, nullptr).hasKey("clan"));

    // The public record (the user menu's request) answers for a seller too, without the profile's extras.
    core::Amf msg(core::AmfKind::Array);
    // The shorter request must still name the clan, and the missing "gifts" key is what tells it
    // from the full one.
    msg["cmd"] = "getUserPubData";
    msg["seq"] = 2;
    msg["nick"] = devcontent::kAuctionSellers[0].nick;
    CommandCall call = test::commandCall(self, msg, 100000.0);
    (*gameCommandTable().find("getUserPubData"))(call);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(call.replyFields.get("nick").toString(), devcontent::kAuctionSellers[0].nick);
    EXPECT_EQ(call.replyFields.get("clan").get("title").toString(), "Сумеречный дозор");
    EXPECT_FALSE(call.replyFields.hasKey("gifts"));
}

// The other made-up players the world shows by name (the statue's holders, the miner, the
// farmer) answer both requests from their facts, and a character of the same nick stands first.
TEST(ProfileCommands, TheMadeUpPlayersTheWorldShowsAnswerFromTheirFacts) {
    Character self = character(5, "Сам", 9, 1);
    // No directory is passed, so the answers come from kShownPlayers. A row added to that table is
    // covered without touching the test.
    for (const devcontent::ShownPlayerFact& fact : devcontent::kShownPlayers) {
        SCOPED_TRACE(fact.nick);
        const core::Amf record = fullPubData(self, fact.nick, nullptr);
        EXPECT_EQ(record.get("nick").toString(), fact.nick);
        EXPECT_EQ(record.get("level").toInt(), fact.level);
        EXPECT_EQ(record.get("kind").toInt(), fact.kind);
        EXPECT_FALSE(record.get("online").toBool());
        // The negative id keeps these players apart from stored characters, whose uids in these
        // tests are positive.
        EXPECT_LT(record.get("id").toInt(), 0) << "no character's id";
        EXPECT_EQ(record.get("items").size(), 0);
        EXPECT_EQ(record.get("gifts").size(), 0);
        EXPECT_FALSE(record.hasKey("clan"));
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "getUserPubData";
        msg["seq"] = 2;
        msg["nick"] = fact.nick;
        CommandCall call = test::commandCall(self, msg, 100000.0);
        (*gameCommandTable().find("getUserPubData"))(call);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.replyFields.get("level").toInt(), fact.level);
        EXPECT_FALSE(call.replyFields.hasKey("gifts"));
    }
    // Ties the tables together: a statue holder added without a row in kShownPlayers fails here,
    // before a click on that name could end in a refusal.
    for (const devcontent::StatueHolderFacts& holder : devcontent::kStatueHolders)
        EXPECT_NE(devcontent::findShownPlayer(holder.nick), nullptr) << holder.nick;
    EXPECT_NE(devcontent::findShownPlayer(devcontent::kMinerNick), nullptr);
    EXPECT_NE(devcontent::findShownPlayer(devcontent::kFarmerNick), nullptr);
    // An unknown name gives a null pointer, which a caller has to test for.
    EXPECT_EQ(devcontent::findShownPlayer("Никто"), nullptr);

    // A character that took the nick is answered as itself.
    ProfilePlayers players;
    // The same nick now exists both in the directory and in the facts. Level 30 and kind 2 coming
    // back prove that the stored character is looked up first.
    players.characters[7] = character(7, devcontent::kMinerNick, 30, 2);
    const core::Amf taken = fullPubData(self, devcontent::kMinerNick, &players);
    EXPECT_EQ(taken.get("level").toInt(), 30);
    EXPECT_EQ(taken.get("kind").toInt(), 2);
}

// The asker looks at its own profile, so no directory is needed. First it has no clan, then the
// same character is given a role and asked about again.
TEST(ProfileCommands, ACharactersProfileCarriesItsGiftsAchievementsAndDragon) {
    Character self = character(5, "Сам", 9, 1);
    self.createTime = 500.0;
    self.gifts["3"] = core::Amf(core::AmfKind::Array);
    self.gifts["3"]["id"] = 3;
    self.gifts["3"]["giftTplId"] = 2;
    self.dragon = core::Amf(core::AmfKind::Array);
    self.dragon["botTplId"] = devcontent::kStartDragonBotTplId;
    self.dragon["nick"] = "Уголёк";
    const core::Amf record = fullPubData(self, "Сам", nullptr);
    EXPECT_EQ(record.get("registerTime").toDouble(), 500.0);
    // The gift was stored under "3" and keeps that key in the reply.
    EXPECT_EQ(keysOf(record.get("gifts")), std::set<std::string>{"3"});
    EXPECT_TRUE(record.get("medals").isArray());
    // No achievement is set on this character, yet its profile is expected to hold exactly the one
    // with id 1.
    EXPECT_EQ(keysOf(record.get("achievements")), std::set<std::string>{"1"});
    EXPECT_EQ(record.get("dragon").get("nick").toString(), "Уголёк");
    EXPECT_FALSE(record.hasKey("clan"));  // no clan role

    // A member of the double's clan: the clan's title, kind, level and emblem with its icon.
    self.clanRole = "member";
    ClanStore clans;
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "getUserFullPubData";
    msg["nick"] = "Сам";
    CommandCall call = test::commandCall(self, msg, 100000.0, test::CallParts().with(&clans));
    (*gameCommandTable().find("getUserFullPubData"))(call);
    ASSERT_TRUE(call.ok) << call.error;
    const core::Amf& clan = call.replyFields.get("clan");
    EXPECT_EQ(clan.get("title").toString(), devcontent::kDevClanTitle);
    EXPECT_EQ(clan.get("kind").toInt(), devcontent::kDevClanKind);
    EXPECT_EQ(clan.get("level").toInt(), devcontent::kDevClanLevel);
    // Fatal, so that the icon's path is only worked out for an emblem id that the facts know.
    ASSERT_NE(devcontent::clanEmblem(clan.get("emblemId").toInt()), nullptr) << clan.get("emblemId").toInt();
    EXPECT_EQ(clan.get("icon").toString(), devcontent::clanEmblemIconPath(clan.get("emblemId").toInt()));
    // A listed clan's seller carries its emblem's icon too.
    const core::Amf seller = fullPubData(self, devcontent::kAuctionSellers[0].nick, nullptr);
    EXPECT_EQ(seller.get("clan").get("icon").toString(),
              devcontent::clanEmblemIconPath(seller.get("clan").get("emblemId").toInt()));
}

// Differs from the unheld gift above: here the gift exists, and its template is what stops the
// drop, with an error text of its own.
TEST(ProfileCommands, DropGiftRefusesATemplateThatForbidsIt) {
    Character self = character(5, "Сам", 9, 1);
    // The template is searched for by its flag instead of being named by id. If several forbid
    // dropping, the last one is used; 0 means that none was found, and the check after the loop
    // then stops the test, since it would prove nothing.
    int denied = 0;
    for (const devcontent::GiftTplFact& tpl : devcontent::kGiftTpls)
        if (tpl.denyDrop) denied = tpl.id;
    ASSERT_NE(denied, 0);
    self.gifts["6"] = core::Amf(core::AmfKind::Array);
    self.gifts["6"]["id"] = 6;
    self.gifts["6"]["giftTplId"] = denied;
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "dropGift";
    msg["seq"] = 1;
    msg["id"] = 6;
    CommandCall call = test::commandCall(self, msg, 100.0);
    (*gameCommandTable().find("dropGift"))(call);
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, "Этот подарок нельзя выкинуть");
    EXPECT_FALSE(call.changed);
    // The refusal must happen before anything is removed or announced: no change, no event, and
    // the gift still in place.
    EXPECT_TRUE(call.events.empty());
    EXPECT_TRUE(self.gifts.get("6").isArray());
}

}  // namespace
}  // namespace qm::devserver::test
