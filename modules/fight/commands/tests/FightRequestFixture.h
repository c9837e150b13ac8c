#pragma once
// The fight requests' and spell targeting's fixture: the command tests' recording (envelopes,
// log lines, posted replies) over a small static store (fight constants, spell groups, graph
// links, spell and item templates), the player's bag, and a duel of the player's ready fighter
// (10, team 1) with a monster (20, team 2). Everything is taken back after each case.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "data/AchievementToItemRecords.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/commands/tests/CommandTestSupport.h"
#include "modules/fight/model/FightModel.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "tests/support/world/FightSeam.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

/// The ids a dispatcher sent, in order, with their parameters.
class ModelEvents : public EventListener {
public:
    explicit ModelEvents(std::initializer_list<int> ids) : m_ids(ids) {
        for (int id : ids) FightModel::getInstance()->addListener(id, this);
    }
    ~ModelEvents() override {
        for (const auto& entry : m_ids) FightModel::getInstance()->removeListener(entry, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        ids.push_back(id);
        last = params;
    }
    std::vector<int> ids;
    EventParams last;

private:
    std::vector<int> m_ids;
};

/// The model events the requests dispatch.
inline const std::initializer_list<int> kRequestEvents = {
    BusEvent::kFightOwnModeSet,      BusEvent::kFightItemStatus,      BusEvent::kFightObservedCleared,
    BusEvent::kFightObserveReset,    BusEvent::kFightReadyConfirmed,  BusEvent::kFightDragonSummoned,
    BusEvent::kFightDragonSummonFailed, BusEvent::kFightTargetRefused};

class FightRequestTest : public CommandsTest {
protected:
    static constexpr int kMe = 10;
    static constexpr int kMonster = 20;
    // Source types, target types and personal ids of "fightConst".
    static constexpr int kBook = 1, kPersonal = 2, kDragonform = 3, kBag = 4, kBelt = 5, kMoroks = 7;
    static constexpr int kSelf = 1, kOpp = 2, kAlly = 3, kEnemy = 4;
    // Templates: the book strike (ends the turn, group 1 for 2 rounds), a heal at the ally
    // target that does not end the turn, a belt potion (group 3 for 1 round), a stacked scroll
    // and a dragon's spell.
    static constexpr int kStrike = 12, kHeal = 13, kPotion = 20, kScroll = 21, kDragonSpell = 30;

