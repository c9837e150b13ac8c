// The fighter body: which placeholder stands in, the load answers and the take-over between two
// labels, delayed labels, the canvas (its own texture, opacity, tint and outline), effects and
// charges. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "effects/fighters/VideoSprite.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight/scene/tests/SceneTestSupport.h"
#include "records/MountRecords.h"

using namespace qm::test;

namespace {

// Shared helpers for the body tests. Files arrive only when a test serves them, which lets it stop
// between the request for a body and its arrival.
class ModelMcTest : public SceneFixture {
protected:
    // The body is also kept in the fixture's roots, so it outlives the local pointer of the test.
    std::shared_ptr<ModelMc> makeBody() {
        auto body = std::make_shared<ModelMc>();
        roots.push_back(body);
        return body;
    }
    // Asks whether a file was requested since the list of reads was last cleared, not whether it
    // has arrived.
    bool wasRead(const std::string& path) const { return readsOf(path) > 0; }
    /// A body of the lone bot whose real body is in place (mode 4).
    std::shared_ptr<ModelMc> readyBody(int persId = scene::kMonster, int botTplId = scene::kLoneBot) {
        // A fighter the test has already added is left as it is, so its members are not replaced
        // by the bot defaults.
        if (!FightModel::getInstance()->getUsers().findUser(persId)) addBot(persId, botTplId);
        auto body = makeBody();
        body->load(persId);
        // A load can end in the main mode at once when the body is already in place. Serving the
        // file and running frames is needed only otherwise.
        if (body->getMode() != ModelMc::kModeMain) {
            serveBody(scene::kMonsterBody);
            // The check is an EXPECT because gtest's ASSERT macros return without a value and
            // cannot be used in a function that returns the body.
            EXPECT_TRUE(frameUntil([&] { return body->getMode() == ModelMc::kModeMain; }));
        }
        return body;
    }
};

}  // namespace

