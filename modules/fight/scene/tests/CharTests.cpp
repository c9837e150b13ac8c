// The fighter node: sides, loading and entering, attacks with their fallbacks and the "spell_7"
// timing, stored reactions and their playing, deaths with and without the fade, resets, label
// ends and the fighter's sounds. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include "data/AchievementToItemRecords.h"
#include "modules/fight/scene/Char.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight/scene/tests/SceneTestSupport.h"

using namespace qm::test;

namespace {

// Drives fighter nodes through load, attack, react, reset and label ends, and checks the events
// they send, the label the body plays and the sounds asked for. A hit reaches a node through
// react, which either stores a reaction for a given attacker or plays it at once; playReaction
// then plays a stored one. The event log is the main witness: two nodes may share one, so tests
// clear it before the step they measure. Time moves only through frames and frameUntil, so
// whatever is expected before such a call must happen inside the tested call itself.
class CharTest : public SceneFixture {
protected:
    std::shared_ptr<Char> makeNode(int side) {
        auto node = std::make_shared<Char>(side);
        roots.push_back(node);
        return node;
    }
    /// A node of a bot of the lone template with its real body shown; events logged.
    std::shared_ptr<Char> readyNode(int persId, int side, SceneEventLog& log) {
        // A fighter already in the model is left as it is, so a test can add its own record first
        // and then ask for a node of it.
        if (!FightModel::getInstance()->getUsers().findUser(persId)) addBot(persId, scene::kLoneBot);
        auto node = makeNode(side);
        loadReady(*node, persId);
        // Listening starts after the body is shown, so the loaded event, which load sends at once,
        // is not in the log. Contact is sent by the model and not by the node, hence the second
        // call.
        log.listen(*node, {24, 25, 26, 27, 28, 29, 31, 32});
        log.listen(*node->getModel(), {ModelMc::kContactEvent});
        return node;
    }
};

}  // namespace

// The mirroring is a scale of -1 on the node, and the model is the node's child, so the right
// side's body is turned without being told its side. Loading an id that no fighter has returns
// false.
TEST_F(CharTest, SidesStandApartAndTheRightOneIsMirrored) {
    auto left = makeNode(1);
    auto right = makeNode(2);
    EXPECT_FLOAT_EQ(left->getPosition().x, -150.f);
    EXPECT_FLOAT_EQ(left->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(right->getPosition().x, 150.f);
    EXPECT_FLOAT_EQ(right->getScaleX(), -1.f);
    EXPECT_EQ(left->getModel()->getParent(), left.get());
    EXPECT_FALSE(left->load(999));  // not in the fight
}

TEST_F(CharTest, TheOwnFighterNotReadyEntersFromFrameTwelve) {
    // The body's file is read once first, so that the node's body loads without a download.
    SceneEventLog warm;
    // Made from the same bot template as the own fighter below, so both need the same body file.
    readyNode(scene::kMonster, 2, warm);

    addBot(scene::kOwn, scene::kLoneBot, {{"ready", false}});
    FightModel::getInstance()->setMyUserId(scene::kOwn);
    ownSet = true;
    auto node = makeNode(1);
    SceneEventLog log;
    // Attached before load, because the loaded event is sent inside that call and would otherwise
    // be missed.
    log.listen(*node, {Char::kAnimationEndEvent, Char::kEnteredEvent, Char::kLoadedEvent});
    node->load(scene::kOwn);
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kLoadedEvent}));
    EXPECT_EQ(log.number(Char::kLoadedEvent, "persId"), scene::kOwn);
    EXPECT_FALSE(node->isEntered());
    // A step count above zero shows that the main clip is there; until then its current step says
    // nothing about the entrance.
    ASSERT_TRUE(frameUntil([&] { return node->getModel()->getMain()->getStepCount() > 0; }));
    // A lower bound only: the frame that ends the wait may already have carried the clip past step
    // 12.
    EXPECT_GE(node->getModel()->getMain()->getStep(), 12);
    EXPECT_EQ(node->getModel()->getPlayingLabel(), "enter");

    ASSERT_TRUE(frameUntil([&] { return log.count(Char::kAnimationEndEvent) > 0; }));
    // The order matters: the entered event comes before the end of "enter", so a listener on the
    // animation's end already finds the fighter entered.
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kLoadedEvent, Char::kEnteredEvent, Char::kAnimationEndEvent}));
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "enter");
    EXPECT_TRUE(node->isEntered());
    frames(0.5f);  // "idle" loops and never reports
    EXPECT_EQ(log.count(Char::kAnimationEndEvent), 1);
}

