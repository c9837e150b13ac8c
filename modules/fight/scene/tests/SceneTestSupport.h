#pragma once
// The fixture of the fight scene tests: the body fixture (GL context, small static world, reads
// recorded, writer-made body files served as bus event 293), fighters through the fight seam,
// the scene's bot templates and spells, a recording fight-sound lookup, and a frame driver that
// also runs the scene's update pass at 1/60 s frames.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Random.h"
#include "effects/fighters/tests/BodyTestSupport.h"
#include "engine/audio/AudioEffectsPlayer.h"
#include "engine/audio/MusicPlayer.h"
#include "modules/fight/scene/Char.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "tests/support/world/FightSeam.h"

namespace qm::test {

namespace scene {
constexpr int kOwn = 101;       // the player's own fighter
constexpr int kMonster = 201;   // its opponent, a bot with a named body
constexpr int kLoneBot = 10;    // bot template with a named body
constexpr int kGhostBot = 11;   // bot template whose body file is never served
constexpr int kFemaleBot = 12;  // "fightPreloader" "female", body never served
constexpr int kMountBot = 13;   // "fightPreloader" "mount", body never served
constexpr int kOutlinedBot = 14;  // "ghost" with "ghostTint", the named body
constexpr int kNoDieBot = 15;     // a named body without "die"
constexpr int kSpellHeavy = 504;  // attack "attack_3" (contact on step 20)
constexpr const char* kNoDieBody = "fighters/nodie.tar";
constexpr int kSpellPlain = 500;
constexpr int kSpell7 = 501;
constexpr int kSpellOpp = 502;
constexpr int kSpellFire = 503;
constexpr const char* kMonsterBody = "fighters/monster.tar";
}  // namespace scene

/// A hit description with the members.
inline core::Amf hitOf(FightStateBuilder::Members members) {
    return FightStateBuilder::object(members);
}

/// Records of one part at steps 0 .. count-1 showing the skin image, with flags on some steps.
inline std::vector<bodies::BafRecord> sceneSteps(int count, std::map<int, std::uint8_t> flagsAt = {}) {
    std::vector<bodies::BafRecord> out;
    for (int s = 0; s < count; ++s) {
        bodies::BafRecord r = record(static_cast<std::int16_t>(s), 255, 0);
        r.x = -4.f;
        r.y = 8.f;
        r.skewX = r.skewY = 0.f;
        r.flags = flagsAt.count(s) ? flagsAt[s] : 0;
        out.push_back(r);
    }
    return out;
}

/// The scene's test figure: its labels with the frame flags the scene reads.
inline bodies::BafDescription sceneFigure(bool withDie = true) {
    bodies::BafDescription d;
    d.partNames = {{"body", 0}};
    d.imageNames = {{0, "skin_torso.png"}};
    struct Label {
        const char* name;
        int steps;
        std::map<int, std::uint8_t> flags;
    };
    std::vector<Label> labels = {
        {"idle", 3, {}},
        {"enter", 16, {}},
        {"attack_1", 14, {{5, 0x08}, {8, 0x02}}},
        {"attack_3", 24, {{20, 0x02}}},
        {"spell_1", 12, {{4, 0x08}, {6, 0x02}}},
        {"spell_7", 10, {}},
        {"wound_1", 4, {}},
        {"wound_2", 4, {}},
        {"block", 10, {{8, 0x80}}},
        {"dodge", 10, {{3, 0x80}}},
        {"stun", 4, {}},
        {"stun_loop", 4, {}},
        {"escape", 20, {}},
        {"body_rest", 1, {}},
        {"mount_die", 4, {}},
    };
    if (withDie) labels.push_back({"die", 6, {}});
    std::int16_t id = 0;
    for (const Label& label : labels) {
        ++id;
        d.actionNames.emplace_back(label.name, id);
        d.actions.push_back({id, {{0, sceneSteps(label.steps, label.flags)}}});
    }
    return d;
}

class SceneFixture : public BodyFixture {
protected:
    void SetUp() override {
        BodyFixture::SetUp();
        Utils::srand(7);
        FlightSymbols::clearCounts();
        AmfLongMap<BotTpl> bots;
        bots[scene::kLoneBot] = BotTpl(FightStateBuilder::object(
            {{"id", scene::kLoneBot}, {"fightSwfMobile", scene::kMonsterBody}, {"fightPreloader", "male"},
             {"gender", tw::kMale}, {"tint", "#FF8080"}}));
        bots[scene::kGhostBot] = BotTpl(FightStateBuilder::object(
            {{"id", scene::kGhostBot}, {"fightSwfMobile", "fighters/never.tar"}, {"fightPreloader", "wolf"},
             {"ghost", true}, {"ghostTint", "#00FF00"}}));
        bots[scene::kFemaleBot] = BotTpl(FightStateBuilder::object(
            {{"id", scene::kFemaleBot}, {"fightSwfMobile", "fighters/never.tar"}, {"fightPreloader", "female"}}));
        bots[scene::kMountBot] = BotTpl(FightStateBuilder::object(
            {{"id", scene::kMountBot}, {"fightSwfMobile", "fighters/never.tar"}, {"fightPreloader", "mount"}}));
        bots[scene::kOutlinedBot] = BotTpl(FightStateBuilder::object(
            {{"id", scene::kOutlinedBot}, {"fightSwfMobile", scene::kMonsterBody}, {"fightPreloader", "male"},
             {"ghost", true}, {"ghostTint", "#00FF00"}}));
        bots[scene::kNoDieBot] = BotTpl(FightStateBuilder::object(
            {{"id", scene::kNoDieBot}, {"fightSwfMobile", scene::kNoDieBody}, {"fightPreloader", "male"}}));
        store(&World::setBotTpls, std::move(bots));
        AmfLongMap<ItemTpl> items;
        const std::pair<int, const char*> spells[] = {{scene::kSpellPlain, "attack_1/#wound_1/"},
                                                      {scene::kSpell7, "spell_7/#wound_1/"},
                                                      {scene::kSpellOpp, "attack_1/#wound_1/"},
                                                      {scene::kSpellFire, "spell_1/#wound_1:200/"},
                                                      {scene::kSpellHeavy, "attack_3/#wound_2/"}};
        for (const auto& [id, anim] : spells) {
            core::Amf source = FightStateBuilder::object({{"id", id}, {"spellAnim", anim}});
            if (id == scene::kSpellOpp) source["oppSpellAnim"] = "kick/";
            items[id] = ItemTpl(source);
        }
        store(&World::setItemTpls, std::move(items));
        effectsVolume = MusicPlayer::getInstance()->getEffectsVolume();
        MusicPlayer::getInstance()->setEffectsVolume(0.f);
        AudioEffectsPlayer::setFightSoundLookup([this](const std::string& title) {
            sounds.push_back(title);
            return "sounds/" + title + ".ogg";
        });
        AudioEffectsPlayer::setResourceReader([](const std::string&) {});
    }
    void TearDown() override {
        AudioEffectsPlayer::setFightSoundLookup(nullptr);
        AudioEffectsPlayer::setResourceReader(nullptr);
        // The process's volume as this case found it: later fixtures play with the client's default.
        MusicPlayer::getInstance()->setEffectsVolume(effectsVolume);
        roots.clear();
        FlightSymbols::clearCounts();
        if (ownSet) {
            FightModel::getInstance()->setMyUserId(0);
            FightModel::getInstance()->setMyUser(nullptr);
        }
        FightModel::getInstance()->setObservedUser(nullptr);
        BodyFixture::TearDown();
    }