// Loads the fighter under one id in several guises, with no file served, so the load stops at the
// request for the placeholder and its path can be read.
TEST_F(ModelMcTest, ThePlaceholderFollowsTheFighter) {
    struct Case {
        const char* name;
        // Kept as a function and run inside the loop, since all cases use the same fighter id and
        // must not be in the list together.
        std::function<void()> add;
        const char* ghost;
    };
    // The female rider expects the same mount placeholder as the mount bot, so having a mount
    // outweighs the gender.
    const Case cases[] = {
        {"a female person", [&] { addOwn(tw::kFemale); }, "static/data/arena/ghost_woman"},
        {"a male person", [&] { addOwn(tw::kMale); }, "static/data/arena/ghost_man"},
        {"a female rider on a living mount",
         [&] { addOwn(tw::kFemale, {{"mount", FightStateBuilder::object({{"id", 3}})}}); },
         "static/data/arena/ghost_man_mount"},
        {"a person in dragonform without its template",
         [&] { addOwn(tw::kMale, {{"dragonform", FightStateBuilder::object({{"botTplId", 999}})}}); },
         "static/data/arena/ghost_dragonform"},
        {"\"fightPreloader\" female", [&] { addBot(scene::kOwn, scene::kFemaleBot); }, "static/data/arena/ghost_woman"},
        {"\"fightPreloader\" mount", [&] { addBot(scene::kOwn, scene::kMountBot); },
         "static/data/arena/ghost_man_mount"},
        {"\"fightPreloader\" wolf", [&] { addBot(scene::kOwn, scene::kGhostBot); }, "static/data/arena/ghost_wolf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.add();
        // Without this the read of an earlier case could satisfy the check, as several cases share
        // a placeholder file.
        reads.clear();
        auto body = makeBody();
        EXPECT_FALSE(body->load(scene::kOwn));  // nothing in place yet
        EXPECT_EQ(body->getGhostPath(), c.ghost);
        EXPECT_TRUE(wasRead(std::string(c.ghost) + ".tar"));
        EXPECT_EQ(body->getMode(), ModelMc::kModeGhostLoading);
        // The body is released before its fighter leaves the list, and the id is then free for the
        // next case.
        body->reset(true);
        FightModel::getInstance()->getUsers().removeUser(scene::kOwn);
    }
}

// An unknown id must fail before anything is requested: the mode stays none and no file is read.
TEST_F(ModelMcTest, AFighterOutsideTheListLoadsNothing) {
    auto body = makeBody();
    EXPECT_FALSE(body->load(999));
    EXPECT_EQ(body->getMode(), ModelMc::kModeNone);
    EXPECT_TRUE(reads.empty());
}

// Serves the placeholder first and the real body in the middle of a label, then follows the switch
// through the modes, the active sprite and the end event.
TEST_F(ModelMcTest, AFetchedBodyShowsThePlaceholderAndTakesOverOnlyBetweenLabels) {
    addBot(scene::kMonster, scene::kLoneBot);
    auto body = makeBody();
    SceneEventLog log;
    log.listen(*body, {ModelMc::kLabelEndEvent});
    EXPECT_FALSE(body->load(scene::kMonster));
    EXPECT_TRUE(wasRead(scene::kMonsterBody));
    EXPECT_TRUE(wasRead("static/data/arena/ghost_man.tar"));
    // Called while neither body has arrived. The label and its follower "idle" must be remembered
    // and started once the placeholder is there.
    body->playLabel("attack_1", 0, "idle");

    serveBody("static/data/arena/ghost_man.tar");
    ASSERT_TRUE(frameUntil([&] { return body->getMode() == ModelMc::kModeGhost; }));
    EXPECT_EQ(body->getActive(), body->getGhost());
    EXPECT_EQ(body->getCanvas()->getSprite()->getOpacity(), 128);
    // Moves the placeholder into "attack_1" without finishing it, so that the real body arrives
    // during the label.
    frames(0.1f);

    // The real body arrives mid-label: the placeholder finishes the label first.
    serveBody(scene::kMonsterBody);
    ASSERT_TRUE(frameUntil([&] { return body->isMainLoaded(); }));
    // Loaded and shown are separate states: isMainLoaded is already true, while the mode and
    // isBodyReady still speak for the placeholder.
    EXPECT_EQ(body->getMode(), ModelMc::kModeGhost);
    EXPECT_FALSE(body->isBodyReady());
    // Guards the test itself: had the label already reached its last step, the two checks above
    // would prove nothing about waiting.
    EXPECT_LT(body->getGhost()->getStep(), body->getGhost()->getStepCount() - 1);

    ASSERT_TRUE(frameUntil([&] { return log.count(ModelMc::kLabelEndEvent) == 1; }));
    EXPECT_EQ(log.text(ModelMc::kLabelEndEvent, "animation"), "attack_1");
    // The switch is complete by the end of the frame that reports the label's end, so a listener
    // sees one end event, and it names the label played on the placeholder.
    EXPECT_EQ(body->getMode(), ModelMc::kModeMain);
    EXPECT_TRUE(body->isBodyReady());
    EXPECT_EQ(body->getActive(), body->getMain());
    EXPECT_EQ(body->getPlayingLabel(), "idle");  // the next label goes on on the real body
    EXPECT_GT(body->getMain()->getStepCount(), 0);
    EXPECT_EQ(body->getCanvas()->getSprite()->getOpacity(), 255);
}

TEST_F(ModelMcTest, ABodyFadedOutOnThePlaceholderStaysOutOfSightWhenTheRealBodyTakesOver) {
    // A dead opponent fades out while its real body is still on its way: the take-over after
    // the label must not show it again.
    addBot(scene::kMonster, scene::kLoneBot);
    auto body = makeBody();
    EXPECT_FALSE(body->load(scene::kMonster));
    body->playLabel("attack_1", 0, "idle");
    serveBody("static/data/arena/ghost_man.tar");
    ASSERT_TRUE(frameUntil([&] { return body->getMode() == ModelMc::kModeGhost; }));
    // Set on the placeholder, this has to be kept as the body's own opacity and not just written
    // to the sprite, because the switch computes the sprite's opacity anew.
    body->setOpacity(0);
    serveBody(scene::kMonsterBody);
    ASSERT_TRUE(frameUntil([&] { return body->getMode() == ModelMc::kModeMain; }));
    EXPECT_EQ(body->getCanvas()->getSprite()->getOpacity(), 0);

    // Half faded, on the placeholder and on the real body; a reset shows the next body whole.
    struct Case {
        int own, shown;
    };
    // The placeholder scales the body's own opacity by 128 / 255 in whole numbers: 255 shows as
    // 128, 128 as 16384 / 255 = 64, and 0 stays 0. The real body shows the value unscaled.
    for (const Case& c : {Case{255, 255}, Case{128, 128}, Case{0, 0}}) {
        body->setOpacity(c.own);
        body->setMode(ModelMc::kModeMain);
        EXPECT_EQ(body->getCanvas()->getSprite()->getOpacity(), c.shown) << c.own;
        body->setMode(ModelMc::kModeGhost);
        EXPECT_EQ(body->getCanvas()->getSprite()->getOpacity(), c.shown * 128 / 255) << c.own;
    }
    body->reset(false);
    EXPECT_EQ(body->getOpacity(), 255);
}

// Calls the load callback with a failure by hand, because the file itself is good and is already
// loaded for the first body.
TEST_F(ModelMcTest, ALoadingBodyThatFailsBringsThePlaceholder) {
    // A second body of a loaded file loads without a download (answer 1).
    auto first = readyBody(scene::kMonster);
    addBot(scene::kMonster + 1, scene::kLoneBot);
    reads.clear();
    auto body = makeBody();
    body->load(scene::kMonster + 1);
    // With the file at hand no placeholder is requested at first, so the fallback later has to
    // start from a sprite that was never loaded.
    ASSERT_EQ(body->getMode(), ModelMc::kModeMainLoading);
    EXPECT_EQ(body->getGhost()->getState(), BattleSprite::kLoading);  // unloaded
    body->playLabel("idle", 0, "idle");

    // The skeleton fails: the placeholder is asked for (its file is awaited already) and plays on.
    body->getMain()->clear();
    body->onBodyLoaded(body->getMain(), false);
    EXPECT_EQ(body->getMode(), ModelMc::kModeGhostLoading);
    EXPECT_EQ(body->getActive(), body->getGhost());
    serveBody("static/data/arena/ghost_man.tar");
    ASSERT_TRUE(frameUntil([&] { return body->getMode() == ModelMc::kModeGhost; }));
    EXPECT_FALSE(body->isBodyReady());
    // The label was asked for before the failure. Steps on the placeholder show that the request
    // moved over to it and was not lost.
    EXPECT_GT(body->getGhost()->getStepCount(), 0);  // "idle" plays on the placeholder
}

// Bodies of the same file must not share a render texture, or drawing one fighter would overwrite
// the other.
TEST_F(ModelMcTest, TwoBodiesDrawIntoTwoTexturesAndTheSameBodyIsInPlaceAtOnce) {
    auto first = readyBody(scene::kMonster);
    auto second = readyBody(scene::kMonster + 1);
    ASSERT_TRUE(first->getCanvas() && second->getCanvas());
    EXPECT_NE(first->getCanvas()->getTexture(), second->getCanvas()->getTexture());

    // Loading the same fighter again finds its body in place.
    EXPECT_TRUE(first->load(scene::kMonster));
    EXPECT_EQ(first->getMode(), ModelMc::kModeMain);
    // A reset with true also drops the canvas, whereas a reset with false keeps it for the next
    // body.
    first->reset(true);
    EXPECT_FALSE(first->getCanvas());
    EXPECT_EQ(first->getMode(), ModelMc::kModeNone);
}

// Delays are given in frames and returned in seconds at 26 frames per second, so 5 frames come
// back as 5 / 26, about 0.19 s.
TEST_F(ModelMcTest, ADelayedLabelStartsWhenItsFramesHavePassed) {
    auto body = readyBody();
    EXPECT_FLOAT_EQ(body->playLabel("idle", 0, "idle"), 0.f);
    EXPECT_EQ(body->getPlayingLabel(), "idle");

    EXPECT_FLOAT_EQ(body->playLabel("wound_1", 5, std::string()), 5.f / 26.f);
    EXPECT_EQ(body->getNextLabel(), "idle");  // an empty next label keeps the stored one
    // Stops half a frame short of the delay. The next update brings the total to 5.5 frames, past
    // the 5 asked for, and the label must start there.
    body->update(4.5f / 26.f);
    EXPECT_EQ(body->getPlayingLabel(), "idle");
    body->update(1.f / 26.f);
    EXPECT_EQ(body->getPlayingLabel(), "wound_1");
    EXPECT_FLOAT_EQ(body->getDelay(), 0.f);
}

// Checks a tinted body, which needs no shader program, and an outlined one, which needs the
// program, its uniforms and half opacity.
TEST_F(ModelMcTest, TheCanvasShowsTintAndOutline) {
    auto plain = readyBody(scene::kMonster, scene::kLoneBot);
    auto sprite = plain->getCanvas()->getSprite();
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_TRUE(sprite->getProgramName().empty());
    const cocos2d::ccColor3B tint = sprite->getColor();
    EXPECT_EQ(tint.r, 0xFF);
    EXPECT_EQ(tint.g, 0x80);
    EXPECT_EQ(tint.b, 0x80);

    auto outlined = readyBody(scene::kMonster + 1, scene::kOutlinedBot);
    sprite = outlined->getCanvas()->getSprite();
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getProgramName(), "ghostoutline");
    const auto& colour = sprite->getUniforms().at("outlineColor");
    EXPECT_FLOAT_EQ(colour.values[0], 0.f);
    EXPECT_FLOAT_EQ(colour.values[1], 1.f);
    EXPECT_FLOAT_EQ(colour.values[3], 1.f);
    // The width is handed over as a fraction of 1024, not in pixels, so 1.5 becomes about 0.00146.
    EXPECT_FLOAT_EQ(sprite->getUniforms().at("outlineWidth").values[0], 1.5f / 1024.f);

    // A reset goes back to the default program.
    outlined->reset(false);
    EXPECT_TRUE(outlined->getCanvas());
    // An opacity of 40 must be shown as 40. If the outlined body's 128 still applied after the
    // reset, the sprite would show about 20.
    outlined->setOpacity(40);
    EXPECT_EQ(outlined->getCanvas()->getSprite()->getOpacity(), 40);
}