TEST_F(CharTest, AttackLabelsFallBackOrCompleteAtOnce) {
    SceneEventLog log;
    auto own = readyNode(scene::kOwn, 1, log);
    auto monster = readyNode(scene::kMonster, 2, log);
    // Makes the own fighter the opponent in the monster's record; the monster's attack below then
    // takes the spell's opponent animation.
    FightSeam::setOpponent(FightModel::getInstance()->getUsers().findUser(scene::kMonster), scene::kOwn);

    // The opponent's animation of the spell is "kick", which the body lacks: contact and the end
    // of the empty label at once, the attack event still names "kick".
    log.clear();
    monster->attack(spell(scene::kSpellOpp), scene::kOwn);
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kAttackStartEvent, ModelMc::kContactEvent, Char::kAnimationEndEvent}));
    EXPECT_EQ(log.text(Char::kAttackStartEvent, "currentAction"), "kick");
    // With no label to play there is no contact frame to count to, and -1 stands for that.
    EXPECT_EQ(log.number(Char::kAttackStartEvent, "framesToContact"), -1);
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "");
    EXPECT_EQ(log.number(Char::kAnimationEndEvent, "persId"), scene::kMonster);

    // A missing label with "attack" or "spell" in it plays "attack_1".
    for (const char* anim : {"spell_9/#wound_1/", "attack_9/#wound_1/"}) {
        SCOPED_TRACE(anim);
        log.clear();
        // The part of "spellAnim" before the first slash is the attack label, so these items ask
        // for "spell_9" and "attack_9", neither of which the body has.
        ItemTpl missing(FightStateBuilder::object({{"id", 900}, {"spellAnim", anim}}));
        own->attack(&missing, scene::kMonster);
        // Unlike "kick" above, the event names the replacement and not the label asked for, and
        // its frame count is that of the replacement: 8 steps to contact.
        EXPECT_EQ(log.text(Char::kAttackStartEvent, "currentAction"), "attack_1");
        EXPECT_EQ(log.number(Char::kAttackStartEvent, "framesToContact"), 8);
        EXPECT_EQ(own->getModel()->getPlayingLabel(), "attack_1");
        EXPECT_EQ(log.count(ModelMc::kContactEvent), 0);
    }
    ASSERT_TRUE(frameUntil([&] { return log.count(ModelMc::kContactEvent) == 1; }));
    // Contact is reported in the same frame in which the clip stands on step 8, matching the
    // framesToContact value announced at the start.
    EXPECT_EQ(own->getModel()->getMain()->getStep(), 8);
}

TEST_F(CharTest, Spell7ReportsContactAfterATenthOfASecondAndItsHitWaits) {
    SceneEventLog log;
    auto own = readyNode(scene::kOwn, 1, log);
    addBot(scene::kMonster, scene::kLoneBot);  // no node: a hit from it would play at once
    log.clear();
    own->attack(spell(scene::kSpell7), scene::kMonster);
    EXPECT_EQ(log.count(ModelMc::kContactEvent), 0);
    // The two waits bracket the tenth of a second: 0.08 s is short of it, and 0.08 + 0.05 = 0.13 s
    // is past it.
    frames(0.08f);
    EXPECT_EQ(log.count(ModelMc::kContactEvent), 0);
    frames(0.05f);
    EXPECT_EQ(log.count(ModelMc::kContactEvent), 1);
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "");

    // The attacker has no node here either, yet the reaction is stored: the spell decides that it
    // waits. The plain spell that follows, from the same attacker, is the counterpart that does
    // not wait.
    own->react(hitOf({{"wound", true}}), spell(scene::kSpell7), scene::kMonster);
    EXPECT_EQ(own->getCurrentReaction(), "wound_1");
    own->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), scene::kMonster);
    EXPECT_EQ(own->getCurrentReaction(), "");  // an attacker without a node: played at once
}