    /// A spell template of the fixture.
    static const ItemTpl* spell(int id) { return World::getInstance()->getItemTpl(id); }

    /// A bot of the template in the fight.
    std::shared_ptr<FightUserVO> addBot(int persId, int botTplId, FightStateBuilder::Members extra = {}) {
        core::Amf entry = FightStateBuilder::fighter(persId, 2, 100, 0, {{"botTplId", botTplId}});
        for (const auto& [key, value] : extra) entry[key] = value;
        return seam.addFighter(entry);
    }
    /// The player's own fighter: a person (drawn as a skeleton) of the gender.
    std::shared_ptr<FightUserVO> addOwn(int gender = tw::kMale, FightStateBuilder::Members extra = {}) {
        core::Amf entry = FightStateBuilder::fighter(scene::kOwn, 1, 100, 100, {{"gender", gender}, {"ready", true}});
        for (const auto& [key, value] : extra) entry[key] = value;
        auto user = seam.addFighter(entry);
        FightModel::getInstance()->setMyUserId(scene::kOwn);
        FightModel::getInstance()->setMyUser(user);
        ownSet = true;
        return user;
    }

    /// Loads the fighter on the node and waits until its real body is shown; the named body's
    /// file is served once, so later loads of it need no download.
    void loadReady(Char& node, int persId) {
        node.load(persId);
        if (!servedMonster) {
            serveBody(scene::kMonsterBody);
            servedMonster = true;
        }
        EXPECT_TRUE(frameUntil([&] { return node.getModel()->getMode() == ModelMc::kModeMain; })) << persId;
        if (auto user = FightModel::getInstance()->getUsers().findUser(persId)) user->setChar(
            std::static_pointer_cast<Char>(node.shared_from_this()));
    }