    void SetUp() override {
        CommandsTest::SetUp();
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> consts;
        const struct {
            const char* group;
            const char* key;
            int value;
        } constRows[] = {
            {"spellSrcType", "book", kBook},        {"spellSrcType", "personal", kPersonal},
            {"spellSrcType", "dragonform", kDragonform}, {"spellSrcType", "bag", kBag},
            {"spellSrcType", "belt", kBelt},        {"spellSrcType", "belt2", 6},
            {"spellSrcType", "moroksBelt", kMoroks}, {"spellTargetType", "self", kSelf},
            {"spellTargetType", "opp", kOpp},       {"spellTargetType", "ally", kAlly},
            {"spellTargetType", "enemy", kEnemy},   {"spellPersonalId", "resurrect", -1},
            {"spellPersonalId", "dragonform", -2},
        };
        for (const auto& row : constRows) consts[row.group][row.key] = row.value;
        world->setFightConst(std::move(consts));
        world->setSpellGroups(AmfLongMap<SpellGroup>(
            object({{"1", object({{"id", 1}})}, {"2", object({{"id", 2}})}, {"3", object({{"id", 3}})}})));
        world->setFightGraphLinks(AmfLongMap<FightGraphLink>(object({{"4", object({{"id", 4}, {"toId", 9}})}})));
        putTemplate(kStrike, {{"spellTargetType", kOpp}, {"spellFinishTurn", true}, {"spellGroup", groups(1, 2)}});
        putTemplate(kHeal, {{"spellTargetType", kAlly}, {"spellGroup", groups(2, 1)}});
        putTemplate(kPotion, {{"spellTargetType", kSelf}, {"spellFinishTurn", true}, {"spellGroup", groups(3, 1)}});
        putTemplate(kScroll, {{"spellTargetType", kSelf}, {"stacked", true}});
        putTemplate(kDragonSpell, {{"spellTargetType", kOpp}, {"spellDragon", true}});
        storeTemplates();

        user()->getBag().clear();
        user()->getData().m_beltName = "belt";
        user()->getData().m_level = 5;
        FightModel::getInstance()->resetSpellGroups();
    }
    void TearDown() override {
        seam.reset();
        FightModel* fight = FightModel::getInstance();
        for (const char* key : {"p1", "p2", "s1", "zz", "-1", "-2"}) fight->removeSpellSource(key, 0);
        fight->setSpellCd({});
        CommandsTest::TearDown();
        user()->getBag().clear();
        user()->getData().m_level = 0;
        World* world = World::getInstance();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setFightConst(AmfMap<AmfMap<int>>());
        world->setSpellGroups(AmfLongMap<SpellGroup>());
        world->setFightGraphLinks(AmfLongMap<FightGraphLink>());
        fight->resetSpellGroups();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static core::Amf groups(int group, int rounds) { return object({{std::to_string(group).c_str(), rounds}}); }
    void putTemplate(int id, std::initializer_list<std::pair<const char*, core::Amf>> fields) {
        core::Amf source = object(fields);
        source["id"] = id;
        source["level"] = 1;
        m_tpls[id] = ItemTpl(source);
    }
    void storeTemplates() {
        AmfLongMap<ItemTpl> copy = m_tpls;
        World::getInstance()->setItemTpls(std::move(copy));
    }
    static const ItemTpl* tpl(int id) { return World::getInstance()->getItemTpl(id); }
    /// An item of the player's bag with the counts by place.
    static void addItem(const std::string& key, int itemTplId,
                        std::initializer_list<std::pair<const char*, core::Amf>> places) {
        user()->getBag().addItem(ItemData(object({{"id", key}, {"itemTplId", itemTplId}, {"place", object(places)}})));
    }
    static int placeCount(const std::string& key, const std::string& place) {
        const ItemData* item = user()->getBag().findItem(key);
        return item ? item->getPlace(place) : -1;
    }

    /// The duel, the fight active; the own fighter ready unless told otherwise.
    void duel(bool ready = true) {
        seam = std::make_unique<FightSeam>();
        seam->setInProgress(true);
        me = seam->addMyFighter(kMe, 3);
        me->setTeam(1);
        me->setReady(ready);
        FightModel::getInstance()->setPersUser(me);
        monster = seam->addFighter(kMonster, 60, 60, 0, 0);
        monster->setTeam(2);
        FightSeam::setOpponent(me, kMonster);
    }
    /// The reply to the request that waits under its number, posted as the sender posts it;
    /// `pack` are the other events of its message (the reply's own events).
    static void reply(const ServCmd& request, core::Amf data,
                      std::vector<std::shared_ptr<BaseEvent>> pack = {}) {
        data["seq"] = request.getSeq();
        auto event = BaseEvent::create(data, 188);
        auto all = std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>(1, event);
        all->insert(all->end(), pack.begin(), pack.end());
        if (!pack.empty())
            event->setReplyEvents(std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>(std::move(pack)));
        EventParams params;
        params["evt"] = event;
        params["pack"] = all;
        Model::getInstance()->post(BusEvent::kServerData, params);
        Model::getInstance()->flush();
    }
    /// The envelopes sent with that "cmd".
    std::vector<core::Amf> sentOf(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const core::Amf& envelope : sent)
            if (envelope.get("cmd").toString() == cmd) out.push_back(envelope);
        return out;
    }

public:
    std::unique_ptr<FightSeam> seam;
    std::shared_ptr<FightUserVO> me;
    std::shared_ptr<FightUserVO> monster;

private:
    AmfLongMap<ItemTpl> m_tpls;
};

}  // namespace qm::test
