// The double's "setFashion": refusals change nothing; the unowned parts are priced from the facts
// by money type, an owned pair is put on for free; the pair is kept in the account file, and a
// file without fashions reads as the first pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/AppearanceFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

// The ids are taken as core::Amf, not int, so that a test can also send a negative number, a
// fraction, a text or an empty value. The row with missing ids sends both keys holding a default
// value; the keys are not left out.
core::Amf setFashionMsg(const core::Amf& fashionId, const core::Amf& bgId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("setFashion");
    msg["fashionId"] = fashionId;
    msg["fashionBgId"] = bgId;
    return msg;
}

/// A character of gender 1 owning and wearing the first pair.
Character dresser(int money, int real) {
    Character c;
    c.uid = 14;
    c.gender = 1;
    c.gameMoney = money;
    c.realMoney = real;
    c.fashionId = dc::kStartFashionId;
    c.fashionBgId = dc::kStartFashionBgId;
    c.fashionIds = {dc::kStartFashionId};
    c.fashionBgIds = {dc::kStartFashionBgId};
    return c;
}

// Each row starts from a new character, so no row depends on another. The error text tells the two
// kinds of refusal apart: an id that is malformed or cannot be chosen, and a price that cannot be
// paid.
TEST(SetFashionCommand, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        core::Amf fashion, bg;
        int money, real;
        const char* error;
    };
    // The two money rows stand just below the limit. In the first, both parts are unowned and cost
    // game money, so the summed price less 1 is refused and neither part is bought. In the second,
    // background 1 is already owned, so the fashion's price in real money is the whole cost and
    // the 100 of game money does not help.
    const Case cases[] = {
        {"negative id", core::Amf(-1), core::Amf(1), 100, 10, "Неверный образ"},
        {"unknown fashion", core::Amf(99), core::Amf(1), 100, 10, "Неверный образ"},
        {"unknown background", core::Amf(1), core::Amf(99), 100, 10, "Неверный образ"},
        {"unique fashion", core::Amf(dc::kDragonFashionId), core::Amf(1), 100, 10, "Неверный образ"},
        {"unique background", core::Amf(1), core::Amf(dc::kCaveFashionBgId), 100, 10, "Неверный образ"},
        {"the other gender's", core::Amf(dc::kSorceressFashionId), core::Amf(1), 100, 10, "Неверный образ"},
        {"not a whole number", core::Amf(2.5), core::Amf(1), 100, 10, "Неверный образ"},
        {"a text", core::Amf(std::string("2")), core::Amf(1), 100, 10, "Неверный образ"},
        {"missing ids", core::Amf(), core::Amf(), 100, 10, "Неверный образ"},
        {"game money one short", core::Amf(dc::kKnightFashionId), core::Amf(dc::kCastleFashionBgId),
         dc::kKnightFashionPrice + dc::kCastleFashionBgPrice - 1, 10, "Недостаточно денег"},
        {"real money one short", core::Amf(dc::kMageFashionId), core::Amf(1), 100, dc::kMageFashionPrice - 1,
         "Недостаточно денег"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c = dresser(test.money, test.real);
        // Taken before the command runs, so that the comparison after it covers all that
        // storedCharacter puts out, not just money and fashions.
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, setFashionMsg(test.fashion, test.bg), 1000.0);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

TEST(SetFashionCommand, TheUnownedPartsArePaidAndThePairIsOwnedAndWorn) {
    struct Case {
        const char* name;
        int fashion, bg;
        // These replace the lists that dresser fills in. Fashion 1 has to stay in each row's list,
        // because the loop's last check expects to find it still owned.
        std::vector<int> owned, ownedBgs;
        int gamePaid, realPaid;
    };
    // The paid columns count just the parts absent from the owned lists. The mage with the castle
    // takes from both purses in one command: the background's price from game money and the
    // fashion's from real money.
    const Case cases[] = {
        {"an owned pair is free", dc::kKnightFashionId, dc::kCastleFashionBgId,
         {1, dc::kKnightFashionId}, {1, dc::kCastleFashionBgId}, 0, 0},
        {"a bought fashion", dc::kKnightFashionId, 1, {1}, {1}, dc::kKnightFashionPrice, 0},
        {"a bought set", dc::kKnightFashionId, dc::kCastleFashionBgId, {1}, {1},
         dc::kKnightFashionPrice + dc::kCastleFashionBgPrice, 0},
        {"real and game money", dc::kMageFashionId, dc::kCastleFashionBgId, {1}, {1}, dc::kCastleFashionBgPrice,
         dc::kMageFashionPrice},
        {"exactly affordable", dc::kKnightFashionId, 1, {1}, {1}, dc::kKnightFashionPrice, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The row is picked by its name, so renaming it would give it 100 game money and it would
        // stop testing the exact price. With money equal to the price, the balance ends at 0.
        const int money = std::string(test.name) == "exactly affordable" ? dc::kKnightFashionPrice : 100;
        Character c = dresser(money, 10);
        c.fashionIds = test.owned;
        c.fashionBgIds = test.ownedBgs;
        CommandCall call = test::runGameCommand(c, setFashionMsg(core::Amf(test.fashion), core::Amf(test.bg)), 1000.0);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(c.gameMoney, money - test.gamePaid);
        EXPECT_EQ(c.realMoney, 10 - test.realPaid);
        EXPECT_EQ(c.fashionId, test.fashion);
        EXPECT_EQ(c.fashionBgId, test.bg);
        // This has to stop the test when it fails, since the next line reads the first event.
        ASSERT_EQ(call.events.size(), 1u);
        const core::Amf& info = call.events[0];
        EXPECT_EQ(info.get("evt").toString(), "userInfo");
        // Money is keyed by its type: "1" is game money and "2" is real money.
        EXPECT_EQ(info.get("money").get("1").toInt(), money - test.gamePaid);
        EXPECT_EQ(info.get("money").get("2").toInt(), 10 - test.realPaid);
        EXPECT_EQ(info.get("fashionId").toInt(), test.fashion);
        EXPECT_EQ(info.get("fashionBgId").toInt(), test.bg);
        // The owned ids are sent as members keyed by the id, with the same id as the value, so
        // they are looked up by id and not by position.
        EXPECT_EQ(info.get("fashionIds").get(std::to_string(test.fashion)).toInt(), test.fashion);
        EXPECT_EQ(info.get("fashionBgIds").get(std::to_string(test.bg)).toInt(), test.bg);
        EXPECT_EQ(info.get("fashionIds").get("1").toInt(), 1) << "what was owned stays owned";
    }
}

TEST(SetFashionCommand, ThePairSurvivesTheFileAndAFileWithoutFashionsReadsAsTheFirstPair) {
    Character c = dresser(100, 10);
    c.nick = "Модница";
    ASSERT_TRUE(test::runGameCommand(c, setFashionMsg(core::Amf(dc::kKnightFashionId),
                                                      core::Amf(dc::kCastleFashionBgId)),
                                     1000.0)
                    .ok);
    // The round trip goes through the record in memory; no file is written here.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(reread.fashionId, dc::kKnightFashionId);
    EXPECT_EQ(reread.fashionBgId, dc::kCastleFashionBgId);
    // Vectors compare in order, so a bought id has to come after the ones owned before.
    EXPECT_EQ(reread.fashionIds, (std::vector<int>{1, dc::kKnightFashionId}));
    EXPECT_EQ(reread.fashionBgIds, (std::vector<int>{1, dc::kCastleFashionBgId}));
    EXPECT_EQ(reread.gameMoney, 100 - dc::kKnightFashionPrice - dc::kCastleFashionBgPrice);

    // The record comes from the character that already wears the bought pair. With the four keys
    // erased, the first pair below can come only from what the reader fills in.
    core::Amf old = AccountStore::characterRecord(c);
    for (const char* key : {"fashionId", "fashionBgId", "fashionIds", "fashionBgIds"}) old.erase(key);
    const Character older = AccountStore::characterFromRecord(old);
    EXPECT_EQ(older.fashionId, dc::kStartFashionId);
    EXPECT_EQ(older.fashionBgId, dc::kStartFashionBgId);
    EXPECT_EQ(older.fashionIds, (std::vector<int>{dc::kStartFashionId}));
    EXPECT_EQ(older.fashionBgIds, (std::vector<int>{dc::kStartFashionBgId}));
    // The owned pair of the reread file is put on again for free.
    Character again = reread;
    // Run on a copy, so that reread keeps the balance to compare with. The first pair is owned but
    // not worn at this point, so the command really changes what is worn.
    CommandCall call = test::runGameCommand(again, setFashionMsg(core::Amf(1), core::Amf(1)), 1000.0);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(again.gameMoney, reread.gameMoney);
    EXPECT_EQ(again.fashionId, 1);
}

}  // namespace
}  // namespace qm::devserver