TEST_F(CharTest, AvoidedHitsStoreTheirReaction) {
    SceneEventLog log;
    auto loaded = readyNode(scene::kMonster, 2, log);
    addBot(scene::kOwn, scene::kGhostBot);  // its body is never served: the placeholder stays
    auto ghost = makeNode(1);
    ghost->load(scene::kOwn);
    // This serves the placeholder's own file; the bot's real body is still not there, which the
    // mode and isBodyReady checks below confirm before the cases rely on it.
    serveBody("static/data/arena/ghost_wolf.tar");
    ASSERT_TRUE(frameUntil([&] { return ghost->getModel()->getMode() == ModelMc::kModeGhost; }));
    ASSERT_FALSE(ghost->getModel()->isBodyReady());
    // A spell without a reaction of its own.
    const ItemTpl bare(FightStateBuilder::object({{"id", 901}, {"spellAnim", "attack_1/"}}));
    auto attacker = makeNode(1);
    addBot(300, scene::kLoneBot);
    // The attacker needs a node: a hit from a fighter without one would be played at once, and the
    // cases would find nothing stored.
    loadReady(*attacker, 300);

    struct Case {
        const char* name;
        core::Amf hit;
        std::shared_ptr<Char> node;
        const char* stored;
    };
    // Block wins over crit when a hit has both. The placeholder gets simpler reactions: "dodge" in
    // place of "block", and "wound_1" where the loaded body gets "wound_2".
    const Case cases[] = {
        {"crit and block, loaded", hitOf({{"crit", true}, {"block", true}}), loaded, "block"},
        {"crit and block, placeholder", hitOf({{"crit", true}, {"block", true}}), ghost, "dodge"},
        {"crit, loaded", hitOf({{"crit", true}}), loaded, "wound_2"},
        {"crit, placeholder", hitOf({{"crit", true}}), ghost, "wound_1"},
        {"dodge", hitOf({{"dodge", true}}), loaded, "dodge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.node->react(c.hit, &bare, 300);
        EXPECT_EQ(c.node->getCurrentReaction(), c.stored);
        EXPECT_EQ(c.node->getAttackerId(), 300);
        // Plays the stored reaction and so empties the slot; the loaded node serves several cases,
        // and none may start with the previous one's reaction.
        c.node->playReaction(300);
    }

    // The magic shield wins over the reflection and keeps the stored reaction.
    reads.clear();
    // The wound gives the slot a known value first; without it, a shielded hit that cleared or
    // replaced the reaction could not be told from one that left it alone.
    loaded->react(hitOf({{"wound", true}}), spell(scene::kSpellHeavy), 300);
    loaded->react(hitOf({{"reflect", true}, {"magicShield", true}}), spell(scene::kSpellHeavy), 300);
    EXPECT_EQ(loaded->getCurrentReaction(), "wound_2");  // from the spell, left unchanged
    EXPECT_EQ(readsOf("static/data/arena/magic_shield_flv.tar"), 1u);
    EXPECT_EQ(readsOf("static/data/arena/reflect_spell_green_flv.tar"), 0u);
}

TEST_F(CharTest, AStoredReactionPlaysOnceForItsAttacker) {
    SceneEventLog log;
    auto own = readyNode(scene::kOwn, 1, log);
    auto monster = readyNode(scene::kMonster, 2, log);
    monster->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), scene::kOwn);
    EXPECT_EQ(monster->getCurrentReaction(), "wound_1");
    log.clear();

    // Attacker 999 does not match the stored id, so nothing is sent and the reaction stays for its
    // real attacker.
    monster->playReaction(999);  // another attacker
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(monster->getCurrentReaction(), "wound_1");

    monster->playReaction(scene::kOwn);
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kReactionStartEvent}));
    EXPECT_EQ(monster->getModel()->getPlayingLabel(), "wound_1");
    // The slot and the attacker id are emptied as soon as the label starts, not when it ends, so a
    // second call during the animation cannot replay it.
    EXPECT_EQ(monster->getCurrentReaction(), "");
    EXPECT_EQ(monster->getAttackerId(), 0);

    // The same attacker again finds nothing stored for it; a call for the cleared attacker id
    // finds the reaction empty and only ends the empty label.
    monster->playReaction(scene::kOwn);
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kReactionStartEvent}));
    // Id 0 matches the cleared attacker id, so this call gets past the attacker check that stops
    // the one before it.
    monster->playReaction(0);
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kReactionStartEvent, Char::kAnimationEndEvent}));
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "");
}

