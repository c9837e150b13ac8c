// The double's dragon training: learning and forgetting talent branches, raising the dragon to its
// next template, and the mastery offer that turns into the "dragonExp" attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace {

// Trains a dragon: learns and forgets a talent branch, raises the dragon to its next template and
// buys mastery in the shop. Each test starts from a Trainee, whose character already owns a
// dragon, and sends its commands at this fixed time. The refused cases come first, because they
// must leave the character as it was for the successful command that follows. Costs are checked by
// counting the units in the bag before and after, and a refusal by comparing the stored bytes.
constexpr double kTrainingNow = 1.7e9;
namespace dc = devcontent;

// The value comes as Amf, so a test can send a number or, to be refused, the same digits as text.
core::Amf trainingCmd(const std::string& name, const char* key, const core::Amf& value) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    msg[key] = value;
    return msg;
}

/// A new character that starts with the element-1 dragon.
struct Trainee {
    // The dragon setting must precede createCharacter, which reads it when it makes the character.
    Trainee() {
        std::string error;
        EXPECT_TRUE(store.load(dir.path(), error)) << error;
        store.setNewDragon(true);
        Account& account = store.createAccount("trainer@example.ru", PasswordHash{});
        character = store.createCharacter(account, "Тренер", 1, 1, kTrainingNow);
    }
    qm::test::TempDir dir;
    AccountStore store;
    Character character;
};

// Adds up all stacks of the template and counts the bag alone, so units held in other places do
// not look available.
int trainingBagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

/// Every stack of the template holds that many units in the bag.
void setBagUnits(Character& c, int itemTplId, int units) {
    // The ids are collected first, so that the items are not written to while their members are
    // being walked.
    std::vector<std::string> ids;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) ids.push_back(id);
    for (const std::string& id : ids) c.items[id]["place"]["bag"] = units;
}

CommandCall trainingRun(Character& c, const core::Amf& msg) { return test::runGameCommand(c, msg, kTrainingNow); }

// Checks one refusal in full: the error text and that nothing in the stored character changed. The
// same character can therefore be used again afterwards.
void expectTrainingRefused(Character& c, const core::Amf& msg, const std::string& error) {
    const std::vector<std::uint8_t> stored = test::storedCharacter(c);
    const CommandCall call = trainingRun(c, msg);
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, error);
    EXPECT_TRUE(test::storedCharacter(c) == stored);
}

constexpr int kFreeGroup = 91132;      // the element-free branch
// Two ranks of the same branch: the second is refused until the first is learned and the level is
// high enough.
constexpr int kFreeRank1 = 91146, kFreeRank2 = 91147;
constexpr int kWaterRank1 = 91143;     // a branch of element 2
// The substance paid both for a talent and for the next template, so the tests count it before
// each.
constexpr int kFireSubstance = 91122;

