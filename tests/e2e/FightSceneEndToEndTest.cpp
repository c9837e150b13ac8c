// The two fighters of a fight against the development server on the fight scene: the player
// attacks the roaming monster (the fight's path), the test makes the duels as the fight screen
// will and loads the player's fighter on the left and the monster on the right; the player's body
// assembles from the served skeleton file and the part files of the items it wears (the kit's
// jacket in place of the default body), the monster's from the default body tinted by its template; both stand mirrored; the monster's stored wound starts at the contact frame of
// the player's strike, and its floating number rises. The pictures are saved with the test log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/render/CCRenderTexture.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/location/BotObject2.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace fight_scene_e2e {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;
/// Where the player's duel stands in the window.
const cocos2d::CCPoint kPairAt(400.f, 100.f);

/// The fight screen as it will be: it makes and keeps its duels.
class RecordingFightScreen : public GUIFightWidgets {
public:
    std::shared_ptr<Pairs> pairs;
};

/// The events of a dispatcher, in order.
class Events : public EventListener {
public:
    void onEvent(int id, EventDispatcher*, const EventParams&) override { ids.push_back(id); }
    int count(int id) const {
        int n = 0;
        for (int each : ids) n += each == id;
        return n;
    }
    std::vector<int> ids;
};

class FightSceneEndToEnd : public EndToEndOnLocation {
protected:
    FightSceneEndToEnd() : EndToEndOnLocation("fight scene", "fight_scene_") { stepsLimit = std::chrono::seconds(30); }

    void TearDown() override {
        if (root) root->removeAllChildren();
        root.reset();
        screen.reset();
        clearFightCaches();
        EndToEndOnLocation::TearDown();
    }

    std::shared_ptr<BotObject2> bot(int serverId) const {
        auto m = area() ? map() : nullptr;
        if (!m) return nullptr;
        for (const auto& object : m->getBots())
            if (auto b = std::dynamic_pointer_cast<BotObject2>(object); b && !b->isRemoved() && b->getBotId() == serverId)
                return b;
        return nullptr;
    }
    /// Client frames, each with the scene's update pass (1/30 s).
    bool sceneUntil(const std::function<bool()>& done) {
        return pumpUntil(
            [this] {
                step();
                if (root) root->updateTree(1.f / 30.f);
            },
            done, stepsLimit, std::chrono::milliseconds(2));
    }
    /// The duels drawn alone into a window-sized texture, saved beside the test log.
    std::shared_ptr<cocos2d::CCImage> picture(const std::string& name) {
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        if (!rt) return nullptr;
        rt->beginWithClear(0.f, 0.f, 0.f, 1.f);
        root->visit();
        rt->end();
        auto image = std::make_shared<cocos2d::CCImage>();
        if (!rt->readToImage(image, 0, 0, 0, 0)) return nullptr;
        EXPECT_TRUE(savePicture("fight_scene_" + name + ".png", *image));
        return image;
    }

    std::shared_ptr<cocos2d::CCNode> root;
    std::shared_ptr<RecordingFightScreen> screen;
};