TEST_F(CharTest, DeathWithoutADieLabelIsReportedAtOnceOrAfterTheFade) {
    SceneEventLog log;
    auto own = readyNode(scene::kOwn, 1, log);
    FightModel::getInstance()->setMyUserId(scene::kOwn);
    FightModel::getInstance()->setMyUser(FightModel::getInstance()->getUsers().findUser(scene::kOwn));
    ownSet = true;

    // A body without "die".
    addBot(scene::kMonster, scene::kNoDieBot);
    // Loaded by hand because readyNode would add a bot of the lone template, whose body does have
    // "die".
    auto monster = makeNode(2);
    monster->load(scene::kMonster);
    serveBody(scene::kNoDieBody, sceneFigure(false));
    ASSERT_TRUE(frameUntil([&] { return monster->getModel()->getMode() == ModelMc::kModeMain; }));
    log.listen(*monster, {Char::kAnimationEndEvent});

    // Not the player's opponent: at once.
    monster->react(hitOf({{"death", true}}), spell(scene::kSpellPlain), scene::kOwn);
    // A death is reported under the key "anim", while other label ends use "animation"; a listener
    // reading the wrong key would miss it.
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "anim"), "die");

    // The player's opponent fades out for 0.2 s first.
    log.clear();
    FightSeam::setOpponent(FightModel::getInstance()->getMyUser(), scene::kMonster);
    // The same node takes a second death, so the opponent relation is the only thing changed
    // between the two results.
    monster->react(hitOf({{"death", true}}), spell(scene::kSpellPlain), scene::kOwn);
    EXPECT_EQ(log.count(Char::kAnimationEndEvent), 0);
    // At 0.1 s the fade is half way, so opacity has dropped and no end is reported; the next 0.15
    // s makes 0.25 s, past the 0.2 s fade.
    frames(0.1f);
    EXPECT_EQ(log.count(Char::kAnimationEndEvent), 0);
    EXPECT_LT(monster->getModel()->getOpacity(), 255);
    frames(0.15f);
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "anim"), "die");
    EXPECT_EQ(monster->getModel()->getOpacity(), 0);
    // Undoes the opponent set above, so that the relation does not stay in the record.
    FightModel::getInstance()->getMyUser()->clearOpponent();
}

TEST_F(CharTest, LabelEndsReportAsTheirLabelSays) {
    SceneEventLog log;
    auto monster = readyNode(scene::kMonster, 2, log);
    auto user = FightModel::getInstance()->getUsers().findUser(scene::kMonster);
    log.clear();
    // Called directly, without playing the labels, so each report depends on the label's name
    // alone.
    monster->onLabelEnd("idle");
    EXPECT_TRUE(log.events.empty());
    monster->onLabelEnd("die");
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kAnimationEndEvent}));
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "anim"), "die");
    // The log's answer for a key the event does not have, so this proves that "animation" is
    // absent and not merely empty.
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "<none>");
    EXPECT_TRUE(user->isDeathShown());
    EXPECT_EQ(monster->getModel()->getCurrentLabel(), "body_rest");

    log.clear();
    monster->escape();
    // The escape has a label in this body, so hiding the node and the escaped event wait for its
    // end.
    ASSERT_TRUE(frameUntil([&] { return log.count(Char::kEscapedEvent) == 1; }));
    EXPECT_FALSE(monster->isVisible());
    EXPECT_TRUE(monster->isEscaped());
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "escape");
}

TEST_F(CharTest, ASecondResetDoesNothing) {
    SceneEventLog log;
    auto monster = readyNode(scene::kMonster, 2, log);
    // Taken before the reset, since afterwards the node's id is 0 and no longer leads to the
    // record.
    auto user = FightModel::getInstance()->getUsers().findUser(scene::kMonster);
    EXPECT_TRUE(user->getChar());
    log.clear();
    monster->reset(false, false);
    // The different second argument makes no difference: once the id is 0 there is no fighter to
    // release, and neither start nor done is sent again. The same holds for clear below.
    monster->reset(false, true);
    EXPECT_EQ(log.ids(), (std::vector<int>{Char::kResetStartEvent, Char::kResetDoneEvent}));
    EXPECT_EQ(log.number(Char::kResetStartEvent, "persId"), scene::kMonster);
    EXPECT_EQ(monster->getPersId(), 0);
    // The link is cut on both sides: the node forgets the id and the record forgets the node.
    EXPECT_FALSE(user->getChar());
    monster->clear();
    EXPECT_EQ(log.count(Char::kResetStartEvent), 1);
}