TEST(DragonTalentCommands, LearningTakesTheCostAndResettingForgetsTheBranch) {
    Trainee t;
    Character& c = t.character;
    ASSERT_EQ(trainingBagUnits(c, dc::kDragonTalentItemTpl), 1) << "the kit holds one learn";
    const int substances = trainingBagUnits(c, kFireSubstance);

    Character noDragon = c;
    // An Amf that is not an array stands for no dragon.
    noDragon.dragon = core::Amf();
    Character poor = c;
    setBagUnits(poor, dc::kDragonTalentItemTpl, 0);
    // Each row fails for one reason. The "not a number" row sends the id of a talent that could be
    // learned, but as text, so only the type is wrong.
    struct Row {
        const char* what;
        Character* character;
        core::Amf talentId;
        const char* error;
    } refused[] = {
        {"no dragon", &noDragon, core::Amf(kFreeRank1), "Дракона нет"},
        {"unknown talent", &c, core::Amf(5), "Талант недоступен"},
        {"not a number", &c, core::Amf("91146"), "Талант недоступен"},
        {"another element's branch", &c, core::Amf(kWaterRank1), "Талант недоступен"},
        {"a rank skipped", &c, core::Amf(kFreeRank2), "Талант недоступен"},
        {"the talent item short", &poor, core::Amf(kFreeRank1), "Недостаточно ресурсов"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.what);
        expectTrainingRefused(*row.character, trainingCmd("dragonLearnTalent", "talentId", row.talentId), row.error);
    }
    // Nothing is learned yet, so there is no branch to forget.
    expectTrainingRefused(c, trainingCmd("dragonResetTalentGroup", "groupId", core::Amf(kFreeGroup)), "Нечего сбрасывать");

    const CommandCall learned = trainingRun(c, trainingCmd("dragonLearnTalent", "talentId", core::Amf(kFreeRank1)));
    ASSERT_TRUE(learned.ok) << learned.error;
    // The branch is kept as group id to talent id of the rank reached: 91132 gives 91146, not the
    // rank number 1.
    EXPECT_EQ(c.dragon.get("talents").get(std::to_string(kFreeGroup)).toInt(), kFreeRank1);
    EXPECT_EQ(trainingBagUnits(c, dc::kDragonTalentItemTpl), 0);
    EXPECT_EQ(trainingBagUnits(c, kFireSubstance), substances - 1);
    ASSERT_FALSE(learned.events.empty());
    // The dragon's new state is the last event, whatever item events come before it.
    const core::Amf& info = learned.events.back();
    EXPECT_EQ(info.get("evt").toString(), "dragonInfo");
    EXPECT_EQ(info.get("talents").get(std::to_string(kFreeGroup)).toInt(), kFreeRank1);
    // The branch survives the account file; the second rank needs level 2.
    EXPECT_EQ(AccountStore::characterFromRecord(AccountStore::characterRecord(c))
                  .dragon.get("talents").get(std::to_string(kFreeGroup)).toInt(),
              kFreeRank1);
    // The talent item is spent by now as well, but the answer is about the talent: availability is
    // checked before the cost.
    expectTrainingRefused(c, trainingCmd("dragonLearnTalent", "talentId", core::Amf(kFreeRank2)), "Талант недоступен");

    const CommandCall reset = trainingRun(c, trainingCmd("dragonResetTalentGroup", "groupId", core::Amf(kFreeGroup)));
    ASSERT_TRUE(reset.ok) << reset.error;
    EXPECT_EQ(c.dragon.get("talents").get(std::to_string(kFreeGroup)).toInt(), 0);
    EXPECT_EQ(trainingBagUnits(c, dc::kDragonTalentItemTpl), 0) << "nothing is given back";
    // The forgotten branch is left out of the event, not sent with a zero.
    EXPECT_TRUE(reset.events.back().get("talents").members().empty());
}

