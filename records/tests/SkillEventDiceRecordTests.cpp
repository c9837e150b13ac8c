// Skill, skill group, queue team, game event and event group records, the dice player's own
// members and the clan-support setting.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/GameEventRecords.h"
#include "records/Settings.h"
#include "records/SkillRecords.h"
#include "records/UserRecords.h"
#include "tests/support/AmfTestHelpers.h"

namespace qm::test {
namespace {

using core::Amf;
using core::AmfKind;
using IntMap = std::map<int, int>;

// Checks how skill, event, dice and settings records turn AMF members into typed values, above all
// where a flag may come as a number, a text or null. Flags of skills, events and dice players read
// a text as an integer, while the clan-support setting asks whether the text is empty. This helper
// copies a map keyed by number into a std::map, so that a test can compare it with a literal.
IntMap plain(const AmfLongMap<int>& map) {
    return IntMap(map.begin(), map.end());
}

TEST(SkillRecordTest, NumbersKeepTheirViewsAndFlagsReadTheirTextsAsIntegers) {
    // The id is a fraction and must not be cut to 2. The text "0" gives a false flag although it
    // is not empty, and the number 2 gives a true one.
    const Skill skill(object({{"id", 2.5},
                              {"code", "str"},
                              {"groupId", "4"},
                              {"visibility", "0"},
                              {"percent", 2},
                              {"showK", "0.5"},
                              {"alt", "Сила"}}));
    EXPECT_DOUBLE_EQ(skill.getId(), 2.5);
    EXPECT_EQ(skill.getCode(), "str");
    EXPECT_EQ(skill.getGroupId(), 4);
    EXPECT_FALSE(skill.getVisibility());
    EXPECT_TRUE(skill.getPercent());
    EXPECT_DOUBLE_EQ(skill.getShowK(), 0.5);
    // Not sent, so it reads as 0.
    EXPECT_DOUBLE_EQ(skill.getShowRange(), 0.0);
    EXPECT_EQ(skill.getAlt(), "Сила");
    // A flag is true for a value other than 1 as well.
    EXPECT_TRUE(Skill(object({{"visibility", 2}})).getVisibility());

    // A group's id is also read as a double, here from the text "7".
    EXPECT_DOUBLE_EQ(SkillGroup(object({{"id", "7"}, {"title", "Бой"}})).getId(), 7.0);

    const QueueTeam team(object({{"id", 3}, {"queueTplId", 9}, {"title", "Красные"}}));
    EXPECT_EQ(team.getId(), 3);
    EXPECT_EQ(team.getQueueTplId(), 9);
    EXPECT_EQ(team.getOrder(), 0);
    EXPECT_EQ(team.getTitle(), "Красные");
}

TEST(GameEventRecordTest, FlagsMapsAndTheStoredInfoUrl) {
    struct Case {
        Amf freeAssaults;
        bool expected;
    };
    // A text goes through an integer: "1" gives 1 and so true, but "true" is no number and gives
    // false. A real boolean is taken as it is, and null reads as false.
    for (const Case& c :
         std::vector<Case>{{"1", true}, {"true", false}, {true, true}, {Amf(AmfKind::Null), false}})
        EXPECT_EQ(Event(object({{"freeAssaults", c.freeAssaults}})).getFreeAssaults(), c.expected)
            << c.freeAssaults.toString();

    const Event event(object({{"id", 5},
                              {"areas", Amf(std::vector<Amf>{7, 9})},
                              {"infoUrl", "javascript:alert(1)"},
                              {"eventGroupId", "2"}}));
    EXPECT_EQ(event.getId(), 5);
    EXPECT_EQ(event.getEventGroupId(), 2);
    // The areas came as an array, so their positions become the keys: 7 is filed under 0 and 9
    // under 1.
    EXPECT_EQ(plain(event.getAreas()), (IntMap{{0, 7}, {1, 9}}));
    EXPECT_TRUE(event.getCalendarAreas().empty());
    // Only stored; opening goes through the main screen's http/https gate.
    EXPECT_EQ(event.getInfoUrl(), "javascript:alert(1)");

    const EventGroup group(object({{"id", 4}, {"minLevel", 10}, {"maxLevel", "20"}, {"title", "Осада"}}));
    EXPECT_EQ(group.getId(), 4);
    EXPECT_EQ(group.getMinLevel(), 10);
    EXPECT_EQ(group.getMaxLevel(), 20);
    EXPECT_EQ(group.getTitle(), "Осада");
}

TEST(GameEventRecordTest, TableKeysComeFromTheTableNotFromTheRecords) {
    // The array gives the keys 0 and 1 while the records carry ids 40 and 41. A lookup by the
    // record's own id would miss.
    const AmfLongMap<Event> events(Amf(std::vector<Amf>{object({{"id", 40}}), object({{"id", 41}})}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.at(0).getId(), 40);
    EXPECT_EQ(events.at(1).getId(), 41);
}

TEST(DicePlayerTest, PresentKeysAreReadEvenWhenNull) {
    // Without the keys both optionals stay disengaged; the nick is still read into the bag at
    // index 2.
    const DicePlayer missing(object({{"nick", "Вася"}}));
    EXPECT_FALSE(missing.getRolls());
    EXPECT_FALSE(missing.getNextRollDices());
    EXPECT_EQ(missing.m_fields.getString(2), "Вася");

    // A key that is present engages its optional even when the value is null, and the map inside
    // is then empty. QueueData differs here: it does not store a start time sent as null.
    const DicePlayer nulls(object({{"rolls", Amf(AmfKind::Null)}, {"nextRollDices", Amf(AmfKind::Null)}}));
    // The assertion must come before the dereference, as reading through a disengaged optional is
    // not allowed.
    ASSERT_TRUE(nulls.getRolls());
    EXPECT_TRUE(nulls.getRolls()->empty());
    ASSERT_TRUE(nulls.getNextRollDices());
    EXPECT_TRUE(nulls.getNextRollDices()->empty());

    const DicePlayer player(object({{"score", "12"},
                                    {"winner", true},
                                    {"prize", 300},
                                    {"bot", 1},
                                    {"rolls", object({{"2", Amf(std::vector<Amf>{3, 5})}})},
                                    {"nextRollDices", Amf(std::vector<Amf>{6})}}));
    EXPECT_EQ(player.getScore(), 12);
    EXPECT_TRUE(player.getWinner());
    EXPECT_EQ(player.getPrize(), 300);
    EXPECT_TRUE(player.getBot());
    ASSERT_TRUE(player.getRolls());
    // Roll 2 is an array inside an object: the key "2" becomes a number, and the dice 3 and 5 are
    // filed under positions 0 and 1.
    EXPECT_EQ(plain(player.getRolls()->at(2)), (IntMap{{0, 3}, {1, 5}}));
    EXPECT_EQ(plain(*player.getNextRollDices()), (IntMap{{0, 6}}));

    DicePlayer changed = player;
    // Passing none disengages the optional, a state distinct from the engaged empty map that a
    // null gives.
    changed.setRolls(boost::none);
    EXPECT_FALSE(changed.getRolls());
}

TEST(DicePlayerTest, LooserIsReadByItsOwnSpelling) {
    struct Case {
        const char* key;
        Amf value;
        bool expected;
    };
    // The key has to be "looser"; a member named "loser" is ignored even with the value 1. The
    // texts "0" and "yes" both give false, the second because it is no number.
    for (const Case& c : std::vector<Case>{{"looser", "0", false},
                                           {"looser", "yes", false},
                                           {"looser", 1, true},
                                           {"looser", Amf(AmfKind::Null), false},
                                           {"loser", 1, false}})
        EXPECT_EQ(DicePlayer(object({{c.key, c.value}})).getLooser(), c.expected)
            << c.key << " " << c.value.toString();
}

TEST(SettingsTest, ClanSupportIsOffOnlyForAnEmptyText) {
    struct Case {
        Amf value;
        bool expected;
    };
    // The setting is on by default, for a source without the member as well as for a record built
    // without a source.
    EXPECT_TRUE(Settings(object({})).hasInGameClanSupport());
    EXPECT_TRUE(Settings().hasInGameClanSupport());
    // The text is not read as a number here: "0" leaves the support on, just like "mail". The
    // number 0 and null leave it on too.
    for (const Case& c :
         std::vector<Case>{{Amf(AmfKind::Null), true}, {"", false}, {"0", true}, {"mail", true}, {0, true}})
        EXPECT_EQ(Settings(object({{"inGameClanSupport", c.value}})).hasInGameClanSupport(), c.expected)
            << c.value.toString();
}

}  // namespace
}  // namespace qm::test
