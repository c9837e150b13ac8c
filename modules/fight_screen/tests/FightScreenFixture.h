#pragma once
// The fixture of the fight screen's widget tests: the toolkit's display context (1120 x 720 main
// screen, solid-colour atlas) with lengths at scale 1 (the design screen at full scale), the commands sent recorded behind the fight's command manager, the
// lazy sprites' reads recorded, and a static store that holds the new character's fight book as
// the generator writes it (fight constants, spell groups 1-6, the spells' item templates and
// "spells" rows, the stances); the player wears the sword that grants "Искра". `duel` puts the
// player's ready fighter (10, team 1, 50 mana, round 1, the book in its spell sources) against a
// monster (20). Everything is taken back after each case.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CacheRoot.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/PictureReads.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

/// Ids a dispatcher sent, in order, appended to a shared trace.
class FightModelTrace : public EventListener {
public:
    FightModelTrace(std::vector<std::string>& trace, std::initializer_list<int> ids) : m_trace(trace), m_ids(ids) {
        for (int id : ids) FightModel::getInstance()->addListener(id, this);
    }
    ~FightModelTrace() override {
        for (int id : m_ids) FightModel::getInstance()->removeListener(id, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams&) override { m_trace.push_back(std::to_string(id)); }

private:
    std::vector<std::string>& m_trace;
    std::vector<int> m_ids;
};

class FightScreenTest : public MainScreenToolkitTest {
protected:
    static constexpr int kMe = 10;
    static constexpr int kMonster = 20;
    static constexpr int kBook = 1;
    static constexpr int kSelf = 1, kOpp = 2, kAlly = 3, kEnemy = 4;
    // The spells of the generated book and the worn sword's spell.
    static constexpr int kStrike = 9001, kStun = 9002, kFireArrow = 9101, kShield = 9102, kHealing = 9103,
                         kCurse = 9104, kSpark = 9105;
    static constexpr int kSword = 1;
    static constexpr int kStaff = 3;

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        // Lengths at scale 1: the design screen at its full scale. The settings folder is made as
        // the client makes it at start; without it the setting is not stored and the default stays.
        initCacheRoot();
        LocalSettings::setScreenScale(100);
        LocalSettings::applyScreenScale();
        auto director = cocos2d::CCDirector::getInstance();
        const cocos2d::CCSize drawing = director->getWinSize();
        director->setWinSize(cocos2d::CCSize(2499.2f, 1548.8f));
        resetScreenScaleFactor();
        scaleToScreen(1.f);
        director->setWinSize(drawing);
        MainThreadQueue::getInstance();
        CommandsManager::getInstance()->clear();
        CommandSender::setSendSink([this](const core::Amf& envelope, bool) {
            sent.push_back(envelope);
            trace.push_back(envelope.get("cmd").toString());
            return 1;
        });
        qm::test::recordPictureReads([this](const std::string& path) { reads.push_back(path); });
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> consts;
        const struct {
            const char* group;
            const char* key;
            int value;
        } rows[] = {
            {"spellSrcType", "book", kBook},     {"spellSrcType", "personal", 2}, {"spellSrcType", "dragonform", 3},
            {"spellTargetType", "self", kSelf},  {"spellTargetType", "opp", kOpp}, {"spellTargetType", "ally", kAlly},
            {"spellTargetType", "enemy", kEnemy}, {"standType", "attack", 1},     {"standType", "defend", 2},
            {"standType", "magic", 3},
        };
        for (const auto& row : rows) consts[row.group][row.key] = row.value;
        world->setFightConst(std::move(consts));
        core::Amf groups(core::AmfKind::Array);
        for (int id = 1; id <= 6; ++id) groups[std::to_string(id)] = object({{"id", id}});
        world->setSpellGroups(AmfLongMap<SpellGroup>(groups));

        // The templates: target, ends the turn, mana, group and its rounds, level, picture.
        putSpell(kStrike, "Удар", kOpp, true, 5, 1, 0, 1);
        putSpell(kStun, "Оглушение", kOpp, true, 10, 2, 3, 1);
        putSpell(kFireArrow, "Огненная стрела", kOpp, true, 10, 4, 2, 1);
        putSpell(kShield, "Щит", kSelf, false, 8, 5, 3, 1);
        putSpell(kHealing, "Исцеление", kAlly, false, 12, 6, 1, 1);
        putSpell(kCurse, "Проклятие", kEnemy, true, 20, 6, 1, 5);
        putSpell(kSpark, "Искра", kOpp, false, 5, 5, 1, 1);
        putTemplate(kSword, object({{"title", "Меч"}, {"spells", object({{"0", kSpark}})}}));
        putTemplate(kStaff, object({{"title", "Посох"}, {"spells", object({{"0", kSpark}})}}));
        storeTemplates();

