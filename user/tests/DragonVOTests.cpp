// The dragon model: health over time, skills, the next level's template, buffs and the bus, and
// the expression language reaching the player's dragon.

#include <memory>

#include "core/expr/ExpressionContext.h"
#include "core/expr/tests/ExpressionFakes.h"
#include "protocol/events/AccountEvents.h"
#include "user/DragonVO.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::fn;
using qm::test::object;

// Feeds dragon records to a DragonVO and checks what it derives from them: health, level, next
// template, skills and buffs. dragonInfo() gets a record by parsing a server event, update() takes
// it in, and its second argument decides whether a change is posted on the bus; posted() flushes
// and counts the notices. Templates are looked up in the bot table stored in SetUp(), which a test
// may store again. Some tests use a dragon of their own, others the player's dragon, which
// expressions reach through the user.
class DragonVOTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        // Level 3 template 10 (gender 1, damage type 2); level 4 candidates: 15 of another
        // damage type, 21 and 30 alike, 25 of another gender.
        AmfLongMap<BotTpl> bots;
        // Field 4 is the level, 14 the gender and 20 the damage type, the values by which the next
        // level's template is chosen.
        auto bot = [&bots](int id, int level, int gender, int dmgType) {
            bots[id].m_fields.setInt(4, level);
            bots[id].m_fields.setInt(14, gender);
            bots[id].m_fields.setInt(20, dmgType);
        };
        bot(10, 3, 1, 2);
        bot(15, 4, 1, 5);
        bot(21, 4, 1, 2);
        bot(25, 4, 2, 2);
        bot(30, 4, 1, 2);
        store(&World::setBotTpls, std::move(bots));
        recorder = std::make_unique<qm::test::BusRecorder>(
            std::initializer_list<int>{BusEvent::kDragonChanged, BusEvent::kDragonBuffsChanged});
    }
    void TearDown() override {
        recorder.reset();
        UserTablesFixture::TearDown();
    }

    /// The dragon record of a "dragonInfo" event with these members.
    static PropertyBag dragonInfo(std::initializer_list<std::pair<std::string, Amf>> members) {
        Amf event = object(members);
        event["evt"] = Amf("dragonInfo");
        auto parsed = std::dynamic_pointer_cast<DragonInfo>(createServerEvent(event));
        EXPECT_TRUE(parsed);
        // A function that returns a value cannot use ASSERT_TRUE, so a failed parse is reported
        // above and an empty record keeps the pointer from being followed.
        return parsed ? parsed->getDragon().m_fields : PropertyBag();
    }
    std::size_t posted(int id) {
        // Posted notices wait in the queue until flushed. The count runs from SetUp(), so each
        // check includes the earlier notices of its test.
        flush();
        return recorder->count(id);
    }

    std::unique_ptr<qm::test::BusRecorder> recorder;
};

TEST_F(DragonVOTest, HealthGrowsOverTheWindowAndSkillsDropZeroValues) {
    DragonVO dragon;
    dragon.update(
        dragonInfo({{"hpT0", 100.0}, {"hpT1", 200.0}, {"skills", object({{"maxHp", 50}, {"bite", 0}})}}),
        false);
    // Health rises evenly from hpT0 to hpT1 up to the skill "maxHp": at 150 half of the window has
    // passed, so 50 × 0.5 = 25. Before the window it is 0, after it the full 50.
    const std::pair<double, float> health[] = {
        {99.0, 0.f}, {100.0, 0.f}, {150.0, 25.f}, {200.0, 50.f}, {250.0, 50.f}};
    for (const auto& row : health) EXPECT_FLOAT_EQ(dragon.getHp(row.first), row.second) << row.first;
    EXPECT_EQ(dragon.getSkills().count("bite"), 0u);
    EXPECT_EQ(dragon.getSkill("bite"), 0);
    EXPECT_EQ(posted(BusEvent::kDragonChanged), 0u);

    // Skill values are cut to whole numbers, 49.9 to 49. The record names no times, so the earlier
    // window holds and 250 still lies past its end.
    dragon.update(dragonInfo({{"skills", object({{"maxHp", 49.9}})}}), false);
    EXPECT_EQ(dragon.getSkill("maxHp"), 49);
    EXPECT_FLOAT_EQ(dragon.getHp(250.0), 49.f);
    // An empty skill object replaces the old skills, unlike a record that leaves "skills" out;
    // without "maxHp" there is no health.
    dragon.update(dragonInfo({{"skills", object({})}}), false);
    EXPECT_FLOAT_EQ(dragon.getHp(250.0), 0.f);
}

