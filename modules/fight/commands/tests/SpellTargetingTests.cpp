// The fight model's spell side: the target a spell picks, the checks that refuse a cast, what
// check-only and the finish leave unsent, the source keys, and what "persSelf" brings (the
// counts of the belt, the moroks belt and the bag, the cooldowns, the cost factors, the
// personal sources).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/tests/FightRequestFixture.h"
#include "modules/fight/model/FightEffectVO.h"

namespace qm::test {
namespace {

using core::Amf;

/// An expression description: the function with its arguments.
Amf fn(const char* name, std::initializer_list<Amf> args = {}) {
    // Arguments get the keys "a.0", "a.1" and so on in the order given, so a division of two
    // constants holds the dividend under "a.0" and the divisor under "a.1".
    Amf node(core::AmfKind::Array);
    node["func"] = name;
    int i = 0;
    for (const Amf& arg : args) node["a." + std::to_string(i++)] = arg;
    return node;
}
// Wraps a plain number as a constant function, so that it can stand as an argument or as a whole
// expression.
Amf num(int value) {
    return fn("value.const", {Amf(value)});
}

// `immune` is public because the setup functions call it through a SpellTargeting reference, which
// protected access from the test's own derived class would not allow.
class SpellTargeting : public FightRequestTest {
public:
    /// The monster carries an effect that makes it immune to the damage types of the mask.
    void immune(int mask) {
        monster->getFightEffects().insertEffect(std::make_shared<FightEffectVO>(object({{"id", 1}, {"immuns", mask}})));
    }

protected:
    /// The target id of the one cast sent, or 0 when none was sent.
    int castTarget() {
        const auto casts = sentOf("castSpell");
        // More than one cast also gives 0, so a cast sent twice fails a row that expects a target.
        return casts.size() == 1 ? casts[0].get("targetId").toInt() : 0;
    }
};

// Each row is asked twice, first as a check and then for real, and both answers have to agree.
TEST_F(SpellTargeting, TheTargetTypePicksTheTargetAndItsFallbacks) {
    duel();
    FightModel* fight = FightModel::getInstance();
    auto ally = seam->addFighter(11, 50, 50, 0, 0);
    ally->setTeam(1);
    auto enemy = seam->addFighter(21, 50, 50, 0, 0);
    enemy->setTeam(2);
    // Template 40 aims at an enemy; 41 has a type the model does not know, which must be refused
    // even with an opponent, an ally and an enemy all set.
    putTemplate(40, {{"spellTargetType", kEnemy}});
    putTemplate(41, {{"spellTargetType", 9}});
    storeTemplates();
    const struct {
        const char* what;
        int tpl;
        bool opponent, allyTarget, enemyTarget;
        int target;  // 0: refused
    } rows[] = {
        {"opp", kStrike, true, false, false, kMonster},
        {"opp without an opponent", kStrike, false, false, false, 0},
        {"enemy target", 40, true, false, true, 21},
        {"enemy without a target: the opponent", 40, true, false, false, kMonster},
        {"enemy without either", 40, false, false, false, 0},
        {"ally target", kHeal, true, true, false, 11},
        {"ally without a target: the caster", kHeal, true, false, false, kMe},
        {"self", kPotion, false, false, false, kMe},
        {"an unknown target type", 41, true, true, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sent.clear();
        // Nobody answers the casts of this case, so the one from the row before is dropped here.
        manager()->clear();
        // All three targets are set in each row, to null where the row has none, because the model
        // keeps them from one row to the next.
        me->setOpponent(row.opponent ? monster : nullptr);
        fight->setAllyTarget(row.allyTarget ? ally : nullptr);
        fight->setEnemyTarget(row.enemyTarget ? enemy : nullptr);
        EXPECT_EQ(fight->selectSpellTarget("x", tpl(row.tpl), "book", true), row.target != 0);
        EXPECT_TRUE(sent.empty()) << "check-only sends nothing";
        EXPECT_EQ(fight->selectSpellTarget("x", tpl(row.tpl), "book", false), row.target != 0);
        // A refused row expects 0, the same value `castTarget` gives when nothing was sent.
        EXPECT_EQ(castTarget(), row.target);
    }
    // The model is a singleton that outlives the case, so the targets set here are taken back.
    fight->setAllyTarget(nullptr);
    fight->setEnemyTarget(nullptr);
}

TEST_F(SpellTargeting, ACastIsFiledForemostWithTheBookIdOrTheSourceKey) {
    duel();
    FightModel* fight = FightModel::getInstance();
    addItem("p1", kPotion, {{"belt", 2}});
    fight->addSpellSourceKey("p1");
    // For the book the key is not used: "ignored" must not show up in the request, which carries
    // the template id instead.
    ASSERT_TRUE(fight->selectSpellTarget("ignored", tpl(kStrike), "book", false));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("srcType").toInt(), kBook);
    // The kind is checked as well as the value, because a book cast sends an integer id and a belt
    // cast sends the item key as text.
    EXPECT_EQ(sent[0].get("srcId").getKind(), core::AmfKind::Integer);
    EXPECT_EQ(sent[0].get("srcId").toInt(), kStrike);
    // Taking the first entry relies on the strike being the only request that waits at this point.
    const auto cast = manager()->getWaitingRequests().begin()->second;
    EXPECT_TRUE(cast->isForemost());
    EXPECT_EQ(cast->getQueueNames(), CommandQueues::foremost);
    // The first cast is answered before the second is made, as the second is expected to go out at
    // once.
    reply(*cast, object({{"status", true}}));

    ASSERT_TRUE(fight->selectSpellTarget("p1", tpl(kPotion), "belt", false));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("srcType").toInt(), kBelt);
    EXPECT_EQ(sent[1].get("srcId").toString(), "p1");
    // The potion goes to the caster although an opponent is set.
    EXPECT_EQ(sent[1].get("targetId").toInt(), kMe);
}

// Refusal is checked on both sides: the return value and the number of casts sent, one for an
// allowed row and none for a refused one.
TEST_F(SpellTargeting, TheChecksRefuseWithoutSending) {
    FightModel* fight = FightModel::getInstance();
    // Templates 50 to 52 differ only in the restriction's value: 0 refuses, while 3 and NaN let
    // the cast through. NaN equals nothing, not even 0, so it does not count as a refusal.
    putTemplate(50, {{"spellTargetType", kOpp}, {"spellRestrict", num(0)}});
    putTemplate(51, {{"spellTargetType", kOpp}, {"spellRestrict", fn("value.div", {num(0), num(0)})}});
    putTemplate(52, {{"spellTargetType", kOpp}, {"spellRestrict", num(3)}});
    putTemplate(53, {{"spellTargetType", kOpp}});
    putTemplate(54, {{"spellTargetType", kOpp}, {"spellDmgType", 1}});
    storeTemplates();
    ExpressionContext context(nullptr, nullptr, 0);
    // Makes sure that 0 divided by 0 really gives NaN here; otherwise the NaN row would pass or
    // fail for another reason.
    ASSERT_TRUE(std::isnan(tpl(51)->m_fields.getExpression(34).evaluate(context)));
    using Setup = std::function<void(SpellTargeting&)>;
    const Setup none = [](SpellTargeting&) {};
    const struct {
        const char* what;
        Setup setup;
        bool ready;
        int tpl;
        const char* key;
        const char* source;
        bool allowed;
    } rows[] = {
        {"ready", none, true, kStrike, "", "book", true},
        {"not ready", none, false, kStrike, "", "book", false},
        {"no template", none, true, 0, "", "book", false},
        {"level too low", [](SpellTargeting&) { user()->getData().m_level = 0; }, true, kStrike, "", "book", false},
        {"a dragon's spell without a dragon", none, true, kDragonSpell, "", "book", false},
        {"a dragon's spell with a dragon", [](SpellTargeting& t) { t.me->setDragon(1); }, true, kDragonSpell, "",
         "book", true},
        {"restriction 0", none, true, 50, "", "book", false},
        {"restriction NaN", none, true, 51, "", "book", true},
        {"restriction 3", none, true, 52, "", "book", true},
        {"personal needs no key", none, true, 53, "-1", "personal", true},
        {"dragonform needs no key", none, true, 53, "-2", "dragonform", true},
        {"an immune target", [](SpellTargeting& t) { t.immune(1); }, true, 54, "", "book", false},
        {"immune to another damage type", [](SpellTargeting& t) { t.immune(2); }, true, 54, "", "book", true},
        {"a bag key never listed", none, true, 53, "zz", "bag", false},
        {"a bag key listed", [](SpellTargeting&) { FightModel::getInstance()->addSpellSourceKey("s1"); }, true, 53,
         "s1", "bag", true},
        {"a bag key removed", [](SpellTargeting&) {
             // Listed and removed again, the key has to be refused just like one that was never
             // listed.
             FightModel::getInstance()->addSpellSourceKey("s1");
             FightModel::getInstance()->removeSpellSource("s1", 0);
         },
         true, 53, "s1", "bag", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The fight is built anew for each row, since the setups change its fighters: one gives a
        // dragon, others add an immunity.
        duel(row.ready);
        // The level belongs to the player's data and not to the fight, so it is restored before
        // the setup; otherwise the 0 of the level row would reach the rows after it.
        user()->getData().m_level = 5;
        row.setup(*this);
        // Cleared after the setup, so that only what the cast itself sends is counted.
        sent.clear();
        // A template number of 0 in the table stands for a null template.
        EXPECT_EQ(fight->selectSpellTarget(row.key, row.tpl ? tpl(row.tpl) : nullptr, row.source, false),
                  row.allowed);
        EXPECT_EQ(sentOf("castSpell").size(), row.allowed ? 1u : 0u);
        manager()->clear();
        // The key may still be listed from this row's setup, and it must not help a later row.
        fight->removeSpellSource("s1", 0);
        // Ends the row's fight. After the last row this also leaves no own fighter, which the
        // check behind the loop needs.
        seam.reset();
    }
    // Without an own fighter nothing can be cast.
    EXPECT_FALSE(fight->selectSpellTarget("", tpl(kStrike), "book", true));
}

TEST_F(SpellTargeting, AfterTheFinishACastIsStillPossibleButNotSent) {
    duel();
    seam->setFinishAnnounced(true);
    // The true result tells this case from a refusal: the checks pass as before and only the
    // sending is left out.
    EXPECT_TRUE(FightModel::getInstance()->selectSpellTarget("", tpl(kStrike), "book", false));
    EXPECT_TRUE(sent.empty());
}

TEST_F(SpellTargeting, ASourceGoesByItsKeyOrByTheTemplateItWasListedFor) {
    duel();
    FightModel* fight = FightModel::getInstance();
    addItem("p1", kPotion, {{"belt", 1}});
    addItem("s1", kScroll, {{"bag", 1}});
    FightUserVO::Spells spells;
    spells[kBelt]["p1"].setCnt(1);
    spells[kBag]["s1"].setCnt(1);
    // The spells have to be on the fighter before the sources are applied. The object passed next
    // is empty, so the two keys can only come from here.
    me->setSpells(spells);
    fight->applySpellSources(object({}));
    ASSERT_TRUE(fight->hasSpellSourceKey("p1") && fight->hasSpellSourceKey("s1"));
    // Listening starts after the sources are listed, so only the later changes are counted.
    ModelEvents events({BusEvent::kFightItemStatus});
    // By the template of a non-stacked item: the potion's key goes.
    fight->removeSpellSource("", kPotion);
    // With an empty key the template decides: the potion's number is enough to find "p1".
    EXPECT_FALSE(fight->hasSpellSourceKey("p1"));
    // A stacked item is not listed by its template; an unknown key changes nothing.
    fight->removeSpellSource("", kScroll);
    fight->removeSpellSource("zz", 0);
    EXPECT_TRUE(fight->hasSpellSourceKey("s1"));
    fight->removeSpellSource("s1", 0);
    EXPECT_FALSE(fight->hasSpellSourceKey("s1"));
    // Four removals were asked for and two took a source away, "p1" and "s1"; the other two must
    // not refresh anything.
    EXPECT_EQ(events.ids.size(), 2u) << "one refresh for each source that went";
    fight->addSpellSourceKey("p1");
    EXPECT_TRUE(fight->hasSpellSourceKey("p1"));
    // Listing a source again refreshes once more, which makes three.
    EXPECT_EQ(events.ids.size(), 3u);
}

TEST_F(SpellTargeting, PersSelfSyncsTheCountsAndBringsCooldownsCostsAndPersonalSources) {
    FightModel* fight = FightModel::getInstance();
    // The local counts differ from the server's on purpose: the belt holds 3 against 1, and the
    // scroll's bag holds 4 against 6.
    addItem("p1", kPotion, {{"belt", 3}, {"bag", 5}});
    addItem("p2", kPotion, {{"moroksBelt", 2}});
    addItem("s1", kScroll, {{"bag", 4}});
    // Sources are grouped by their type and then keyed by item. Item sources bring a count, while
    // the personal ones bring a template under the keys "-1" and "-2".
    Amf spells = object({{std::to_string(kBelt).c_str(), object({{"p1", object({{"cnt", 1}})}})},
                         {std::to_string(kMoroks).c_str(), object({{"p2", object({{"cnt", 2}})}})},
                         {std::to_string(kBag).c_str(), object({{"s1", object({{"cnt", 6}})}})},
                         {std::to_string(kPersonal).c_str(),
                          object({{"-1", object({{"itemTplId", kHeal}})}, {"-2", object({{"itemTplId", kDragonSpell}})}})}});
    // Builds the same fight with or without cooldowns, so that the second read differs only in the
    // missing "spellCd".
    auto state = [&](bool withCd) {
        FightStateBuilder b;
        b.add(FightStateBuilder::fighter(kMonster, 2, 60, 0));
        b.self(FightStateBuilder::fighter(kMe, 1, 100, 50), kMonster);
        b.selfMember("spells", spells);
        b.selfMember("spellCosts", object({{"2", 1.5}, {"9", 3.0}}));
        if (withCd) b.selfMember("spellCd", object({{"1", 6}, {"9", 2}}));
        return b.build();
    };
    seam = std::make_unique<FightSeam>();
    const int refreshes = fight->getBagViewRefreshes();
    // The server's count replaces the local one and is not added to it: the belt goes from 3 to 1
    // and the scroll from 4 to 6.
    seam->readState(state(true));
    EXPECT_EQ(placeCount("p1", "belt"), 1);
    EXPECT_EQ(placeCount("p1", "bag"), 5) << "the belt's source counts the belt only";
    EXPECT_EQ(placeCount("p2", "moroksBelt"), 2);
    EXPECT_EQ(placeCount("s1", "bag"), 6);
    // Two counts changed, yet the whole state causes a single refresh.
    EXPECT_EQ(fight->getBagViewRefreshes(), refreshes + 1);
    for (const char* key : {"p1", "p2", "s1", "-1", "-2"}) EXPECT_TRUE(fight->hasSpellSourceKey(key)) << key;
    EXPECT_EQ(fight->getSpellGroupCooldown(1), 6);
    EXPECT_EQ(fight->getSpellGroupCooldown(9), 0) << "not a group";
    EXPECT_DOUBLE_EQ(fight->getSpellGroupFactor(2), 1.5);
    // Group 9 came with a factor of 3.0 and a cooldown of 2, but both are dropped and the neutral
    // values are read.
    EXPECT_DOUBLE_EQ(fight->getSpellGroupFactor(9), 1.0);
    const auto own = fight->getMyUser();
    ASSERT_TRUE(own);
    // The key decides the role of a personal source: "-1" becomes the resurrect spell and "-2" the
    // direct spell.
    EXPECT_EQ(own->getResurrectSpellId(), kHeal);
    EXPECT_EQ(own->getDirectSpellId(), kDragonSpell);

    // The next fight: its "persSelf" without "spellCd" gets the kept cooldowns again, and counts
    // already equal still refresh the belts.
    seam->readState(state(false));
    EXPECT_EQ(fight->getSpellGroupCooldown(1), 6);
    EXPECT_EQ(fight->getBagViewRefreshes(), refreshes + 2);
    EXPECT_EQ(placeCount("p1", "belt"), 1);
    fight->reset();
    // The reset ends what was kept between the fights: the 6 is gone, while the three groups
    // themselves stay.
    EXPECT_EQ(fight->getSpellGroupCooldown(1), 0);
    EXPECT_EQ(fight->getSpellGroups().size(), 3u);
}

}  // namespace
}  // namespace qm::test