        // "spells": the generated rows 1-4 (no template), then the book: id, template, orderInFight,
        // order, rank.
        core::Amf spells(core::AmfKind::Array);
        for (int id = 1; id <= 4; ++id) spells[std::to_string(id)] = object({{"id", id}, {"order", id}, {"rank", 1}});
        const int book[][5] = {{5, kStrike, 0, 1, 1},   {6, kStun, 0, 2, 1},    {7, kFireArrow, 1, 1, 3},
                               {8, kShield, 1, 2, 1},   {9, kHealing, 2, 1, 1}, {10, kCurse, 1, 3, 1}};
        for (const auto& row : book)
            spells[std::to_string(row[0])] = object({{"id", row[0]},
                                                     {"title", titles[row[1]]},
                                                     {"itemTplId", row[1]},
                                                     {"orderInFight", row[2]},
                                                     {"order", row[3]},
                                                     {"rank", row[4]},
                                                     {"dmgType", 1}});
        m_spells = spells;
        world->setSpells(AmfLongMap<Spell>(spells));
        core::Amf stands(core::AmfKind::Array);
        const std::pair<const char*, int> standRows[] = {{"Атака", 1}, {"Защита", 2}, {"Магия", 3}};
        int standId = 0;
        for (const auto& [title, type] : standRows) {
            ++standId;
            stands[std::to_string(standId)] =
                object({{"id", standId}, {"title", title}, {"type", type}, {"bonus", "+10%"}});
        }
        world->setStands(AmfLongMap<FightStand>(stands));

        user()->getBag().clear();
        user()->getData().m_level = 1;
        user()->getData().m_fightSpellsDisabled = core::Amf();
        wear("a1", kSword);
        FightModel::getInstance()->resetSpellGroups();
    }
    void TearDown() override {
        seam.reset();
        CommandsManager::getInstance()->clear();
        CommandSender::setSendSink(nullptr);
        qm::test::recordPictureReads(nullptr);
        FightModel* fight = FightModel::getInstance();
        fight->reset();
        user()->getBag().clear();
        user()->getData().m_level = 0;
        user()->getData().m_fightSpellsDisabled = core::Amf();
        World* world = World::getInstance();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setSpells(AmfLongMap<Spell>());
        world->setStands(AmfLongMap<FightStand>());
        world->setFightConst(AmfMap<AmfMap<int>>());
        world->setSpellGroups(AmfLongMap<SpellGroup>());
        fight->resetSpellGroups();
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
        LocalSettings::setScreenScale(75);
        LocalSettings::applyScreenScale();
        MainScreenToolkitTest::TearDown();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    /// An item of the template worn in "slots" (its id orders the worn items).
    static void wear(const std::string& id, int itemTplId, int slots = 1) {
        user()->getBag().addItem(
            ItemData(object({{"id", id}, {"itemTplId", itemTplId}, {"place", object({{"slots", slots}})}})));
    }

    void putTemplate(int id, core::Amf source) {
        source["id"] = id;
        if (!source.hasKey("level")) source["level"] = 1;
        m_tpls[id] = ItemTpl(source);
    }
    void putSpell(int id, const char* title, int target, bool finishTurn, int mana, int group, int rounds,
                  int level) {
        titles[id] = title;
        putTemplate(id, object({{"title", title},
                                {"spellTargetType", target},
                                {"spellFinishTurn", finishTurn},
                                {"spellManaCost", mana},
                                {"spellGroup", object({{std::to_string(group).c_str(), rounds}})},
                                {"pictureSpell", "files/spells/" + std::to_string(id) + ".png"},
                                {"level", level}}));
    }
    void storeTemplates() {
        AmfLongMap<ItemTpl> copy = m_tpls;
        World::getInstance()->setItemTpls(std::move(copy));
    }
    /// The fighter's book: the generated book, or the templates given.
    static void setBook(const std::shared_ptr<FightUserVO>& fighter,
                        std::initializer_list<int> tplIds = {kStrike, kStun, kFireArrow, kShield, kHealing, kCurse}) {
        FightSeam::setSpellSources(fighter, kBook, tplIds);
    }
    /// The duel: the player's ready fighter with the book and 50 mana against the monster.
    void duel(int round = 1) {
        seam = std::make_unique<FightSeam>();
        seam->setInProgress(true);
        me = seam->addMyFighter(kMe, round);
        // Re-joined with its team, so that the teams' counts stay whole when it leaves.
        FightModel::getInstance()->getUsers().removeUser(kMe);
        me->setTeam(1);
        FightModel::getInstance()->getUsers().addUser(me);
        me->setReady(true);
        me->setMp(50);
        me->setMaxMp(50);
        setBook(me);
        FightModel::getInstance()->setPersUser(me);
        monster = seam->addFighter(FightStateBuilder::fighter(kMonster, 2, 60, 0));
        FightSeam::setOpponent(me, kMonster);
    }
    std::vector<core::Amf> sentOf(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const core::Amf& envelope : sent)
            if (envelope.get("cmd").toString() == cmd) out.push_back(envelope);
        return out;
    }
    /// One frame of the fight's command manager (filed requests go out).
    static void commandFrame() { CommandsManager::getInstance()->update(1.f / 60); }

    std::unique_ptr<FightSeam> seam;
    std::shared_ptr<FightUserVO> me;
    std::shared_ptr<FightUserVO> monster;
    std::vector<core::Amf> sent;
    std::vector<std::string> trace;
    std::vector<std::string> reads;
    std::map<int, std::string> titles;

private:
    AmfLongMap<ItemTpl> m_tpls;
    core::Amf m_spells;
};

}  // namespace qm::test