TEST(DragonUpgradeCommands, TheNextTemplateNeedsLevelMasteryRankItemAndEssences) {
    Trainee t;
    Character& c = t.character;
    // The next template belongs to the same kind, index 0, one rank up.
    const int next = dc::dragonTplAt(0, 2);
    const int rankItem = dc::dragonHigherRank(2)->itemTplId;
    ASSERT_EQ(c.dragon.get("botTplId").toInt(), dc::kStartDragonBotTplId);
    // Ready: level 2, the mastery, the rank item; the kit's substance covers the essences.
    c.level = 2;
    // Exactly the mastery required, so the copy with one point less proves the limit from the
    // other side.
    c.attrs[dc::kDragonExpAttr] = dc::dragonHigherRank(2)->exp;
    // The item is stored under the id built from the uid and the template. The copy without the
    // item erases that same key, so both must be built alike.
    core::Amf& item = c.items[std::to_string(c.uid) + "-b" + std::to_string(rankItem)];
    item["id"] = std::to_string(c.uid) + "-b" + std::to_string(rankItem);
    item["itemTplId"] = rankItem;
    item["place"]["bag"] = 1;

    // The copies are taken only after the character is ready, so each lacks just the one thing
    // changed in it.
    Character low = c;
    low.level = 1;
    Character noExp = c;
    noExp.attrs[dc::kDragonExpAttr] = dc::dragonHigherRank(2)->exp - 1;
    Character noItem = c;
    noItem.items.erase(std::to_string(c.uid) + "-b" + std::to_string(rankItem));
    Character noEssence = c;
    // The units are set for each stack, so this is one short only while the substance lies in a
    // single stack.
    setBagUnits(noEssence, kFireSubstance, dc::dragonHigherRank(2)->essences - 1);
    // The command both chooses a first dragon and raises an owned one. That is why a first-rank
    // template answers that there is a dragon already, while a wrong higher one answers that there
    // is no such dragon.
    struct Row {
        const char* what;
        Character* character;
        int botTplId;
        const char* error;
    } refused[] = {
        {"another kind's next template", &c, dc::dragonTplAt(1, 2), "Нет такого дракона"},
        {"two levels up", &c, dc::dragonTplAt(0, 3), "Нет такого дракона"},
        {"a first-rank kind", &c, dc::kDragonKinds[2].botTplId, "Дракон уже есть"},
        {"below the level", &low, next, "Недостаточный уровень"},
        {"mastery one short", &noExp, next, "Недостаточно мастерства"},
        {"no rank item", &noItem, next, "Нет предмета для улучшения дракона"},
        {"essences one short", &noEssence, next, "Недостаточно эссенций"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.what);
        expectTrainingRefused(*row.character, trainingCmd("dragonLevelUp", "botTplId", core::Amf(row.botTplId)), row.error);
    }

    const int substances = trainingBagUnits(c, kFireSubstance);
    const CommandCall call = trainingRun(c, trainingCmd("dragonLevelUp", "botTplId", core::Amf(next)));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.dragon.get("botTplId").toInt(), next);
    EXPECT_EQ(trainingBagUnits(c, rankItem), 0);
    // The essences are paid with the substance, and exactly the amount set for the rank is taken.
    EXPECT_EQ(trainingBagUnits(c, kFireSubstance), substances - dc::dragonHigherRank(2)->essences);
    const core::Amf& info = call.events.back();
    EXPECT_EQ(info.get("evt").toString(), "dragonInfo");
    EXPECT_EQ(info.get("botTplId").toInt(), next);
    // The skills sent are those of the new rank, worked out from the starting value.
    EXPECT_EQ(info.get("skills").get("Сила").toInt(), dc::dragonSkillAt(dc::kStartDragonSkills[0].value, 2));
}

TEST(DragonUpgradeCommands, TheMasteryOfferRaisesTheAttributeInsteadOfTheBag) {
    Trainee t;
    Character& c = t.character;
    c.gameMoney = 1000;
    // Counted before the purchase, to show that no new stack appears.
    const std::size_t items = c.items.members().size();
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processStore");
    msg["npcId"] = dc::kShopNpcId;
    core::Amf line(core::AmfKind::Array);
    line["npcItemId"] = dc::kDragonMasteryOfferId;
    line["cnt"] = 100;
    msg["npcItems"].append(line);
    const CommandCall call = trainingRun(c, msg);
    ASSERT_TRUE(call.ok) << call.error;
    // One unit bought is one point of mastery: 100 units bring the attribute to 100.
    EXPECT_EQ(c.attrs[dc::kDragonExpAttr], 100);
    EXPECT_EQ(c.gameMoney, 1000 - 100 * dc::kDragonMasteryPrice);
    EXPECT_EQ(c.items.members().size(), items);
    bool sent = false;
    // Searches all events, since the place of the right "userInfo" among them is not part of the
    // rule.
    for (const core::Amf& event : call.events)
        if (event.get("evt").toString() == "userInfo" && event.get("attrs").get(dc::kDragonExpAttr).toInt() == 100)
            sent = true;
    EXPECT_TRUE(sent);
}

}  // namespace
}  // namespace qm::devserver