TEST_F(DragonVOTest, NextLevelIsTheSmallestIdOfTheSameGenderAndDamageType) {
    DragonVO dragon;
    dragon.update(dragonInfo({{"botTplId", 10}}), false);
    EXPECT_EQ(dragon.getLevel(), 3);
    // Template 15 differs in damage type and 25 in gender; of the two that fit, 21 and 30, the
    // smaller id is taken.
    EXPECT_EQ(dragon.getNextTplId(), 21);

    // The player's level has to be above the dragon's level 3; being equal is not enough.
    data().m_level = 3;
    EXPECT_FALSE(dragon.canLevelUp());
    data().m_level = 4;
    EXPECT_TRUE(dragon.canLevelUp());

    // A missing template leaves no level; the earlier next level stays.
    dragon.update(dragonInfo({{"botTplId", 99}}), false);
    EXPECT_EQ(dragon.getLevel(), 0);
    EXPECT_FALSE(dragon.hasDragonRecord());
    EXPECT_EQ(dragon.getNextTplId(), 21);
}

// The dragon keeps no pointer into a bot table the world stores again: it reads its template anew
// by the record's "botTplId" (or the id of the template set), and a cleared dragon reads none.
TEST_F(DragonVOTest, TheTemplateIsReadAgainFromABotTableStoredAgain) {
    const auto storeLevels = [this](std::initializer_list<std::pair<int, int>> levels) {
        AmfLongMap<BotTpl> bots;
        for (const auto& [id, level] : levels) {
            // Field 0 holds the template's own id, which the dragon needs to find a template again
            // after it was given by setTemplate().
            bots[id].m_fields.setInt(0, id);
            bots[id].m_fields.setInt(4, level);
        }
        store(&World::setBotTpls, std::move(bots));
    };
    DragonVO dragon;
    dragon.update(dragonInfo({{"botTplId", 10}}), false);
    ASSERT_EQ(dragon.getLevel(), 3);
    storeLevels({{10, 5}, {21, 6}});
    // The same pointer as in the new table shows that the template was looked up again and not
    // kept.
    EXPECT_EQ(dragon.getTemplate(), World::getInstance()->getBotTpl(10));
    EXPECT_EQ(dragon.getLevel(), 5);

    dragon.setTemplate(World::getInstance()->getBotTpl(21));
    storeLevels({{10, 7}, {21, 8}});
    // The template that was set takes precedence over the record's "botTplId" 10: the level is 8
    // from template 21, not 7.
    EXPECT_EQ(dragon.getLevel(), 8);

    dragon.clear();
    storeLevels({{10, 9}, {21, 9}});
    EXPECT_FALSE(dragon.hasDragonRecord());
    EXPECT_EQ(dragon.getLevel(), 0);
}