    /// Serves a named body (the scene figure unless another is given).
    void serveBody(const std::string& path, const bodies::BafDescription& figure = sceneFigure()) {
        serve(path, skeletonFile(figure));
    }

    /// One frame: background tasks, Updater event 0, the bus flush, the update pass of the roots.
    void frame(float dt = 1.f / 60.f) {
        BackgroundTasks::getInstance()->update(0.f);
        tickFrame();
        for (const auto& root : roots) root->updateTree(dt);
    }
    /// Frames until the predicate holds; false after 20 s.
    template <class Pred>
    bool frameUntil(Pred pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Frames for that many seconds of scene time.
    void frames(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) frame();
    }

    FightSeam seam;
    bool ownSet = false;
    float effectsVolume = 1.f;
    bool servedMonster = false;
    std::vector<std::shared_ptr<cocos2d::CCNode>> roots;
    std::vector<std::string> sounds;
};

/// The events a dispatcher sent, with their parameters, in order.
class SceneEventLog : public EventListener {
public:
    void listen(EventDispatcher& source, std::initializer_list<int> ids) {
        for (int id : ids) source.addListener(id, this);
    }
    void onEvent(int id, EventDispatcher* sender, const EventParams& params) override {
        events.push_back({id, sender, params});
    }
    int count(int id) const {
        int n = 0;
        for (const auto& e : events) n += e.id == id;
        return n;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(e.id);
        return out;
    }
    /// The string parameter of the n-th event of the id; "<none>" when absent.
    std::string text(int id, const char* key, int n = 0) const {
        for (const auto& e : events) {
            if (e.id != id || n-- > 0) continue;
            auto it = e.params.find(key);
            return it == e.params.end() ? "<none>" : boost::any_cast<std::string>(it->second);
        }
        return "<no event>";
    }
    int number(int id, const char* key, int n = 0) const {
        for (const auto& e : events) {
            if (e.id != id || n-- > 0) continue;
            auto it = e.params.find(key);
            return it == e.params.end() ? -999 : boost::any_cast<int>(it->second);
        }
        return -998;
    }
    void clear() { events.clear(); }

    struct Entry {
        int id;
        EventDispatcher* sender;
        EventParams params;
    };
    std::vector<Entry> events;
};

}  // namespace qm::test
