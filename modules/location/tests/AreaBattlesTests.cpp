/*
 * Exercises the battle list and team list providers through the rows they hand out and the
 * notifications they send. The fixture fills one provider with four battles, and each fixture test
 * filters, selects or refills it, then reads the rows back. A recording listener shows which
 * change type and indices came with each step, so steps that check notifications depend on when
 * the record was last emptied. The team test builds its own provider and listener instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/location/AreaBattleUsersProvider.h"
#include "modules/location/AreaBattlesProvider.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/location/GUIPersList.h"
#include "tests/support/world/MainScreenWidgetTest.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Change types pile up in call order, while the indices hold just the newest notification.
struct Notes final : CollectionChangesListener<int> {
    void onCollectionChanged(int type, const std::vector<int>& indices) override {
        types.push_back(type);
        last = indices;
    }
    std::vector<int> types;
    std::vector<int> last;
};

// Participants are keyed by a running number from "1", so two nicks give keys "1" and "2". An
// empty nick list leaves an empty participant map, which is how f4 is built.
PropertyBag battle(const std::string& id, bool pvp, bool closed, const std::vector<std::string>& nicks) {
    PropertyBag bag;
    bag[AreaBattlesProvider::kId] = id;
    bag[AreaBattlesProvider::kPvp] = pvp;
    bag[AreaBattlesProvider::kClosed] = closed;
    AreaBattlesProvider::Participants people;
    int n = 0;
    for (const std::string& nick : nicks) {
        PropertyBag person;
        person[AreaBattlesProvider::kNick] = nick;
        person[AreaBattlesProvider::kBotTplId] = 0;
        people[std::to_string(++n)] = person;
    }
    bag[AreaBattlesProvider::kPersList] = people;
    return bag;
}

class AreaBattlesTest : public qm::test::MainScreenWidgetTest {
protected:
    void SetUp() override {
        MainScreenWidgetTest::SetUp();
        battles.m_listener = &notes;
        battles.addBattle(battle("f1", false, false, {"МОРОК", "alex"}));
        battles.addBattle(battle("f2", true, false, {"Bob"}));
        battles.addBattle(battle("f3", true, true, {"Вера"}));
        battles.addBattle(battle("f4", false, false, {}));
        // Drops the types recorded while the four battles were added, so a test sees its own
        // notifications. The last indices are not reset.
        notes.types.clear();
    }
    // The attribute sits on the user held by the World singleton, not on the fixture, so it is
    // erased here while the base fixture is still up.
    void TearDown() override {
        if (UserVO* user = World::getInstance()->getUserVO())
            user->getData().m_attrs.erase("hideInterfaceAndMorokForBG");
        MainScreenWidgetTest::TearDown();
    }
    // Reads ids through getItem, so the result reflects the current filter and row order. Each
    // index below getCount must yield a GUIFightListItem.
    std::vector<std::string> shown() {
        std::vector<std::string> ids;
        for (int i = 0; i < battles.getCount(); ++i) {
            auto row = std::dynamic_pointer_cast<GUIFightListItem>(battles.getItem(i));
            ids.push_back(row->getRecord().getString(AreaBattlesProvider::kId));
        }
        return ids;
    }
    AreaBattlesProvider battles{300};
    Notes notes;
};

TEST_F(AreaBattlesTest, FiltersByKindAndUpperCasedName) {
    EXPECT_EQ(shown(), (std::vector<std::string>{"f1", "f2", "f3", "f4"}));
    EXPECT_TRUE(battles.setFilter(utf8ToUtf16("морок")));
    EXPECT_EQ(shown(), (std::vector<std::string>{"f1"}));
    EXPECT_TRUE(battles.setFilter(utf8ToUtf16("вЕ")));
    EXPECT_EQ(shown(), (std::vector<std::string>{"f3"}));
    notes.types.clear();
    // "Ве" differs from the current "вЕ" in letter case alone, so the filter counts as unchanged:
    // false is returned and nobody is notified.
    EXPECT_FALSE(battles.setFilter(utf8ToUtf16("Ве")));
    EXPECT_TRUE(notes.types.empty());

    EXPECT_TRUE(battles.setFilter(u""));
    battles.setShowClosed(false);
    EXPECT_EQ(shown(), (std::vector<std::string>{"f1", "f2", "f4"}));
    // f3 is already gone as the closed battle; this removes f1 and f4, and the next call removes
    // f2.
    battles.setShowPve(false);
    battles.setShowPvp(false);
    EXPECT_TRUE(shown().empty());
}

TEST_F(AreaBattlesTest, HiddenInterfaceMatchesTheLocalizedWordOnly) {
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_NE(user, nullptr);
    user->getData().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    // "ро" occurs in no nick of f2 or f3, yet both match, because the attribute makes real nicks
    // irrelevant. f4 stays out as it has no participants. For the same reason "bob" finds nothing
    // below, though f2 has Bob.
    battles.setFilter(utf8ToUtf16("ро"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"f1", "f2", "f3"})) << "every fight with participants";
    battles.setFilter(utf8ToUtf16("bob"));
    EXPECT_TRUE(shown().empty());
}

TEST_F(AreaBattlesTest, SelectionOfAFilteredOutFightStillMarksItsRow) {
    battles.setSelectedId("f2");
    EXPECT_EQ(notes.last, (std::vector<int>{1}));
    battles.setFilter(utf8ToUtf16("alex"));
    battles.setSelectedId("f2");
    EXPECT_EQ(notes.types.back(), 2);
    // Only f1 passes the "alex" filter, so f2 has no row and is reported as index -1. The
    // selection itself is kept, and row 1 shows it once the filter is lifted.
    EXPECT_EQ(notes.last, (std::vector<int>{-1}));
    battles.setFilter(u"");
    EXPECT_TRUE(battles.getItem(1)->isSelected());
    EXPECT_FALSE(battles.getItem(0)->isSelected());
    EXPECT_EQ(battles.getItem(0)->getTag(), -1);
    EXPECT_FALSE(battles.getItem(4));
}

TEST_F(AreaBattlesTest, NamesFollowTheNewestList) {
    battles.setFilter(utf8ToUtf16("новичок"));
    EXPECT_TRUE(shown().empty());
    battles.clear();
    notes.types.clear();
    // The filter survives clear(). f2 was hidden when it held just Bob, and now matches through
    // its second nick.
    battles.addBattle(battle("f2", true, false, {"Bob", "Новичок"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"f2"}));
    EXPECT_EQ(notes.types, (std::vector<int>{1}));
    EXPECT_EQ(battles.getBattle("f2").getString(AreaBattlesProvider::kId), "f2");
    EXPECT_TRUE(battles.getBattle("nope").empty());
}

BaseUser member(const std::string& nick, int level, int kind) {
    BaseUser user;
    user.m_fields[GUIChatUser::kNickField] = nick;
    user.m_fields[AreaBattleUsersProvider::kLevel] = level;
    user.m_fields[AreaBattleUsersProvider::kKind] = kind;
    return user;
}

// Levels 10, 25, 17 sort to 25, 17, 10, so row 0 is Wolf with kind 0 and row 1 is Bob with kind 2.
// The list is declared before the team because rows point back to it as their target.
TEST_F(AreaBattlesTest, TeamMembersByLevelWithBotsNotClickable) {
    GUIPersList list(PropertyBag(), 1);
    AreaBattleUsersProvider team({member("Ann", 10, 1), member("Wolf", 25, 0), member("Bob", 17, 2)}, &list);
    EXPECT_GT(team.getRowWidth(), 0);
    Notes counter;
    team.m_listener = &counter;
    team.sortByLevel();
    EXPECT_EQ(counter.types, (std::vector<int>{1}));
    std::vector<int> levels;
    for (int i = 0; i < team.getCount(); ++i) {
        auto row = std::dynamic_pointer_cast<GUIChatUser>(team.getItem(i));
        // Stops the test on a failed cast, before the row is dereferenced.
        ASSERT_TRUE(row);
        levels.push_back(row->getUser().m_fields.getInt(AreaBattleUsersProvider::kLevel));
    }
    EXPECT_EQ(levels, (std::vector<int>{25, 17, 10}));
    auto bot = team.getItem(0);
    EXPECT_FALSE(bot->isInteractive());
    auto player = team.getItem(1);
    EXPECT_TRUE(player->isInteractive());
    EXPECT_EQ(player->getTarget(), &list);
    EXPECT_FALSE(team.getItem(3));
    team.clear();
    EXPECT_EQ(team.getCount(), 0);
}

}  // namespace