TEST_F(DragonVOTest, PartialRecordKeepsEverythingElseAndPosts) {
    DragonVO& dragon = user()->getDragon();
    dragon.update(dragonInfo({{"nick", "Искра"},
                              {"botTplId", 10},
                              {"trend", 2},
                              {"skills", object({{"maxHp", 40}})},
                              {"talents", object({{"3", 7}})},
                              {"buffs", object({{"0", object({{"id", 5}, {"itemTplId", 70}})}})}}),
                  false);
    // Wiped so that the 21 expected below can only come from the second update(), which looks for
    // the next level even when the record names no template.
    dragon.setNextTplId(0);
    dragon.update(dragonInfo({{"hpT0", 10.0}, {"hpT1", 20.0}}), true);
    EXPECT_EQ(dragon.getNick(), "Искра");
    EXPECT_EQ(dragon.getData().name, "Искра");
    EXPECT_EQ(dragon.getTrend(), 2);
    EXPECT_EQ(dragon.getLevel(), 3);
    EXPECT_EQ(dragon.getSkill("maxHp"), 40);
    EXPECT_EQ(dragon.getTalent(3), 7);
    // The buff is found under its id 5, not under the list key 0.
    ASSERT_EQ(dragon.getBuffs().count(5), 1u);
    EXPECT_EQ(dragon.getNextTplId(), 21);
    EXPECT_EQ(dragon.getHpT1(), 20.0);
    // One notice in all: the first update() was told not to post, the second one was.
    EXPECT_EQ(posted(BusEvent::kDragonChanged), 1u);

    dragon.clear();
    EXPECT_EQ(dragon.getNick(), "");
    EXPECT_TRUE(dragon.getBuffs().empty());
    EXPECT_EQ(dragon.getNextTplId(), 0);
}

TEST_F(DragonVOTest, BuffsAndTheirNotices) {
    DragonVO dragon;
    BuffData zero;
    zero.m_fields.setInt(0, 4);
    // Item template 0 is the edge case: findBuffByItemTpl() tells the held buff from a missing one
    // by its pointer, where a plain 0 could mean either.
    zero.m_fields.setInt(1, 0);
    dragon.addBuff(zero);
    EXPECT_EQ(posted(BusEvent::kDragonBuffsChanged), 1u);
    EXPECT_EQ(dragon.hasBuff(0), 0);
    EXPECT_EQ(dragon.findBuffByItemTpl(0), &dragon.getBuffs().at(4));
    EXPECT_EQ(dragon.findBuffByItemTpl(1), nullptr);

    // Removing a buff that is not there still posts a notice.
    dragon.removeBuff(99);
    EXPECT_EQ(posted(BusEvent::kDragonBuffsChanged), 2u);
    dragon.removeBuff(4);
    EXPECT_TRUE(dragon.getBuffs().empty());
    EXPECT_EQ(posted(BusEvent::kDragonBuffsChanged), 3u);
}

TEST_F(DragonVOTest, ExpressionsOfThePlayerReachThePlayersDragon) {
    AmfLongMap<ItemTpl> items;
    // Field 69 is the buff group: a buff from item 70 belongs to group 9, one from item 71 to no
    // such group.
    items[70].m_fields.setInt(69, 9);
    items[71].m_fields.setInt(69, 0);
    store(&World::setItemTpls, std::move(items));
    ExpressionContext context(user(), user());
    // "context.dragon" evaluates its first argument against the player's dragon; the second, -1,
    // is the result as long as there is no dragon.
    const Amf level = fn("context.dragon", {fn("value.level"), qm::test::num(-1)});
    const Amf group = fn("context.dragon", {fn("cond.haveBuffGroup", {Amf(9)})});
    EXPECT_EQ(qm::test::eval(level, context), -1.0);  // no dragon yet

    user()->getDragon().update(
        dragonInfo({{"botTplId", 10}, {"buffs", object({{"0", object({{"id", 1}, {"itemTplId", 71}})}})}}),
        false);
    EXPECT_EQ(qm::test::eval(level, context), 3.0);
    EXPECT_EQ(qm::test::eval(group, context), 0.0);

    user()->getDragon().addBuff(BuffData(object({{"id", 2}, {"itemTplId", 70}})));
    EXPECT_EQ(qm::test::eval(group, context), 1.0);
    // The expression language gets the dragon itself, not a copy, so the buff just added is seen
    // at once.
    EXPECT_EQ(user()->getDragonObject(), &user()->getDragon());
}

}  // namespace