TEST_F(FightSceneEndToEnd, TheTwoFightersOfAFightStandAndStrike) {
    enterAsNewPlayer("scene@example.org", "secret-pass-9", "Воин");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId) && bot(kMonster); }));
    area()->onMapObjectClick(bot(kMonster), true);
    FightModel* fight = FightModel::getInstance();
    ASSERT_TRUE(stepsUntil([&] { return fight->isInProgress() && fight->getMyOpponent(); }))
        << testing::PrintToString(server.lines());
    const auto own = fight->getMyUser();
    const auto monster = fight->getMyOpponent();
    ASSERT_EQ(monster->getId(), kMonster);
    ASSERT_TRUE(monster->getBotTemplate());
    EXPECT_TRUE(monster->isSkeleton());

    // 1. The duels, made as the fight screen makes them, on the model; the two fighters loaded.
    screen = std::make_shared<RecordingFightScreen>();
    screen->pairs = std::make_shared<Pairs>(screen);
    const auto& pair = screen->pairs->getFirstPair();
    fight->setPairs(pair, screen->pairs->getSecondPair());
    root = cocos2d::CCNode::create();
    pair->setPosition(kPairAt);
    root->addChild(pair);
    const auto& left = pair->getLeft();
    const auto& right = pair->getRight();
    left->load(own->getId());
    right->load(kMonster);
    own->setChar(left);
    monster->setChar(right);

    // 2. The bodies assemble: the player's from the served skeleton and its worn items' part
    // files, the monster's from the skeleton and the installed default body, tinted by its template.
    ASSERT_TRUE(sceneUntil([&] {
        return left->getModel()->getMode() == ModelMc::kModeMain && right->getModel()->getMode() == ModelMc::kModeMain;
    })) << left->getModel()->getMode() << " " << right->getModel()->getMode();
    EXPECT_TRUE(right->getModel()->hasTint());
    EXPECT_GE(server.lines().size(), 1u);

    // 3. Read back: the left body's colours at its points, the right body's at the mirrored
    // points, tinted. The body part stands from the feet to 96 above them, 16 to each side: the
    // points lie on its trunk.
    for (int i = 0; i < 5; ++i) {
        step();
        root->updateTree(1.f / 30.f);
    }
    const auto standing = picture("standing");
    ASSERT_TRUE(standing);
    const cocos2d::CCPoint leftFeet(kPairAt.x - 150.f, kPairAt.y);
    const cocos2d::CCPoint rightFeet(kPairAt.x + 150.f, kPairAt.y);
    const Rgb body{facts::kMaleBodyColour.r, facts::kMaleBodyColour.g, facts::kMaleBodyColour.b};
    const Rgb tinted{body.r * 0xFF / 255, body.g * 0xB0 / 255, body.b * 0xB0 / 255};  // "#FFB0B0"
    // The player wears the kit's jacket: its part file dresses the body in place of the default.
    const facts::ItemPackFacts jacket = facts::itemPack(facts::kStartKit[0]);
    ASSERT_STREQ(jacket.part, "body");
    const Rgb dressed{jacket.colour.r, jacket.colour.g, jacket.colour.b};
    for (const cocos2d::CCPoint& offset : {cocos2d::CCPoint(-5.f, 60.f), cocos2d::CCPoint(8.f, 85.f)}) {
        const Rgb atLeft = pixel(*standing, cocos2d::CCPoint(leftFeet.x + offset.x, leftFeet.y + offset.y));
        const Rgb atRight = pixel(*standing, cocos2d::CCPoint(rightFeet.x - offset.x, rightFeet.y + offset.y));
        EXPECT_TRUE(near(atLeft, dressed, 10)) << text(atLeft) << " at " << offset.x << "," << offset.y;
        EXPECT_TRUE(near(atRight, tinted, 10)) << text(atRight) << " at " << offset.x << "," << offset.y;
    }
    // Nothing drawn between the two.
    EXPECT_TRUE(near(pixel(*standing, cocos2d::CCPoint(kPairAt.x, kPairAt.y + 70.f)), Rgb{0, 0, 0}, 4));

    // 4. The monster stores its wound from the strike; the player's strike starts it at the
    // contact step, which the duel hears from the player's body.
    const ItemTpl* strike = World::getInstance()->getItemTpl(facts::kStrikeSpell.itemTplId);
    ASSERT_TRUE(strike);
    Events rightEvents, model;
    right->addListener(Char::kReactionStartEvent, &rightEvents);
    fight->addListener(BusEvent::kFightOwnDuelChanged, &model);
    core::Amf wound(core::AmfKind::Array);
    wound["wound"] = true;
    right->react(wound, strike, own->getId());
    EXPECT_EQ(right->getCurrentReaction(), "wound_1");
    const std::size_t beforeStrike = server.lines().size();
    left->attack(strike, kMonster);
    EXPECT_EQ(left->getModel()->getPlayingLabel(), "attack_1");
    EXPECT_EQ(rightEvents.count(Char::kReactionStartEvent), 0);
    ASSERT_TRUE(sceneUntil([&] { return rightEvents.count(Char::kReactionStartEvent) == 1; }));
    EXPECT_EQ(left->getModel()->getMain()->getStep(), 8);  // the contact step of "attack_1"
    EXPECT_EQ(right->getModel()->getPlayingLabel(), "wound_1");
    EXPECT_EQ(model.count(BusEvent::kFightOwnDuelChanged), 1);
    // The strike's sounds (a person's voice of its gender, then the bare hand's swing) are found
    // by their names through the lookup the client installs, and fetched from the double.
    const std::string gender = World::getInstance()->getEnumName("gender", own->getGender());
    const auto fetched = [&](const std::string& part) {
        std::size_t n = 0;
        for (const std::string& line : requests(beforeStrike))
            n += line.rfind("http GET ", 0) == 0 && line.find(part) != std::string::npos;
        return n;
    };
    ASSERT_TRUE(sceneUntil([&] {
        return fetched("sounds/fight/attack_voice_") > 0 && fetched("sounds/fight/attack_swing_body.ogg") > 0;
    })) << testing::PrintToString(requests(beforeStrike));
    EXPECT_EQ(fetched("sounds/fight/attack_voice_"), 1u);
    const std::vector<std::string> voice{"sounds/fight/attack_voice_1_" + gender + ".ogg",
                                         "sounds/fight/attack_voice_2_" + gender + ".ogg",
                                         "sounds/fight/attack_voice_3_" + gender + ".ogg"};
    EXPECT_EQ(fetched(voice[0]) + fetched(voice[1]) + fetched(voice[2]), 1u)
        << testing::PrintToString(requests(beforeStrike));

    core::Amf hit(core::AmfKind::Array);
    hit["hp"] = -25;
    hit["evt"] = "damage";
    hit["targetId"] = kMonster;
    right->showHit(hit);
    ASSERT_EQ(right->getHitSymbols().size(), 1u);
    const std::string nums = FlightSymbols::kNumbersFolder;
    EXPECT_EQ(right->getHitSymbols().front()->getImagePaths(),
              (std::vector<std::string>{nums + "s_wminus.png", nums + "s_w2.png", nums + "s_w5.png"}));
    for (int i = 0; i < 8; ++i) {
        step();
        root->updateTree(1.f / 30.f);
    }
    const auto struck = picture("struck");
    ASSERT_TRUE(struck);
    // The number's images stand above the monster (200 and more above its feet): white, faded in
    // by their opacity over the black ground.
    int white = 0;
    for (int y = 190; y < 320; ++y)
        for (int x = -130; x <= 130; ++x) {
            const Rgb c = pixel(*struck, cocos2d::CCPoint(rightFeet.x + x, rightFeet.y + y));
            white += c.r > 100 && std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 ? 1 : 0;
        }
    EXPECT_GT(white, 150);  // the minus and the two digits (26 x 12)
    right->removeListener(Char::kReactionStartEvent, &rightEvents);
    fight->removeListener(BusEvent::kFightOwnDuelChanged, &model);
}

}  // namespace
}  // namespace fight_scene_e2e
}  // namespace qm::test