TEST_F(CharTest, APersonsAttackPlaysVoiceAndSwingWhileSoundIsOn) {
    addOwn(tw::kMale);
    auto node = makeNode(1);
    node->load(scene::kOwn);
    ASSERT_TRUE(node->getModel()->getActive());
    node->attack(spell(scene::kSpellPlain), 0);  // sound off
    EXPECT_TRUE(sounds.empty());

    MusicPlayer::getInstance()->setEffectsVolume(1.f);
    // Plays the label on the model directly, with no attack call, so the sounds hang on the
    // label's start. The voice comes first and may be any of three; the swing is fixed.
    node->getModel()->playLabel("attack_1", 0, std::string());
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[0] == "attack_voice_1_male" || sounds[0] == "attack_voice_2_male" ||
                sounds[0] == "attack_voice_3_male")
        << sounds[0];
    EXPECT_EQ(sounds[1], "attack_swing_body");
    sounds.clear();
    node->getModel()->playLabel("enter", 0, std::string());
    EXPECT_EQ(sounds, std::vector<std::string>{"enter"});
}

TEST_F(CharTest, ABotWithANamedBodyPlaysThePackSoundsOfTheLabel) {
    // Bots with a named body of their own: one with a sound pack, one without.
    constexpr int kPackBot = 17;
    constexpr int kPacklessBot = 18;
    AmfLongMap<BotTpl> bots;
    bots[kPackBot] = BotTpl(FightStateBuilder::object(
        {{"id", kPackBot}, {"fightSwfMobile", scene::kMonsterBody}, {"fightSoundsPackMobile", 3}}));
    bots[kPacklessBot] = BotTpl(FightStateBuilder::object({{"id", kPacklessBot}, {"fightSwfMobile", scene::kMonsterBody}}));
    store(&World::setBotTpls, std::move(bots));
    AmfLongMap<FightSoundMobile> soundRows;
    // Row 4 has the label "attack_1" but is not listed in the pack, so its file must not be
    // played.
    const struct {
        int id;
        const char* label;
        const char* file;
    } rows[] = {{1, "attack_1", "sounds/pack/swing.ogg"},
                {2, "attack_1", "sounds/pack/roar.ogg"},
                {3, "die", "sounds/pack/fall.ogg"},
                {4, "attack_1", "sounds/pack/elsewhere.ogg"}};
    for (const auto& row : rows)
        soundRows[row.id] = FightSoundMobile(FightStateBuilder::object(
            {{"id", row.id}, {"title", "pack_" + std::to_string(row.id)}, {"label", row.label}, {"fileDesktop", row.file}}));
    store(&World::setFightSoundsMobile, std::move(soundRows));
    AmfLongMap<FightSoundPackMobile> packs;
    // The pack lists rows 1, 3 and 2. For "attack_1" row 3 drops out because its label is "die",
    // which leaves rows 1 and 2: swing, then roar.
    packs[3] = FightSoundPackMobile(FightStateBuilder::object(
        {{"id", 3}, {"sounds", FightStateBuilder::object({{"0", 1}, {"1", 3}, {"2", 2}})}}));
    store(&World::setFightSoundsPackMobile, std::move(packs));
    std::vector<std::string> urls;
    // Records each file the player asks to read, which is how pack sounds are seen here; named
    // sounds go to a separate list that must stay empty.
    AudioEffectsPlayer::setResourceReader([&](const std::string& url) { urls.push_back(url); });
    MusicPlayer::getInstance()->setEffectsVolume(1.f);

    struct Case {
        int botTplId;
        const char* label;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {kPackBot, "attack_1", {"sounds/pack/swing.ogg", "sounds/pack/roar.ogg"}},
        {kPackBot, "die", {"sounds/pack/fall.ogg"}},
        {kPackBot, "wound_1", {}},
        {kPacklessBot, "attack_1", {}},
    };
    int persId = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.botTplId) + " " + c.label);
        // Each case gets a new fighter id, from 601 to 604, so no record or node is carried over
        // from the case before.
        addBot(++persId, c.botTplId);
        auto node = makeNode(2);
        node->load(persId);
        // Cleared after the load, so only what the label itself asks for is compared.
        urls.clear();
        node->getModel()->playLabel(c.label, 0, std::string());
        EXPECT_EQ(urls, c.files);
        EXPECT_TRUE(sounds.empty()) << "no named sound";
        node->getSounds().cancelEffects();
    }
}

