// Fight effects: an effect read from its object, a fighter's effect set with its immunity masks,
// stun count and mount effect, immunity and spell-group answers, the dragonform and the finish;
// the fighter's effects with their maxima and views, its announced opponents and its mount.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/log/Logger.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightEffects.h"
#include "modules/fight/model/FightFinishVO.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/Char.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/StaticStoreFixture.h"

// Own namespace: the module's test files are compiled together.
namespace qm::test::fight_effects {
namespace {

using core::Amf;
using Members = std::initializer_list<std::pair<const char*, Amf>>;

/// A fighter node that counts what the fighter record asks of it instead of playing it.
class RecordingChar : public Char {
public:
    void stun() override { ++m_stunCalls; }
    void refreshPose() override { ++m_refreshPoseCalls; }
    // Only counted, so no animation ever ends by itself: a test that wants the mount gone has to
    // dispatch the end of "mount_die" on the node.
    void mountDie() override { ++m_mountDieCalls; }
    int getStunCalls() const { return m_stunCalls; }
    int getRefreshPoseCalls() const { return m_refreshPoseCalls; }
    int getMountDieCalls() const { return m_mountDieCalls; }

private:
    int m_stunCalls = 0;
    int m_refreshPoseCalls = 0;
    int m_mountDieCalls = 0;
};

constexpr int kOwn = 10;
constexpr int kRider = 20;
constexpr int kEffAddType = 60;
constexpr int kEffDropType = 61;
// "spellTargetType" fight constants.
constexpr int kTargetOpp = 2;
constexpr int kTargetSelf = 3;
// Spell templates: damage type 4 or 1, aimed at the opponent or at the caster.
constexpr int kFireAtOpp = 501;
constexpr int kFireAtSelf = 502;
constexpr int kIceAtOpp = 503;
constexpr int kIceAtSelf = 504;

// Builds an Amf array with named members, the shape the records are read from. A key given twice
// keeps its last value, and no members at all gives an empty array.
Amf object(Members members = {}) {
    Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

// Time and order are the stamps by which a fighter tells newer values from older ones, so a test
// about stale data sets them here. With both left at 0 an event is the oldest possible among
// non-negative times.
std::shared_ptr<BaseEvent> event(const Amf& data, int type, double time = 0.0, int order = 0) {
    auto e = BaseEvent::create(data, type);
    e->setTime(time);
    e->setIndex(order);
    return e;
}

// Names the effect by its id alone, without a target; the set or fighter it is handed to decides
// where the id is looked up.
std::shared_ptr<BaseEvent> drop(int id) {
    return BaseEvent::create(object({{"evt", "effDrop"}, {"id", id}}), kEffDropType);
}

/// Counts the events a dispatcher sent, by id, with their parameters.
class EventCounter : public EventListener {
public:
    // One counter may listen to several sources. count() then sums over them, because the sender
    // is not written down.
    void listen(EventDispatcher& source, std::initializer_list<int> ids) {
        for (int id : ids) source.addListener(id, this);
    }
    // The parameters are stored with the id, so a test can still read what the last event carried
    // after the dispatch is over.
    void onEvent(int id, EventDispatcher*, const EventParams& params) override { events.emplace_back(id, params); }
    int count(int id) const {
        int n = 0;
        for (const auto& entry : events) n += entry.first == id;
        return n;
    }
    std::vector<std::pair<int, EventParams>> events;
};

/// An effects view that writes down what it was asked to show.
class RecordingView : public FightEffectsView {
public:
    // Two views may share one list of calls; their entries then stand in the order in which the
    // views were asked, which separate lists would not show.
    RecordingView(std::string name, std::shared_ptr<std::vector<std::string>> calls)
        : m_name(std::move(name)), m_calls(std::move(calls)) {}
    // An entry reads name, number of effects and mode: two effects shown by the view "top" without
    // clearing become "top:2 add".
    void showEffects(const std::map<int, std::shared_ptr<FightEffectVO>>& effects, bool reset) override {
        m_calls->push_back(m_name + ":" + std::to_string(effects.size()) + (reset ? " reset" : " add"));
    }
    void onRoundChanged(int) override {}

private:
    std::string m_name;
    std::shared_ptr<std::vector<std::string>> m_calls;
};

/// A step that holds its queue until the test completes it.
class BlockingCmd : public BaseCmd {
public:
    // Put in the fight queue ahead of the code under test, it makes a step filed later stay in
    // getWaiting(), where it can be counted before it runs.
    BlockingCmd() : BaseCmd("blocker") { setQueueNames(CommandQueues::fight); }
};

// Gives each test the constants and four spell templates it needs, an emptied command manager and
// two recorders: "fight" for three events of the model and "log" for log records. The model and
// the command manager are singletons, so what a test leaves in them is cleared in TearDown, and
// commands are cleared once more in SetUp.
class FightEffectsTest : public StaticStoreFixture {
protected:
    void SetUp() override {
        StaticStoreFixture::SetUp();
        MainThreadQueue::getInstance();
        CommandsManager::getInstance()->clear();
        // Delivers what is still queued before the recorders are put to use, so that messages from
        // earlier work do not count for this test.
        drainMainThreadAndBus();
        store(&World::setFightConst,
              AmfMap<AmfMap<int>>(object({{"spellTargetType", object({{"opp", kTargetOpp}, {"self", kTargetSelf}})}})));
        AmfLongMap<ItemTpl> tpls;
        // Files a template under the same id it carries, since the effects find their template
        // through that id.
        auto put = [&tpls](int id, int dmgType, int targetType, Amf groups) {
            tpls[id] = ItemTpl(object({{"id", id},
                                       {"spellDmgType", dmgType},
                                       {"spellTargetType", targetType},
                                       {"spellGroup", std::move(groups)}}));
        };
        // The keys of the last argument are spell groups. Their values are not what
        // hasSpellGroupCount counts: group 2 has 3 here and 1 in the next template, yet one effect
        // of each makes a count of 2.
        put(kFireAtOpp, 4, kTargetOpp, object({{"2", 3}}));
        put(kFireAtSelf, 4, kTargetSelf, object({{"2", 1}, {"3", 1}}));
        put(kIceAtOpp, 1, kTargetOpp, object());
        put(kIceAtSelf, 1, kTargetSelf, object());
        store(&World::setItemTpls, std::move(tpls));
        // Joined last, so nothing dispatched while the store is being filled is counted.
        fight->listen(*FightModel::getInstance(),
                      {BusEvent::kFightOwnStunChanged, BusEvent::kFightOpponentSet, BusEvent::kFightMountDied});
    }
    void TearDown() override {
        CommandsManager::getInstance()->clear();
        // Reset comes before the drain, so whatever it queues is delivered while the static store
        // still stands.
        FightModel::getInstance()->reset();
        drainMainThreadAndBus();
        StaticStoreFixture::TearDown();
    }

    /// An effAdd of the effect object for the fighter.
    static void addEffect(const std::shared_ptr<FightUserVO>& fighter, Members members, double time = 0.0,
                          int order = 0) {
        // The target is written after the given members and so wins over a "targetId" among them:
        // the effect is always aimed at the fighter that receives it.
        Amf data = object(members);
        data["targetId"] = fighter->getId();
        fighter->addEffect(event(data, kEffAddType, time, order));
    }
    /// Log records whose message starts with the text.
    std::vector<std::shared_ptr<Varnok::Log::Record>> messages(const std::string& prefix) {
        // Log records reach the recorder through the main thread and the bus, so without this
        // drain a message just written would be missed.
        drainMainThreadAndBus();
        std::vector<std::shared_ptr<Varnok::Log::Record>> out;
        for (const auto& record : log.records(""))
            if (record->getMessage().compare(0, prefix.size(), prefix) == 0) out.push_back(record);
        return out;
    }

    std::unique_ptr<EventCounter> fight = std::make_unique<EventCounter>();
    BusRecorder log{BusEvent::kLogRecord};
};

// ---- one effect ----

TEST_F(FightEffectsTest, AnEffectKeepsItsInitialValuesForMissingMembersAndOnlyGrowsItsRoundAndExpiry) {
    // The expected columns show how the two flags are stored: true becomes 1, false 2, and a
    // missing member 3, which is both bits together. A value of 3 therefore means "not restricted"
    // and not an error.
    struct Case {
        const char* what;
        Amf source;
        int dropRound;
        double expireTime;
        int direct;
        int botCast;
    };
    // Round and expiry start at 0 and only rise, so -2 and -5.0 leave them at 0. Flags sent as
    // numbers count like booleans: 1 is stored as 1 and 0 as 2.
    const Case cases[] = {
        {"nothing given", object(), 0, 0.0, 3, 3},
        {"negative round and expiry", object({{"dropRound", -2}, {"expireTime", -5.0}}), 0, 0.0, 3, 3},
        {"flags false and true", object({{"direct", false}, {"botCast", true}}), 0, 0.0, 2, 1},
        {"flags as numbers", object({{"direct", 1}, {"botCast", 0}, {"dropRound", 4}}), 4, 0.0, 1, 2},
    };
    for (const Case& c : cases) {
        auto effect = std::make_shared<FightEffectVO>(c.source);
        EXPECT_EQ(effect->getDropRound(), c.dropRound) << c.what;
        EXPECT_EQ(effect->getExpireTime(), c.expireTime) << c.what;
        EXPECT_EQ(effect->getDirect(), c.direct) << c.what;
        EXPECT_EQ(effect->getBotCast(), c.botCast) << c.what;
    }

    // "evtTime" is left out on purpose, so that the checks of the raw value below meet a member
    // that is present but undefined.
    auto effect = std::make_shared<FightEffectVO>(object({{"id", 4},
                                                          {"targetId", 9},
                                                          {"evtId", 12},
                                                          {"itemTplId", 5},
                                                          {"type", "stuns"},
                                                          {"immuns", 6},
                                                          {"mountDeath", true},
                                                          {"dropRound", 5},
                                                          {"expireTime", 100.0}}));
    EXPECT_EQ(effect->getType(), "stuns");
    EXPECT_EQ(effect->getItemTplId(), 5);
    EXPECT_EQ(effect->getImmuns(), 6);
    EXPECT_TRUE(effect->isMountDeath());
    // The raw value holds the four members, an absent one as undefined, and nothing else.
    EXPECT_EQ(effect->getRaw().get("id").toInt(), 4);
    EXPECT_EQ(effect->getRaw().get("targetId").toInt(), 9);
    EXPECT_EQ(effect->getRaw().get("evtId").toInt(), 12);
    EXPECT_TRUE(effect->getRaw().hasKey("evtTime"));
    EXPECT_EQ(effect->getRaw().get("evtTime").getKind(), core::AmfKind::Undefined);
    EXPECT_FALSE(effect->getRaw().hasKey("type"));

    // Both values are below the stored ones, 3 against 5 and 50 against 100, so neither is taken.
    // The raw value has no such memory and is built from this source alone, which has no id.
    effect->read(object({{"dropRound", 3}, {"expireTime", 50.0}}));
    EXPECT_EQ(effect->getDropRound(), 5);
    EXPECT_EQ(effect->getExpireTime(), 100.0);
    EXPECT_EQ(effect->getRaw().get("id").getKind(), core::AmfKind::Undefined);  // taken anew
    EXPECT_EQ(effect->getId(), 4);                                              // kept
    // 7 is above the stored 5, so this time the round moves.
    effect->read(object({{"dropRound", 7}}));
    EXPECT_EQ(effect->getDropRound(), 7);
}

// ---- a fighter's effect set ----

TEST_F(FightEffectsTest, MasksStunsAndTheMountEffectFollowInsertsAndDrops) {
    FightEffects effects;
    // With no immunity bits an effect adds nothing to the direct and caster masks either, although
    // its own flags are 1 and 1. Otherwise a plain buff would widen the immunity granted by
    // another effect.
    effects.addEffect(object({{"id", 1}, {"immuns", 0}, {"direct", true}, {"botCast", true}}));
    EXPECT_EQ(effects.getImmunsMask(), 0);
    EXPECT_EQ(effects.getDirectMask(), 0);
    EXPECT_EQ(effects.getBotCastMask(), 0);

    // This one has immunity bits, so its flags count: direct true gives 1, and the missing caster
    // flag gives 3.
    effects.addEffect(object({{"id", 2}, {"immuns", 4}, {"direct", true}}));
    EXPECT_EQ(effects.getImmunsMask(), 4);
    EXPECT_EQ(effects.getDirectMask(), 1);
    EXPECT_EQ(effects.getBotCastMask(), 3);  // not given: both kinds of caster

    auto stun = effects.addEffect(object({{"id", 3}, {"type", "stuns"}}));
    // A second object under a held id is a replacement. The stun count has to stay at 1; counting
    // the new one without taking the old one off would give 2 and leave a stun behind after the
    // drop.
    effects.insertEffect(std::make_shared<FightEffectVO>(object({{"id", 3}, {"type", "stuns"}})));
    EXPECT_EQ(effects.getStunCount(), 1);
    auto mount = effects.addEffect(object({{"id", 5}, {"type", "mounts"}}));
    EXPECT_EQ(effects.getMountEffectId(), 5);

    EventCounter dropped;
    // Fetched again because the drop is dispatched by the object in the set, and the one returned
    // by the first call is no longer there.
    auto storedStun = effects.findEffect(3);
    ASSERT_TRUE(storedStun);
    EXPECT_NE(storedStun, stun);  // the second object replaced the first
    dropped.listen(*storedStun, {BusEvent::kFightEffectDropped});
    dropped.listen(*mount, {BusEvent::kFightEffectDropped});
    // An id that is not held is passed over and does not stop the rest of the batch, so one event
    // comes from two drops.
    effects.dropEffects({drop(3), drop(99)});
    EXPECT_EQ(effects.getStunCount(), 0);
    EXPECT_FALSE(effects.findEffect(3));
    EXPECT_EQ(dropped.count(BusEvent::kFightEffectDropped), 1);
    EXPECT_EQ(effects.getImmunsMask(), 4);  // recounted from what is left
    EXPECT_FALSE(effects.dropEffect(drop(99)));

    // Only effect 1 is left, which has no immunity bits, so the masks fall back to 0. The counter
    // goes from 1 to 2 and not to 3 because it listens to the mount effect but not to effect 2.
    effects.dropEffects({drop(2), drop(5)});
    EXPECT_EQ(effects.getImmunsMask(), 0);
    EXPECT_EQ(effects.getDirectMask(), 0);
    EXPECT_EQ(effects.getBotCastMask(), 0);
    EXPECT_EQ(effects.getMountEffectId(), 0);
    EXPECT_EQ(dropped.count(BusEvent::kFightEffectDropped), 2);
    EXPECT_EQ(effects.getEffects().size(), 1u);
}

TEST_F(FightEffectsTest, ImmunityNeedsTheDamageTypeTheDirectnessAndTheCasterKindAtOnce) {
    FightEffects effects;
    // Stored as damage bits 4, direct 1 and caster 2: fire aimed at the opponent and cast by a
    // player.
    effects.addEffect(object({{"id", 1}, {"immuns", 4}, {"direct", true}, {"botCast", false}}));
    struct Row {
        int tpl;
        bool casterIsBot;
        bool immune;
    };
    // All eight combinations of damage type, aim and caster. Only the first meets the three
    // conditions; each other row fails at least one, such as ice, whose type 1 shares no bit with
    // 4.
    const Row rows[] = {
        {kFireAtOpp, false, true},  {kFireAtOpp, true, false},  {kFireAtSelf, false, false},
        {kFireAtSelf, true, false}, {kIceAtOpp, false, false},  {kIceAtOpp, true, false},
        {kIceAtSelf, false, false}, {kIceAtSelf, true, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(effects.isImmune(world->getItemTpl(row.tpl), row.casterIsBot), row.immune)
            << row.tpl << (row.casterIsBot ? " by a bot" : " by a player");
    // A spell without a template is never covered, whatever the effects say.
    EXPECT_FALSE(effects.isImmune(nullptr, false));

    // Directness not given covers spells aimed anywhere.
    effects.addEffect(object({{"id", 2}, {"immuns", 4}, {"botCast", false}}));
    // The new effect has direct 3, so fire aimed at the caster is now covered too. Ice stays
    // uncovered, since neither effect has the bit for damage type 1.
    EXPECT_TRUE(effects.isImmune(world->getItemTpl(kFireAtSelf), false));
    EXPECT_FALSE(effects.isImmune(world->getItemTpl(kIceAtSelf), false));
}

TEST_F(FightEffectsTest, SpellGroupCountsCountTheEffectsWhoseTemplatesNameTheGroup) {
    FightEffects effects;
    effects.addEffect(object({{"id", 1}, {"itemTplId", kFireAtOpp}}));   // group 2
    effects.addEffect(object({{"id", 2}, {"itemTplId", kFireAtSelf}}));  // groups 2 and 3
    // An effect whose template is not in the store still sits in the set but belongs to no group.
    effects.addEffect(object({{"id", 3}, {"itemTplId", 999}}));          // no template
    struct Row {
        int group;
        int count;
        bool has;
    };
    // The question is "at least this many". Group 2 has two effects, so 1 and 2 hold and 3 does
    // not. A count of 0 or below is answered with false, although any group would reach it.
    const Row rows[] = {{2, 1, true}, {2, 2, true}, {2, 3, false}, {3, 1, true},
                        {3, 2, false}, {3, 0, false}, {7, 1, false}, {2, -1, false}};
    for (const Row& row : rows)
        EXPECT_EQ(effects.hasSpellGroupCount(row.group, row.count), row.has) << row.group << " x" << row.count;
}

TEST_F(FightEffectsTest, ANewListReplacesTheSetAndHandsTheEffectsLeftOutToTheFighter) {
    FightSeam seam;
    seam.setInProgress(true);
    // The mount effect carries the mount's death, or not; a list given densely or by keys.
    for (bool mountDeath : {true, false}) {
        SCOPED_TRACE(mountDeath ? "mount death given" : "no mount death");
        // One effect for each thing to be undone: a stun, a mount effect and a plain one that the
        // next list names again.
        Amf effects = object({{"1", object({{"id", 1}, {"type", "stuns"}})},
                              {"2", object({{"id", 2}, {"type", "mounts"}, {"mountDeath", mountDeath}})},
                              {"3", object({{"id", 3}})}});
        auto rider = seam.addFighter(object({{"id", kRider}, {"team", 2}, {"mount", object({{"id", 1}})},
                                             {"effects", effects}}));
        auto node = std::make_shared<RecordingChar>();
        rider->setChar(node);
        ASSERT_TRUE(rider->hasLivingMount());
        EXPECT_EQ(rider->getFightEffects().getStunCount(), 1);
        EXPECT_EQ(rider->getFightEffects().getMountEffectId(), 2);
        auto kept = rider->getFightEffects().findEffect(3);
        EventCounter dropped;
        // All three are listened to, so the count of 2 below also proves that effect 3, replaced
        // by a new object under the same id, was not announced as dropped.
        for (int id : {1, 2, 3}) dropped.listen(*rider->getFightEffects().findEffect(id), {BusEvent::kFightEffectDropped});
        // Drops what building the rider and the pass before it caused, so the counts below belong
        // to the update alone.
        fight->events.clear();

        // The same two effects in both shapes. Neither has a "targetId", so the checks below also
        // show that the fighter's own id is filled in.
        Amf next(core::AmfKind::Array);
        if (mountDeath) {
            next.append(object({{"id", 3}, {"immuns", 2}}));
            next.append(object({{"id", 4}}));
        } else {
            next["0"] = object({{"id", 3}, {"immuns", 2}});
            next["1"] = object({{"id", 4}});
        }
        rider->update(event(object({{"id", kRider}, {"effects", next}}), 36));

        const auto& now = rider->getFightEffects();
        EXPECT_EQ(dropped.count(BusEvent::kFightEffectDropped), 2);
        ASSERT_EQ(now.getEffects().size(), 2u);
        EXPECT_NE(now.findEffect(3), kept);
        EXPECT_EQ(now.findEffect(3)->getTargetId(), kRider);
        EXPECT_EQ(now.findEffect(4)->getTargetId(), kRider);
        // The 2 comes from the new object of effect 3; the old one had no immunity bits.
        EXPECT_EQ(now.getImmunsMask(), 2);
        EXPECT_EQ(now.getStunCount(), 0);
        EXPECT_EQ(node->getRefreshPoseCalls(), 1);  // the stun ended on the node
        // With the death given the mount is left to its own event; else it dies now: the node plays
        // the mount's death and the step ends when the node reports the label's end.
        EXPECT_EQ(node->getMountDieCalls(), mountDeath ? 0 : 1);
        // Sent in both passes. When the death was given with the effect, no step is waiting for
        // this label, so the mount has to survive it.
        node->dispatch(Char::kAnimationEndEvent, EventParams{{"animation", std::string("mount_die")}});
        EXPECT_EQ(rider->hasLivingMount(), mountDeath);
        EXPECT_EQ(fight->count(BusEvent::kFightMountDied), mountDeath ? 0 : 1);
    }
}

TEST_F(FightEffectsTest, ARecordOutsideTheFightLosesTheEffectsLeftOutWithoutTouchingTheFightersRecord) {
    FightSeam seam;
    // Two records with the same id, of which only this one is held by the model. Both have an
    // effect 1, so a drop that looked up its fighter by id would take the effect from the wrong
    // record.
    auto held = seam.addFighter(object({{"id", kRider}, {"effects", object({{"0", object({{"id", 1}})}})}}));
    auto stray = FightSeam::makeFighter(kRider);
    stray->update(event(object({{"effects", object({{"0", object({{"id", 1}, {"type", "stuns"}})}})}}), 36));
    ASSERT_EQ(stray->getFightEffects().getStunCount(), 1);

    // Leaves out effect 1, which the stray record must lose itself, stun count included, while the
    // held record keeps its own.
    stray->update(event(object({{"effects", object({{"0", object({{"id", 2}})}})}}), 36));
    EXPECT_FALSE(stray->getFightEffects().findEffect(1));
    EXPECT_TRUE(stray->getFightEffects().findEffect(2));
    EXPECT_EQ(stray->getFightEffects().getStunCount(), 0);
    EXPECT_TRUE(held->getFightEffects().findEffect(1));
}

TEST_F(FightEffectsTest, ADragonformReadAgainKeepsItsCountersAndTheFinishDefaultsToNoWinner) {
    auto fighter = FightSeam::makeFighter(kRider);
    fighter->update(event(object({{"dragonform", object({{"botTplId", 7},
                                                          {"weaponTplId", 9},
                                                          {"actionPoints", 3},
                                                          {"rage", 2},
                                                          {"summoned", true},
                                                          {"parts", object({{"head", 1}})}})}}),
                          19));
    auto form = fighter->getDragonform();
    ASSERT_TRUE(form);
    // Names only the bot template. The same object is read again, so whoever holds it sees the
    // change: members left out go back to their defaults, 0, false and empty, while action points
    // and rage keep 3 and 2.
    fighter->update(event(object({{"dragonform", object({{"botTplId", 8}})}}), 19));
    EXPECT_EQ(fighter->getDragonform(), form);
    EXPECT_EQ(form->getBotTplId(), 8);
    EXPECT_EQ(form->getWeaponTplId(), 0);
    EXPECT_FALSE(form->isSummoned());
    EXPECT_FALSE(form->getParts().hasKey("head"));
    EXPECT_EQ(form->getActionPoints(), 3);
    EXPECT_EQ(form->getRage(), 2);

    // Without a "winnerTeam" the finish answers 0, which is neither team 1 nor team 2.
    EXPECT_EQ(FightFinishVO(object()).getWinnerTeam(), 0);
    EXPECT_EQ(FightFinishVO(object({{"winnerTeam", 2}})).getWinnerTeam(), 2);
}

// ---- the fighter's effects ----

TEST_F(FightEffectsTest, NewMaximaFromAnEffectClipHpAndMpOnlyWhereTheStampsAllow) {
    struct Case {
        const char* what;
        double hpTime;  // when hp was last stamped (maxima at 10)
        // An initializer list is only a view of its pairs. They live as long as the table because
        // each row initialises its list in place; a copy of a row would not own them.
        Members effect;
        double time;
        int maxHp;
        int hp;
        int maxMp;
        int mp;
    };
    // hp starts at 80 of 100 and mp at 60 of 100, both maxima stamped 10. At time 20 a maximum of
    // 50 cuts hp to 50, while 150 leaves it at 80. At time 5 the maximum itself is refused. In the
    // last row it is taken, but hp was stamped at 50, after the effect, and so stays at 80, above
    // the new maximum.
    const Case cases[] = {
        {"lower maximum clips", 10, {{"maxHp", 50}, {"maxMp", 40}}, 20, 50, 50, 40, 40},
        {"higher maximum leaves hp", 10, {{"maxHp", 150}}, 20, 150, 80, 100, 60},
        {"older than the stamps", 10, {{"maxHp", 50}}, 5, 100, 80, 100, 60},
        {"hp stamped later", 50, {{"maxHp", 50}}, 20, 50, 80, 100, 60},
    };
    for (const Case& c : cases) {
        auto fighter = FightUserVO::create(
            event(object({{"id", kRider}, {"hp", 80}, {"maxHp", 100}, {"mp", 60}, {"maxMp", 100}}), 49, 10.0));
        // Writes the same 80 again to move only its stamp, so hp can be newer than the maxima.
        fighter->setHpStamped(80, c.hpTime, 0, true);
        addEffect(fighter, c.effect, c.time);
        EXPECT_EQ(fighter->getMaxHp(), c.maxHp) << c.what;
        EXPECT_EQ(fighter->getHp(), c.hp) << c.what;
        EXPECT_EQ(fighter->getMaxMp(), c.maxMp) << c.what;
        EXPECT_EQ(fighter->getMp(), c.mp) << c.what;
    }

    // Maxima older than the last ones taken are ignored as a whole.
    auto fighter = FightUserVO::create(event(object({{"id", kRider}, {"hp", 80}, {"maxHp", 100}}), 49, 10.0));
    // 90 at time 30 is taken and leaves hp at 80, which still fits. 40 at time 25 is older than
    // that, so neither the maximum nor hp may follow it.
    fighter->applyMaxValues(object({{"maxHp", 90}}), 30.0, 0);
    fighter->applyMaxValues(object({{"maxHp", 40}}), 25.0, 0);
    EXPECT_EQ(fighter->getMaxHp(), 90);
    EXPECT_EQ(fighter->getHp(), 80);
}

TEST_F(FightEffectsTest, AnEffectEndingThisRoundOnATargetWithoutNodeIsDroppedAtOnce) {
    FightSeam seam;
    seam.setInProgress(true);
    struct Case {
        const char* what;
        int round;
        int dropRound;
        bool node;
        bool target;
        bool dropped;
    };
    // The drop needs all conditions at once: the fighter is the target, has no node, and the
    // effect's drop round equals its round. In the second row 0 equals 0, yet a drop round of 0
    // means that none was given.
    const Case cases[] = {
        {"ends this round", 4, 4, false, true, true},   {"no drop round", 0, 0, false, true, false},
        {"ends later", 4, 5, false, true, false},       {"the node shows it", 4, 4, true, true, false},
        {"not a target", 4, 4, false, false, false},
    };
    int id = 0;
    for (const Case& c : cases) {
        // Both lookups below read the whole log, so lines of an earlier case would be counted
        // again.
        log.events.clear();
        auto fighter = seam.addFighter(object({{"id", kRider}, {"round", c.round}}));
        if (c.node) fighter->setChar(std::make_shared<RecordingChar>());
        // Set in each case, with null where the fighter is no target; otherwise the target of the
        // case before would remain.
        FightModel::getInstance()->setEnemyTarget(c.target ? fighter : nullptr);
        addEffect(fighter, {{"id", ++id}, {"dropRound", c.dropRound}});

        const auto lines = messages("Add effect=");
        // The drop is recognised by the line its event leaves in the log, which again arrives only
        // after a drain.
        const auto steps = [this] {
            drainMainThreadAndBus();
            return log.records(">> EVENT: effDrop");
        }();
        // Asserted and not just expected, because the first element of both lists is read below.
        ASSERT_EQ(lines.size(), c.dropped ? 1u : 0u) << c.what;
        ASSERT_EQ(steps.size(), c.dropped ? 1u : 0u) << c.what;
        if (!c.dropped) continue;
        EXPECT_EQ(lines[0]->getCategory(), 1);
        EXPECT_EQ(*lines[0]->getSource(), "");
        EXPECT_EQ(lines[0]->getMessage(),
                  "Add effect=" + std::to_string(id) + ", drop round=4, user=" + std::to_string(kRider) + "\n");
        // The drop is made on the spot and not received from the server, so its data must still
        // say whom it concerns.
        const std::string dump = steps[0]->getMessage();
        EXPECT_NE(dump.find("targetId"), std::string::npos) << dump;
    }
}

TEST_F(FightEffectsTest, AStunReachesTheNodeAndTheOwnFighterTellsTheModel) {
    FightSeam seam;
    seam.setInProgress(true);
    auto own = seam.addMyFighter(kOwn, 1);
    auto ownNode = std::make_shared<RecordingChar>();
    own->setChar(ownNode);
    auto other = seam.addFighter(object({{"id", kRider}}));
    auto otherNode = std::make_shared<RecordingChar>();
    other->setChar(otherNode);

    addEffect(own, {{"id", 1}, {"type", "stuns"}});
    EXPECT_EQ(ownNode->getStunCalls(), 1);
    EXPECT_EQ(fight->count(BusEvent::kFightOwnStunChanged), 1);
    EventCounter refreshed;
    refreshed.listen(*own->getFightEffects().findEffect(1), {BusEvent::kFightEffectRefreshed});
    // An effAdd under a held id refreshes the object in place, so the listener set on it a moment
    // ago still hears it. The stun count stays at 1 and the drop round becomes 3, but the node and
    // the model are told again as for a new stun.
    addEffect(own, {{"id", 1}, {"type", "stuns"}, {"dropRound", 3}});  // the same stun again
    EXPECT_EQ(refreshed.count(BusEvent::kFightEffectRefreshed), 1);
    EXPECT_EQ(own->getFightEffects().getStunCount(), 1);
    EXPECT_EQ(own->getFightEffects().findEffect(1)->getDropRound(), 3);
    EXPECT_EQ(ownNode->getStunCalls(), 2);
    EXPECT_EQ(fight->count(BusEvent::kFightOwnStunChanged), 2);

    // With the last stun gone the node is asked to refresh its pose instead of being stunned
    // again, and the model hears its third change: two stuns added and one dropped.
    own->onEffectsDropped({drop(1)}, false);
    EXPECT_EQ(ownNode->getRefreshPoseCalls(), 1);
    EXPECT_EQ(fight->count(BusEvent::kFightOwnStunChanged), 3);

    // The same two steps on another fighter reach its node but not the model, whose count stays at
    // 3.
    addEffect(other, {{"id", 2}, {"type", "stuns"}});
    other->onEffectsDropped({drop(2)}, false);
    EXPECT_EQ(otherNode->getStunCalls(), 1);
    EXPECT_EQ(otherNode->getRefreshPoseCalls(), 1);
    EXPECT_EQ(fight->count(BusEvent::kFightOwnStunChanged), 3);  // only for the own fighter
}

TEST_F(FightEffectsTest, TheMountDiesWithItsEffectThroughItsStepOrAtOnceForAnInvisibleRider) {
    FightSeam seam;
    seam.setInProgress(true);
    struct Case {
        const char* what;
        bool invisible;
        bool mountDeathGiven;
        int dropId;  // 2 the mount effect, 1 another effect
        bool node;
        bool mountLeft;
        bool stepFiled;
    };
    // A step is filed only if the mount effect itself is dropped, no death came with the drop, and
    // the rider is visible and has a node. An invisible rider loses the mount at once, without a
    // step or an event. In the remaining rows the mount stays and nothing is filed.
    const Case cases[] = {
        {"visible rider", false, false, 2, true, true, true},
        {"invisible rider", true, false, 2, true, false, false},
        {"death given with the drop", false, true, 2, true, true, false},
        {"the mount effect stays", false, false, 1, true, true, false},
        {"no node", false, false, 2, false, true, false},
    };
    for (const Case& c : cases) {
        CommandsManager* commands = CommandsManager::getInstance();
        commands->clear();
        fight->events.clear();
        auto blocker = std::make_shared<BlockingCmd>();
        // Goes in before the rider is touched, so that a mount step has to wait and the state
        // before it runs can be checked.
        commands->addCommand(blocker, {});
        auto rider = seam.addFighter(object({{"id", kRider}, {"invis", c.invisible}, {"mount", object({{"id", 1}})}}));
        if (c.node) rider->setChar(std::make_shared<RecordingChar>());
        addEffect(rider, {{"id", 1}});
        addEffect(rider, {{"id", 2}, {"type", "mounts"}});

        // The second argument says that the mount's death arrived together with the drop; then the
        // mount is left alone here.
        rider->onEffectsDropped({drop(c.dropId)}, c.mountDeathGiven);
        EXPECT_EQ(rider->hasLivingMount(), c.mountLeft) << c.what;
        const CommandsQueue* queue = commands->findQueue("fight");
        ASSERT_TRUE(queue) << c.what;
        EXPECT_EQ(queue->getCurrent(), blocker) << c.what;
        EXPECT_EQ(queue->getWaiting().size(), c.stepFiled ? 1u : 0u) << c.what;
        // Releases the queue. In the cases without a step nothing follows, and the event count
        // below must still be 0.
        blocker->complete();
        // The step runs once the queue reaches it: the rider's node plays the mount's death; at its
        // end the mount goes and 44 names the rider.
        if (c.stepFiled) {
            // The cast holds because the only node a case gives its rider is a RecordingChar.
            auto node = std::static_pointer_cast<RecordingChar>(rider->getChar());
            EXPECT_EQ(node->getMountDieCalls(), 1) << c.what;
            EXPECT_EQ(fight->count(BusEvent::kFightMountDied), 0) << c.what;
            node->dispatch(Char::kAnimationEndEvent, EventParams{{"animation", std::string("mount_die")}});
        }
        EXPECT_EQ(fight->count(BusEvent::kFightMountDied), c.stepFiled ? 1 : 0) << c.what;
        if (c.stepFiled) {
            EXPECT_FALSE(rider->getMount()) << c.what;
            EXPECT_EQ(boost::any_cast<int>(fight->events.back().second.at("persId")), kRider);
        }
    }
}

TEST_F(FightEffectsTest, AnnouncedOpponentsWaitForThePairChangeThatTakesThem) {
    FightSeam seam;
    auto fighter = seam.addFighter(object({{"id", kRider}, {"team", 1}}));
    auto previous = seam.addFighter(object({{"id", 29}, {"team", 2}}));
    // Gives the old opponent a view, so that its removal can be seen when the opponent leaves.
    previous->setEffectsView(std::make_shared<RecordingView>("v", std::make_shared<std::vector<std::string>>()));
    fighter->setOpponent(previous);

    auto announced = event(object({{"id", 30}, {"team", 2}, {"hp", 40}, {"maxHp", 40}}), 29);
    // What is kept is the event and not a fighter: the same object comes back from the lookup, and
    // the fighter is made only when the pair change takes it.
    fighter->storePendingOpponent(30, announced);
    EXPECT_EQ(fighter->findPendingOpponent(30), announced);
    EXPECT_FALSE(fighter->findPendingOpponent(31));

    // An id never announced: the old opponent goes and nobody comes.
    fighter->takeOpponent(31);
    EXPECT_FALSE(fighter->getOpponent());
    EXPECT_FALSE(previous->getEffectsView());
    // No announcement goes out when the place is merely emptied.
    EXPECT_EQ(fight->count(BusEvent::kFightOpponentSet), 0);

    // Builds the fighter from the kept event, files it in the model under 30 and uses the event
    // up, so the same announcement cannot be taken twice. The model's event carries the announced
    // data under "amf".
    fighter->takeOpponent(30);
    auto opponent = fighter->getOpponent();
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent, FightModel::getInstance()->getUsers().findUser(30));
    EXPECT_TRUE(opponent->needsEntrance());
    EXPECT_FALSE(fighter->findPendingOpponent(30));
    ASSERT_EQ(fight->count(BusEvent::kFightOpponentSet), 1);
    EXPECT_EQ(boost::any_cast<Amf>(fight->events.back().second.at("amf")).get("id").toInt(), 30);

    // The pair state's opponent comes without an entrance and the event is used up.
    fighter->setOppEvent(event(object({{"id", 32}, {"team", 2}}), 31));
    fighter->applyOpponentEvent();
    ASSERT_TRUE(fighter->getOpponent());
    EXPECT_EQ(fighter->getOpponent()->getId(), 32);
    EXPECT_FALSE(fighter->getOpponent()->needsEntrance());
    EXPECT_FALSE(fighter->getOppEvent());
    // These two came into the model through the opponent changes and not through the seam, so the
    // test takes them out itself. removeUser does nothing for an id that is not held.
    FightModel::getInstance()->getUsers().removeUser(30);
    FightModel::getInstance()->getUsers().removeUser(32);
}

TEST_F(FightEffectsTest, TheViewsAddANewEffectWithoutClearingAndIgnoreARefreshedOne) {
    // Shared by both views, so the list also fixes their order: the effects view comes before the
    // top view.
    auto calls = std::make_shared<std::vector<std::string>>();
    auto fighter = FightSeam::makeFighter(kRider);
    fighter->setEffectsView(std::make_shared<RecordingView>("effects", calls));
    fighter->setTopEffectsView(std::make_shared<RecordingView>("top", calls));

    addEffect(fighter, {{"id", 1}});
    // The same id again, which refreshes the effect and must leave no entry in the list.
    addEffect(fighter, {{"id", 1}, {"dropRound", 2}});
    addEffect(fighter, {{"id", 2}});
    fighter->refreshEffectsViews();
    // Six entries for four calls: effect 1 and effect 2 are each shown once per view, the refresh
    // is silent, and the explicit request shows both views again with reset. The size in
    // "effects:2 add" shows that a view is handed the whole set and not just the new effect.
    EXPECT_EQ(*calls, (std::vector<std::string>{"effects:1 add", "top:1 add", "effects:2 add", "top:2 add",
                                                "effects:2 reset", "top:2 reset"}));
}

}  // namespace
}  // namespace qm::test::fight_effects
