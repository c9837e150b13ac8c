// A fighter of a new character against the development server: the skeleton file of the
// generated world is downloaded from the double through the real resource manager, the default
// body is read from the installation, the sprite becomes ready, and a second sprite of the same
// body is built from the caches without a request.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "devserver/content/FighterBodies.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace fighter_e2e {
namespace {

class FighterEndToEnd : public EndToEnd {
protected:
    void TearDown() override {
        BinaryBattleManager::getInstance()->clear();
        SkeletonAnimationManager::getInstance()->clear();
        SkeletonDecorationManager::getInstance()->clear();
        EndToEnd::TearDown();
    }
    /// The double's GET lines of fighter files since line `from`.
    std::vector<std::string> fighterRequests(std::size_t from) const {
        std::vector<std::string> out;
        for (const std::string& line : requests(from))
            if (line.find("fighters/") != std::string::npos || line.find("arena/") != std::string::npos)
                out.push_back(line);
        return out;
    }
};

TEST_F(FighterEndToEnd, ANewCharacterAssemblesFromTheServedSkeletonAndTheInstalledBody) {
    enterAsNewPlayer("fighter@example.org", "secret-pass-9", "Боец");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(user);
    ASSERT_EQ(user->getGender(), devcontent::kMale);
    std::map<int, int> worn;
    for (const auto& entry : user->getBag().getItems())
        if (entry.second.getSlot() != 0 && entry.second.getPlace("slots") > 0)
            worn[entry.second.getItemTplId()] = entry.second.getSlot();
    EXPECT_EQ(worn.size(), 3u);  // the hero's kit: the sword, the shirt and the skinning knife

    const std::size_t from = server.lines().size();
    auto sprite = BattleSprite::create();
    EXPECT_EQ(sprite->setCharacter(user->getGender(), user->getLooks(), worn, "", nullptr), 2);
    ASSERT_TRUE(framesUntil([&] { return sprite->getState() != BattleSprite::kLoading; }));
    EXPECT_EQ(sprite->getState(), BattleSprite::kReady);
    const std::vector<std::string> fetched = fighterRequests(from);
    ASSERT_EQ(fetched.size(), 1u) << testing::PrintToString(fetched);
    EXPECT_NE(fetched[0].find(devcontent::skeletonFilePath(devcontent::kMale)), std::string::npos)
        << fetched[0];
    EXPECT_TRUE(sprite->playAction("attack_1", 0, 0));
    EXPECT_TRUE(sprite->isVisible());

    // The same body again: everything comes from the caches.
    const std::size_t again = server.lines().size();
    auto second = BattleSprite::create();
    EXPECT_EQ(second->setCharacter(user->getGender(), user->getLooks(), worn, "", nullptr), 1);
    ASSERT_TRUE(framesUntil([&] { return second->getState() != BattleSprite::kLoading; }));
    EXPECT_EQ(second->getState(), BattleSprite::kReady);
    EXPECT_TRUE(fighterRequests(again).empty());
}

}  // namespace
}  // namespace fighter_e2e
}  // namespace qm::test