TEST_F(CharTest, StunPoseMountDeathLoopsAndItemAnimationsPlayTheirLabels) {
    SceneEventLog log;
    auto monster = readyNode(scene::kMonster, 2, log);
    auto user = FightModel::getInstance()->getUsers().findUser(scene::kMonster);
    const auto& body = monster->getModel();
    // Gives the playing label and the one that follows it, as "stun/stun_loop"; equal halves mean
    // a label that loops.
    const auto labels = [&] { return body->getPlayingLabel() + "/" + body->getNextLabel(); };

    // A stun plays its label into its loop and shows the stun symbol.
    monster->stun();
    EXPECT_EQ(labels(), "stun/stun_loop");
    ASSERT_EQ(monster->getHitSymbols().size(), 1u);
    EXPECT_EQ(monster->getHitSymbols().back()->getImagePaths(),
              std::vector<std::string>{World::getInstance()->getLocalePath("gui/disorientation.png")});

    // The pose follows the record.
    monster->refreshPose();
    EXPECT_EQ(labels(), "idle/idle");
    // Only the record changes here; the body follows when refreshPose is called, not by itself.
    user->setDead(1);
    monster->refreshPose();
    EXPECT_EQ(labels(), "die/body_rest");
    user->setDead(0);
    monster->refreshPose();

    // A loop: its label plays into itself; asked again while it loops, nothing changes. A label
    // the body lacks plays nothing.
    monster->gotoLoop("stun");
    EXPECT_EQ(labels(), "stun/stun");
    // Puts another label in front, so that a restart of the loop would show: "wound_1" must still
    // be playing after the second request.
    body->playLabel("wound_1", 0, std::string());
    monster->gotoLoop("stun");
    EXPECT_EQ(labels(), "wound_1/stun");
    monster->gotoLoop("reserve");
    EXPECT_EQ(labels(), "wound_1/stun");

    // An item's animation plays the item's attack label.
    monster->playItemAnimation(scene::kSpellFire);
    EXPECT_EQ(body->getPlayingLabel(), "spell_1");
    monster->playItemAnimation(12345);  // no such item
    EXPECT_EQ(body->getPlayingLabel(), "spell_1");

    // The mount dies: its label plays, then the body hides.
    log.clear();
    monster->mountDie();
    EXPECT_EQ(body->getPlayingLabel(), "mount_die");
    EXPECT_EQ(log.count(Char::kReactionStartEvent), 1);
    ASSERT_TRUE(frameUntil([&] { return log.count(Char::kAnimationEndEvent) == 1; }));
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "mount_die");
    // Only the body is hidden; the node stays visible, unlike after an escape, which hides the
    // whole node.
    EXPECT_FALSE(body->isVisible());
    EXPECT_TRUE(monster->isVisible());

    // A killing hit shown before the death was: the death plays as the reaction.
    monster->showHit(hitOf({{"hp", -5}, {"evt", "damage"}, {"death", true}}));
    EXPECT_EQ(body->getPlayingLabel(), "die");
    EXPECT_EQ(monster->getCurrentReaction(), "");
}

TEST_F(CharTest, AnEscapeWithoutItsLabelHidesTheNodeAtOnce) {
    auto node = makeNode(1);
    SceneEventLog log;
    log.listen(*node, {Char::kAnimationEndEvent, Char::kEscapedEvent});
    // With nothing to play, the end of the empty label is reported inside the call. The node is
    // hidden but not marked as escaped, and no escaped event follows, so a listener must not wait
    // for one here.
    node->escape();  // no fighter bound
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(node->isEscaped());
    EXPECT_EQ(log.ids(), std::vector<int>{Char::kAnimationEndEvent});
    EXPECT_EQ(log.text(Char::kAnimationEndEvent, "animation"), "");
}