// Effects and charges use separate slots. An effect holds its slot until placeEffect, and a second
// one shown before that is dropped, not queued.
TEST_F(ModelMcTest, EffectsWaitToBePlacedAndChargesAreStoredApart) {
    auto body = readyBody();
    body->showEffect("fx/spell_a_flv.tar");
    body->showEffect("fx/spell_b_flv.tar");  // ignored: one is waiting
    body->showEffect("mount_charge");        // a charge is never an effect
    ASSERT_EQ(body->getEffects().size(), 1u);
    EXPECT_EQ(body->getEffectName(), "fx/spell_a_flv.tar");
    EXPECT_EQ(body->getChargeName(), "mount_charge");
    EXPECT_TRUE(wasRead("fx/spell_a_flv.tar"));
    EXPECT_FALSE(wasRead("fx/spell_b_flv.tar"));

    // Placing clears the waiting name but leaves the effect on the body, so the next effect is
    // added to it.
    body->placeEffect();
    EXPECT_TRUE(body->getEffectName().empty());
    body->showEffect("magicShield");
    body->showEffect("reflect");
    EXPECT_TRUE(wasRead("static/data/arena/magic_shield_flv.tar"));
    // Two effects are the placed spell and the shield. "reflect" adds nothing, since it comes
    // while the shield is still waiting.
    EXPECT_EQ(body->getEffects().size(), 2u);
    body->placeEffect();

    // A finished effect leaves the body.
    EventParams params;
    // The body finds the effect to remove by the sender, so ending the first one must leave the
    // other in place.
    params["sender"] = body->getEffects().front();
    Model::getInstance()->post(BusEvent::kVideoSequenceEnded, params);
    Model::getInstance()->flush();
    EXPECT_EQ(body->getEffects().size(), 1u);
    // A still picture clears everything at once: the remaining effect and the charge stored at the
    // start.
    body->showStill("body_rest");
    EXPECT_TRUE(body->getEffects().empty());
    EXPECT_TRUE(body->getChargeName().empty());
}

