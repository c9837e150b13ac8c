/*
 * Tests how TeamUsersProvider turns the fighters in FightModel into ordered rows. The fixture
 * fills that singleton with one fixed fight, and the tests read the resulting ids, row sizes and
 * listener notifications. A provider built with "my" lists the player's team and one built with
 * "opp" the other team. The model has to be filled before the provider refreshes, because the rows
 * come from what it holds then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "modules/fight_screen/TeamUsersProvider.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/MainScreenWidgetTest.h"

namespace {

// Keeps the type of every notification in order, so a test can check how many refreshes reached
// the listener as well as their kind.
struct Counter final : CollectionChangesListener<int> {
    void onCollectionChanged(int type, const std::vector<int>& /*indices*/) override {
        types.push_back(type);
    }
    std::vector<int> types;
};

class TeamUsersTest : public qm::test::MainScreenWidgetTest {
protected:
    void SetUp() override {
        MainScreenWidgetTest::SetUp();
        // The model is a singleton that outlives a test, so it is emptied on both sides of one;
        // otherwise fighters would leak into the next.
        FightModel::getInstance()->reset();
    }
    void TearDown() override {
        FightModel::getInstance()->reset();
        MainScreenWidgetTest::TearDown();
    }
    static std::shared_ptr<FightUserVO> fighter(int id, int team, const std::string& nick, int owner = 0,
                                                bool dragon = false) {
        auto f = qm::test::FightSeam::makeFighter(id);
        f->setTeam(team);
        f->setNick(nick);
        f->setOwnerId(owner);
        FightModel::getInstance()->getUsers().addUser(f);
        if (dragon) m_dragonId = id;
        return f;
    }
    /// The player (id 50) on team 2 with a dragon, two summoned fighters and others on both teams.
    static void fight() {
        fighter(3, 2, "Zed");
        fighter(7, 1, "Ork");
        fighter(9, 2, "Mira", 50);
        fighter(12, 2, "Ann");
        fighter(20, 2, "Drake", 0, true);
        fighter(30, 1, "Troll");
        fighter(40, 2, "Imp", 50);
        auto me = fighter(50, 2, "me");
        // Reads the id that fighter() stored for "Drake", so the dragon must be made before this
        // line.
        me->setSummonedDragonId(m_dragonId);
        FightModel::getInstance()->setMyUserId(50);
        FightModel::getInstance()->setMyUser(me);
    }
    static inline int m_dragonId = 0;  // the fighter made as the player's dragon
};

TEST_F(TeamUsersTest, ListsTheTeamInDisplayOrder) {
    fight();
    TeamUsersProvider mine("my");
    Counter counter;
    mine.m_listener = &counter;
    mine.refresh();
    EXPECT_EQ(mine.getTeam(), 2);
    // Player 50 first, then his dragon 20, then 9 and 40, which he owns, then the rest of team 2.
    EXPECT_EQ(mine.getIds(), (std::vector<std::uint32_t>{50, 20, 9, 40, 3, 12}));
    EXPECT_EQ(counter.types, (std::vector<int>{1}));

    TeamUsersProvider theirs("opp");
    theirs.refresh();
    EXPECT_EQ(theirs.getIds(), (std::vector<std::uint32_t>{7, 30}));
}

TEST_F(TeamUsersTest, SearchIsCaseSensitiveByteMatch) {
    fight();
    TeamUsersProvider mine("my");
    mine.setSearchText("q");
    EXPECT_TRUE(mine.getIds().empty());
    mine.setSearchText("a");
    EXPECT_EQ(mine.getIds(), (std::vector<std::uint32_t>{20, 9}));  // "Drake", "Mira"; not "Ann"
    mine.setSearchText("A");
    EXPECT_EQ(mine.getIds(), (std::vector<std::uint32_t>{12}));
}

TEST_F(TeamUsersTest, SettersRefreshOnlyOnChange) {
    fight();
    TeamUsersProvider mine("my");
    Counter counter;
    mine.m_listener = &counter;
    mine.setSizes(300, 268, 120);
    mine.setSizes(300, 268, 120);
    EXPECT_EQ(counter.types.size(), 1u);

    auto dragon = std::dynamic_pointer_cast<GUITeamUser>(mine.getItem(1));
    ASSERT_TRUE(dragon);
    // Row 1 is the dragon and takes the second width, 268; row 4 is fighter 3 and takes the first,
    // 300. Both share the height 120.
    EXPECT_EQ(dragon->getRowWidth(), 268);
    EXPECT_EQ(dragon->getHeight(), 120);
    auto other = std::dynamic_pointer_cast<GUITeamUser>(mine.getItem(4));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getRowWidth(), 300);
    // Six rows have indexes 0 to 5, so 6 and -1 give null.
    EXPECT_FALSE(mine.getItem(6));
    EXPECT_FALSE(mine.getItem(-1));

    FightModel::getInstance()->getUsers().findUser(3)->setDead(true);
    mine.setShowDead(false);
    EXPECT_EQ(mine.getIds(), (std::vector<std::uint32_t>{50, 20, 9, 40, 12}));
    FightModel::getInstance()->getUsers().findUser(12)->setDead(true);
    // Row 4 is fighter 12 now that 3 is filtered out.
    EXPECT_FALSE(mine.getItem(4)->isVisible()) << "died after the refresh: a hidden row";

    // Without a player, refresh empties the list and sends no notification; earlier ones are
    // cleared so that only this refresh counts.
    counter.types.clear();
    FightModel::getInstance()->setMyUserId(0);
    FightModel::getInstance()->setMyUser(nullptr);
    mine.refresh();
    EXPECT_TRUE(mine.getIds().empty());
    EXPECT_TRUE(counter.types.empty());
}

}  // namespace
