// The double's "setLook": each refusal changes nothing; a paid look, a free look and both colours
// are priced from the facts, the money taken and the outward replaced group by group; the change
// survives the account file.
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

// Takes the ids by value and moves them into the Amf list, so the braced lists in the tables below
// are not copied a second time here.
core::Amf looksOf(std::vector<core::Amf> ids) { return core::Amf(std::move(ids)); }

// Sends just the members given: with an empty list the message holds "cmd" alone, which is the
// "nothing asked" refusal. The values stay Amf so that a row can send a wrong type, such as a
// number where "looks" must be a list.
core::Amf setLookMsg(const std::vector<std::pair<std::string, core::Amf>>& members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("setLook");
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

/// A character of gender 1 wearing the start looks, the start hair colour and tint.
Character wearer(int money = 100, int real = 0) {
    // The defaults suit the refusal rows. The tests that follow compare the worn ids in order, so
    // the order of the two start looks matters: index 0 is the hair and index 1 the helmet.
    Character c;
    c.uid = 12;
    c.gender = 1;
    c.gameMoney = money;
    c.realMoney = real;
    c.outward.setKind(core::AmfKind::Array);
    c.outward["looks"] = looksOf({core::Amf(dc::kStartLooks[0].id), core::Amf(dc::kStartLooks[1].id)});
    c.outward["hairColor"] = dc::kStartHairColor;
    c.outward["skinTint"] = dc::kStartSkinTintId;
    return c;
}

// Keeps the stored order, so comparing the result with a vector checks the position of a look as
// well as its id.
std::vector<int> wornIds(const Character& c) {
    std::vector<int> ids;
    const core::Amf& looks = c.outward.get("looks");
    for (auto it = looks.elementsBegin(); it != looks.elementsEnd(); ++it) ids.push_back(it->toInt());
    return ids;
}

TEST(SetLookCommand, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, core::Amf>> members;
        int money;
        const char* error;
    };
    // The rows with 100 money fail by their content. 0x1000000 is one above 0xFFFFFF, the largest
    // 24-bit colour, and -1 lies just below the range. The last two rows ask for valid things and
    // are one unit short, the final one of the sum of two prices, so prices must be added up
    // before the money is checked.
    const Case cases[] = {
        {"nothing asked", {}, 100, "Неверный образ"},
        {"unknown look", {{"looks", looksOf({core::Amf(999)})}}, 100, "Неверный образ"},
        {"other gender", {{"looks", looksOf({core::Amf(dc::kMohawkLookId[1])})}}, 100, "Неверный образ"},
        {"worn look", {{"looks", looksOf({core::Amf(dc::kStartLooks[0].id)})}}, 100, "Неверный образ"},
        {"two of a group",
         {{"looks", looksOf({core::Amf(dc::kBraidLookId[0]), core::Amf(dc::kMohawkLookId[0])})}}, 100,
         "Неверный образ"},
        {"looks not a list", {{"looks", core::Amf(dc::kBraidLookId[0])}}, 100, "Неверный образ"},
        {"same hair colour", {{"hairColor", core::Amf(dc::kStartHairColor)}}, 100, "Неверный образ"},
        {"hair colour too big", {{"hairColor", core::Amf(0x1000000)}}, 100, "Неверный образ"},
        {"negative hair colour", {{"hairColor", core::Amf(-1)}}, 100, "Неверный образ"},
        {"unknown tint", {{"skinTint", core::Amf(99)}}, 100, "Неверный образ"},
        {"same tint", {{"skinTint", core::Amf(dc::kStartSkinTintId)}}, 100, "Неверный образ"},
        {"a bad part refuses the rest",
         {{"looks", looksOf({core::Amf(dc::kBraidLookId[0])})}, {"skinTint", core::Amf(99)}}, 100,
         "Неверный образ"},
        {"helmet too dear", {{"looks", looksOf({core::Amf(dc::kGuardHelmLookId[0])})}}, dc::kGuardHelmCost - 1,
         "Недостаточно денег"},
        {"look and colour one short",
         {{"looks", looksOf({core::Amf(dc::kMohawkLookId[0])})}, {"hairColor", core::Amf(0x112233)}},
         dc::kMohawkCost + dc::kHairColorPrice - 1, "Недостаточно денег"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c = wearer(test.money);
        // Taken before the command because the command works on this same character. Comparing the
        // whole stored form also catches a change in a field that no row names, such as half of a
        // mixed request being applied.
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, setLookMsg(test.members), 1000.0);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

TEST(SetLookCommand, PricesFromTheFactsAndReplacesTheGroupsLook) {
    // Besides the price, a row holds the full look expected afterwards, so what was not asked for
    // is checked to have stayed.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, core::Amf>> members;
        int paid;
        std::vector<int> worn;
        int hairColor;
        int skinTint;
    };
    const int hair = dc::kStartLooks[0].id, helmet = dc::kStartLooks[1].id;
    // A new look takes the place of the worn one of its group: the mohawk or the braid replaces
    // the hair at index 0, and the helmet stays at index 1. Where two things are asked for, their
    // prices add up, as in kHairColorPrice + kSkinTintPrice for both colours.
    const Case cases[] = {
        {"paid look", {{"looks", looksOf({core::Amf(dc::kMohawkLookId[0])})}}, dc::kMohawkCost,
         {dc::kMohawkLookId[0], helmet}, dc::kStartHairColor, dc::kStartSkinTintId},
        {"free look", {{"looks", looksOf({core::Amf(dc::kBraidLookId[0])})}}, 0, {dc::kBraidLookId[0], helmet},
         dc::kStartHairColor, dc::kStartSkinTintId},
        {"both colours", {{"hairColor", core::Amf(0x00FF00)}, {"skinTint", core::Amf(2)}},
         dc::kHairColorPrice + dc::kSkinTintPrice, {hair, helmet}, 0x00FF00, 2},
        {"look and hair colour",
         {{"looks", looksOf({core::Amf(dc::kMohawkLookId[0])})}, {"hairColor", core::Amf(0x010203)}},
         dc::kMohawkCost + dc::kHairColorPrice, {dc::kMohawkLookId[0], helmet}, 0x010203, dc::kStartSkinTintId},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The 7 of real money is there to show that the price comes out of the game money alone.
        Character c = wearer(100, 7);
        CommandCall call = test::runGameCommand(c, setLookMsg(test.members), 1000.0);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(c.gameMoney, 100 - test.paid);
        EXPECT_EQ(c.realMoney, 7);
        EXPECT_EQ(wornIds(c), test.worn);
        EXPECT_EQ(c.outward.get("hairColor").toInt(), test.hairColor);
        EXPECT_EQ(c.outward.get("skinTint").toInt(), test.skinTint);
        // Stops the test before the index below would read from an empty list.
        ASSERT_EQ(call.events.size(), 1u);
        const core::Amf& info = call.events[0];
        EXPECT_EQ(info.get("evt").toString(), "userInfo");
        // The event carries the new balance under the key "1", not the price: 100 less what was
        // paid.
        EXPECT_EQ(info.get("money").get("1").toInt(), 100 - test.paid);
        EXPECT_EQ(info.get("outward").get("hairColor").toInt(), test.hairColor);
    }
}

TEST(SetLookCommand, ALookOfTheOtherGenderIsForThatGenderAndTheChangeSurvivesTheFile) {
    Character c = wearer(100);
    // Changed after wearer() has dressed the character, so the start looks are the same as in the
    // other tests. The look at index 1 is the one refused to gender 1 above.
    c.gender = 2;
    CommandCall call =
        test::runGameCommand(c, setLookMsg({{"looks", looksOf({core::Amf(dc::kMohawkLookId[1])})}}), 1000.0);
    ASSERT_TRUE(call.ok) << call.error;
    // Goes through the record and back, so the checks below read what was stored rather than the
    // character in memory.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(wornIds(reread), (std::vector<int>{dc::kMohawkLookId[1], dc::kStartLooks[1].id}));
    EXPECT_EQ(reread.gameMoney, 100 - dc::kMohawkCost);
}

}  // namespace
}  // namespace qm::devserver