// The part after the six letters of "charge" names the file in lower case: "chargeFire" played
// with true reads mount_fire. Playing it empties the name, so it cannot run twice.
TEST_F(ModelMcTest, AChargeLongerThanSixCharactersPlaysOnce) {
    auto body = readyBody();
    body->showEffect("chargeFire");
    body->playCharge(true);
    EXPECT_TRUE(wasRead("static/data/arena/charges/mount_fire_flv.tar"));
    EXPECT_TRUE(body->getChargeName().empty());

    body->showEffect("charge");
    body->playCharge(false);
    EXPECT_EQ(body->getChargeName(), "charge");  // too short: kept
    // With nothing after "charge" the path would have an empty middle, "pers__flv", and that file
    // must not be requested.
    EXPECT_EQ(readsOf("static/data/arena/charges/pers__flv.tar"), 0u);
}

// The trim of 12 exceeds the 4 steps of the label. The end event must still come, because a label
// that never ends would never hand over to "idle".
TEST_F(ModelMcTest, ATrimThatWouldCutTheWholeLabelLeavesItsLastFrame) {
    auto body = readyBody();
    SceneEventLog log;
    log.listen(*body, {ModelMc::kLabelEndEvent});
    // The trim is set before the label starts, so that it applies to this label.
    body->setEndTrim(12);  // "wound_1" has 4 steps
    body->playLabel("wound_1", 0, "idle");
    ASSERT_TRUE(frameUntil([&] { return log.count(ModelMc::kLabelEndEvent) == 1; }));
    EXPECT_EQ(log.text(ModelMc::kLabelEndEvent, "animation"), "wound_1");
}

// Looks up offsets by label, and for riders by gender as well, in two separate tables.
TEST_F(ModelMcTest, EffectOffsetsFollowTheRiderAndTheDragonform) {
    AmfLongMap<MountEffectOffset> mountOffsets;
    mountOffsets[1] = MountEffectOffset(
        FightStateBuilder::object({{"id", 1}, {"animLabel", "attack_1"}, {"gender", tw::kMale}, {"dx", 7}, {"dy", 9}}));
    // Same label as the record before but another gender, so a lookup that ignored the gender
    // would return the wrong pair in one of the cases.
    mountOffsets[2] = MountEffectOffset(
        FightStateBuilder::object({{"id", 2}, {"animLabel", "attack_1"}, {"gender", tw::kFemale}, {"dx", 4}, {"dy", 2}}));
    store(&World::setMountEffectsOffset, std::move(mountOffsets));
    AmfLongMap<DragonformEffectOffset> formOffsets;
    formOffsets[1] =
        DragonformEffectOffset(FightStateBuilder::object({{"id", 1}, {"animLabel", "attack_1"}, {"dx", -5}, {"dy", 3}}));
    store(&World::setDragonformEffectsOffset, std::move(formOffsets));
    const core::Amf mount = FightStateBuilder::object({{"id", 3}});
    const core::Amf dragonform = FightStateBuilder::object({{"botTplId", 999}});

    struct Case {
        const char* name;
        int gender;
        FightStateBuilder::Members extra;
        const char* label;
        int x, y;
    };
    // The fallbacks differ: a rider's label without a record gives -103, 0, while a dragonform's
    // gives 0, 0. The fighter on foot gets 0, 0 although both tables have a record for "attack_1".
    const Case cases[] = {
        {"a female rider", tw::kFemale, {{"mount", mount}}, "attack_1", 4, 2},
        {"a rider without a gender rides as a male", 0, {{"mount", mount}}, "attack_1", 7, 9},
        {"a rider's label without a record", tw::kMale, {{"mount", mount}}, "wound_1", -103, 0},
        {"a dragonform", tw::kMale, {{"dragonform", dragonform}}, "attack_1", -5, 3},
        {"a dragonform's label without a record", tw::kMale, {{"dragonform", dragonform}}, "wound_1", 0, 0},
        {"on foot", tw::kMale, {}, "attack_1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addOwn(c.gender, c.extra);
        auto body = makeBody();
        body->load(scene::kOwn);
        // The label is delayed by 3 frames and no frame is run, so the offsets must be known
        // before the label starts to play.
        body->playLabel(c.label, 3, std::string());
        EXPECT_EQ(body->getEffectOffsetX(), c.x);
        EXPECT_EQ(body->getEffectOffsetY(), c.y);
        // All cases reuse the player's id, so both the body and the fighter must go before the
        // next one is added with another gender or mount.
        body->reset(true);
        FightModel::getInstance()->getUsers().removeUser(scene::kOwn);
    }
}
